// The sound device: a thread owns the PCM handle and renders the program's
// sounds with the square-wave synthesiser. The program's side only stamps a
// sound's tone calls and leaves them for the thread, in place of any it has
// not taken yet, so it never waits on the device. The thread starts with the
// first sound: it loads the sound library (libasound, with dlopen: a run that
// plays nothing never loads it), opens the device without blocking, keeps a
// few milliseconds queued while a tone sounds, and sleeps when all is silent.
// Without the library, without a device, or on any device error, everything
// is silent from then on.
#include "terminal/sound.h"

#if defined(KEMI_HAVE_ALSA)
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "terminal/synth.h"
#endif

namespace kemi::terminal {

namespace {

class SilentDevice final : public SoundDevice {
public:
    void Play(std::span<const screen::Note>) override {}
    void Silence() override {}
};

#if defined(KEMI_HAVE_ALSA)

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned SampleRate = 48000;
constexpr unsigned BufferMicros = 40'000;  // what the device may hold at most
constexpr auto Ahead = 10ms;               // what is kept queued while playing
constexpr auto Latency = 20ms;             // from a tone call to its sound
constexpr auto Tick = 4ms;                 // how often the queue is topped up while playing
constexpr auto Stale = 250ms;              // calls older than this when playing starts are not played late
constexpr std::size_t MaxQueued = 1024;    // the calls of one sound at most
constexpr auto ShutdownWait = 200ms;       // for the thread to close the device at the end
constexpr auto StallLimit = 1s;            // a device that takes nothing for this long is given up

std::int64_t FramesOf(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count() * SampleRate / 1'000'000;
}

// Anything ALSA printed on stderr would garble the full-screen display.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The library's functions that the player calls, found in libasound.so.2
// once it is loaded (its headers give their types).
struct Alsa {
#define KEMI_ALSA_FUNCTIONS(X)                                                                                   \
    X(snd_lib_error_set_handler) X(snd_pcm_open) X(snd_pcm_close) X(snd_pcm_set_params) X(snd_pcm_get_params) \
    X(snd_pcm_sw_params_malloc) X(snd_pcm_sw_params_free) X(snd_pcm_sw_params_current)                         \
    X(snd_pcm_sw_params_set_start_threshold) X(snd_pcm_sw_params) X(snd_pcm_prepare) X(snd_pcm_drop)         \
    X(snd_pcm_avail) X(snd_pcm_writei) X(snd_pcm_recover) X(snd_config_update_free_global)
#define KEMI_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    KEMI_ALSA_FUNCTIONS(KEMI_ALSA_POINTER)
#undef KEMI_ALSA_POINTER

    // Loads the library and finds every function; false (and nothing
    // loaded) when one is missing. The library stays loaded to the end of
    // the process: a player let go in a slow device may still be inside it.
    bool Load() {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        bool all = true;
#define KEMI_ALSA_FIND(name)                                            \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name)); \
    all = all && name != nullptr;
        KEMI_ALSA_FUNCTIONS(KEMI_ALSA_FIND)
#undef KEMI_ALSA_FIND
        if (!all) dlclose(library);
        return all;
    }
#undef KEMI_ALSA_FUNCTIONS
};

// What the program's thread and the sound thread share. The sound thread
// keeps it alive, so that a thread stuck in a slow device can be let go.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable wake;      // the sound thread waits on it
    std::condition_variable finished;  // shutdown waits on it
    std::vector<ToneCall> calls;       // guarded by mutex
    bool stop = false;                 // guarded by mutex
    bool done = false;                 // guarded by mutex
    std::atomic<bool> gone{false};     // the thread has ended: no more calls
};

// The sound thread's side: owns the PCM handle and the synthesiser.
class Player {
public:
    explicit Player(Mailbox& mail) : mail_(mail) {}
    void Run();

private:
    bool Open();
    void Play();
    bool TopUp(SquareSynth& synth, Clock::time_point now);
    bool Stalled(Clock::time_point now);
    void RestartPace(const SquareSynth& synth, Clock::time_point now);
    bool Recover(long error, const SquareSynth& synth, Clock::time_point now);

    Mailbox& mail_;
    Alsa alsa_;
    snd_pcm_t* pcm_ = nullptr;
    std::int64_t bufferFrames_ = 0;
    std::int64_t aheadFrames_ = 0;
    std::vector<std::int16_t> unsent_;
    // Where the device began playing: writing is paced by the clock from here
    // too, so a device that takes samples faster than it plays them (a null
    // sink) does not stretch the tones.
    Clock::time_point paceTime_{};
    std::int64_t paceSample_ = 0;
    std::optional<Clock::time_point> stalledSince_;  // the device has taken nothing since
};

// The program's side: stamps each call and leaves it for the thread.
class AlsaDevice final : public SoundDevice {
public:
    AlsaDevice() : mail_(std::make_shared<Mailbox>()) {}

    ~AlsaDevice() override {
        if (!thread_.joinable()) return;
        std::unique_lock lock(mail_->mutex);
        mail_->stop = true;
        mail_->wake.notify_one();
        const bool done = mail_->finished.wait_for(lock, ShutdownWait, [this] { return mail_->done; });
        lock.unlock();
        if (done)
            thread_.join();
        else
            thread_.detach();  // still inside the device library: the program does not wait for it
    }

    void Play(std::span<const screen::Note> notes) override {
        if (mail_->gone.load(std::memory_order_relaxed) || !Started()) return;
        std::vector<ToneCall> calls = ToneCalls(notes, Clock::now(), MaxQueued);
        {
            std::lock_guard lock(mail_->mutex);
            mail_->calls = std::move(calls);
        }
        mail_->wake.notify_one();
    }

    void Silence() override {
        if (mail_->gone.load(std::memory_order_relaxed) || !thread_.joinable()) return;
        {
            std::lock_guard lock(mail_->mutex);
            mail_->calls = {{Clock::now(), 0, true}};
        }
        mail_->wake.notify_one();
    }

private:
    // The thread, started with the first sound; false when none can be had
    // (silent from then on).
    bool Started() {
        if (thread_.joinable()) return true;
        // The thread takes none of the signals sent to the program; a fault
        // of its own still reaches the crash handler.
        sigset_t all, old;
        sigfillset(&all);
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&all, fault);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        try {
            thread_ = std::thread([mail = mail_] { Player(*mail).Run(); });
        } catch (const std::system_error&) {
            mail_->gone = true;
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return thread_.joinable();
    }

    std::shared_ptr<Mailbox> mail_;
    std::thread thread_;
};

void Player::Run() {
    if (alsa_.Load()) {
        alsa_.snd_lib_error_set_handler(QuietAlsaErrors);
        if (Open()) {
            Play();
            alsa_.snd_pcm_drop(pcm_);
            alsa_.snd_pcm_close(pcm_);
        }
        alsa_.snd_config_update_free_global();
    }
    mail_.gone = true;
    {
        std::lock_guard lock(mail_.mutex);
        mail_.done = true;
    }
    mail_.finished.notify_all();
}

bool Player::Open() {
    if (alsa_.snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    bool ok = alsa_.snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                                 BufferMicros) >= 0;
    // Start playing with the first samples written, not when the buffer is full.
    snd_pcm_sw_params_t* sw = nullptr;
    ok = ok && alsa_.snd_pcm_sw_params_malloc(&sw) >= 0;
    ok = ok && alsa_.snd_pcm_sw_params_current(pcm_, sw) >= 0 && alsa_.snd_pcm_sw_params_set_start_threshold(pcm_, sw, 1) >= 0 &&
         alsa_.snd_pcm_sw_params(pcm_, sw) >= 0;
    if (sw) alsa_.snd_pcm_sw_params_free(sw);
    snd_pcm_uframes_t buffer = 0, period = 0;
    ok = ok && alsa_.snd_pcm_get_params(pcm_, &buffer, &period) >= 0 && buffer > 0;
    if (!ok) {
        alsa_.snd_pcm_close(pcm_);
        return false;
    }
    bufferFrames_ = static_cast<std::int64_t>(buffer);
    aheadFrames_ = std::min(FramesOf(Ahead), bufferFrames_);
    return true;
}

// Asleep while silent; while a tone sounds (and until its last samples have
// left the device), wakes every tick to place new calls and top the device up.
void Player::Play() {
    SquareSynth synth(SampleRate);
    ToneTimeline timeline(SampleRate, Latency);
    std::vector<ToneCall> calls;
    bool playing = false;
    for (;;) {
        {
            std::unique_lock lock(mail_.mutex);
            if (playing)
                mail_.wake.wait_for(lock, Tick, [this] { return mail_.stop; });
            else
                mail_.wake.wait(lock, [this] { return mail_.stop || !mail_.calls.empty(); });
            if (mail_.stop) return;
            calls.swap(mail_.calls);
        }
        const auto now = Clock::now();
        if (!playing) {
            // Calls from long ago (the device was slow to open) are not played
            // late; a tone they left on carries on from now.
            const auto fresh = std::find_if(calls.begin(), calls.end(),
                                            [&](const ToneCall& call) { return now - call.at <= Stale; });
            const int left = fresh == calls.begin() ? 0 : std::prev(fresh)->hertz;
            calls.erase(calls.begin(), fresh);
            if (left != 0) calls.insert(calls.begin(), {now, left, true});
            if (calls.empty()) continue;
            if (alsa_.snd_pcm_prepare(pcm_) < 0) return;
            timeline.Restart(now, synth.Position());
            RestartPace(synth, now);
            playing = true;
        }
        PlaceCalls(calls, timeline, synth);
        calls.clear();
        if (!TopUp(synth, now)) return;
        if (synth.Idle() && unsent_.empty()) {
            const snd_pcm_sframes_t avail = alsa_.snd_pcm_avail(pcm_);
            if (avail < 0 || bufferFrames_ - avail <= synth.SilentRun()) {
                alsa_.snd_pcm_drop(pcm_);  // only silence is left in the device
                playing = false;
            }
        }
    }
}

// Renders what the device lacks of the samples kept ahead and writes it.
// False when the device fails, or takes nothing for a long while (stalled).
bool Player::TopUp(SquareSynth& synth, Clock::time_point now) {
    const snd_pcm_sframes_t avail = alsa_.snd_pcm_avail(pcm_);
    if (avail < 0) return Recover(avail, synth, now);
    if (unsent_.empty()) {
        const std::int64_t paced = paceSample_ + FramesOf(now - paceTime_) + aheadFrames_ - synth.Position();
        const std::int64_t room = aheadFrames_ - (bufferFrames_ - avail);
        if (room <= 0) return !Stalled(now);
        const std::int64_t want = std::min(room, paced);
        if (want <= 0) return true;
        unsent_.resize(static_cast<std::size_t>(want));
        synth.Render(unsent_);
    }
    const snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, unsent_.data(), unsent_.size());
    if (written == -EAGAIN || written == 0) return !Stalled(now);
    if (written < 0) return Recover(written, synth, now);
    unsent_.erase(unsent_.begin(), unsent_.begin() + written);
    stalledSince_.reset();
    return true;
}

bool Player::Stalled(Clock::time_point now) {
    if (!stalledSince_) stalledSince_ = now;
    return now - *stalledSince_ > StallLimit;
}

void Player::RestartPace(const SquareSynth& synth, Clock::time_point now) {
    paceTime_ = now;
    paceSample_ = synth.Position() - static_cast<std::int64_t>(unsent_.size());
    stalledSince_.reset();
}

// An underrun (the thread woke late) or a suspend is recovered from, and the
// device plays on from the next sample written; any other error ends the sound.
bool Player::Recover(long error, const SquareSynth& synth, Clock::time_point now) {
    if (error != -EPIPE && error != -ESTRPIPE && error != -EINTR) return false;
    RestartPace(synth, now);
    return alsa_.snd_pcm_recover(pcm_, static_cast<int>(error), 1) >= 0;
}

#endif

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(bool quiet) {
#if defined(KEMI_HAVE_ALSA)
    if (!quiet) return std::make_unique<AlsaDevice>();
#else
    (void)quiet;
#endif
    return std::make_unique<SilentDevice>();
}

}  // namespace kemi::terminal
