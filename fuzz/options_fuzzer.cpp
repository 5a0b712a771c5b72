// The command line, NUL-separated arguments. Rules: parsing ends in options
// or in one error line; an error never carries a byte a terminal acts on
// (controls, DEL, bytes that are not printable UTF-8); the escaping leaves
// printable text as it is and its own output unchanged; what is parsed
// has a NAME only with a SOURCE, never a SOURCE with --drive, and a target
// for the printer port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "check.h"

namespace {

// True when the text is printable ASCII and well-formed UTF-8 of
// characters past the C1 controls.
bool terminalSafe(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t code = c & (0x3f >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const char32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

bool printableAscii(std::string_view text)
{
    for (const char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= input.size();) {
        const auto end = std::min(input.find('\0', start), input.size());
        arguments.emplace_back(input.data() + start, end - start);
        start = end + 1;
    }

    for (const auto argument : arguments) {
        const auto shown = app::shownSafely(argument);
        fuzz::require(terminalSafe(shown), "escaped text is safe for a terminal");
        fuzz::require(app::shownSafely(shown) == shown, "escaped text escapes to itself");
        if (printableAscii(argument)) fuzz::require(shown == argument, "printable text is shown as it is");
    }

    const auto parsed = app::parseOptions(arguments);
    if (!parsed.options) {
        fuzz::require(!parsed.error.empty(), "a refused command line says why");
        fuzz::require(terminalSafe(parsed.error), "an option error is safe for a terminal");
        return 0;
    }
    const auto& options = *parsed.options;
    if (!options.name.empty()) fuzz::require(!options.source.empty(), "a NAME comes after a SOURCE");
    fuzz::require(!options.lpt1.empty(), "the printer port always has a target");
    if (options.driveGiven) fuzz::require(options.source.empty(), "a SOURCE and --drive are never both taken");
    return 0;
}
