/*
 * Turns a sound's notes into 16-bit samples. Notes become time-stamped tone calls, the timeline
 * maps each stamp to a sample position, and the voice applies the changes as it renders. No change
 * is placed before the voice's current position. Restart has to precede the first placing, because
 * it sets the origin that stamps are measured from.
 */
#include "terminal/synth.h"

#include <algorithm>

namespace kemi::terminal {

// ---- The square-wave voice ----------------------------------------------

SquareSynth::SquareSynth(int sampleRate)
    : rate_(sampleRate),
      fadeSamples_(std::max(1, static_cast<int>(std::int64_t{sampleRate} * FadeMicros / 1'000'000))) {}

void SquareSynth::Schedule(std::int64_t at, int hertz) {
    at = std::max(at, position_);
    // Keeps pending_ in order of position; Render and CutFrom look only at its ends.
    if (!pending_.empty()) at = std::max(at, pending_.back().at);
    pending_.push_back({at, hertz});
}

void SquareSynth::CutFrom(std::int64_t at) {
    while (!pending_.empty() && pending_.back().at >= at) pending_.pop_back();
}

void SquareSynth::Apply(int hertz) {
    if (hertz <= 0 || std::int64_t{hertz} * 2 >= rate_) {
        hertz_ = 0;
        return;
    }
    if (gain_ == 0) phase_ = 0;  // from silence: start at the top of the wave
    hertz_ = voiceHertz_ = hertz;
}

void SquareSynth::Render(std::span<std::int16_t> out) {
    for (std::int16_t& sample : out) {
        // Several changes may fall on one sample; all are applied and the last one wins.
        while (!pending_.empty() && pending_.front().at <= position_) {
            Apply(pending_.front().hertz);
            pending_.pop_front();
        }
        if (hertz_ > 0) {
            if (gain_ < fadeSamples_) ++gain_;
        } else if (gain_ > 0) {
            --gain_;
        }
        if (gain_ == 0) {
            sample = 0;
            ++silentRun_;
        } else {
            const int level = phase_ < 0.5 ? Amplitude : -Amplitude;
            // At 48000 samples a second the fade takes 12 samples, so a tone's first sample from
            // silence is 6000 * 1 / 12 = 500.
            sample = static_cast<std::int16_t>(level * gain_ / fadeSamples_);
            phase_ += static_cast<double>(voiceHertz_) / rate_;
            // One subtraction is enough: Apply keeps the step below half a period.
            if (phase_ >= 1) phase_ -= 1;
            silentRun_ = 0;
        }
        ++position_;
    }
}

// ---- From tone calls to samples -----------------------------------------

ToneTimeline::ToneTimeline(int sampleRate, Clock::duration latency)
    : rate_(sampleRate), latency_(latency) {}

void ToneTimeline::Restart(Clock::time_point now, std::int64_t position) {
    originTime_ = now;
    originSample_ =
        position + std::chrono::duration_cast<std::chrono::microseconds>(latency_).count() * rate_ / 1'000'000;
}

std::int64_t ToneTimeline::SampleFor(Clock::time_point at, std::int64_t position) {
    const std::int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(at - originTime_).count();
    std::int64_t sample = originSample_ + micros * rate_ / 1'000'000;
    if (sample < position) {  // woke too late: slide, keeping the spacing of what follows
        // If a call due at sample 960 finds 1000 already rendered, the origin moves by 40, and a
        // call 48 samples later lands on 1048.
        originSample_ += position - sample;
        sample = position;
    }
    return sample;
}

// ---- From a sound to tone calls --------------------------------------------

std::vector<ToneCall> ToneCalls(std::span<const screen::Note> notes, ToneTimeline::Clock::time_point start,
                                std::size_t limit) {
    std::vector<ToneCall> calls;
    auto at = start;
    for (const screen::Note& note : notes) {
        // Keeps a place for the closing silence: a limit of 3 lets two notes through.
        if (calls.size() + 1 >= limit) break;
        calls.push_back({at, note.hertz, calls.empty()});
        at += std::chrono::milliseconds(std::max(note.ms, 0));
    }
    calls.push_back({at, 0, calls.empty()});
    return calls;
}

void PlaceCalls(std::span<const ToneCall> calls, ToneTimeline& timeline, SquareSynth& synth) {
    for (const ToneCall& call : calls) {
        const std::int64_t at = timeline.SampleFor(call.at, synth.Position());
        // Cutting comes first; otherwise Schedule would move the new tone behind the old sound's
        // pending changes.
        if (call.cut) synth.CutFrom(at);
        synth.Schedule(at, call.hertz);
    }
}

}  // namespace kemi::terminal
