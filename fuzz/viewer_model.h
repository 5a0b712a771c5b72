#pragma once
// The viewer as its reader meets it, by the rules of the command loop, the
// keyboard and mouse input, the search with its input field, the table of
// contents, the two toggles, the message boxes, the help screen and the
// timed wait: fed the keys, mouse motion, clicks and Print-Screen presses
// the viewer is given, it tells which wait the viewer must come to next,
// what that wait shows, and at a wait for a command where the top line is,
// what the text window and the counter show and what the shared state of
// the input holds.
//
// Inputs are those of one wait: a key (the keyboard buffer is empty when it
// is given), motion, a press or the release of the buttons, an F1 press that
// its trap takes, a Print-Screen press. A print job is followed only as far
// as its end: it is given Space and Esc alone, which leave the view, the
// field and the sound as they were wherever they land; a key that outlives
// the job reaches the command loop, so afterwards the last key is the one
// before the job, Space or Esc.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "field_model.h"
#include "line_store.h"
#include "pc/keyboard.h"
#include "text_window_model.h"

namespace fuzz {

struct ModelSetup {
    ExpectedStore store;
    // Lines read from the file, at most 999: the loader paints the first
    // screenful of them and counts them.
    int linesRead = 0;
    // The lines of the contents file as the window shows them; none when
    // there is no contents file.
    std::optional<std::vector<std::string>> contents;
    // The rows the R key switches to from 25.
    int mostRows = 25;
    // A mouse driver is there, so motion and buttons are read.
    bool mouse = true;
};

class ViewerModel {
public:
    enum class Wait {
        Command,   // the command loop reads a key or mouse step
        Field,     // the search's input field reads a key or mouse step
        Question,  // the box asking whether to leave; its key is the answer
        Box,       // a message box, whose key a timed wait then takes away
        Window,    // a timed wait without limit under the help screen or the contents
        Progress,  // the half-second timed wait under the search's progress line
        Release,   // a timed wait that saw a button down waits for it to go up
        Printing,  // a print job
        Ended,     // the reader has confirmed leaving
    };
    struct Showing {
        enum class Kind { Nothing, Message, Help, Contents, ProgressLine, SearchBar };
        Kind kind = Kind::Nothing;
        // The box's lines, or the progress line.
        std::string first, second;
    };

    explicit ViewerModel(ModelSetup setup);
    // The text window's model refers to the store it holds.
    ViewerModel(const ViewerModel&) = delete;
    ViewerModel& operator=(const ViewerModel&) = delete;

    void key(pc::BiosKey key);
    void motion(int right, int down);
    void press();
    void release();
    // F1 taken by its trap while the command loop waits.
    void helpKey();
    void printScreen();
    // The progress line's half second is over with nothing read.
    void timeOut();
    // A wait for a command after a print job, with the last key the viewer
    // holds then; false when no print job could leave that key.
    bool printingEnded(const std::string& lastKey);

    Wait wait() const { return wait_; }
    const Showing& showing() const { return showing_; }
    // The wait in words, for reports.
    std::string describe() const;
    // The inputs given so far, the latest last, for reports.
    const std::string& history() const { return history_; }

    int topLine() const { return top_; }
    int rows() const { return rows_; }
    int counter() const { return counter_; }
    // After a job from a Print-Screen press, the counter may also show what
    // it showed before: the job's handler may put the whole screen back.
    std::optional<int> counterBeforePrinting() const { return counterBeforePrinting_; }
    bool sound() const { return sound_; }
    bool hasContents() const { return setup_.contents.has_value(); }
    const std::vector<std::string>& contents() const { return *setup_.contents; }
    int mostRows() const { return setup_.mostRows; }
    const std::string& lastKey() const { return lastKey_; }
    const FieldModel& field() const { return field_; }
    const TextWindowModel& window() const { return window_; }

private:
    // What follows a message box or a timed wait.
    enum class After { Command, SearchEnd, Scan };

    void settle();
    std::optional<int> pass();
    bool timedWaitPass();
    void command(int code);
    void fieldKey(int code);
    void message(std::string first, std::string second, After after);
    void proceed(After after);
    void scan();
    void repaint();
    void startPrinting();
    void writeCounter();
    void note(const std::string& input);

    ModelSetup setup_;
    Wait wait_ = Wait::Command;
    Showing showing_;
    After after_ = After::Command;
    std::string history_;

    int top_ = 1;
    int rows_ = 25;
    int counter_ = 0;
    std::optional<int> counterBeforePrinting_;
    bool sound_ = true;
    std::string lastKey_;
    std::string lastKeyBeforePrinting_;
    FieldModel field_{"", false};
    std::string term_;
    TextWindowModel window_;

    std::optional<pc::BiosKey> pendingKey_;
    int motionRight_ = 0, motionDown_ = 0;
    // A press no timed wait has seen yet.
    bool pendingPress_ = false;
    bool buttonHeld_ = false;
};

}  // namespace fuzz
