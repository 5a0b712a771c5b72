// How the printers reach CUPS: only a "cups:" target opens it, once for
// every later target; what the opener throws reaches the caller, and the
// next target that needs CUPS tries again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "doubles/recording_printer.h"
#include "harness/machine_fixture.h"
#include "host/printers/printer_targets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_pc::TempDir;

// A CUPS that records what the printers ask of it.
class FakeCups : public host::CupsQueues {
public:
    std::shared_ptr<pc::PrinterTarget> printer(const std::string& queue, const std::string& jobTitle) override
    {
        // Each request is noted in words, so that a test can check which calls came and in what
        // order.
        asked.push_back("printer '" + queue + "' titled " + jobTitle);
        auto made = std::make_shared<doubles::RecordingPrinter>();
        made_.push_back(made.get());
        return made;
    }

    bool queueIsMissing(const std::string& queue) override
    {
        asked.push_back("missing '" + queue + "'?");
        return queue == "ghost";
    }

    std::function<std::vector<std::string>()> failures(const pc::PrinterTarget& target) override
    {
        // An empty function says that the target is not one of this CUPS's. failuresOf must still
        // return something callable, as the tests call its result directly.
        if (std::ranges::find(made_, &target) == made_.end()) return {};
        return [] { return std::vector<std::string>{"the queue jammed"}; };
    }

    std::vector<std::string> asked;

private:
    // Addresses are only compared, never dereferenced: the caller owns the printer, so an entry
    // here may outlive it.
    std::vector<const pc::PrinterTarget*> made_;
};

// Gives each test a fresh fake CUPS behind an opener that can be made to fail. The tests expect
// their first "cups:" target to call the opener, so installing one has to forget a CUPS opened
// earlier.
class CupsReach : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::openCupsWith([this](const std::string& target) -> host::CupsQueues& {
            // Noted before the throw, so that failed attempts count too.
            openedFor_.push_back(target);
            if (failuresLeft_ > 0) {
                --failuresLeft_;
                throw std::runtime_error("no CUPS module");
            }
            return cups_;
        });
    }
    // The opener holds this fixture and hands out a reference to its cups_, so it must not outlast
    // the test.
    void TearDown() override { host::openCupsWith({}); }

    std::shared_ptr<pc::PrinterTarget> target(const std::string& name)
    {
        return host::printerTarget(name, dir_.path(), "TAVO.DOC");
    }

    TempDir dir_;
    FakeCups cups_;
    std::vector<std::string> openedFor_;
    // How many calls of the opener still throw before one succeeds.
    int failuresLeft_ = 0;
};

TEST_F(CupsReach, FilesAndCommandsNeverOpenIt)
{
    // The prefix has to match exactly: "cups.prn" lacks the colon and "CUPS:kantoor" is in
    // capitals, so both count as files.
    for (const std::string name : {"LPT1.PRN", "JOBS.PRN", "|cat", "cups.prn", "CUPS:kantoor"}) {
        const auto printer = target(name);
        EXPECT_EQ(host::missingCupsQueue(name), std::nullopt) << name;
        EXPECT_THAT(host::failuresOf(*printer)(), IsEmpty()) << name;
    }
    EXPECT_THAT(openedFor_, IsEmpty());
}

TEST_F(CupsReach, TargetsAndQuestionsGoToTheQueueNamed)
{
    target("cups:kantoor");
    target("cups:");
    EXPECT_EQ(host::missingCupsQueue("cups:ghost"), "ghost");
    EXPECT_EQ(host::missingCupsQueue("cups:kantoor"), std::nullopt);
    // The default destination is never missing: it is looked for per job.
    EXPECT_EQ(host::missingCupsQueue("cups:"), std::nullopt);
    EXPECT_THAT(cups_.asked, ElementsAre("printer 'kantoor' titled TAVO.DOC", "printer '' titled TAVO.DOC",
                                         "missing 'ghost'?", "missing 'kantoor'?"));
    // Five requests, one opening: the opener is given the target that came first.
    EXPECT_THAT(openedFor_, ElementsAre("cups:kantoor"));
}

TEST_F(CupsReach, TheDefaultDestinationOpensItAtTheStartCheck)
{
    // CUPS is opened even though no queue is asked about, so an opener that fails shows up at this
    // check.
    EXPECT_EQ(host::missingCupsQueue("cups:"), std::nullopt);
    EXPECT_THAT(openedFor_, ElementsAre("cups:"));
    EXPECT_THAT(cups_.asked, IsEmpty());
}

TEST_F(CupsReach, FailuresAreReadFromTheCupsThatMadeTheTarget)
{
    const auto queue = target("cups:kantoor");
    EXPECT_THAT(host::failuresOf(*queue)(), ElementsAre("the queue jammed"));
    // A target of another kind, with CUPS open.
    const doubles::RecordingPrinter elsewhere;
    EXPECT_THAT(host::failuresOf(elsewhere)(), IsEmpty());
    EXPECT_THAT(host::failuresOf(*target("LPT1.PRN"))(), IsEmpty());
}

TEST_F(CupsReach, AnOpenerThatFailsIsCalledAgainByTheNextTarget)
{
    // The question uses up the first failure and the first target the second. The third call opens
    // CUPS, and "cups:" then reuses it: three openings noted, but only two printers asked for.
    failuresLeft_ = 2;
    EXPECT_THROW(host::missingCupsQueue("cups:kantoor"), std::runtime_error);
    EXPECT_THROW(target("cups:kantoor"), std::runtime_error);
    EXPECT_NE(target("cups:kantoor"), nullptr);
    target("cups:");
    EXPECT_THAT(openedFor_, ElementsAre("cups:kantoor", "cups:kantoor", "cups:kantoor"));
    EXPECT_THAT(cups_.asked, ElementsAre("printer 'kantoor' titled TAVO.DOC", "printer '' titled TAVO.DOC"));
}

TEST(CupsReachUnset, ACupsTargetWithoutAWayToCupsIsAProgrammingError)
{
    // This test has no fixture, so it clears the opener itself. A file target needs none and is
    // still made.
    host::openCupsWith({});
    TempDir dir;
    EXPECT_THROW(host::printerTarget("cups:kantoor", dir.path(), "TAVO.DOC"), std::logic_error);
    EXPECT_NE(host::printerTarget("LPT1.PRN", dir.path(), "TAVO.DOC"), nullptr);
}

}  // namespace
