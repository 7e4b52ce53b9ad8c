// The square-wave synthesiser rendered into a buffer, the timeline that
// places tone calls on its samples, and the calls of whole sounds, each
// cutting the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terminal/synth.h"

namespace kemi::test {
namespace {

using screen::Note;
using terminal::SquareSynth;
using terminal::ToneCall;
using terminal::ToneTimeline;
using namespace std::chrono_literals;

constexpr int Rate = 48000;
constexpr int PerMs = Rate / 1000;

std::vector<std::int16_t> Render(SquareSynth& synth, std::size_t samples) {
    std::vector<std::int16_t> out(samples);
    synth.Render(out);
    return out;
}

// The frequency measured from the sign changes between the first and the last.
double MeasuredHertz(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::vector<std::size_t> crossings;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] > 0 && s[i] < 0) || (s[i - 1] < 0 && s[i] > 0)) crossings.push_back(i);
    if (crossings.size() < 3) return 0;
    const double halfPeriods = static_cast<double>(crossings.size() - 1);
    const double seconds = static_cast<double>(crossings.back() - crossings.front()) / Rate;
    return halfPeriods / 2 / seconds;
}

struct Sounding {
    std::size_t first = 0, last = 0;  // first and last sample that is not silent
    bool any = false;
};

Sounding SoundingSpan(const std::vector<std::int16_t>& s) {
    Sounding span;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0) {
            if (!span.any) span.first = i;
            span.last = i;
            span.any = true;
        }
    return span;
}

TEST(SquareSynthTest, ToneHasItsFrequencyLengthAndStartAndIsFollowedBySilence) {
    for (int hertz : {37, 500, 1000, 1250, 1500, 1749, 1999, 5000}) {
        SCOPED_TRACE(hertz);
        SquareSynth synth(Rate);
        const std::int64_t start = 10 * PerMs + 7, stop = start + 100 * PerMs;
        synth.Schedule(start, hertz);
        synth.Schedule(stop, 0);
        const auto s = Render(synth, static_cast<std::size_t>(stop + 20 * PerMs));

        EXPECT_NEAR(MeasuredHertz(s, static_cast<std::size_t>(start), static_cast<std::size_t>(stop)), hertz,
                    hertz * 0.01);
        const Sounding span = SoundingSpan(s);
        ASSERT_TRUE(span.any);
        EXPECT_EQ(span.first, static_cast<std::size_t>(start));
        EXPECT_NEAR(static_cast<double>(span.last + 1 - span.first) / PerMs, 100.0, 1.0);
        EXPECT_TRUE(std::all_of(s.begin() + stop + PerMs, s.end(), [](std::int16_t v) { return v == 0; }));
        EXPECT_TRUE(synth.Idle());

        // A modest level, reached after a soft start: no full step on the first sample.
        const auto peak = *std::max_element(s.begin(), s.end());
        EXPECT_EQ(peak, SquareSynth::Amplitude);
        EXPECT_LT(std::abs(s[static_cast<std::size_t>(start)]), SquareSynth::Amplitude / 2);
    }
}

TEST(SquareSynthTest, RenderingInSmallPiecesGivesTheSameSamples) {
    SquareSynth whole(Rate), pieces(Rate);
    for (SquareSynth* synth : {&whole, &pieces}) {
        synth->Schedule(100, 1749);
        synth->Schedule(100 + 3 * PerMs, 1000);
        synth->Schedule(100 + 9 * PerMs, 0);
    }
    const auto expected = Render(whole, 20 * PerMs);
    std::vector<std::int16_t> got;
    for (std::size_t chunk = 1; got.size() < expected.size(); chunk = chunk % 97 + 13) {
        const auto part = Render(pieces, std::min(chunk, expected.size() - got.size()));
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(pieces.Position(), static_cast<std::int64_t>(expected.size()));
}

TEST(SquareSynthTest, BurstOfFiftyOneMillisecondTonesLastsAboutFiftyMilliseconds) {
    SquareSynth synth(Rate);
    const std::int64_t start = 5 * PerMs;
    for (int i = 0; i < 50; ++i) synth.Schedule(start + i * PerMs, 500 + 20 * i);
    synth.Schedule(start + 50 * PerMs, 0);
    const auto s = Render(synth, 80 * PerMs);

    const Sounding span = SoundingSpan(s);
    ASSERT_TRUE(span.any);
    EXPECT_EQ(span.first, static_cast<std::size_t>(start));
    EXPECT_NEAR(static_cast<double>(span.last + 1 - span.first) / PerMs, 50.0, 1.0);
    // One unbroken sound: no silent sample between the tones.
    EXPECT_TRUE(std::none_of(s.begin() + span.first, s.begin() + span.last, [](std::int16_t v) { return v == 0; }));
}

TEST(SquareSynthTest, FrequenciesItCannotPlayAreSilence) {
    for (int hertz : {0, -440, Rate / 2, Rate}) {
        SCOPED_TRACE(hertz);
        SquareSynth synth(Rate);
        synth.Schedule(0, hertz);
        EXPECT_FALSE(SoundingSpan(Render(synth, 10 * PerMs)).any);
    }
}

TEST(ToneTimelineTest, CallsSoundAfterTheLatencyAndALateWakeKeepsTheirSpacing) {
    const ToneTimeline::Clock::time_point t0{};
    ToneTimeline timeline(Rate, 20ms);
    timeline.Restart(t0, 1000);
    // On time: a call 5 ms after the start sounds 20 ms after it.
    EXPECT_EQ(timeline.SampleFor(t0 + 5ms, 1000), 1000 + 25 * PerMs);

    // The renderer is now far past where the next calls belong: the first
    // lands on the first sample not yet rendered, the others 1 ms apart.
    const std::int64_t position = 1000 + 200 * PerMs;
    std::vector<std::int64_t> at;
    for (int i = 0; i < 5; ++i) at.push_back(timeline.SampleFor(t0 + 10ms + i * 1ms, position));
    EXPECT_EQ(at, (std::vector<std::int64_t>{position, position + PerMs, position + 2 * PerMs, position + 3 * PerMs,
                                             position + 4 * PerMs}));
}

TEST(ToneCallsTest, ASoundIsItsNotesThenSilenceAndCutsWhatCameBefore) {
    const ToneTimeline::Clock::time_point t0{};
    const Note notes[] = {{1000, 5}, {0, 3}, {1800, 9}};
    EXPECT_EQ(terminal::ToneCalls(notes, t0, 100),
              (std::vector<ToneCall>{{t0, 1000, true}, {t0 + 5ms, 0, false}, {t0 + 8ms, 1800, false},
                                     {t0 + 17ms, 0, false}}));
    EXPECT_EQ(terminal::ToneCalls(notes, t0, 2), (std::vector<ToneCall>{{t0, 1000, true}, {t0 + 5ms, 0, false}}))
        << "a sound longer than the limit ends early, in silence";
    EXPECT_EQ(terminal::ToneCalls({}, t0, 100), (std::vector<ToneCall>{{t0, 0, true}})) << "no notes: silence";
}

// Sounds played through the timeline as the sound thread does: the calls
// of each placed when it comes, the samples rendered in between.
struct Player {
    const ToneTimeline::Clock::time_point t0{};
    SquareSynth synth{Rate};
    ToneTimeline timeline{Rate, 20ms};
    std::vector<std::int16_t> samples;

    Player() { timeline.Restart(t0, 0); }
    void Play(std::vector<Note> notes, ToneTimeline::Clock::duration at) {
        terminal::PlaceCalls(terminal::ToneCalls(notes, t0 + at, 1024), timeline, synth);
    }
    void RenderTo(std::chrono::milliseconds until) {
        const auto part = Render(synth, static_cast<std::size_t>(until.count() * PerMs) - samples.size());
        samples.insert(samples.end(), part.begin(), part.end());
    }
};

TEST(ToneCallsTest, ASoundCutByTheNextStopsWhereTheNextBegins) {
    Player p;
    p.Play({{1000, 100}}, 0ms);  // sounds from 20 ms to 120 ms
    p.RenderTo(30ms);
    p.Play({{2000, 50}}, 30ms);  // from 50 ms to 100 ms, in place of the rest
    p.RenderTo(200ms);
    EXPECT_NEAR(MeasuredHertz(p.samples, 25 * PerMs, 49 * PerMs), 1000, 10);
    EXPECT_NEAR(MeasuredHertz(p.samples, 51 * PerMs, 99 * PerMs), 2000, 20);
    const Sounding span = SoundingSpan(p.samples);
    EXPECT_NEAR(static_cast<double>(span.last) / PerMs, 100.0, 1.0) << "the first sound's end is cut";
}

TEST(ToneCallsTest, ABurstOfSoundsEndsWithTheLastOne) {
    // A thousand chirps of 24 ms, one a millisecond, as from held keys: the
    // sound ends with the last chirp, not 24 s later.
    Player p;
    for (int i = 0; i < 1000; ++i) {
        p.Play({{1000, 5}, {1200, 5}, {1400, 5}, {1800, 9}}, std::chrono::milliseconds(i));
        p.RenderTo(std::chrono::milliseconds(i + 1));
    }
    p.RenderTo(3000ms);
    const Sounding span = SoundingSpan(p.samples);
    ASSERT_TRUE(span.any);
    EXPECT_NEAR(static_cast<double>(span.last) / PerMs, 999 + 24 + 20, 1.0);
    EXPECT_TRUE(p.synth.Idle());
}

}  // namespace
}  // namespace kemi::test
