// The page file reader: finds the file, reads its text section and counts
// its return-address lines, and stops the program when
// the file breaks one of its limits.
#include "pagedisp/pagefile.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

// ---- Finding the file ----------------------------------------------------------

namespace {

// A name that stays inside the directory it is looked up in.
bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

std::optional<std::filesystem::path> LocatePageFile(const PageFilePlaces& places, std::string_view name) {
    if (!IsBareFileName(name)) return std::nullopt;
    const std::filesystem::path file{std::string(name)};
    static const PageFilePlaces here{std::filesystem::path()};
    for (const std::filesystem::path& directory : places.empty() ? here : places) {
        const std::filesystem::path place = directory.empty() ? file : directory / file;
        if (screen::FileExists(place.string())) return place;
    }
    return std::nullopt;
}

// ---- Reading lines ---------------------------------------------------------------

namespace {

constexpr int EndOfFileMark = 26;  // Ctrl-Z

// No help file needs more; a larger one (a mistake, a device, a sparse file
// of gigabytes) is not read on, so that it cannot hold the program.
constexpr std::size_t MaxPageFileBytes = std::size_t{1} << 20;

// The whole file, or nothing when it cannot be read to its end (a read
// error) or is larger than MaxPageFileBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& place) {
    // C's stdio, not a file stream: a stream brings the library's locales
    // along, which the web build would carry for nothing.
    struct File {
        std::FILE* handle;
        ~File() {
            if (handle != nullptr) std::fclose(handle);
        }
    } file{std::fopen(place.c_str(), "rb")};
    if (file.handle == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    while (bytes.size() <= MaxPageFileBytes) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.handle);
        bytes.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.handle) != 0 || bytes.size() > MaxPageFileBytes) return std::nullopt;
    return bytes;
}

// Splits a file into lines: CR, CRLF and LF each end a line, Ctrl-Z or the
// physical end ends the file, and only the first 83 characters of a line are
// kept. A last line without a line end still counts; a line end at the very
// end of the file does not begin another line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool Next(std::string& line) {
        line.clear();
        if (AtEnd()) return false;
        for (;;) {
            if (AtEnd()) return true;
            const char c = text_[at_++];
            if (c == '\r') {
                if (at_ < text_.size() && text_[at_] == '\n') ++at_;
                return true;
            }
            if (c == '\n') return true;
            if (line.size() < PageFileLineLength) line.push_back(c);
        }
    }

private:
    bool AtEnd() const { return at_ >= text_.size() || text_[at_] == EndOfFileMark; }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The number conversion of a command's parameter: leading blanks, an
// optional sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after them. Gives the magnitude; nothing when the text is not
// such a number.
std::optional<long> Magnitude(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Too large for any count is enough to know; no overflow.
    const auto value = text::DigitsValueAtMost(text.substr(i), 0x10000, base);
    if (!value) return std::nullopt;
    return static_cast<long>(*value);
}

void ShowFileProblemPage(Screen& screen, PageDisplay& pages, std::string_view name) {
    const ColourScheme& s = pages.scheme;
    StartPage(pages, " PageDisp file problem ", s.SchemeLightGray, s.SchemeRed);
    AddTwoBlankLines(pages);
    AddColouredLine(pages, "The file " + std::string(name) + " can not be found or is unusable.",
                    s.SchemeLightGreen, s.SchemeBlack);
    ShowPageAndWait(screen, pages);
}

void CountReturnAddressLine(Screen& screen, const PageDisplay& pages, PageFile& file, std::string_view name) {
    ++file.ReturnAddressLines;
    if (file.ReturnAddressLines <= MaxReturnAddressLines) return;
    screen.ClrScr();
    const std::string where = "Error in " + std::string(name);
    const std::string limit =
        "Maximum of " + text::IntToStr(MaxReturnAddressLines) + " return address lines exceeded.";
    screen.WriteLn(where);
    screen.WriteLn();
    FatalPause(screen, pages, limit, where + ": " + limit);
}

void ReadPageFile(Screen& screen, const PageDisplay& pages, PageFile& file, std::string_view text,
                  std::string_view name) {
    LineReader reader(text);
    bool returnAddresses = false;
    std::string line;
    while (reader.Next(line)) {
        if (!line.empty() && line[0] == ';') continue;
        if (CommandLetter(line) == '/') {
            returnAddresses = true;
        } else if (returnAddresses) {
            CountReturnAddressLine(screen, pages, file, name);
        } else {
            StorePageLine(screen, pages, file, line);
            if (CommandLetter(line) == 'A') {
                const int answerLines = NumericParameter(screen, pages, line, 1, MaxAnswerLines);
                for (int i = 0; i < answerLines; ++i) StorePageLine(screen, pages, file, "");
            }
        }
    }
}

}  // namespace

// ---- The reader ------------------------------------------------------------------

char CommandLetter(std::string_view line) {
    if (line.size() < 2 || line[0] != '/') return ' ';
    return static_cast<char>(text::UpperCaseKey(static_cast<std::uint8_t>(line[1])));
}

void StripCommand(std::string& line) {
    line.erase(0, 2);
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
}

int NumericParameter(Screen& screen, const PageDisplay& pages, std::string_view line, int defaultValue,
                     int maximum) {
    const std::string command(line.substr(0, PageFileLineLength));
    if (command.size() == 2) return defaultValue;
    if (command.size() > 2 && command.size() <= 6) {
        std::string rest = command;
        StripCommand(rest);
        if (const auto value = Magnitude(rest); value && *value <= maximum)
            return static_cast<int>(*value);
    }
    screen.WriteLn();
    constexpr char Problem[] = "Invalid numeric parameter for command:";
    screen.WriteLn(Problem);
    FatalPause(screen, pages, command, std::string(Problem) + " " + command);
}

void StorePageLine(Screen& screen, const PageDisplay& pages, PageFile& file, std::string_view line) {
    if (file.PageText.size() >= MaxPageTextLines)
        FatalPause(screen, pages, "Maximum of " + text::IntToStr(static_cast<int>(MaxPageTextLines)) +
                   " questionnaire lines exceeded.");
    file.PageText.emplace_back(line.substr(0, PageFileLineLength));
}

PageFile LoadPageFile(Screen& screen, PageDisplay& pages, const PageFilePlaces& places, std::string_view name) {
    PageFile file;
    screen.ClrScr();
    // A file that cannot be read whole is unusable, as one that is missing.
    if (const auto place = LocatePageFile(places, name))
        if (const std::optional<std::string> text = ReadWholeFile(*place))
            ReadPageFile(screen, pages, file, *text, name);
    if (file.PageText.empty()) ShowFileProblemPage(screen, pages, name);
    return file;
}

}  // namespace kemi::pagedisp
