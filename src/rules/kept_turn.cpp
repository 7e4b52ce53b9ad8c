/*
 * Reads a kept turn from JSON text and writes one back. Reading goes in two stages: ReadFields
 * walks the text with a Reader and sorts the values into Fields by key, checking shape and kind;
 * ReadKeptTurn then checks the version, which fields may stand together and the ranges, and builds
 * the turn through TurnAt. The first failure at either stage gives nothing, so no half-read turn
 * gets out. WriteKeptTurn writes the current version, and shares IsTableCode and the port range
 * with the reader.
 */
#include "rules/kept_turn.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace kemi::movement {

namespace {

// ---- Reading --------------------------------------------------------------
// The few JSON values a kept turn holds: an object of whole numbers, arrays
// of whole numbers and strings. Anything else (fractions, true, null, nested
// objects, escapes in strings) is no kept turn. No recursion: the shape is
// fixed.

using Number = std::int64_t;
using Value = std::variant<Number, std::vector<Number>, std::string>;

// ReadNumber checks this after each digit, so n is at most 1,000,000 before it is multiplied by 10
// and a long row of digits cannot overflow.
constexpr Number NumberLimit = 1'000'000;  // far above every value a turn holds

// A cursor that moves forward over the text. A read that fails may leave the cursor partway
// through a value, so callers give up the whole text and do not try another reading from there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Done() {
        SkipSpace();
        return at_ == text_.size();
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Leaves the character in place: ReadValue looks for the quote this way because ReadString
    // takes it itself.
    bool Peek(char c) {
        SkipSpace();
        return at_ < text_.size() && text_[at_] == c;
    }

    std::optional<Number> ReadNumber() {
        SkipSpace();
        bool negative = false;
        if (at_ < text_.size() && text_[at_] == '-') {
            negative = true;
            ++at_;
        }
        const std::size_t first = at_;
        Number n = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            n = n * 10 + (text_[at_] - '0');
            if (n > NumberLimit) return std::nullopt;
            ++at_;
        }
        // No digit was read: an empty place, a lone "-" or a word such as true all end here.
        if (at_ == first) return std::nullopt;
        // "0" has one digit and passes; "07" has two and is refused.
        if (at_ - first > 1 && text_[first] == '0') return std::nullopt;  // JSON has no leading zeros
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            return std::nullopt;
        return negative ? -n : n;
    }

    // A string without escapes or control characters.
    std::optional<std::string> ReadString() {
        if (!Take('"')) return std::nullopt;
        std::string s;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // fail the control character test below.
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c < 0x20 || c == '\\') return std::nullopt;
            s += static_cast<char>(c);
            ++at_;
        }
        // The text ended before the closing quote.
        if (at_ >= text_.size()) return std::nullopt;
        ++at_;
        return s;
    }

    // The first character decides the kind: a quote for a string, a bracket for a list, and
    // otherwise a number or nothing.
    std::optional<Value> ReadValue() {
        if (Peek('"')) {
            auto s = ReadString();
            if (!s) return std::nullopt;
            return Value{std::move(*s)};
        }
        if (Take('[')) {
            std::vector<Number> list;
            // The empty list needs its own way out, as the loop wants a number first and after
            // each comma; "[1,]" is refused for that reason.
            if (Take(']')) return Value{std::move(list)};
            do {
                const auto n = ReadNumber();
                if (!n) return std::nullopt;
                list.push_back(*n);
            } while (Take(','));
            if (!Take(']')) return std::nullopt;
            return Value{std::move(list)};
        }
        const auto n = ReadNumber();
        if (!n) return std::nullopt;
        return Value{*n};
    }

private:
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // A view, not a copy: the text must outlive the Reader.
    std::string_view text_;
    std::size_t at_ = 0;
};

// What the text held, before any range is checked. An empty optional means the key was not there,
// which the version rules and the test for repeated keys in Set rely on.
struct Fields {
    std::optional<Number> version;
    std::optional<std::vector<Number>> speeds;
    std::optional<Number> impulse;
    std::optional<std::vector<Number>> movesMade;
    std::optional<std::string> colour;
    std::optional<std::string> tableCode;
    std::optional<Number> tablePort;
};

// T, taken from the field, says which kind of value the key must have: a list for "impulse" is
// refused, as is a second "impulse".
template <typename T>
bool Set(std::optional<T>& field, Value&& value) {
    if (field || !std::holds_alternative<T>(value)) return false;  // twice, or of the wrong kind
    field = std::get<T>(std::move(value));
    return true;
}

std::optional<Fields> ReadFields(std::string_view text) {
    Reader reader(text);
    Fields fields;
    if (!reader.Take('{')) return std::nullopt;
    if (!reader.Take('}')) {
        do {
            const auto key = reader.ReadString();
            if (!key || !reader.Take(':')) return std::nullopt;
            auto value = reader.ReadValue();
            if (!value) return std::nullopt;
            // Stays true for a key not listed below. Its value must still be one that ReadValue
            // takes, and repeats of such a key are not noticed.
            bool taken = true;
            if (*key == "version") {
                taken = Set(fields.version, std::move(*value));
            } else if (*key == "speeds") {
                taken = Set(fields.speeds, std::move(*value));
            } else if (*key == "impulse") {
                taken = Set(fields.impulse, std::move(*value));
            } else if (*key == "movesMade") {
                taken = Set(fields.movesMade, std::move(*value));
            } else if (*key == "colour") {
                taken = Set(fields.colour, std::move(*value));
            } else if (*key == "tableCode") {
                taken = Set(fields.tableCode, std::move(*value));
            } else if (*key == "tablePort") {
                taken = Set(fields.tablePort, std::move(*value));
            }  // other keys: room for what a later writer of this version adds
            if (!taken) return std::nullopt;
        } while (reader.Take(','));
        if (!reader.Take('}')) return std::nullopt;
    }
    // Only blanks may follow the closing brace.
    if (!reader.Done()) return std::nullopt;
    return fields;
}

bool Within(Number n, Number low, Number high) { return n >= low && n <= high; }

constexpr int MaxPort = 65535;

// Version 1 kept the moves made: 32 counts, each within its speed. They are
// checked, then left: the impulse fixes them.
bool MovesMadeRead(const std::optional<std::vector<Number>>& moves) {
    if (!moves || moves->size() != static_cast<std::size_t>(MaxSpeed)) return false;
    // Entry i belongs to speed i + 1, so the first count may be 0 or 1 and the last 0 to 32.
    for (std::size_t i = 0; i < moves->size(); ++i)
        if (!Within((*moves)[i], 0, static_cast<Number>(i) + 1)) return false;
    return true;
}

// Which version a text is of, by its fields: none is the web page's first
// shape, a version 1 without colour.
std::optional<int> VersionOf(const Fields& fields) {
    if (!fields.version) return fields.colour ? std::nullopt : std::optional<int>(1);
    if (*fields.version == 1 || *fields.version == KeptTurnVersion) return static_cast<int>(*fields.version);
    return std::nullopt;
}

}  // namespace

// The reader and the writer both ask this, so a code that is written also reads. The letters and
// digits allowed need no escapes in JSON, which ReadString would refuse.
bool IsTableCode(std::string_view code) {
    if (code.size() < MinTableCodeLength || code.size() > MaxTableCodeLength) return false;
    for (const char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::optional<KeptTurn> ReadKeptTurn(std::string_view text) {
    if (text.size() > MaxKeptTurnBytes) return std::nullopt;
    const std::optional<Fields> fields = ReadFields(text);
    if (!fields) return std::nullopt;
    const std::optional<int> version = VersionOf(*fields);
    if (!version) return std::nullopt;
    if (!fields->speeds || !fields->impulse) return std::nullopt;
    // Version 1 must have movesMade and version 2 must not, so a text that mixes the two is
    // refused.
    if (*version == 1 ? !MovesMadeRead(fields->movesMade) : fields->movesMade.has_value()) return std::nullopt;
    if (*version == 1 && (fields->tableCode || fields->tablePort)) return std::nullopt;
    // A code without a port, or a port without a code, names no table. After this, testing
    // tableCode alone is enough below.
    if (fields->tableCode.has_value() != fields->tablePort.has_value()) return std::nullopt;
    if (!Within(*fields->impulse, 0, Impulses)) return std::nullopt;

    SpeedList speeds{};
    if (fields->speeds->size() > static_cast<std::size_t>(MaxSpeed)) return std::nullopt;
    for (const Number speed : *fields->speeds) {
        // The range test comes first because speed is then used as an index. A speed already
        // marked is a repeat: [5,10,5] is refused at its second 5.
        if (!Within(speed, 1, MaxSpeed) || speeds[speed]) return std::nullopt;
        speeds[speed] = true;
    }

    KeptTurn kept;
    // The impulse was found to lie within 0 to Impulses above, so the narrowing cast keeps its
    // value.
    kept.turn = TurnAt(speeds, static_cast<int>(*fields->impulse));
    if (fields->tableCode) {
        if (!IsTableCode(*fields->tableCode) || !Within(*fields->tablePort, 1, MaxPort)) return std::nullopt;
        kept.table = TableKey{*fields->tableCode, static_cast<int>(*fields->tablePort)};
    }
    // Without a colour field kept.colour stays empty, in either version; any word but the two
    // known ones refuses the text.
    if (fields->colour) {
        if (*fields->colour == "colour") {
            kept.colour = true;
        } else if (*fields->colour == "mono") {
            kept.colour = false;
        } else {
            return std::nullopt;
        }
    }
    return kept;
}

// ---- Writing ----------------------------------------------------------------

std::string WriteKeptTurn(const Turn& turn, bool colour, const std::optional<TableKey>& table) {
    const auto list = [](std::string& out, auto&& numbers) {
        out += '[';
        bool first = true;
        for (const int n : numbers) {
            if (!first) out += ',';
            first = false;
            out += std::to_string(n);
        }
        out += ']';
    };
    std::vector<int> speeds;
    // Speeds index the list directly, from 1, so they come out in rising order and once each, as
    // the reader demands.
    for (int s = 1; s <= MaxSpeed; ++s)
        if (turn.speeds[s]) speeds.push_back(s);
    std::string out = "{\"version\":" + std::to_string(KeptTurnVersion) + ",\"speeds\":";
    list(out, speeds);
    out += ",\"impulse\":" + std::to_string(turn.impulse);
    out += std::string(",\"colour\":\"") + (colour ? "colour" : "mono") + "\"";
    // Code and port are written together or not at all, since the reader refuses one without the
    // other. A port of 0 therefore leaves out the table but keeps the turn.
    if (table && IsTableCode(table->code) && table->port >= 1 && table->port <= MaxPort)
        out += ",\"tableCode\":\"" + table->code + "\",\"tablePort\":" + std::to_string(table->port);
    out += "}";
    return out;
}

}  // namespace kemi::movement
