// The viewer on the window display, its speaker recorded: a reader opens the
// help and then closes the window. The run ends at once, the WAV complete.

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <vector>

#include "app/speaker_output.h"
#include "app/viewer_run.h"
#include "app/window_title.h"
#include "harness/viewer_session.h"
#include "host/sound/square_wave.h"
#include "host/sound/wav_analysis.h"
#include "host/window/window_pc.h"

namespace {

// Between the viewer and the window: at the viewer's first wait the reader
// presses F1, and a third of a second later closes the window.
class Reader : public pc::Console {
public:
    explicit Reader(host::window::WindowDisplay& window)
        : window_(window)
    {
    }
    std::int64_t now() override { return window_.now(); }
    void poll(pc::Machine& machine) override { window_.poll(machine); }
    void idle(pc::Machine& machine, std::int64_t until) override
    {
        SDL_Event event{};
        if (pressedAt_ < 0) {
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_F1;
            SDL_PushEvent(&event);
            pressedAt_ = now();
        } else if (closedAt_ < 0 && now() - pressedAt_ >= 300000) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&event);
            closedAt_ = now();
        }
        window_.idle(machine, closedAt_ < 0 ? std::min(until, now() + 20000) : until);
    }
    std::int64_t closedAt() const { return closedAt_; }

private:
    host::window::WindowDisplay& window_;
    std::int64_t pressedAt_ = -1;
    std::int64_t closedAt_ = -1;
};

TEST(ViewerInWindow, ClosingTheWindowEndsTheRunWithTheRecordingComplete)
{
    testing_pc::TempDir dir;
    dir.write("TAVO.DOC", testing_pc::lines(100));
    app::Options options;
    options.drive = dir.path();
    options.speaker = app::SpeakerKind::WavFile;
    options.speakerFile = dir.path() / "speaker.wav";
    testing_window::useOffscreenSdl();

    app::SpeakerOutput speaker(options, true);
    speaker.open();
    host::window::WindowDisplay window({});
    Reader reader(window);
    {
        app::SpeakerEnd end(speaker, window);
        auto config = app::machineConfig(options);
        config.speaker = speaker.sink();
        EXPECT_THROW(app::runViewerOn(reader, config), host::window::WindowClosed);
    }
    const auto endedAt = window.now();

    const auto wav = testing_sound::readWav(dir.path() / "speaker.wav");
    ASSERT_EQ(wav.problem, "");
    const auto length = static_cast<std::int64_t>(wav.samples.size());
    EXPECT_GE(length, host::sound::sampleAt(reader.closedAt()));
    EXPECT_LE(length, host::sound::sampleAt(endedAt) + 1);
    // The help window opened with the rising sweep. A host held up between
    // two of its tones leaves silence between them, as a PC whose program
    // was that late would.
    std::vector<testing_sound::MeasuredTone> tones;
    for (const auto& burst : testing_sound::bursts(wav.samples)) {
        const auto more = testing_sound::tonesIn(wav.samples, burst);
        tones.insert(tones.end(), more.begin(), more.end());
    }
    ASSERT_EQ(tones.size(), 6u);
    EXPECT_NEAR(tones.front().frequency, 500, 5);
    EXPECT_NEAR(tones.back().frequency, 1500, 15);
}

TEST(ViewerInWindow, TitleNamesTheDocumentAndTheProgram)
{
    app::Options options;
    options.drive = "/media/diskette/./";
    EXPECT_EQ(app::windowTitle(options), "TAVO.DOC in /media/diskette - tavodoc");
    options.drive = "/";
    EXPECT_EQ(app::windowTitle(options), "TAVO.DOC in / - tavodoc");
    options.drive = ".";
    EXPECT_EQ(app::windowTitle(options), "TAVO.DOC in " + std::filesystem::current_path().string() + " - tavodoc");
}

}  // namespace
