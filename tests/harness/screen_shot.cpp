#include "harness/screen_shot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/frame/cp437.h"

namespace testing_pc {

namespace {

constexpr char kBar = '|';
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::uint8_t kMessageColours = 0x4F;  // white on red

// A golden file tells the two blanks besides the space apart: 0 as the
// symbol for null, 255 as the open box of a no-break space.
char32_t goldenGlyph(std::uint8_t code)
{
    if (code == 0) return U'\u2400';
    if (code == 255) return U'\u237D';
    return host::cp437ToUnicode(code);
}

std::map<std::string, std::uint8_t> glyphCodes()
{
    std::map<std::string, std::uint8_t> codes;
    for (int code = 0; code < 256; ++code) {
        std::string glyph;
        host::appendUtf8(glyph, goldenGlyph(static_cast<std::uint8_t>(code)));
        codes.emplace(glyph, static_cast<std::uint8_t>(code));
    }
    return codes;
}

std::optional<std::vector<std::uint8_t>> codesOf(std::string_view text)
{
    static const auto codes = glyphCodes();
    std::vector<std::uint8_t> row;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const auto it = codes.find(std::string(text.substr(i, length)));
        if (it == codes.end()) return std::nullopt;
        row.push_back(it->second);
        i += length;
    }
    return row;
}

std::string attributeRow(const ScreenShot& shot, std::size_t row, const std::map<std::uint8_t, char>& letters)
{
    std::string out;
    for (const auto a : shot.attributes[row]) out.push_back(letters.at(a));
    return out;
}

std::map<std::uint8_t, char> lettersOf(const ScreenShot& shot)
{
    std::map<std::uint8_t, char> letters;
    for (const auto& row : shot.attributes) {
        for (const auto a : row) letters.emplace(a, 0);
    }
    std::size_t next = 0;
    for (auto& [attribute, letter] : letters) letter = next < kLetters.size() ? kLetters[next++] : '?';
    return letters;
}

std::filesystem::path goldenPath(const std::string& name)
{
    return std::filesystem::path(TAVODOC_SOURCE_DIR) / "tests" / "golden" / (name + ".screen");
}

}  // namespace

ScreenShot ScreenShot::of(const pc::Video& video)
{
    ScreenShot shot;
    for (int r = 0; r < video.rows(); ++r) {
        auto& characters = shot.characters.emplace_back();
        auto& attributes = shot.attributes.emplace_back();
        for (int c = 0; c < pc::Video::kColumns; ++c) {
            characters.push_back(video.character(r, c));
            attributes.push_back(video.attribute(r, c));
        }
    }
    return shot;
}

std::string ScreenShot::rowText(std::size_t row) const
{
    std::string text;
    for (const auto code : characters[row]) host::appendUtf8(text, goldenGlyph(code));
    return text;
}

std::string ScreenShot::serialised() const
{
    std::ostringstream out;
    out << "screen " << characters.size() << " rows\n";
    for (std::size_t r = 0; r < characters.size(); ++r) out << kBar << rowText(r) << kBar << '\n';
    const auto letters = lettersOf(*this);
    out << "attributes\n";
    for (const auto& [attribute, letter] : letters) {
        char line[32];
        std::snprintf(line, sizeof line, "%c %02X  %d on %d%s\n", letter, attribute, attribute & 15,
                      (attribute >> 4) & 7, (attribute & 0x80) ? " blinking" : "");
        out << line;
    }
    out << "map\n";
    for (std::size_t r = 0; r < attributes.size(); ++r) out << attributeRow(*this, r, letters) << '\n';
    return out.str();
}

std::optional<ScreenShot> ScreenShot::parse(const std::string& file)
{
    std::istringstream in(file);
    std::string line;
    std::size_t rows = 0;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "screen %zu rows", &rows) != 1) return std::nullopt;
    ScreenShot shot;
    for (std::size_t r = 0; r < rows; ++r) {
        if (!std::getline(in, line) || line.size() < 2 || line.front() != kBar || line.back() != kBar) {
            return std::nullopt;
        }
        auto codes = codesOf(std::string_view(line).substr(1, line.size() - 2));
        if (!codes || codes->size() != pc::Video::kColumns) return std::nullopt;
        shot.characters.push_back(*codes);
    }
    if (!std::getline(in, line) || line != "attributes") return std::nullopt;
    std::map<char, std::uint8_t> attributeOf;
    while (std::getline(in, line) && line != "map") {
        unsigned value = 0;
        char letter = 0;
        if (std::sscanf(line.c_str(), "%c %X", &letter, &value) != 2) return std::nullopt;
        attributeOf[letter] = static_cast<std::uint8_t>(value);
    }
    for (std::size_t r = 0; r < rows; ++r) {
        if (!std::getline(in, line) || line.size() != pc::Video::kColumns) return std::nullopt;
        auto& row = shot.attributes.emplace_back();
        for (const char letter : line) {
            const auto it = attributeOf.find(letter);
            if (it == attributeOf.end()) return std::nullopt;
            row.push_back(it->second);
        }
    }
    return shot;
}

std::string sideBySide(const ScreenShot& expected, const ScreenShot& actual)
{
    std::ostringstream out;
    out << "  expected" << std::string(73, ' ') << "actual\n";
    const auto expectedLetters = lettersOf(expected), actualLetters = lettersOf(actual);
    const auto rows = std::max(expected.characters.size(), actual.characters.size());
    const std::string none(pc::Video::kColumns, ' ');
    for (std::size_t r = 0; r < rows; ++r) {
        const bool inExpected = r < expected.characters.size(), inActual = r < actual.characters.size();
        const bool same = inExpected && inActual && expected.characters[r] == actual.characters[r] &&
                          expected.attributes[r] == actual.attributes[r];
        out << (same ? "  " : "! ") << (inExpected ? expected.rowText(r) : none) << " | "
            << (inActual ? actual.rowText(r) : none) << '\n';
        if (!same && inExpected && inActual && expected.attributes[r] != actual.attributes[r]) {
            out << "  " << attributeRow(expected, r, expectedLetters) << " | " << attributeRow(actual, r, actualLetters)
                << "   (attributes)\n";
        }
    }
    return out.str();
}

::testing::AssertionResult matchesGolden(const ScreenShot& actual, const std::string& name)
{
    const auto path = goldenPath(name);
    if (const char* update = std::getenv("TAVODOC_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual.serialised();
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no golden screen " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto expected = ScreenShot::parse(bytes.str());
    if (!expected) return ::testing::AssertionFailure() << "the golden screen " << path << " cannot be read";
    if (*expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from " << path << ":\n"
                                         << sideBySide(*expected, actual);
}

std::vector<std::string> messageBoxLines(const pc::Video& video)
{
    std::vector<std::string> lines;
    for (int r = 0; r < video.rows(); ++r) {
        std::string line;
        for (int c = 0; c < pc::Video::kColumns; ++c) {
            if (video.attribute(r, c) == kMessageColours) line.push_back(static_cast<char>(video.character(r, c)));
        }
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

}  // namespace testing_pc
