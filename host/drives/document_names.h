#pragma once
// The PC's drive as the viewer finds its document there: whatever the
// document is called where it lives, the PC sees it as TAVO.DOC, and the
// contents file beside it with the same stem and the extension INH as
// TAVO.INH. Every other name passes through. It also notes how the PC's
// look for its document went, for the program's exit status.

#include <memory>
#include <string>

#include "pc/drive.h"

namespace host::drives {

enum class DocumentOutcome { NotLookedFor, Found, Missing, CannotOpen };

class DocumentNames : public pc::Drive {
public:
    static constexpr const char* kDocument = "TAVO.DOC";
    static constexpr const char* kContents = "TAVO.INH";

    // `document` and `contents` are names on `drive`; the contents file
    // need not be there.
    DocumentNames(std::shared_ptr<pc::Drive> drive, std::string document, std::string contents);

    std::optional<std::filesystem::path> find(std::string_view path) const override;
    pc::OpenedFile open(std::string_view path) override;

    DocumentOutcome outcome() const { return outcome_; }

private:
    std::string behind(std::string_view path) const;

    std::shared_ptr<pc::Drive> drive_;
    std::string document_;
    std::string contents_;
    mutable DocumentOutcome outcome_ = DocumentOutcome::NotLookedFor;
};

// The contents file's name beside a document: its stem and ".INH" (every
// drive finds it in any case).
std::string contentsNameFor(std::string_view document);

}  // namespace host::drives
