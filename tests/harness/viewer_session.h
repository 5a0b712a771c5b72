#pragma once
// The viewer running on a headless PC, driven like a reader drives it: keys,
// mouse and Print-Screen presses, time passing. The viewer runs on a thread
// of its own, strictly by turns with the test: each step of the test lets it
// run until it has been waiting for the reader for ten quiet seconds of
// virtual time, then the test looks at the screen.

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "harness/screen_shot.h"
#include "tavodoc/shell/context.h"

namespace testing_pc {

struct ViewerOptions {
    pc::Adapter adapter = pc::Adapter::Vga;
    bool mouse = true;
    // Files in the viewer's current directory: name and bytes.
    std::vector<std::pair<std::string, std::string>> files;
    // Where LPT1 goes; null means a recording printer.
    std::shared_ptr<pc::PrinterTarget> lpt1 = nullptr;
};

class ViewerSession {
public:
    explicit ViewerSession(ViewerOptions options = {});
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    // Input can be scripted on the display before the viewer starts.
    host::HeadlessDisplay& display() { return pc_.display; }
    // Starts the viewer and lets it run until it waits for the reader.
    void start();

    void press(pc::BiosKey key);
    void press(std::initializer_list<pc::BiosKey> keys);
    void type(std::string_view text);
    // Keys that arrive all at once, as a paste or a slow link hands them over.
    void burst(const std::vector<pc::BiosKey>& keys);
    void paste(std::string_view text);
    void moveMouse(int right, int down);
    void setButtons(std::uint16_t mask);
    // A press and its release that arrive together, as from a touchpad tap.
    void click(std::uint16_t button = pc::Mouse::kLeft);
    void printScreen();
    // Lets virtual time pass, then waits for the viewer to settle.
    void wait(double seconds);
    // Presses a key and looks again after `seconds`, settled or not.
    void pressFor(pc::BiosKey key, double seconds);
    // Lets the viewer run for `seconds` and looks, settled or not.
    void runFor(double seconds);

    bool ended() const { return ended_; }
    tavodoc::Context& context() { return context_; }
    pc::Machine& machine() { return pc_.machine; }
    TestPc& screen() { return pc_; }
    std::string text(int row, int column, int count) const { return pc_.text(row, column, count); }
    std::uint8_t attr(int row, int column) const { return pc_.attr(row, column); }
    std::uint8_t character(int row, int column) const { return pc_.character(row, column); }
    // The whole screen, and the lines of the message box it shows.
    ScreenShot shot() const { return ScreenShot::of(pc_.machine.video()); }
    std::vector<std::string> messageBox() const { return messageBoxLines(pc_.machine.video()); }
    // The tones queued since the last call.
    std::vector<pc::Tone> takeTones();
    // What a recording printer has received.
    const std::string& printed();
    doubles::RecordingPrinter& printer();

private:
    void resume();
    // A step gave up on scripted input that never came due, or the viewer
    // called a function the PC does not emulate: a test fault.
    void checkScript();
    void onIdle(pc::Machine& machine, std::int64_t until);
    std::uint64_t activity();

    TempDir dir_;
    TestPc pc_;
    tavodoc::Context context_;
    std::thread program_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool programsTurn_ = false;
    bool halting_ = false;
    bool ended_ = false;
    std::exception_ptr failure_;
    std::int64_t runUntil_ = 0;
    std::uint64_t lastActivity_ = 0;
    std::int64_t quietSince_ = 0;
    std::int64_t stepStart_ = 0;
    std::int64_t stopAt_ = -1;
    bool scriptStuck_ = false;
    std::size_t tonesTaken_ = 0;
    std::size_t unimplementedSeen_ = 0;
};

pc::MachineConfig configIn(const std::filesystem::path& directory, const ViewerOptions& options);

// A document of n lines "Regel 1", "Regel 2", ..., CR LF ended.
std::string lines(int n, std::string_view prefix = "Regel ");

}  // namespace testing_pc
