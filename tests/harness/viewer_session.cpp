#include "harness/viewer_session.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "pc/bios_keys.h"
#include "tavodoc/shell/viewer.h"

namespace testing_pc {

namespace {
constexpr std::int64_t kQuiet = 10 * kSecond;
// A step that never quiets down, or scripted input whose condition never
// comes true, is given up after this.
constexpr std::int64_t kGiveUp = 600 * kSecond;
}  // namespace

std::string lines(int n, std::string_view prefix)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += std::string(prefix) + std::to_string(i) + "\r\n";
    return text;
}

pc::MachineConfig configIn(const std::filesystem::path& directory, const ViewerOptions& options)
{
    auto config = configFor(options.adapter);
    config.mouse = options.mouse;
    config.directory = directory;
    if (options.lpt1) config.lpt1 = options.lpt1;
    return config;
}

ViewerSession::ViewerSession(ViewerOptions options)
    : pc_(configIn(dir_.path(), options)),
      context_(pc_.runtime)
{
    for (const auto& [name, bytes] : options.files) dir_.write(name, bytes);
    pc_.display.setIdleHook([this](pc::Machine& machine, std::int64_t until) { onIdle(machine, until); });
}

ViewerSession::~ViewerSession()
{
    if (!program_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        halting_ = true;
        programsTurn_ = true;
    }
    turn_.notify_all();
    program_.join();
}

std::uint64_t ViewerSession::activity()
{
    auto& m = pc_.machine;
    const auto* recording = dynamic_cast<doubles::RecordingPrinter*>(&m.printer().target());
    return pc_.display.changedFrames() + pc_.tones().size() + (recording ? recording->received.size() : 0);
}

void ViewerSession::start()
{
    programsTurn_ = true;
    program_ = std::thread([this] {
        std::exception_ptr failure;
        try {
            tavodoc::runViewer(context_);
        } catch (const pc::ProgramEnd&) {
        } catch (const host::MachineHalted&) {
        } catch (...) {
            failure = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        failure_ = failure;
        ended_ = true;
        programsTurn_ = false;
        turn_.notify_all();
    });
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return !programsTurn_; });
    if (failure_) std::rethrow_exception(failure_);
    checkScript();
}

// Runs on the viewer's thread whenever it waits and no scripted input is due.
void ViewerSession::onIdle(pc::Machine& machine, std::int64_t until)
{
    const auto now = machine.now();
    if (activity() != lastActivity_) {
        lastActivity_ = activity();
        quietSince_ = now;
    }
    const auto quiet = now - quietSince_;
    const bool givingUp = now - stepStart_ >= kGiveUp;
    if (givingUp && !pc_.display.scriptDone()) scriptStuck_ = true;
    const bool stopping = stopAt_ >= 0 && now >= stopAt_;
    if (!givingUp && !stopping && (now < runUntil_ || quiet < kQuiet || !pc_.display.scriptDone())) {
        pc_.display.advanceTo(until);
        return;
    }
    stopAt_ = -1;
    std::unique_lock lock(mutex_);
    programsTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return programsTurn_; });
    if (halting_) throw host::MachineHalted();
    quietSince_ = machine.now();
}

void ViewerSession::checkScript()
{
    if (scriptStuck_) ADD_FAILURE() << "scripted input never came due";
    scriptStuck_ = false;
    // The viewer must not rely on what this PC does not emulate.
    const auto& calls = pc_.machine.unimplementedCalls();
    for (; unimplementedSeen_ < calls.size(); ++unimplementedSeen_) {
        const auto& call = calls[unimplementedSeen_];
        ADD_FAILURE() << "the viewer called interrupt " << std::hex << call.number
                      << "h with AX=" << call.before[pc::Reg::Ax] << "h, which this PC does not emulate";
    }
}

void ViewerSession::resume()
{
    if (!program_.joinable()) throw std::logic_error("the viewer has not been started");
    if (ended_) {
        if (failure_) std::rethrow_exception(failure_);
        return;
    }
    stepStart_ = pc_.display.now();
    std::unique_lock lock(mutex_);
    programsTurn_ = true;
    turn_.notify_all();
    turn_.wait(lock, [this] { return !programsTurn_; });
    if (failure_) std::rethrow_exception(failure_);
    checkScript();
}

void ViewerSession::press(pc::BiosKey key)
{
    pc_.display.next(host::KeyPress{key});
    resume();
}

void ViewerSession::press(std::initializer_list<pc::BiosKey> keys)
{
    for (const auto key : keys) press(key);
}

void ViewerSession::type(std::string_view text)
{
    for (const char c : text) press(pc::keys::character(c));
}

void ViewerSession::burst(const std::vector<pc::BiosKey>& keys)
{
    for (const auto key : keys) pc_.display.next(host::KeyPress{key});
    resume();
}

void ViewerSession::paste(std::string_view text)
{
    std::vector<pc::BiosKey> keys;
    for (const char c : text) keys.push_back(pc::keys::character(c));
    burst(keys);
}

void ViewerSession::moveMouse(int right, int down)
{
    pc_.display.next(host::MouseMove{right, down});
    resume();
}

void ViewerSession::setButtons(std::uint16_t mask)
{
    pc_.display.next(host::MouseButtons{mask});
    resume();
}

void ViewerSession::click(std::uint16_t button)
{
    pc_.display.next(host::MouseButtons{button});
    pc_.display.next(host::MouseButtons{0});
    resume();
}

void ViewerSession::printScreen()
{
    pc_.display.next(host::PrintScreenPress{});
    resume();
}

void ViewerSession::pressFor(pc::BiosKey key, double seconds)
{
    pc_.display.next(host::KeyPress{key});
    stopAt_ = pc_.display.now() + static_cast<std::int64_t>(seconds * 1e6);
    resume();
}

void ViewerSession::runFor(double seconds)
{
    stopAt_ = pc_.display.now() + static_cast<std::int64_t>(seconds * 1e6);
    resume();
}

void ViewerSession::wait(double seconds)
{
    runUntil_ = pc_.display.now() + static_cast<std::int64_t>(seconds * 1e6);
    resume();
}

std::vector<pc::Tone> ViewerSession::takeTones()
{
    const auto& all = pc_.tones();
    std::vector<pc::Tone> fresh(all.begin() + static_cast<std::ptrdiff_t>(tonesTaken_), all.end());
    tonesTaken_ = all.size();
    return fresh;
}

doubles::RecordingPrinter& ViewerSession::printer()
{
    return dynamic_cast<doubles::RecordingPrinter&>(pc_.machine.printer().target());
}

const std::string& ViewerSession::printed() { return printer().received; }

}  // namespace testing_pc
