// Keys as the browser reports them become the BIOS codes of a US keyboard;
// the viewer's keys are kept from the browser, its shortcuts are not.

#include <gtest/gtest.h>

#include "host/web/dom_keys.h"

namespace {

using host::web::DomKey;
using Kind = host::web::DomKeyOutcome::Kind;

// Bits, so that a row can join several with |: Ctrl | Alt | AltGraph is 2 + 4 + 16 = 22, which the
// test takes apart again into separate flags.
enum Modifier { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Meta = 8, AltGraph = 16 };

// The rows below fill this by position, so a field moved or inserted here changes what their
// values mean.
struct KeyCase {
    const char* code;
    const char* key;
    int modifiers;
    Kind kind;
    // Compared only where `kind` is Key; rows of another kind leave it as {}.
    pc::BiosKey bios;
    // Independent of `kind`: F5 is a Key and still not kept, while Ctrl+P is no Key and is kept.
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in KeyCase's namespace.
// The modifiers print as their sum: F10 with Shift reads F10 'F10' +1.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.code << " '" << c.key << "' +" << c.modifiers; }

class DomKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DomKeys, BecomeTheUsKeyboardsCodes)
{
    const auto& c = GetParam();
    // The five flags are all bools given by position, so two of them swapped would still compile.
    const auto outcome = host::web::domKeyOutcome(DomKey{c.code, c.key, (c.modifiers & Shift) != 0,
                                                         (c.modifiers & Ctrl) != 0, (c.modifiers & Alt) != 0,
                                                         (c.modifiers & Meta) != 0, (c.modifiers & AltGraph) != 0});
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == Kind::Key) {
        EXPECT_EQ(outcome.key.ascii, c.bios.ascii);
        EXPECT_EQ(outcome.key.scan, c.bios.scan);
    }
    EXPECT_EQ(outcome.kept, c.kept);
}

// Each row becomes a test of its own. The expected pair is the ASCII byte, then a scan code that
// follows the character typed, not the place pressed: KeyQ typing a expects 0x1E, just as KeyA
// does. The two UTF-8 bytes of é become the one byte 0x82 with scan 0, while the euro sign expects
// None. Numpad7 keeps scan 0x47 whether the browser calls it 7 or Home; only the ASCII byte
// changes.
INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeys,
    ::testing::Values(
        // Typing, in the reader's layout.
        KeyCase{"KeyA", "a", None, Kind::Key, {'a', 0x1E}, true},
        KeyCase{"KeyA", "A", Shift, Kind::Key, {'A', 0x1E}, true},
        KeyCase{"Digit1", "!", Shift, Kind::Key, {'!', 0x02}, true},
        KeyCase{"Space", " ", None, Kind::Key, {' ', 0x39}, true},
        KeyCase{"KeyQ", "a", None, Kind::Key, {'a', 0x1E}, true},
        KeyCase{"KeyQ", "@", Ctrl | Alt | AltGraph, Kind::Key, {'@', 0x03}, true},
        KeyCase{"KeyE", "\xC3\xA9", None, Kind::Key, {0x82, 0}, true},
        KeyCase{"KeyE", "\xE2\x82\xAC", AltGraph, Kind::None, {}, false},
        KeyCase{"BracketLeft", "Dead", None, Kind::None, {}, false},
        KeyCase{"ShiftLeft", "Shift", Shift, Kind::None, {}, false},
        // The viewer's keys.
        KeyCase{"ArrowDown", "ArrowDown", None, Kind::Key, {0, 0x50}, true},
        KeyCase{"ArrowUp", "ArrowUp", Shift, Kind::Key, {0, 0x48}, true},
        KeyCase{"PageDown", "PageDown", None, Kind::Key, {0, 0x51}, true},
        KeyCase{"PageUp", "PageUp", None, Kind::Key, {0, 0x49}, true},
        KeyCase{"Home", "Home", None, Kind::Key, {0, 0x47}, true},
        KeyCase{"End", "End", None, Kind::Key, {0, 0x4F}, true},
        KeyCase{"Escape", "Escape", None, Kind::Key, {27, 0x01}, true},
        KeyCase{"Enter", "Enter", None, Kind::Key, {13, 0x1C}, true},
        KeyCase{"NumpadEnter", "Enter", None, Kind::Key, {13, 0x1C}, true},
        KeyCase{"Backspace", "Backspace", None, Kind::Key, {8, 0x0E}, true},
        KeyCase{"F1", "F1", None, Kind::Key, {0, 0x3B}, true},
        KeyCase{"Numpad7", "7", None, Kind::Key, {'7', 0x47}, true},
        KeyCase{"Numpad7", "Home", None, Kind::Key, {0, 0x47}, true},
        KeyCase{"Numpad5", "Clear", None, Kind::Key, {0, 0x4C}, true},
        KeyCase{"NumpadAdd", "+", None, Kind::Key, {'+', 0x4E}, true},
        KeyCase{"KeyP", "p", Ctrl, Kind::PrintScreen, {}, true},
        KeyCase{"PrintScreen", "PrintScreen", None, Kind::PrintScreen, {}, true},
        KeyCase{"Enter", "Enter", Alt, Kind::FullScreen, {}, true},
        // The PC gets these too, but they stay the browser's.
        KeyCase{"F5", "F5", None, Kind::Key, {0, 0x3F}, false},
        KeyCase{"F10", "F10", Shift, Kind::Key, {0, 0x5D}, false},
        KeyCase{"F2", "F2", Ctrl, Kind::Key, {0, 0x5F}, false}, KeyCase{"F3", "F3", Alt, Kind::Key, {0, 0x6A}, false},
        KeyCase{"F12", "F12", None, Kind::Key, {0, 0x86}, false},
        KeyCase{"Tab", "Tab", None, Kind::Key, {9, 0x0F}, false},
        KeyCase{"KeyC", "c", Ctrl, Kind::Key, {3, 0x2E}, false}, KeyCase{"KeyX", "x", Alt, Kind::Key, {0, 0x2D}, false},
        KeyCase{"Digit1", "1", Alt, Kind::Key, {0, 0x78}, false},
        KeyCase{"ArrowLeft", "ArrowLeft", Alt, Kind::Key, {0, 0x9B}, false},
        KeyCase{"End", "End", Ctrl, Kind::Key, {0, 0x75}, false}, KeyCase{"KeyR", "r", Meta, Kind::None, {}, false}));

}  // namespace
