/*
 * Compares the text screen with what the model says should be on it and words the first difference
 * found as a message, with "" for a match. showingFault() picks the check by the kind of showing,
 * and the checks all come down to textFault(), which reads the video memory cell by cell. Rows and
 * columns count from 1 here, as in the messages, and are turned to the video's count from 0 only
 * there. Nothing is written to the screen, so a check can be repeated at every wait while the
 * viewer is still drawing.
 */
#include "viewer_screens.h"

#include <algorithm>
#include <cstdio>

#include "screen.h"

namespace fuzz {

namespace {

constexpr std::uint8_t kMessageColour = 0x4F;  // white on red
constexpr std::uint8_t kHelpColour = 0x1B;     // light cyan on blue
// The high digit is the background, the same blue as in the help colour; the low digit does not
// show on a blank cell.
constexpr std::uint8_t kBlankOnBlue = 0x10;

using Kind = ViewerModel::Showing::Kind;

// Where `text` in `attribute` from a column of a row differs, or "".
std::string textFault(const pc::Video& video, int row, int column, const std::string& text, int attribute = -1)
{
    // A negative attribute leaves the colour unchecked. The cast to an unsigned byte matters for
    // characters above 127, which would otherwise compare as negative where char is signed.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        const auto character = video.character(row - 1, c - 1);
        const bool wrong = character != static_cast<std::uint8_t>(text[i]) ||
                           (attribute >= 0 && video.attribute(row - 1, c - 1) != attribute);
        if (!wrong) continue;
        char where[64];
        std::snprintf(where, sizeof where, "row %d column %d shows %02X/%02X in \"", row, c, character,
                      video.attribute(row - 1, c - 1));
        return where + textAt(video, row, column, static_cast<int>(text.size())) + "\", not \"" + text + "\"";
    }
    return {};
}

std::string centredFault(const pc::Video& video, int row, const std::string& text, int attribute)
{
    // A text of 10 characters begins in column 35 and ends in 44; one of 11 also begins in 35 and
    // ends in 45.
    return textFault(video, row, 40 - static_cast<int>(text.size()) / 2, text, attribute);
}

std::string messageFault(const ViewerModel::Showing& showing, const pc::Video& video)
{
    // Taken from the rows now on the screen: with 25 rows the two lines stand in 12 and 13, with
    // 50 in 25 and 26.
    const int middle = video.rows() / 2;
    auto fault = centredFault(video, middle, showing.first, kMessageColour);
    if (fault.empty()) fault = centredFault(video, middle + 1, showing.second, kMessageColour);
    return fault;
}

std::string helpFault(const ViewerModel& model, const pc::Video& video)
{
    const int middle = video.rows() / 2;
    // The explanations stand from column 28 to the window's edge in column 64.
    auto explanation = [&](int row, std::string text) {
        // Padding to 37 fills columns 28 to 64, so remains of a longer text behind a short one are
        // found too. The colour is not compared here.
        text.resize(37, ' ');
        return textFault(video, row, 28, text);
    };
    auto fault = centredFault(video, middle - 8, "U kunt de volgende toetsen gebruiken:", kHelpColour);
    if (fault.empty())
        fault = explanation(middle, std::string("Inhoudsopgave ") + (model.hasContents() ? "" : "(niet aanwezig)"));
    // The line offers the change, not the state: "uit" while the sound is on, "aan" while it is
    // off.
    if (fault.empty())
        fault = explanation(middle + 3, std::string("Schakel het geluid ") + (model.sound() ? "uit" : "aan"));
    if (fault.empty())
        fault = explanation(middle + 4, "Wisselen tussen 25 of " + std::to_string(model.mostRows()) + " regels");
    return fault;
}

std::string contentsFault(const ViewerModel& model, const pc::Video& video)
{
    const auto& lines = model.contents();
    if (lines.empty()) return {};
    const int n = static_cast<int>(lines.size());
    std::size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, line.size());
    const int width = static_cast<int>(longest) + 4;
    // The window has one blank row above the lines and one below. On 25 rows, 5 lines give rows 9
    // to 15 with the text in 10 to 14; 4 lines give rows 10 to 15.
    const int top = video.rows() / 2 - (n + 1) / 2, bottom = video.rows() / 2 + 1 + n / 2;
    // The edge is the first column outside. A longest line of 20 makes the width 24, the window
    // columns 27 to 51, and the text begins in column 29.
    const int left = 39 - width / 2, edge = 40 + width / 2;
    for (int row = top; row <= bottom; ++row) {
        const int entry = row - top - 1;
        const std::string text = entry >= 0 && entry < n ? lines[static_cast<std::size_t>(entry)] : std::string();
        for (int column = left; column < edge; ++column) {
            const int at = column - left - 2;
            const bool inText = at >= 0 && at < static_cast<int>(text.size());
            // One cell is compared at a time because the colour changes within a row: spaces
            // inside a line keep the text colour, while the cells around it are blank on blue.
            const std::string cell(1, inText ? text[static_cast<std::size_t>(at)] : ' ');
            auto fault = textFault(video, row, column, cell, inText ? kHelpColour : kBlankOnBlue);
            if (!fault.empty())
                return "the window of rows " + std::to_string(top) + " to " + std::to_string(bottom) + ", columns " +
                       std::to_string(left) + " to " + std::to_string(edge - 1) + ": " + fault;
        }
    }
    return {};
}

}  // namespace

std::string showingFault(const ViewerModel& model, pc::Machine& machine)
{
    const auto& video = machine.video();
    const auto& showing = model.showing();
    // This comes before the check of the rows, so a wait with nothing to show always matches.
    if (showing.kind == Kind::Nothing) return {};
    if (video.rows() != model.rows())
        return "the screen has " + std::to_string(video.rows()) + " rows, not " + std::to_string(model.rows());
    // A trap that is stopped rather than off counts as not on.
    const bool f1On = machine.keyTrap().state() == pc::TrapState::On;
    switch (showing.kind) {
    case Kind::Nothing: return {};
    case Kind::Message:
        if (f1On) return "F1 is on while the box is up";
        return messageFault(showing, video);
    case Kind::Help:
        if (f1On) return "F1 is on while the help screen is up";
        return helpFault(model, video);
    case Kind::Contents:
        if (!f1On) return "F1 is off while the contents window waits";
        return contentsFault(model, video);
    case Kind::ProgressLine: return centredFault(video, 1, showing.first, kHelpColour);
    // Only the prompt is compared, not what has been typed after it.
    case Kind::SearchBar: return textFault(video, 1, 3, "Zoek: ", kHelpColour);
    }
    return {};
}

}  // namespace fuzz
