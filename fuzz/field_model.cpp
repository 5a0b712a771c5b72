#include "field_model.h"

namespace fuzz {

namespace {

// What Enter returns: the buffer with its leading blanks taken off one by
// one, then its trailing blanks.
std::string withoutOuterBlanks(std::string text)
{
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

FieldModel::Step FieldModel::key(int code)
{
    Step step;
    if (code == 13) {
        edited_ = false;
        step.result = withoutOuterBlanks(text_);
    } else if (code == 27) {
        step.result = std::string();
    } else if (code == 8) {
        if (!text_.empty()) {
            text_.pop_back();
            edited_ = true;
        }
    } else if (code >= 32 && code <= 126) {
        if (!edited_) {
            text_.clear();
            step.wiped = true;
        }
        if (text_.size() < 20) {
            text_.push_back(static_cast<char>(code));
            edited_ = true;
        }
    }
    return step;
}

}  // namespace fuzz
