// The real-time loop stepped from outside with a display of the test's own:
// its clock set by hand, its input, frames and waits recorded.

#include "host/loop/real_time_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <vector>

#include "pc/bios_keys.h"
#include "pc/machine.h"

namespace {

using host::kUntilWoken;

// Host time in microseconds, moved only by the test.
struct HandClock {
    std::int64_t micros = 5'000'000;
};

class RecordingDisplay : public host::RealTimeLoop {
public:
    explicit RecordingDisplay(HandClock& clock, std::optional<host::GuardedSignals> signals = std::nullopt)
        : RealTimeLoop(std::move(signals), [&clock] { return clock.micros; })
    {
    }

    // What a wait does, given its milliseconds and how often it was called.
    std::function<void(int millis, int calls)> onWait;
    std::function<void()> onInput;
    int keysArriving = 0;
    std::int64_t due = pc::kNoDeadline;

    int inputsTaken = 0;
    std::vector<std::int64_t> presentedAt;
    std::vector<int> waits;
    int resizes = 0;

    using RealTimeLoop::signalWakeFd;

private:
    bool takeInput(pc::Machine& machine, std::int64_t) override
    {
        ++inputsTaken;
        if (onInput) onInput();
        if (keysArriving == 0) return false;
        for (; keysArriving > 0; --keysArriving) machine.keyPressed(pc::keys::character('k'));
        return true;
    }
    void present(pc::Machine&, std::int64_t now) override { presentedAt.push_back(now); }
    std::int64_t nextDue(std::int64_t) override { return due; }
    void wait(int millis) override
    {
        waits.push_back(millis);
        if (waits.size() > 50) throw std::runtime_error("the wait never ends");
        if (onWait) onWait(millis, static_cast<int>(waits.size()));
    }
    void resized() override { ++resizes; }
};

struct LoopPc {
    HandClock clock;
    RecordingDisplay display{clock};
    pc::Machine machine{pc::MachineConfig{}, display};

    // Moves machine time to `micros`.
    void at(std::int64_t micros) { clock.micros = 5'000'000 + micros; }
};

struct CheckPointCase {
    std::int64_t at;
    bool takesInput;
    bool presents;
};

TEST(RealTimeLoop, CheckPointsTakeInputEveryTwoMillisecondsAndShowAFrameEveryTwenty)
{
    LoopPc pc;
    // The first frame waits a frame's time, for what the program draws first.
    const CheckPointCase cases[] = {{0, true, false},     {1999, false, false}, {2000, true, false},
                                    {19999, true, false}, {20000, false, true}, {39999, true, false},
                                    {40000, false, true}, {40001, false, false}};
    for (const auto& c : cases) {
        pc.at(c.at);
        const int inputs = pc.display.inputsTaken;
        const auto frames = pc.display.presentedAt.size();
        pc.display.poll(pc.machine);
        EXPECT_EQ(pc.display.inputsTaken > inputs, c.takesInput) << "at " << c.at;
        EXPECT_EQ(pc.display.presentedAt.size() > frames, c.presents) << "at " << c.at;
    }
    EXPECT_TRUE(pc.display.waits.empty());
}

struct PassCase {
    const char* name;
    std::int64_t until;  // from now, or kNoDeadline
    std::int64_t due;    // the display's own moment, from now, or kNoDeadline
    bool over;
    int sleepMillis;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class WaitPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(WaitPasses, ShowTheScreenAndSleepUntilTheNextMomentRoundedUp)
{
    const auto& c = GetParam();
    LoopPc pc;
    pc.at(100'000);
    const auto from = [](std::int64_t offset) { return offset == pc::kNoDeadline ? offset : 100'000 + offset; };
    pc.display.due = from(c.due);
    const auto pass = pc.display.step(pc.machine, from(c.until));
    EXPECT_EQ(pass.over, c.over);
    EXPECT_EQ(pass.sleepMillis, c.sleepMillis);
    EXPECT_EQ(pc.display.presentedAt, std::vector<std::int64_t>{100'000});
    EXPECT_EQ(pc.display.inputsTaken, 1);
}

constexpr auto kNone = pc::kNoDeadline;

INSTANTIATE_TEST_SUITE_P(Cases, WaitPasses,
                         ::testing::Values(PassCase{"OnlyInputOrASignalEndsIt", kNone, kNone, false, kUntilWoken},
                                           PassCase{"AFractionOfAMillisecondIsAWholeOne", 1500, kNone, false, 2},
                                           PassCase{"OneMicrosecondIsAMillisecond", 1, kNone, false, 1},
                                           PassCase{"WholeMilliseconds", 55'000, kNone, false, 55},
                                           PassCase{"TheDisplaysOwnMomentComesFirst", kNone, 25'000, false, 25},
                                           PassCase{"TheDeadlineBeforeTheDisplaysMoment", 5'000, 25'000, false, 5},
                                           PassCase{"ADeadlineYearsAwayStillFitsAWait", std::int64_t{1} << 52, kNone,
                                                    false, 1 << 30},
                                           PassCase{"ADeadlineThatHasComeEndsIt", 0, kNone, true, 0},
                                           PassCase{"ADeadlinePastEndsIt", -1, 5'000, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealTimeLoop, AWaitSleepsInTheDisplayPassAfterPassUntilItsDeadline)
{
    LoopPc pc;
    // A moment of the display's own every 2 ms, such as a blink.
    pc.display.onWait = [&pc](int millis, int) {
        pc.clock.micros += millis * 1000;
        pc.display.due = pc.display.now() + 2000;
    };
    pc.display.due = 2000;
    pc.display.idle(pc.machine, 5500);
    EXPECT_EQ(pc.display.waits, (std::vector<int>{2, 2, 2}));
    // Every pass shows the screen, the last one too.
    EXPECT_EQ(pc.display.presentedAt, (std::vector<std::int64_t>{0, 2000, 4000, 6000}));
}

TEST(RealTimeLoop, InputEndsTheWaitAndCountsForTheNextCheckPoint)
{
    LoopPc pc;
    pc.display.onWait = [&pc](int, int calls) {
        pc.clock.micros += 300;
        if (calls == 3) pc.display.keysArriving = 2;
    };
    pc.display.idle(pc.machine, pc::kNoDeadline);
    EXPECT_EQ(pc.display.waits, (std::vector<int>{kUntilWoken, kUntilWoken, kUntilWoken}));
    EXPECT_EQ(pc.machine.keyboard().pop(), pc::keys::character('k'));
    // The wait has just taken the input: a check point right after it does not.
    const int inputs = pc.display.inputsTaken;
    pc.display.poll(pc.machine);
    EXPECT_EQ(pc.display.inputsTaken, inputs);
    // The second key comes down the keyboard's line a key's time later.
    pc.clock.micros += pc::KeyboardLine::kKeyMicros;
    pc.machine.poll();
    EXPECT_EQ(pc.machine.keyboard().pop(), pc::keys::character('k'));
}

// With the host's signals guarded: the first wait is for the signal sent
// in it, and notes whether the wake descriptor ended it; the second notes
// whether the wake is still there and ends by a key.
struct SignalledPc {
    SignalledPc(bool terminalEvents, int signal)
        : display(clock, host::GuardedSignals{"", -1, terminalEvents}),
          machine(pc::MachineConfig{}, display)
    {
        display.onWait = [this, signal](int millis, int calls) {
            pollfd wake{display.signalWakeFd(), POLLIN, 0};
            if (calls == 1) {
                std::raise(signal);
                woken.push_back(::poll(&wake, 1, millis == kUntilWoken ? 10000 : millis) == 1);
            } else {
                woken.push_back(::poll(&wake, 1, 0) == 1);
                display.keysArriving = 1;
            }
        };
    }

    HandClock clock;
    RecordingDisplay display;
    pc::Machine machine;
    std::vector<bool> woken;
};

TEST(RealTimeLoop, AnEndingSignalWakesTheWaitAndEndsIt)
{
    SignalledPc pc(false, SIGUSR1);
    try {
        pc.display.idle(pc.machine, pc::kNoDeadline);
        ADD_FAILURE() << "the wait ended without the signal";
    } catch (const host::HostSignal& s) {
        EXPECT_EQ(s.number(), SIGUSR1);
    }
    EXPECT_EQ(pc.woken, std::vector<bool>{true});
    // A check point serves it as well.
    std::raise(SIGUSR2);
    EXPECT_THROW(pc.display.poll(pc.machine), host::HostSignal);
}

// As in a window, whose event queue carries the wake: the pass that took
// it must serve the signal, for nothing would wake the wait after it.
TEST(RealTimeLoop, ASignalThatComesWhileInputIsTakenEndsThatPass)
{
    SignalledPc pc(false, SIGUSR1);
    pc.display.onInput = [] { std::raise(SIGUSR2); };
    EXPECT_THROW(pc.display.idle(pc.machine, pc::kNoDeadline), host::HostSignal);
    EXPECT_TRUE(pc.display.waits.empty());
    EXPECT_TRUE(pc.display.presentedAt.empty());
}

TEST(RealTimeLoop, ATerminalsResizeWakesTheWaitWhichGoesOn)
{
    SignalledPc pc(true, SIGWINCH);
    pc.display.idle(pc.machine, pc::kNoDeadline);
    EXPECT_EQ(pc.display.resizes, 1);
    // Woken by the resize, which is served and drawn; the wake is emptied
    // for the next wait, which ends by its input.
    EXPECT_EQ(pc.woken, (std::vector<bool>{true, false}));
    EXPECT_EQ(pc.display.presentedAt.size(), 3u);
    EXPECT_TRUE(pc.machine.keyboard().pop());
}

TEST(RealTimeLoop, TheHostsSignalsHaveOneGuardAtATime)
{
    HandClock clock;
    {
        RecordingDisplay first(clock, host::GuardedSignals{});
        EXPECT_THROW(RecordingDisplay(clock, host::GuardedSignals{}), std::logic_error);
        EXPECT_THROW(host::SignalGuard("", -1), std::logic_error);
        // A display that leaves the signals alone, as a browser's page would.
        RecordingDisplay unguarded(clock);
        EXPECT_EQ(unguarded.signalWakeFd(), -1);
    }
    RecordingDisplay again(clock, host::GuardedSignals{});
    EXPECT_GE(again.signalWakeFd(), 0);
}

}  // namespace
