#pragma once
// A page for the web display's tests: its clock is set by the test, and it
// keeps what the display, speaker and printer hand it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/web/page.h"

namespace testing_web {

struct FakePage : host::web::Page {
    struct Lines {
        int width = 0, height = 0, first = 0, count = 0;
    };
    struct Samples {
        std::int64_t at = 0;
        std::vector<std::int16_t> samples;
    };

    std::int64_t micros() override { return clock; }
    void showLines(const std::uint8_t*, int width, int height, int first, int count) override
    {
        shown.push_back({width, height, first, count});
    }
    void showBorder(std::uint32_t argb) override { borders.push_back(argb); }
    void wait(int millis) override
    {
        waits.push_back(millis);
        if (onWait) onWait(millis);
    }
    void breathe() override { ++breaths; }
    bool soundOn() override { return sound; }
    std::int64_t soundSample() override { return sample; }
    void playSamples(const std::int16_t* samples, std::size_t count, std::int64_t at) override
    {
        played.push_back({at, std::vector<std::int16_t>(samples, samples + count)});
    }
    void download(std::string_view name, std::string_view bytes) override
    {
        downloads.emplace_back(std::string(name), std::string(bytes));
    }

    std::int64_t clock = 0;
    std::vector<Lines> shown;
    std::vector<std::uint32_t> borders;
    std::vector<int> waits;
    // What the reader does while the display waits: the test's turn.
    std::function<void(int)> onWait;
    int breaths = 0;
    bool sound = true;
    std::int64_t sample = 0;
    std::vector<Samples> played;
    std::vector<std::pair<std::string, std::string>> downloads;
};

}  // namespace testing_web
