/*
 * Carries text and problems safely formed to the two outputs. Messages for people pass through
 * ShownText, which steps through the bytes by SequenceLength and puts '?' for what may not show;
 * JSON keeps the text and leaves bad bytes to the library's replacement. Both shorten long text
 * through EchoOf.
 */
#include "cli/output.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ostream>

#include "text/cp437.h"
#include "text/echo.h"

namespace kemi::cli {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0:
// no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t SequenceLength(std::string_view text) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut short by the
    // end of the text counts as malformed.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(0);
    const auto tail = [&](std::size_t k) { return byte(k) >= 0x80 && byte(k) <= 0xBF; };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte needs special limits: after E0 a lower one would be overlong, after
        // ED a higher one would be a surrogate.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return byte(1) >= low && byte(1) <= high && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return byte(1) >= low && byte(1) <= high && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string ShownText(std::string_view text, Charset charset) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text.substr(i));
        const auto lead = static_cast<unsigned char>(text[i]);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 1 && text::IsPrintableAscii(lead)) {
            shown += text[i];
        } else if (length > 1 && !c1 && charset == Charset::Utf8) {
            shown.append(text.substr(i, length));
        } else {
            shown += '?';
        }
        // A malformed byte is skipped alone, so reading resumes at the very next byte and the loop
        // always advances.
        i += length == 0 ? 1 : length;
    }
    return shown;
}

std::string QuotedEcho(std::string_view text) {
    const text::Echo echo = text::EchoOf(text);
    std::string quoted = '"' + ShownText(echo.shown, Charset::Utf8) + '"';
    if (echo.leftOut > 0) quoted += " and " + std::to_string(echo.leftOut) + " more characters";
    return quoted;
}

void WriteProblems(std::ostream& err, const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) {
        err << "kemi: " << ShownText(text::BoundedMessage(problem.message), Charset::Utf8);
        if (problem.quoted) err << ' ' << QuotedEcho(problem.text);
        err << '\n';
    }
}

Json ProblemsJson(const std::vector<Problem>& problems) {
    Json list = Json::array();
    for (const Problem& problem : problems) {
        const text::Echo echo = text::EchoOf(problem.text);
        list.push_back({{"message", text::BoundedMessage(problem.message)}, {"text", echo.shown}, {"left_out", echo.leftOut}});
    }
    return list;
}

void WriteJson(std::ostream& out, const Json& answer) {
    // Without the replace handler, dump throws on text that is not valid UTF-8.
    out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

int StatusOf(const std::vector<Problem>& problems) { return problems.empty() ? 0 : 1; }

std::string Percent(double chance) {
    const double percent = 100 * chance;
    // Exactly 0 and exactly 1 pass both tests and print as "0.00%" and "100.00%"; 0.00004 gives
    // "<0.01%".
    if (chance > 0 && percent < 0.005) return "<0.01%";
    if (chance < 1 && percent >= 99.995) return ">99.99%";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

std::string TrimRight(std::string text) {
    // For a text of blanks only, or an empty one, the search gives npos, and npos + 1 wraps to 0,
    // so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace kemi::cli
