#pragma once
// The line-input field by its state table: the edit buffer (at most 20
// characters from 32 to 126) and whether it changed since the last Enter.

#include <optional>
#include <string>

namespace fuzz {

class FieldModel {
public:
    FieldModel(std::string text, bool edited)
        : text_(std::move(text)),
          edited_(edited)
    {
    }

    const std::string& text() const { return text_; }
    bool edited() const { return edited_; }

    struct Step {
        // Set when the key ends the input: what the field returns.
        std::optional<std::string> result;
        // The old text is wiped with 60 blanks before the key goes in.
        bool wiped = false;
    };
    Step key(int code);

private:
    std::string text_;
    bool edited_;
};

}  // namespace fuzz
