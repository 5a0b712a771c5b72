/*
 * Puts two fixed names in front of a drive's real ones. Lookups and opens both translate the name
 * through behind() first, then ask the wrapped drive, and those for the document record how it
 * went; the latest attempt replaces the one before.
 */
#include "host/drives/document_names.h"

#include "pc/dos_path.h"

namespace host::drives {

DocumentNames::DocumentNames(std::shared_ptr<pc::Drive> drive, std::string document, std::string contents)
    : drive_(std::move(drive)),
      document_(std::move(document)),
      contents_(std::move(contents))
{
}

std::string DocumentNames::behind(std::string_view path) const
{
    if (pc::sameDosName(path, kDocument)) return document_;
    if (pc::sameDosName(path, kContents)) return contents_;
    return std::string(path);
}

std::optional<std::filesystem::path> DocumentNames::find(std::string_view path) const
{
    const auto found = drive_->find(behind(path));
    const bool document = pc::sameDosName(path, kDocument);
    if (document) outcome_ = found ? DocumentOutcome::Found : DocumentOutcome::Missing;
    // Answers with the name the PC asked for, so the real name behind it stays hidden.
    if (found && behind(path) != path) return std::filesystem::path(std::string(path));
    return found;
}

pc::OpenedFile DocumentNames::open(std::string_view path)
{
    auto opened = drive_->open(behind(path));
    if (pc::sameDosName(path, kDocument)) {
        // Failures other than NotFound count as CannotOpen: the document is there but unusable.
        outcome_ = opened.file                               ? DocumentOutcome::Found
                   : opened.error == pc::FileError::NotFound ? DocumentOutcome::Missing
                                                             : DocumentOutcome::CannotOpen;
    }
    return opened;
}

std::string contentsNameFor(std::string_view document)
{
    const auto dot = document.rfind('.');
    // Only the last extension goes: "A.B.DOC" gives "A.B.INH", and a name without a dot just gains
    // ".INH".
    const auto stem = dot == std::string_view::npos ? document : document.substr(0, dot);
    return std::string(stem) + ".INH";
}

}  // namespace host::drives
