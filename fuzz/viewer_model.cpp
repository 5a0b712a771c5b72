#include "viewer_model.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "key_strings.h"

namespace fuzz {

namespace {

constexpr std::size_t kHistoryLength = 1500;

std::string upperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The driver's counters are 16-bit.
int addCount(int count, int motion)
{
    return std::clamp(count + motion, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                      static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

const char* tag(ViewerModel::Wait wait)
{
    using Wait = ViewerModel::Wait;
    switch (wait) {
    case Wait::Command: return "command";
    case Wait::Field: return "field";
    case Wait::Question: return "question";
    case Wait::Box: return "box";
    case Wait::Window: return "window";
    case Wait::Progress: return "progress";
    case Wait::Release: return "release";
    case Wait::Printing: return "printing";
    case Wait::Ended: return "ended";
    }
    return "";
}

}  // namespace

ViewerModel::ViewerModel(ModelSetup setup)
    : setup_(std::move(setup)),
      counter_(setup_.linesRead == 0 ? 0 : 1),
      window_(setup_.store.lines, 25, setup_.linesRead)
{
    if (setup_.store.cutOff)
        message("Van bestand TAVO.DOC worden alleen de eerste 999 regels gelezen...",
                "Druk op een toets om door te gaan.", After::Command);
}

void ViewerModel::note(const std::string& input)
{
    settle();
    history_ += input + " (" + tag(wait_) + " " + std::to_string(top_) + ") ";
    if (history_.size() > kHistoryLength) history_.erase(0, history_.size() - kHistoryLength);
}

void ViewerModel::key(pc::BiosKey key)
{
    char name[16];
    std::snprintf(name, sizeof name, "key %02X/%02X", key.ascii, key.scan);
    if (wait_ != Wait::Printing && wait_ != Wait::Ended) pendingKey_ = key;
    note(name);
}

void ViewerModel::motion(int right, int down)
{
    if (setup_.mouse) {
        motionRight_ = addCount(motionRight_, right);
        motionDown_ = addCount(motionDown_, down);
    }
    note("motion " + std::to_string(right) + "," + std::to_string(down));
}

void ViewerModel::press()
{
    buttonHeld_ = true;
    pendingPress_ = setup_.mouse;
    note("press");
}

void ViewerModel::release()
{
    buttonHeld_ = false;
    note("release");
}

void ViewerModel::helpKey()
{
    if (wait_ == Wait::Command) {
        wait_ = Wait::Window;
        showing_ = {Showing::Kind::Help, {}, {}};
        after_ = After::Command;
    }
    note("F1");
}

void ViewerModel::printScreen()
{
    if (wait_ == Wait::Command) {
        startPrinting();
        counterBeforePrinting_ = counter_;
    }
    note("Print-Screen");
}

void ViewerModel::timeOut()
{
    if (wait_ == Wait::Progress) proceed(after_);
    note("time-out");
}

bool ViewerModel::printingEnded(const std::string& lastKey)
{
    if (wait_ != Wait::Printing) return false;
    if (lastKey != lastKeyBeforePrinting_ && lastKey != " " && lastKey != "\x1B") return false;
    lastKey_ = lastKey;
    counter_ = top_;
    if (counterBeforePrinting_ == counter_) counterBeforePrinting_.reset();
    wait_ = Wait::Command;
    note("print job done");
    return true;
}

std::string ViewerModel::describe() const
{
    switch (wait_) {
    case Wait::Command: return "a wait for a command";
    case Wait::Field: return "the search field";
    case Wait::Question:
    case Wait::Box: return "the message box \"" + showing_.first + "\"";
    case Wait::Window: return showing_.kind == Showing::Kind::Help ? "the help screen" : "the contents window";
    case Wait::Progress: return "the progress line \"" + showing_.first + "\"";
    case Wait::Release: return "a timed wait for the buttons to go up";
    case Wait::Printing: return "a print job";
    case Wait::Ended: return "the viewer's end";
    }
    return {};
}

void ViewerModel::settle()
{
    for (;;) {
        switch (wait_) {
        case Wait::Command:
        case Wait::Field: {
            const auto code = pass();
            if (!code) return;
            if (wait_ == Wait::Command) {
                command(*code);
            } else {
                fieldKey(*code);
            }
            break;
        }
        case Wait::Question: {
            if (!pendingKey_) return;
            const auto answer = *pendingKey_;
            pendingKey_.reset();
            const bool yes = !answer.extended() && (answer.ascii == 'J' || answer.ascii == 'j');
            wait_ = yes ? Wait::Ended : Wait::Command;
            showing_ = {};
            break;
        }
        case Wait::Box:
            // The box closes on the key and leaves it to the timed wait.
            if (!pendingKey_) return;
            showing_ = {};
            timedWaitPass();
            break;
        case Wait::Window:
        case Wait::Progress:
            if (!timedWaitPass()) return;
            break;
        case Wait::Release:
            if (buttonHeld_) return;
            proceed(after_);
            break;
        case Wait::Printing:
        case Wait::Ended: return;
        }
    }
}

std::optional<int> ViewerModel::pass()
{
    std::string keys;
    if (pendingKey_) {
        keys = keyString(*pendingKey_);
        pendingKey_.reset();
    }
    if (setup_.mouse) {
        const auto step = mouseStep(motionRight_, motionDown_);
        motionRight_ = motionDown_ = 0;
        if (!step.empty()) {
            // A step replaces the key of the same pass, and one that repeats
            // the last key is swallowed.
            keys = step;
            if (step == lastKey_) {
                keys.clear();
                lastKey_.clear();
            }
        }
    }
    if (keys.empty()) return std::nullopt;
    lastKey_ = keys;
    return keyCode(keys);
}

bool ViewerModel::timedWaitPass()
{
    bool reacted = false;
    if (pendingKey_) {
        pendingKey_.reset();
        reacted = true;
    }
    if (setup_.mouse && (pendingPress_ || buttonHeld_)) {
        pendingPress_ = false;
        if (buttonHeld_) {
            wait_ = Wait::Release;
            return true;
        }
        reacted = true;
    }
    if (reacted) proceed(after_);
    return reacted;
}

void ViewerModel::command(int code)
{
    const int length = setup_.store.length;
    const int page = rows_ - 3;
    switch (code) {
    case 27:
        message("Wilt U echt terug naar de KEP Desktop?", "Type J voor Ja, of N voor Nee.", After::Command);
        wait_ = Wait::Question;
        break;
    case -80:
    case 13:
        if (top_ <= length) {
            ++top_;
            window_.lineFurther(top_);
            writeCounter();
        }
        break;
    case -72:
        if (top_ > 1) {
            --top_;
            window_.lineBack(top_);
            writeCounter();
        }
        break;
    case -81:
        top_ = std::max(std::min(top_ + page, length - rows_ + 4), 1);
        repaint();
        break;
    case -73:
        top_ = std::max(top_ - page, 1);
        repaint();
        break;
    case -71:
        top_ = 1;
        repaint();
        break;
    case -79:
        top_ = std::max(length - rows_ + 4, 1);
        repaint();
        break;
    case 'I':
    case 'i':
        if (hasContents()) {
            wait_ = Wait::Window;
            showing_ = {Showing::Kind::Contents, {}, {}};
            after_ = After::Command;
        } else {
            message("Bij deze tekst zit geen inhoudsopgave...", "Druk op een toets.", After::Command);
        }
        break;
    case 'P':
    case 'p': startPrinting(); break;
    case 'Z':
    case 'z':
        wait_ = Wait::Field;
        showing_ = {Showing::Kind::SearchBar, {}, {}};
        break;
    case 'G':
    case 'g':
        sound_ = !sound_;
        message(std::string("Het geluid is nu ") + (sound_ ? "aan" : "uit") + ".", "Druk op een toets.",
                After::Command);
        break;
    case 'R':
    case 'r':
        rows_ = rows_ == 25 ? setup_.mostRows : 25;
        window_.resize(rows_, top_);
        writeCounter();
        break;
    default: break;
    }
}

void ViewerModel::fieldKey(int code)
{
    const auto step = field_.key(code);
    if (!step.result) return;
    term_ = upperCase(*step.result);
    if (term_.empty()) {
        message("Er wordt niets gezocht...", "Druk op een toets.", After::SearchEnd);
        return;
    }
    wait_ = Wait::Progress;
    after_ = After::Scan;
    showing_ = {
        Showing::Kind::ProgressLine, "Zoeken naar `" + term_ + "' vanaf regel " + std::to_string(top_ + 1) + "...", {}};
}

void ViewerModel::message(std::string first, std::string second, After after)
{
    wait_ = Wait::Box;
    showing_ = {Showing::Kind::Message, std::move(first), std::move(second)};
    after_ = after;
}

void ViewerModel::proceed(After after)
{
    showing_ = {};
    switch (after) {
    case After::Command: wait_ = Wait::Command; break;
    case After::SearchEnd:
        repaint();
        wait_ = Wait::Command;
        break;
    case After::Scan: scan(); break;
    }
}

void ViewerModel::scan()
{
    const auto& lines = setup_.store.lines;
    for (int line = top_ + 1; line <= setup_.store.length; ++line) {
        if (upperCase(lines[static_cast<std::size_t>(line)]).find(term_) == std::string::npos) continue;
        top_ = line;
        proceed(After::SearchEnd);
        return;
    }
    message("`" + term_ + "' niet gevonden...", "Druk op een toets.", After::SearchEnd);
}

void ViewerModel::repaint()
{
    window_.repaint(top_);
    writeCounter();
}

void ViewerModel::writeCounter()
{
    counter_ = top_;
    counterBeforePrinting_.reset();
}

void ViewerModel::startPrinting()
{
    // The job's first notice waits with the timed wait, which sees a press.
    pendingPress_ = false;
    lastKeyBeforePrinting_ = lastKey_;
    wait_ = Wait::Printing;
    showing_ = {};
}

}  // namespace fuzz
