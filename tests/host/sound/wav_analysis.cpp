/*
 * Turns written sound back into figures that tests can compare. A file is read into 16-bit
 * samples, the samples are split into bursts at silences, and a burst is measured for its tones
 * and its quietest stretch. The functions share no state: a burst holds indices into the sample
 * vector it was found in, so the same vector has to be passed along with it.
 */
#include "host/sound/wav_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_sound {

namespace {

// Little-endian, built from the top byte down. The cast to an unsigned byte keeps a negative char
// from spreading its sign bits over the result.
std::uint32_t get32(const std::vector<char>& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t get16(const std::vector<char>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::vector<std::int16_t> rawSamples(const std::filesystem::path& raw)
{
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an odd last byte, and the copy takes the samples in the machine's own
    // byte order.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

Wav readWav(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    if (b.size() < 44) {
        wav.problem = "shorter than a header";
        return wav;
    }
    // The offsets are fixed, so a file with another chunk before data is refused. The sizes count
    // what follows them: with 100 samples the file has 244 bytes, the RIFF size is 236 and the
    // data size 200.
    if (std::memcmp(b.data(), "RIFF", 4) || std::memcmp(&b[8], "WAVEfmt ", 8) || std::memcmp(&b[36], "data", 4)) {
        wav.problem = "not a RIFF WAVE file with fmt and data";
    } else if (get32(b, 4) != b.size() - 8) {
        wav.problem = "RIFF size " + std::to_string(get32(b, 4)) + " for a file of " + std::to_string(b.size());
    } else if (get32(b, 40) != b.size() - 44) {
        wav.problem = "data size " + std::to_string(get32(b, 40)) + " for " + std::to_string(b.size() - 44) + " bytes";
    } else if (get16(b, 20) != 1 || get16(b, 22) != 1 || get32(b, 24) != 48000 || get16(b, 34) != 16 ||
               get16(b, 32) != 2 || get32(b, 28) != 96000) {
        wav.problem = "not 16-bit mono PCM at 48 kHz";
    }
    // Samples are read even when a problem was found, so callers have to look at the problem
    // first.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(get16(b, at)));
    return wav;
}

std::vector<Burst> bursts(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t kSilence = 48;
    std::vector<Burst> found;
    // Starting as if a silence had just passed lets a sound at sample 0 open a burst, and ensures
    // that back() below has an element.
    std::size_t quiet = kSilence;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            ++quiet;
            continue;
        }
        if (quiet >= kSilence) found.push_back(Burst{i, i + 1});
        found.back().end = i + 1;
        quiet = 0;
    }
    return found;
}

std::vector<MeasuredTone> tonesIn(const std::vector<std::int16_t>& samples, const Burst& burst)
{
    // Where the wave crosses zero, between samples.
    std::vector<double> crossings;
    for (std::size_t i = burst.start + 1; i < burst.end; ++i) {
        const double a = samples[i - 1], b = samples[i];
        // A straight line between the two samples gives the fraction: 300 at sample 10 and -100 at
        // sample 11 cross at 10.75. Zero counts as positive, and since the signs differ, a - b is
        // never zero.
        if ((a < 0) != (b < 0)) crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    // Runs of crossings the same half period apart are one tone; the
    // half period that spans a change of tone belongs to neither.
    struct Run {
        std::size_t first, last;  // indices into crossings
    };
    std::vector<Run> runs;
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        const double half = crossings[i] - crossings[i - 1];
        if (!runs.empty() && runs.back().last == i - 1) {
            const auto& r = runs.back();
            const double mean = (crossings[r.last] - crossings[r.first]) / static_cast<double>(r.last - r.first);
            // The comparison is with the mean of the run so far, which evens out the jitter of
            // single crossings. A half period more than 3 percent off opens a new run.
            if (std::abs(half - mean) <= 0.03 * mean) {
                runs.back().last = i;
                continue;
            }
        }
        runs.push_back(Run{i - 1, i});
    }
    // Drops runs of fewer than three half periods, among them the odd one across a change of tone.
    // It has to happen before the tones are built, because tones[k] and runs[k] are paired by
    // index below.
    std::erase_if(runs, [](const Run& r) { return r.last - r.first < 3; });

    std::vector<MeasuredTone> tones;
    for (const auto& r : runs) {
        const double span = crossings[r.last] - crossings[r.first];
        // Ten half periods over 480 samples give 10 / 960 * 48000 = 500 Hz.
        tones.push_back(MeasuredTone{static_cast<double>(r.last - r.first) / (2 * span) * 48000, 0, 0});
    }
    for (std::size_t k = 0; k < tones.size(); ++k) {
        if (k == 0) {
            tones[k].start = static_cast<double>(burst.start);
        } else {
            // The phase runs on through the change: half a period passes
            // between the last crossing of one tone and the first of the
            // next, part at each frequency.
            const double fa = tones[k - 1].frequency / 48000, fb = tones[k].frequency / 48000;
            // The change falls between the last crossing of the one and the
            // crossing after it.
            const double ta = crossings[runs[k - 1].last], tb = crossings[runs[k - 1].last + 1];
            // Solves fa * (t - ta) + fb * (tb - t) = 0.5 for t. From 500 to 1500 Hz with crossings
            // at 2376 and 2408, a quarter period passes on each side and t is 2400.
            tones[k].start = (0.5 + fa * ta - fb * tb) / (fa - fb);
            tones[k - 1].end = tones[k].start;
        }
    }
    if (!tones.empty()) tones.back().end = static_cast<double>(burst.end);
    return tones;
}

std::size_t longestDip(const std::vector<std::int16_t>& samples, const Burst& burst)
{
    int loudest = 0;
    for (std::size_t i = burst.start; i < burst.end; ++i) loudest = std::max(loudest, std::abs(int{samples[i]}));
    std::size_t longest = 0, run = 0;
    for (std::size_t i = burst.start; i < burst.end; ++i) {
        // The wave's own zero crossings count as short dips too, so even an unbroken tone can give
        // a result above zero.
        run = std::abs(int{samples[i]}) < loudest / 4 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace testing_sound
