// The square-wave synthesiser behind the sound device, the timeline that
// places the program's tone calls on its samples, and the calls a sound
// makes. All pure: no device, no clock of their own, so they can be rendered
// into a buffer and checked.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "screen/console.h"

namespace kemi::terminal {

// A single square-wave voice. Tone changes are scheduled at sample positions
// and take effect exactly there; Render produces the samples in order. A
// tone from silence starts at the top of its wave and fades in over a fraction
// of a millisecond; silence fades the tone out from its stop position, so
// neither end clicks. Frequency changes keep the wave's phase.
class SquareSynth {
public:
    static constexpr std::int16_t Amplitude = 6000;  // about a fifth of full scale
    static constexpr int FadeMicros = 250;

    explicit SquareSynth(int sampleRate);

    int SampleRate() const { return rate_; }
    // From sample `at` on, play `hertz` (0, a negative value or one at or
    // above half the sample rate: silence). A position before the last
    // scheduled change, or before Position(), is moved up to it.
    void Schedule(std::int64_t at, int hertz);
    // Forgets every change scheduled at or after sample `at`.
    void CutFrom(std::int64_t at);
    // Renders the next out.size() samples; Position() advances by as many.
    void Render(std::span<std::int16_t> out);
    // The number of samples rendered so far.
    std::int64_t Position() const { return position_; }
    // Nothing sounds now and nothing is scheduled.
    bool Idle() const { return gain_ == 0 && hertz_ == 0 && pending_.empty(); }
    // The run of silent samples at the end of what was rendered.
    std::int64_t SilentRun() const { return silentRun_; }

private:
    struct Change {
        std::int64_t at;
        int hertz;
    };
    void Apply(int hertz);

    int rate_;
    int fadeSamples_;
    std::deque<Change> pending_;
    std::int64_t position_ = 0;
    std::int64_t silentRun_ = 0;
    int hertz_ = 0;       // what is asked for now
    int voiceHertz_ = 0;  // what sounds (kept while fading out)
    double phase_ = 0;    // 0..1 over one period; the first half is high
    int gain_ = 0;        // 0..fadeSamples_
};

// Maps tone calls, stamped on the steady clock, to sample positions. A call
// made at time t sounds `latency` later: the thread that renders may wake a
// little after the call and still put the change at its place. When it wakes
// later than that, the timeline slides so that the change lands on the first
// sample not yet rendered and the calls after it keep their spacing: a 1 ms
// tone is always 1 ms of samples.
class ToneTimeline {
public:
    using Clock = std::chrono::steady_clock;

    ToneTimeline(int sampleRate, Clock::duration latency);

    // Begins a stretch of playing: a call made at `now` will sound `latency`
    // after the sample `position`.
    void Restart(Clock::time_point now, std::int64_t position);
    // The sample at which a call stamped `at` takes effect; never before
    // `position`, the first sample not yet rendered.
    std::int64_t SampleFor(Clock::time_point at, std::int64_t position);

private:
    int rate_;
    Clock::duration latency_;
    Clock::time_point originTime_{};
    std::int64_t originSample_ = 0;
};

// One change of tone, stamped with the time it is to sound. The first call
// of a sound cuts every change still to come from the sound before, so that
// sounds never queue up behind each other.
struct ToneCall {
    ToneTimeline::Clock::time_point at;
    int hertz = 0;
    bool cut = false;
    friend bool operator==(const ToneCall&, const ToneCall&) = default;
};

// The calls of a whole sound that begins at `start`: each note's tone at
// its time (a rest is silence), then silence after the last. At most
// `limit` calls: a longer sound ends early, still in silence.
std::vector<ToneCall> ToneCalls(std::span<const screen::Note> notes, ToneTimeline::Clock::time_point start,
                                std::size_t limit);

// Places the calls on the synthesiser's samples through the timeline.
void PlaceCalls(std::span<const ToneCall> calls, ToneTimeline& timeline, SquareSynth& synth);

}  // namespace kemi::terminal
