// SOURCE, NAME and --partition on the command line.

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// Turns a braced list into the vector parseOptions takes. The views point at string literals,
// which outlive the vector, itself gone at the end of the expression it is used in.
std::vector<std::string_view> words(std::initializer_list<std::string_view> list) { return list; }

TEST(SourceArgument, SourceAndNameAmongTheOptions)
{
    const auto none = app::parseOptions({}).options;
    EXPECT_EQ(none->source, "");
    EXPECT_EQ(none->name, "");
    EXPECT_FALSE(none->partition);

    // "cga" belongs to --adapter, so the word after it is the second one without an option and
    // becomes the NAME, its backslash kept.
    const auto both = app::parseOptions(words({"kep12.zip", "--adapter", "cga", "SPEL\\SPEL.DOC"})).options;
    ASSERT_TRUE(both);
    EXPECT_EQ(both->source, "kep12.zip");
    EXPECT_EQ(both->name, "SPEL\\SPEL.DOC");
    EXPECT_EQ(both->adapter, pc::Adapter::Cga);

    // The number may follow an equals sign or stand as the next word.
    const auto disk = app::parseOptions(words({"--partition=5", "disk.img"})).options;
    EXPECT_EQ(disk->partition, 5);
    EXPECT_EQ(app::parseOptions(words({"--partition", "12", "disk.img"})).options->partition, 12);

    // After "--" no word is read as an option, so names that begin with dashes can be given.
    const auto dashed = app::parseOptions(words({"--", "--drive.img", "-x.doc"})).options;
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->source, "--drive.img");
    EXPECT_EQ(dashed->name, "-x.doc");
}

struct Refusal {
    std::vector<std::string_view> arguments;
    std::string error;
};

class SourceRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(SourceRefusals, SayWhatIsWrong)
{
    const auto parsed = app::parseOptions(GetParam().arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// A SOURCE together with --drive is refused in either order. Partition 0 lies just below the
// range, and "--partition" as the last word has no value to read, which gives an error of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceRefusals,
    ::testing::Values(Refusal{{"a.img", "A.DOC", "B.DOC"}, "unexpected argument 'B.DOC'"},
                      Refusal{{"--drive", "kep", "kep.img"}, "a SOURCE and '--drive' name the PC's drive twice"},
                      Refusal{{"kep.img", "--drive=kep"}, "a SOURCE and '--drive' name the PC's drive twice"},
                      Refusal{{""}, "an empty SOURCE"}, Refusal{{"kep.img", ""}, "an empty NAME"},
                      Refusal{{"--partition", "0", "d.img"}, "option '--partition' needs a partition number from 1 on"},
                      Refusal{{"--partition=x"}, "option '--partition' needs a partition number from 1 on"},
                      Refusal{{"--partition"}, "option '--partition' needs a value"}));

}  // namespace
