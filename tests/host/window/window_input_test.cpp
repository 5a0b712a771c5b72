// Input to the window display, sent through SDL's event queue as the
// desktop would send it: keys and typed text become BIOS codes, mouse motion
// and the wheel mickeys at the mouse's report rate, buttons the driver's
// state; closing the window and the host's signals end the program.

#include <gtest/gtest.h>

#include <SDL.h>
#include <csignal>
#include <cstring>
#include <thread>

#include "host/window/window_geometry.h"
#include "host/window/window_pc.h"
#include "pc/bios_keys.h"

namespace {

using testing_window::WindowPc;
namespace keys = pc::keys;

void pushKey(SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    if (!repeat) SDL_PushEvent(&event);
}

void pushText(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

// A key press and the text it types, in the order SDL queues them.
void pushTypingKey(SDL_Keycode keycode, Uint16 modifiers, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
    pushText(utf8);
}

// Reads the keys as a program does, while they come down the keyboard's line.
std::vector<pc::BiosKey> takeKeys(WindowPc& w)
{
    std::vector<pc::BiosKey> out;
    for (;;) {
        while (const auto key = w.machine.keyboard().pop()) out.push_back(*key);
        if (!w.machine.keysOnTheWay()) return out;
        w.machine.idle();
    }
}

pc::BiosKey extended(int scan) { return pc::BiosKey{0, static_cast<std::uint8_t>(scan)}; }

struct KeyCase {
    const char* name;
    SDL_Keycode keycode;
    Uint16 modifiers;
    pc::BiosKey expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, BecomeTheCodesOfAUsPcKeyboard)
{
    WindowPc w;
    pushKey(GetParam().keycode, GetParam().modifiers);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(takeKeys(w), std::vector<pc::BiosKey>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, keys::Enter},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, keys::Enter},
        KeyCase{"CtrlEnter", SDLK_RETURN, KMOD_LCTRL, pc::BiosKey{10, 0x1C}},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, keys::Esc},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, keys::Backspace},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, keys::Tab}, KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, extended(0x0F)},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, keys::Up}, KeyCase{"Left", SDLK_LEFT, KMOD_NONE, keys::Left},
        KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, keys::PgDn}, KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, keys::PgUp},
        KeyCase{"CtrlPgDn", SDLK_PAGEDOWN, KMOD_RCTRL, extended(0x76)},
        KeyCase{"CtrlHome", SDLK_HOME, KMOD_LCTRL, extended(0x77)},
        KeyCase{"AltEnd", SDLK_END, KMOD_LALT, extended(0x9F)}, KeyCase{"Ins", SDLK_INSERT, KMOD_NONE, keys::Ins},
        KeyCase{"Del", SDLK_DELETE, KMOD_NONE, keys::Del}, KeyCase{"F1", SDLK_F1, KMOD_NONE, keys::F1},
        KeyCase{"ShiftF2", SDLK_F2, KMOD_LSHIFT, extended(0x55)},
        KeyCase{"CtrlF3", SDLK_F3, KMOD_LCTRL, extended(0x60)}, KeyCase{"AltF10", SDLK_F10, KMOD_LALT, extended(0x71)},
        KeyCase{"F11", SDLK_F11, KMOD_NONE, extended(0x85)}, KeyCase{"ShiftF12", SDLK_F12, KMOD_LSHIFT, extended(0x88)},
        KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, pc::BiosKey{1, 0x1E}}, KeyCase{"AltX", SDLK_x, KMOD_LALT, extended(0x2D)},
        KeyCase{"Alt1", SDLK_1, KMOD_LALT, extended(0x78)},
        KeyCase{"KeypadHomeWithoutNumLock", SDLK_KP_7, KMOD_NONE, keys::Home},
        KeyCase{"KeypadFiveWithoutNumLock", SDLK_KP_5, KMOD_NONE, extended(0x4C)},
        KeyCase{"KeypadDownShiftedNumLock", SDLK_KP_2, KMOD_NUM | KMOD_LSHIFT, keys::Down}));

TEST(WindowText, TypedCharactersInTheReadersLayoutAndKeysThatTypeOnlyOnce)
{
    WindowPc w;
    pushTypingKey(SDLK_z, KMOD_NONE, "z");
    pushTypingKey(SDLK_z, KMOD_LSHIFT, "Z");
    pushText("é");  // code page 437's 82h
    pushText("€");  // not in code page 437: nothing
    // Keypad digits with NumLock carry their own scan code, and Alt with a
    // letter is the Alt code: the text SDL sends with them is not typed.
    pushTypingKey(SDLK_KP_8, KMOD_NUM, "8");
    pushTypingKey(SDLK_q, KMOD_LALT, "q");
    pushText("8");
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(takeKeys(w), (std::vector<pc::BiosKey>{keys::character('z'), keys::character('Z'), pc::BiosKey{0x82, 0},
                                                     pc::BiosKey{'8', 0x48}, extended(0x10), keys::character('8')}));
}

TEST(WindowText, HeldKeysThatArriveTogetherAllReachAProgramThatReadsThem)
{
    WindowPc w;
    for (int k = 0; k < 30; ++k) pushKey(SDLK_DOWN, KMOD_NONE, k > 0);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(takeKeys(w), std::vector<pc::BiosKey>(30, keys::Down));
}

TEST(WindowKeysOfTheHost, PrintScreenAndCtrlPRaiseInterruptFiveAltEnterSwitchesFullScreen)
{
    WindowPc w;
    auto interruptFives = [&w] {
        return std::count_if(w.machine.interruptLog().begin(), w.machine.interruptLog().end(),
                             [](const auto& call) { return call.number == 5; });
    };
    pushKey(SDLK_PRINTSCREEN);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(interruptFives(), 1);
    pushKey(SDLK_p, KMOD_RCTRL);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(interruptFives(), 2);
    EXPECT_TRUE(takeKeys(w).empty());

    ASSERT_FALSE(w.display.fullScreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    w.display.idle(w.machine, w.display.now() + 50000);
    EXPECT_TRUE(w.display.fullScreen());
    EXPECT_TRUE(takeKeys(w).empty());
    pushKey(SDLK_RETURN, KMOD_LALT);
    w.display.idle(w.machine, w.display.now() + 50000);
    EXPECT_FALSE(w.display.fullScreen());
}

void pushMotion(int right, int down)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = right;
    event.motion.yrel = down;
    SDL_PushEvent(&event);
}

void pushWheel(int steps)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void pushButton(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

TEST(WindowMouse, MotionIsEightMickeysACellAcrossAndSixteenDownWhateverTheWindowsSize)
{
    WindowPc w;
    w.display.resizeWindow(1000, 500);
    w.show();
    const auto box = host::window::letterbox(1000, 500);
    const double column = box.width / 80.0, row = box.height / 25.0;
    // Ten cells right and three rows down, in many small moves.
    const int steps = 40;
    for (int k = 0; k < steps; ++k) pushMotion(static_cast<int>(10 * column / steps + 0.5), 0);
    pushMotion(0, static_cast<int>(3 * row + 0.5));
    w.display.idle(w.machine, pc::kNoDeadline);
    const auto moved = w.machine.mouse().takeMotion();
    const double right = steps * static_cast<int>(10 * column / steps + 0.5) * 8 / column;
    const double down = static_cast<int>(3 * row + 0.5) * 16 / row;
    EXPECT_EQ(moved.horizontal, static_cast<int>(right));
    EXPECT_EQ(moved.vertical, static_cast<int>(down));
}

TEST(WindowMouse, MotionGoesToTheDriverAtTheReportRateWithFractionsCarried)
{
    WindowPc w;
    const auto [width, height] = w.display.windowSize();
    const auto box = host::window::letterbox(width, height);
    // Moves of four mickeys and a fraction.
    const double pixelsPerMickey = box.width / 640.0;
    const auto before = w.display.now();
    pushMotion(static_cast<int>(std::ceil(pixelsPerMickey * 4)), 0);
    w.display.idle(w.machine, pc::kNoDeadline);
    const int first = w.machine.mouse().takeMotion().horizontal;
    EXPECT_GE(first, 4);
    // Right after a report, the next waits for its turn: a check point
    // hands nothing over before it is due, a wait does once it is.
    pushMotion(static_cast<int>(std::ceil(pixelsPerMickey * 4)), 0);
    w.display.poll(w.machine);
    int second = w.machine.mouse().takeMotion().horizontal;
    if (w.display.now() < before + 25000) {
        EXPECT_EQ(second, 0);
    }
    if (second == 0) {
        w.display.idle(w.machine, pc::kNoDeadline);
        second = w.machine.mouse().takeMotion().horizontal;
    }
    EXPECT_GE(first + second, static_cast<int>(2 * std::ceil(pixelsPerMickey * 4) / pixelsPerMickey));
    EXPECT_LE(first + second, static_cast<int>(2 * std::ceil(pixelsPerMickey * 4) / pixelsPerMickey) + 1);
}

TEST(WindowMouse, WheelStepsAreSixteenMickeysAndButtonsTheDriversState)
{
    WindowPc w;
    pushWheel(1);  // away from the reader: up
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().takeMotion().vertical, -16);
    pushWheel(-2);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().takeMotion().vertical, 32);

    pushButton(SDL_BUTTON_LEFT, true);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().buttons(), pc::Mouse::kLeft);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().buttons(), pc::Mouse::kRight);
}

// A tap: both arrive before the program looks, and the program still sees
// the button down once.
TEST(WindowMouse, APressAndItsReleaseTogetherAreAClickThePcSees)
{
    WindowPc w;
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().buttons(), 0);
    EXPECT_EQ(w.machine.mouse().readButtons(), pc::Mouse::kLeft);
    EXPECT_EQ(w.machine.mouse().readButtons(), 0);
}

// SDL's own state says no button is down: the release went elsewhere.
TEST(WindowMouse, APressWhoseReleaseNeverComesIsLetGoOfWithinASecond)
{
    WindowPc w;
    pushButton(SDL_BUTTON_LEFT, true);
    w.display.idle(w.machine, w.display.now() + 1000);
    ASSERT_EQ(w.machine.mouse().buttons(), pc::Mouse::kLeft);
    const auto pressed = w.display.now();
    while (w.machine.mouse().buttons() && w.display.now() - pressed < 1000000)
        w.display.idle(w.machine, pc::kNoDeadline);
    EXPECT_EQ(w.machine.mouse().buttons(), 0);
    EXPECT_LT(w.display.now() - pressed, 1000000);
}

TEST(WindowMouse, LosingTheFocusLetsGoOfTheButtonsAtOnce)
{
    WindowPc w;
    pushButton(SDL_BUTTON_RIGHT, true);
    w.display.idle(w.machine, w.display.now() + 1000);
    ASSERT_EQ(w.machine.mouse().buttons(), pc::Mouse::kRight);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    w.display.idle(w.machine, w.display.now() + 1000);
    EXPECT_EQ(w.machine.mouse().buttons(), 0);
}

TEST(WindowEnd, ClosingTheWindowSwitchesThePcOff)
{
    WindowPc w;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    EXPECT_THROW(w.display.idle(w.machine, pc::kNoDeadline), host::window::WindowClosed);
    event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_THROW(w.display.idle(w.machine, pc::kNoDeadline), host::window::WindowClosed);
}

// Waits for input only: nothing but the signal can end the wait.
void expectTheWaitEndedByTerm(WindowPc& w)
{
    try {
        w.display.idle(w.machine, pc::kNoDeadline);
        ADD_FAILURE() << "the wait ended without the signal";
    } catch (const host::HostSignal& s) {
        EXPECT_EQ(s.number(), SIGTERM);
    }
}

TEST(WindowEnd, ASignalWakesTheWaitAndEndsTheProgram)
{
    WindowPc w;
    w.show();
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(::getpid(), SIGTERM);
    });
    expectTheWaitEndedByTerm(w);
    sender.join();
}

// Before the first frame, before the watch that wakes SDL's wait has
// started.
TEST(WindowEnd, ASignalBeforeTheFirstFrameEndsTheProgram)
{
    WindowPc w;
    ::kill(::getpid(), SIGTERM);
    expectTheWaitEndedByTerm(w);
}

TEST(WindowStart, WithoutADesktopThereIsNoWindow)
{
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) ::unsetenv(name);
    // (A DISPLAY that names no desktop, where SDL falls back to drawing
    // offscreen by itself, is tried with the program: SDL's search for a
    // desktop leaves D-Bus memory behind that the leak checker would count.)
    EXPECT_THROW(host::window::WindowDisplay({}), host::window::WindowUnavailable);
}

TEST(WindowStart, TheTitleNamesTheProgramAndTheSizeFitsTheDesktop)
{
    testing_window::useOffscreenSdl();
    host::window::WindowDisplay display({.adapter = pc::Adapter::Vga, .title = "TAVO.DOC in /tmp - tavodoc"});
    EXPECT_EQ(display.title(), "TAVO.DOC in /tmp - tavodoc");
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    host::window::PictureFormat format;
    EXPECT_EQ(display.windowSize(), host::window::firstWindowSize(format, usable.w, usable.h));
}

}  // namespace
