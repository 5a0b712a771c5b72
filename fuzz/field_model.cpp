#include "field_model.h"

namespace fuzz {

namespace {

std::string withoutOuterBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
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
