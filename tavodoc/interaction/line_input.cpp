#include "tavodoc/interaction/line_input.h"

#include "tavodoc/interaction/keyboard_input.h"
#include "tavodoc/shell/key_codes.h"

namespace tavodoc {

using kepdorv::NO;
using kepdorv::YES;

namespace {

constexpr std::size_t kLongest = 20;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TEXTINPUT(Context& ctx)
{
    auto& pc = ctx.pc;
    const int row = pc.csrlin(), column = pc.pos();
    for (;;) {
        pc.locate(row, column);
        pc.print(ctx.INVOER + "_ ");
        const Integer key = INGEDRUKTETOETS(ctx);
        if (key == toets::ENTER) break;
        if (key == toets::ESC) return {};
        if (key == toets::BACKSPACE) {
            if (!ctx.INVOER.empty()) {
                ctx.INVOER.pop_back();
                ctx.EDITED = YES;
            }
        } else if (key >= 32 && key <= 126) {
            if (ctx.EDITED == NO) {
                ctx.INVOER.clear();
                pc.locate(row, column);
                pc.print(std::string(60, ' '));
            }
            if (ctx.INVOER.size() < kLongest) {
                ctx.INVOER.push_back(static_cast<char>(key));
                ctx.EDITED = YES;
            }
        }
    }
    ctx.EDITED = NO;
    return trimmed(ctx.INVOER);
}

}  // namespace tavodoc
