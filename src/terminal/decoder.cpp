#include "terminal/decoder.h"

#include <algorithm>

namespace kemi::terminal {

namespace {

constexpr char Esc = '\x1b';
// Longer than any key's sequence or mouse report; a longer one is dropped.
constexpr std::size_t MaxSequence = 32;

constexpr Decoded EscKey{Decoded::Kind::Key, screen::keys::Esc};

bool Between(char c, int low, int high) {
    const auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

std::optional<Decoded> Mouse(int button, bool release) {
    if (const auto code = MouseCode(button, release)) return Decoded{Decoded::Kind::Mouse, *code};
    return std::nullopt;
}

// Esc [ M and three bytes: the button + 32, the column + 32, the row + 32.
std::optional<Decoded> X10Mouse(std::string_view report) {
    const int button = static_cast<unsigned char>(report[3]) - 32;
    return Mouse(button, (button & 64) == 0 && (button & 3) == 3);  // 3: a release, of whichever button
}

// Esc [ < button ; column ; row, then M for a press or m for a release.
std::optional<Decoded> SgrMouse(std::string_view report) {
    int button = 0;
    std::size_t i = 3;
    for (; i < report.size() && Between(report[i], '0', '9') && button < 1000; ++i)
        button = button * 10 + (report[i] - '0');
    if (i == 3 || i >= report.size() || report[i] != ';') return std::nullopt;
    return Mouse(button, report.back() == 'm');
}

}  // namespace

InputDecoder::InputDecoder(const std::vector<KeySequence>& terminalKeys) {
    const auto add = [this](const KeySequence& key) {
        if (key.bytes.size() < 2 || key.bytes.size() > MaxSequence || key.bytes[0] != Esc) return;
        for (const Entry& entry : table_)
            if (entry.bytes == key.bytes) return;
        table_.push_back({std::string(key.bytes), key.code});
    };
    for (const KeySequence& key : terminalKeys) add(key);
    for (const KeySequence& key : CommonKeySequences) add(key);
}

void InputDecoder::Feed(std::string_view bytes, std::int64_t nowMs, std::vector<Decoded>& out) {
    Expire(nowMs, out);  // what was due before these bytes came
    afterCr_ = false;    // a CR and an LF are one Enter only within one read
    Take(bytes, nowMs, out);
}

void InputDecoder::Take(std::string_view bytes, std::int64_t nowMs, std::vector<Decoded>& out) {
    for (const char c : bytes) {
        const bool afterCr = afterCr_;
        afterCr_ = false;
        if (skipping_) {
            // The rest of a sequence too long to be a key's, up to its final byte.
            if (Between(c, 0x20, 0x7E)) {
                skipping_ = Between(c, 0x20, 0x3F);
                continue;
            }
            skipping_ = false;
        }
        if (!held_.empty()) {
            held_ += c;
            lastByteAt_ = nowMs;
            Resolve(nowMs, out);
            continue;
        }
        if ((c == '[' || c == 'O') && nowMs <= tailUntil_) {
            // Right after an Esc that went out alone: perhaps the rest of its sequence.
            held_ = c;
            tail_ = true;
            lastByteAt_ = nowMs;
            tailUntil_ = -1;
            Resolve(nowMs, out);
            continue;
        }
        tailUntil_ = -1;
        if (c == '\n' && afterCr) continue;
        afterCr_ = c == '\r';
        Plain(static_cast<std::uint8_t>(c), nowMs, out);
    }
}

void InputDecoder::Plain(std::uint8_t byte, std::int64_t nowMs, std::vector<Decoded>& out) {
    const ByteMeaning meaning = MeaningOfByte(byte);
    switch (meaning.kind) {
        case ByteKind::Key: out.push_back({Decoded::Kind::Key, meaning.code}); break;
        case ByteKind::Interrupt: out.push_back({Decoded::Kind::Interrupt, 0}); break;
        case ByteKind::Suspend: out.push_back({Decoded::Kind::Suspend, 0}); break;
        case ByteKind::Escape:
            held_ = Esc;
            tail_ = false;
            alt_ = false;
            lastByteAt_ = nowMs;
            break;
        case ByteKind::Drop: break;
    }
}

// Decides held_ as far as its bytes allow; called at each byte it gains, so
// a sequence is complete at its last byte.
void InputDecoder::Resolve(std::int64_t nowMs, std::vector<Decoded>& out) {
    if (!tail_ && held_.size() == 2 && held_[1] == Esc) {
        // Alt with a key that begins with Esc itself (Esc, an arrow ...):
        // the second Esc begins what Alt goes with, dropped as a whole.
        held_ = Esc;
        alt_ = true;
        return;
    }
    const std::string sequence = tail_ ? Esc + held_ : held_;
    const Result result = Classify(sequence);
    if (result.match == Match::Partial && sequence.size() >= MaxSequence) {
        Drop();
        skipping_ = true;
        return;
    }
    switch (result.match) {
        case Match::Partial: return;
        case Match::Broken: Broken(nowMs, out); return;
        case Match::Complete:
            if (result.event && !alt_) out.push_back(*result.event);
            Drop();
            return;
    }
}

void InputDecoder::Drop() {
    held_.clear();
    tail_ = false;
    alt_ = false;
}

// held_ is no sequence after all. Esc and a key together are an Alt chord,
// and the program has none: both go (Ctrl-C and Ctrl-Z still act). A begun
// sequence broken by a byte that cannot belong to it goes, and that byte
// counts on its own. The rest of a sequence whose Esc went out alone was a
// person's keys after all.
void InputDecoder::Broken(std::int64_t nowMs, std::vector<Decoded>& out) {
    std::string rest = held_;
    const bool tail = tail_;
    Drop();
    tailUntil_ = -1;
    if (tail) {
        Take(rest, nowMs, out);
        return;
    }
    if (rest.size() == 2) {
        const ByteKind kind = MeaningOfByte(static_cast<std::uint8_t>(rest[1])).kind;
        if (kind == ByteKind::Interrupt || kind == ByteKind::Suspend) Plain(static_cast<std::uint8_t>(rest[1]), nowMs, out);
        return;
    }
    Take(rest.substr(rest.size() - 1), nowMs, out);
}

InputDecoder::Result InputDecoder::Classify(std::string_view sequence) const {
    if (sequence.size() < 2) return {};
    if (sequence.substr(0, 3) == "\x1b[M") {
        if (sequence.size() < 6) return {};
        return {Match::Complete, X10Mouse(sequence)};
    }
    bool longer = false;
    for (const Entry& entry : table_) {
        if (entry.bytes.size() < sequence.size() || entry.bytes.compare(0, sequence.size(), sequence) != 0) continue;
        if (entry.bytes.size() == sequence.size()) {
            std::optional<Decoded> event;
            if (entry.code != 0) event = Decoded{Decoded::Kind::Key, entry.code};
            return {Match::Complete, event};
        }
        longer = true;
    }
    if (longer) return {};
    if (sequence[1] != '[' && sequence[1] != 'O') return {Match::Broken, std::nullopt};
    // A control sequence by its form: parameter bytes, intermediate bytes,
    // one final byte.
    std::size_t i = 2;
    while (i < sequence.size() && Between(sequence[i], 0x30, 0x3F)) ++i;
    while (i < sequence.size() && Between(sequence[i], 0x20, 0x2F)) ++i;
    if (i == sequence.size()) return {};
    if (!Between(sequence[i], 0x40, 0x7E)) return {Match::Broken, std::nullopt};
    std::optional<Decoded> event;
    if (sequence.substr(0, 3) == "\x1b[<" && (sequence.back() == 'M' || sequence.back() == 'm'))
        event = SgrMouse(sequence);
    return {Match::Complete, event};
}

void InputDecoder::Expire(std::int64_t nowMs, std::vector<Decoded>& out) {
    const std::optional<std::int64_t> deadline = Deadline();
    if (!deadline || nowMs < *deadline) return;
    if (tail_) {
        // The rest of a lone Esc's sequence did not come whole: a person's keys.
        Broken(nowMs, out);
    } else if (held_.size() == 1) {
        if (!alt_) {
            out.push_back(EscKey);
            tailUntil_ = lastByteAt_ + SequencePatienceMs;
        }
        Drop();
    } else {
        // An unfinished sequence: no person types Esc and [ so close
        // together, so its bytes are no keys.
        Drop();
    }
}

std::optional<std::int64_t> InputDecoder::Deadline() const {
    if (held_.empty()) return std::nullopt;
    if (tail_ || held_.size() == 1) return lastByteAt_ + EscapeDelayMs;
    return lastByteAt_ + SequencePatienceMs;
}

}  // namespace kemi::terminal
