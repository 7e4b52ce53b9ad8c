// The chart file's reader: line by line, each line a head line, a column
// heading or a row of a bracket (or the card's title, a comment, a blank
// line), every problem noted with where it stands and the reading carried on
// as far as it can still mean something.
#include "rules/chart_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "rules/chart_card.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kemi::combat {

namespace {

using text::IntToStr;

// A word is a view into the text it was cut from, which must outlive it; its column counts from 1.
struct Word {
    std::string_view text;
    int column = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

// Splits at blanks and tabs. firstColumn is the column of line[0], so that a piece cut out of a
// line still gives the columns of the whole line.
std::vector<Word> WordsOf(std::string_view line, int firstColumn) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Blanks at the end of the line leave i at start, and no empty word is added; callers rely
        // on a word having at least one character.
        if (i > start) words.push_back({line.substr(start, i - start), firstColumn + static_cast<int>(start)});
    }
    return words;
}

// Runs of blanks become one, so texts compared through this match however they are spaced. A from
// past the last word gives an empty string.
std::string Joined(const std::vector<Word>& words, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text += ' ';
        text += words[i].text;
    }
    return text;
}

// A word as a problem quotes it: printable, and not too long.
std::string Quoted(std::string_view text) {
    // The cut is made on the bytes of the file, before Printable rewrites them.
    constexpr std::size_t Most = 40;
    std::string shown = text::Printable(text.substr(0, Most));
    if (text.size() > Most) shown += "...";
    return "\"" + shown + "\"";
}

// Digits alone, held at 100000 once past it; nothing for anything else.
std::optional<int> NumberOf(std::string_view word) {
    // The cap lies well above the limits for ranges (100) and results (255), so a number held at
    // it is still refused by the callers, and it fits an int.
    const std::optional<std::uint64_t> value = text::DigitsValueAtMost(word, 100000);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::string SpanText(int from, int to) { return from == to ? IntToStr(from) : IntToStr(from) + "-" + IntToStr(to); }

constexpr std::string_view HeadLineExample = "\"P1   Phaser 1: one die, damage per roll\"";
// The headings are written with single blanks because they are compared with joined words, not
// with the padded line of the card.
constexpr std::string_view OneDieHeading = "range 1 2 3 4 5 6";
constexpr std::string_view TwoDiceHeading = "range damage";

// One chart while its lines are read.
struct Reading {
    // Filled in row by row, and handed on by Finish even when some of its lines had problems.
    WeaponChart chart;
    int headLine = 0;
    bool ruleKnown = false;  // when not, its rows are taken without a look
    bool sawHeading = false;
    // The rows taken so far, which is also the index of the next bracket in the chart.
    int brackets = 0;
    bool tooManyBracketsSaid = false;
    // The last bracket read whose ranges read: where they end, and where its
    // word stands.
    bool lastReads = false;
    // These four mean something only while lastReads is true.
    int lastFrom = 0, lastTo = 0;
    int lastLine = 0, lastColumn = 0;
};

// Read cuts the text into lines and ReadLine sorts them: HeadLine opens a chart in reading_,
// Heading and Row fill it, and Finish closes it and moves it to file_. Problems do not stop the
// reading until the list is full. A Reader serves one text, because Read moves its result out.
class Reader {
public:
    ChartFile Read(std::string_view text) {
        // Checked before any line is read, so a file that is too large gets this one problem and
        // no others.
        if (text.size() > MaxChartFileBytes) {
            TooLarge(text);
            return std::move(file_);
        }
        int number = 0;
        std::size_t at = 0;
        while (at < text.size() && !Full()) {
            std::size_t end = at;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
            // Blank and comment lines are counted too, so the numbers agree with an editor's.
            ReadLine(++number, text.substr(at, end - at));
            // The line's end: LF, CR LF or CR.
            at = end;
            // CR LF passes both tests and ends one line; two CRs in a row end two lines, the
            // second of them blank.
            if (at < text.size() && text[at] == '\r') ++at;
            if (at < text.size() && text[at] == '\n') ++at;
        }
        // The last chart has no head line after it to close it, so it is closed here.
        Finish();
        // One problem anywhere voids the whole file. Charts with problems stay in the list until
        // now, so that later codes can be compared with theirs.
        if (!file_.problems.empty()) file_.charts.clear();
        return std::move(file_);
    }

private:
    const std::string title_ = Joined(WordsOf(ChartCardTitle, 1));
    ChartFile file_;
    // Empty before the first head line, and after Finish until the next one.
    std::optional<Reading> reading_;
    bool lostHead_ = false;  // rows and headings after a missing head line: said once
    bool tooManyChartsSaid_ = false;
    // Runs parallel to file_.charts: both grow together in Finish, and the same index means the
    // same chart.
    std::vector<int> chartLines_;  // the head line of each chart taken

    bool Full() const { return file_.problems.size() >= MaxChartProblems; }

    // Problems past the limit are dropped, and the one that fills the list also says that the
    // reading stops, which Read's loop then does.
    void Problem(int line, int column, std::string message) {
        if (Full()) return;
        file_.problems.push_back({line, column, std::move(message)});
        if (Full())
            file_.problems.back().message += "; and so many problems that the rest of the file is not read";
    }

    // Walks the bytes that are allowed, so that the line and column left at the end are those
    // where the limit is passed. The caller has made sure that the text is longer than that.
    void TooLarge(std::string_view text) {
        int line = 1, column = 1;
        for (std::size_t i = 0; i < MaxChartFileBytes; ++i) {
            // The CR of a CR LF counts neither as a line nor as a column; the LF after it ends the
            // line, so the pair counts once.
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if ((text[i] == '\n' || text[i] == '\r') && !crlf) {
                ++line;
                column = 1;
            } else if (!crlf) {
                ++column;
            }
        }
        Problem(line, column,
                "a chart file holds at most 64 KB (" + std::to_string(MaxChartFileBytes) +
                    " bytes); this one goes on past it");
    }

    void ReadLine(int number, std::string_view line) {
        // The length includes any comment, as the '#' is looked for afterwards. A line that is too
        // long is still read.
        if (line.size() > MaxChartLineLength)
            Problem(number, static_cast<int>(MaxChartLineLength) + 1,
                    "a line holds at most " + std::to_string(MaxChartLineLength) + " characters");
        // Without a '#', find gives npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (!text::IsPrintableAscii(c) && c != '\t') {
                Problem(number, static_cast<int>(i) + 1,
                        "a chart file is plain text: letters, digits, blanks and punctuation (this is byte " +
                            std::to_string(c) + ")");
                // One such byte is reported for a line, the first; the line is then read as usual.
                break;
            }
        }
        const std::vector<Word> words = WordsOf(line, 1);
        // Blank and comment lines change nothing, so they may stand in the middle of a chart.
        if (words.empty()) return;
        // This has to come before the test for a colon: the title has one and would be taken for a
        // head line. It closes the open chart, so rows after it need a new head line.
        if (Joined(words) == title_) {
            Finish();
            return;
        }
        // A colon makes a head line even where the first character is a digit: "2X  Name: rule"
        // goes to HeadLine, and Code can then say that a code begins with a letter. "range" in
        // lower case cannot clash with a code, since codes are in upper case.
        if (line.find(':') != std::string_view::npos || IsLetter(words[0].text[0])) {
            if (words[0].text == "range") {
                Heading(number, words);
            } else {
                // The chart before is closed first, so that its code is already in the list when
                // Code looks for duplicates.
                Finish();
                HeadLine(number, line, words);
            }
        } else if (IsDecimal(words[0].text[0])) {
            // The column just after the last character, where something missing is reported: in
            // "0-5 1 2" the last character stands in column 7, and this gives 8.
            Row(number, words, static_cast<int>(line.find_last_not_of(" \t")) + 2);
        } else {
            Problem(number, words[0].column,
                    "a line is a chart's head line, its column heading or a row of its brackets, not " +
                        Quoted(words[0].text));
        }
    }

    // Where rows or a heading come with no head line before them.
    bool Headless(int number, const Word& first) {
        // True when no chart is open, and the caller then skips the line. The problem is said
        // once, until a head line clears lostHead_.
        if (reading_) return false;
        if (!lostHead_)
            Problem(number, first.column,
                    "a chart begins with a head line of its code, name and rule, such as " +
                        std::string(HeadLineExample));
        lostHead_ = true;
        return true;
    }

    // ---- The head line: code, name, a colon, the rule ----------------------------

    void HeadLine(int number, std::string_view line, const std::vector<Word>& allWords) {
        lostHead_ = false;
        Reading reading;
        reading.headLine = number;
        const std::size_t colon = line.find(':');
        const std::vector<Word> before = WordsOf(line.substr(0, colon), 1);
        // A line that begins with its colon has no words before it; its first word, colon
        // included, is then taken as the code and refused by Code.
        const Word& code = before.empty() ? allWords[0] : before[0];
        Code(number, code);
        if (colon == std::string_view::npos) {
            Problem(number, static_cast<int>(line.find_last_not_of(" \t")) + 2,
                    "a head line is a code, a name, a colon and the chart's rule, as in " +
                        std::string(HeadLineExample));
        } else {
            if (before.size() < 2)
                Problem(number, static_cast<int>(colon) + 1,
                        "the chart's name stands between its code and the colon, as in " +
                            std::string(HeadLineExample));
            else
                Name(number, before, reading.chart);
            // The text after the colon starts at index colon + 1, which is column colon + 2.
            const std::vector<Word> rule = WordsOf(line.substr(colon + 1), static_cast<int>(colon) + 2);
            const std::string words = Joined(rule);
            // The rule must match a known one word for word, and the match brings its dice and
            // kind of result with it.
            for (const ResultRule& known : ResultRules)
                if (words == known.text) {
                    reading.chart.rule = known;
                    reading.ruleKnown = true;
                }
            if (!reading.ruleKnown)
                Problem(number, rule.empty() ? static_cast<int>(colon) + 2 : rule[0].column,
                        "the rule is \"" + std::string(OneDieDamage.text) + "\", \"" + std::string(OneDieMarksAHit.text) +
                            "\" or \"" + std::string(TwoDiceAgainstANumber.text) + "\", not " + Quoted(words));
        }
        if (CodeKeepsTheRules(code.text)) reading.chart.code = code.text;
        // The chart is opened even when its head line had problems; otherwise its rows would be
        // reported as having no head line.
        reading_ = reading;
    }

    // The tests run from the coarsest to the finest and stop at the first that fails, so a code
    // gets one problem at most.
    void Code(int number, const Word& code) {
        const std::string_view text = code.text;
        if (text.size() > MaxCodeLength) {
            Problem(number, code.column, "a code has at most 3 characters, not " + Quoted(text));
        } else if (!std::all_of(text.begin(), text.end(), [](char c) { return IsLetter(c) || IsDecimal(c); })) {
            Problem(number, code.column, "a code is made of letters and digits, not " + Quoted(text));
        } else if (!IsLetter(text[0])) {
            Problem(number, code.column,
                    "a code begins with a letter, so that an order's count stands apart from it, not " + Quoted(text));
        } else if (!CodeKeepsTheRules(text)) {
            // Length, characters and first letter have passed by now, so the message takes lower
            // case to be what is left, and offers the code in upper case.
            Problem(number, code.column, "a code is in upper case: " + Quoted(text::UpperCase(text)) + ", not " +
                                             Quoted(text));
        } else {
            // The list holds the charts already closed, and chartLines_ gives the line where the
            // other one began.
            for (std::size_t c = 0; c < file_.charts.size(); ++c)
                if (file_.charts[c].code == text) {
                    Problem(number, code.column,
                            std::string(text) + " is the code of the chart on line " + std::to_string(chartLines_[c]) +
                                " already");
                    return;
                }
        }
    }

    void Name(int number, const std::vector<Word>& before, WeaponChart& chart) {
        // Word 0 is the code. The name's length is measured after its blanks are joined.
        std::string name = Joined(before, 1);
        if (name.size() > MaxNameLength) {
            Problem(number, before[1].column,
                    "a name has at most " + std::to_string(MaxNameLength) + " characters, and " + Quoted(name) +
                        " has " + std::to_string(name.size()));
            return;
        }
        // Bytes that are not text are said of the line already.
        if (std::all_of(name.begin(), name.end(), [](char c) { return text::IsPrintableAscii(static_cast<unsigned char>(c)); }))
            chart.name = std::string_view(name);
    }

    // ---- The column heading ------------------------------------------------------

    void Heading(int number, const std::vector<Word>& words) {
        if (Headless(number, words[0])) return;
        Reading& reading = *reading_;
        // A heading that comes after rows is refused as well: the missing one has been reported by
        // Row at the first of them.
        if (reading.sawHeading || reading.brackets > 0) {
            Problem(number, words[0].column, "a chart's column heading comes once, after its head line");
            return;
        }
        // Set before the wording is checked, so that a wrong heading is not reported as a missing
        // one too at the first row.
        reading.sawHeading = true;
        const std::string text = Joined(words);
        const bool twoDice = reading.chart.rule.dice == 2;
        const std::string_view want = twoDice ? TwoDiceHeading : OneDieHeading;
        // When the rule is not known, either heading will do, since the number of dice cannot be
        // told.
        if (reading.ruleKnown ? text != want : text != OneDieHeading && text != TwoDiceHeading)
            Problem(number, words[0].column,
                    std::string("the column heading of a chart with ") + (twoDice ? "two dice" : "one die") + " is \"" +
                        std::string(want) + "\"");
    }

    // ---- A row: the ranges of a bracket and its results --------------------------

    void Row(int number, const std::vector<Word>& words, int endColumn) {
        if (Headless(number, words[0])) return;
        Reading& reading = *reading_;
        if (!reading.sawHeading) {
            Problem(number, words[0].column,
                    "the column heading, \"" +
                        std::string(reading.chart.rule.dice == 2 ? TwoDiceHeading : OneDieHeading) +
                        "\", comes between the head line and the rows");
            // Taken as seen from here on, so the chart's other rows do not repeat the problem.
            reading.sawHeading = true;
        }
        // The count stays at its limit and further rows are dropped, which keeps the index below
        // inside the chart's brackets.
        if (reading.brackets == BracketCount) {
            if (!reading.tooManyBracketsSaid)
                Problem(number, words[0].column, "a chart has at most 13 brackets; this is a 14th");
            reading.tooManyBracketsSaid = true;
            return;
        }
        // The row takes its place even if something in it is wrong, so the rows after it keep
        // theirs.
        const int bracket = reading.brackets++;
        Ranges(number, words[0], reading, bracket);
        // The ranges are checked under any rule, but results mean nothing until the rule is known.
        if (!reading.ruleKnown) return;
        if (reading.chart.rule.dice == 2)
            TwoDiceResults(number, words, endColumn, reading.chart.brackets[static_cast<std::size_t>(bracket)]);
        else
            OneDieResults(number, words, endColumn, reading.chart.rule,
                          reading.chart.brackets[static_cast<std::size_t>(bracket)]);
    }

    void Ranges(int number, const Word& word, Reading& reading, int bracket) {
        const std::string_view text = word.text;
        const std::size_t dash = text.find('-');
        // "6-8" splits into 6 and 8, and "9" without a dash serves as both ends. In "6-8-9" the
        // second part is "8-9", which is not a number, so the row is refused.
        const std::optional<int> from = NumberOf(text.substr(0, dash));
        const std::optional<int> to = dash == std::string_view::npos ? from : NumberOf(text.substr(dash + 1));
        const bool hadLast = reading.lastReads;
        // Cleared before the checks, so each early return leaves it false and the next row is not
        // compared with ranges that did not read. After "0-5" and a row that does not read, "9-12"
        // is not accused of leaving a gap after 5.
        reading.lastReads = false;
        if (!from || !to) {
            Problem(number, word.column, "a row begins with the ranges of its bracket, as \"6-8\" or \"9\", not " +
                                             Quoted(text));
            return;
        }
        if (*from > MaxRange || *to > MaxRange) {
            Problem(number, word.column, "ranges go from 0 to 100, and " + Quoted(text) + " goes past");
            return;
        }
        if (*to < *from) {
            Problem(number, word.column, "the ranges " + Quoted(text) + " run backwards");
            return;
        }
        // After a row "6-8", a start of 5 is not above it, while 7 (an overlap) and 10 (a gap) do
        // not follow on; 9 alone passes. Together with the first bracket's start at 0 and the end
        // checked in Finish, this covers every range once.
        if (bracket == 0 && *from != 0) {
            Problem(number, word.column, "the first bracket begins at range 0, not " + IntToStr(*from));
        } else if (bracket > 0 && hadLast && *from <= reading.lastFrom) {
            Problem(number, word.column,
                    "range " + IntToStr(*from) + " is not above the bracket before it (" + IntToStr(reading.lastFrom) +
                        ")");
        } else if (bracket > 0 && hadLast && *from != reading.lastTo + 1) {
            Problem(number, word.column,
                    "range " + IntToStr(*from) + " does not follow on from the bracket before it (" +
                        SpanText(reading.lastFrom, reading.lastTo) + ")");
        }
        // The chart keeps the start alone; the end serves these checks and then follows from the
        // next row. A row that breaks the order is still remembered, so one break is not reported
        // again at the next row.
        reading.chart.brackets[static_cast<std::size_t>(bracket)].minRange = static_cast<std::uint16_t>(*from);
        reading.lastReads = true;
        reading.lastFrom = *from;
        reading.lastTo = *to;
        reading.lastLine = number;
        reading.lastColumn = word.column;
    }

    // A result: a whole number from 0 to 255.
    std::optional<std::uint8_t> Value(int number, const Word& word) {
        const std::optional<int> value = NumberOf(word.text);
        if (!value) {
            Problem(number, word.column, "a result is a whole number from 0 to 255, not " + Quoted(word.text));
            return std::nullopt;
        }
        if (*value > 255) {
            Problem(number, word.column, "a result is at most 255, not " + IntToStr(*value));
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*value);
    }

    // Word 0 is the ranges, so word i is the result for face i and goes to results[i - 1].
    void OneDieResults(int number, const std::vector<Word>& words, int endColumn, const ResultRule& rule,
                       RangeBracket& bracket) {
        for (std::size_t i = 1; i < words.size(); ++i) {
            // Leaving here keeps the writing within the six faces, and skips the test for too few.
            if (i > static_cast<std::size_t>(FaceCount)) {
                Problem(number, words[i].column, "a row has six results, one for each face of the die: this is a seventh");
                return;
            }
            const std::optional<std::uint8_t> value = Value(number, words[i]);
            // A result that does not read leaves its face alone, and the other faces are still
            // checked.
            if (!value) continue;
            // Where the rule has no damage, a result just marks a hit or a miss, so numbers other
            // than 99 and 0 are refused.
            if (!rule.doesDamage && *value != 0 && *value != 99) {
                Problem(number, words[i].column,
                        "with one die, 99 = hit, a result is 99 (a hit) or 0 (a miss), not " + IntToStr(*value));
                continue;
            }
            bracket.results[i - 1] = *value;
        }
        if (words.size() < 1 + static_cast<std::size_t>(FaceCount))
            Problem(number, endColumn,
                    "a row has six results, one for each face of the die: this one has " +
                        std::to_string(words.size() - 1));
    }

    // "20  hits on 11 or less", "0  never hits": the damage of a hit and the
    // highest total of two dice that hits.
    void TwoDiceResults(int number, const std::vector<Word>& words, int endColumn, RangeBracket& bracket) {
        // A row with nothing but its ranges has no words[1] to read.
        if (words.size() < 2) {
            Problem(number, endColumn, "the damage of a hit follows the ranges, then \"hits on N or less\" or \"never hits\"");
            return;
        }
        // results[0] is the damage and results[1] the highest total that hits, the places
        // PrintChart reads as faces 1 and 2. A damage that does not read does not stop the check
        // of the words after it.
        if (const std::optional<std::uint8_t> damage = Value(number, words[1])) bracket.results[0] = *damage;
        const std::string rest = Joined(words, 2);
        const int restColumn = words.size() > 2 ? words[2].column : endColumn;
        if (rest == "never hits") return;
        // "9-15 20 hits on 11 or less" is seven words, with the total as word 4. The count is
        // tested first, so the indexes after it exist.
        if (words.size() == 7 && words[2].text == "hits" && words[3].text == "on" && words[5].text == "or" &&
            words[6].text == "less") {
            const std::optional<int> total = NumberOf(words[4].text);
            if (total && *total >= 2 && *total <= 12) {
                bracket.results[1] = static_cast<std::uint8_t>(*total);
            } else {
                Problem(number, words[4].column, "two dice total 2 to 12, not " + Quoted(words[4].text));
            }
            return;
        }
        // Also reached when nothing follows the damage; the column is then the end of the line.
        Problem(number, restColumn, "after the damage, \"hits on N or less\" or \"never hits\", not " + Quoted(rest));
    }

    // ---- The end of a chart ------------------------------------------------------

    void Finish() {
        // Does nothing when no chart is open, so the title, a head line and the end of the text
        // can all call it.
        if (!reading_) return;
        Reading reading = std::move(*reading_);
        reading_.reset();
        if (reading.brackets == 0) {
            // The end is judged only if the last row's ranges read. A last row "76-90" is told to
            // be "76-100".
            Problem(reading.headLine, 1, "a chart has at least one row, its bracket from range 0");
        } else if (reading.lastReads && reading.lastTo != MaxRange) {
            Problem(reading.lastLine, reading.lastColumn,
                    "the last bracket goes on to range 100: " + SpanText(reading.lastFrom, MaxRange));
        }
        // A chart past the limit is dropped, and the problem is said once for the file, at the
        // first chart too many.
        if (static_cast<int>(file_.charts.size()) == MaxFileCharts) {
            if (!tooManyChartsSaid_)
                Problem(reading.headLine, 1, "a chart file holds at most " + std::to_string(MaxFileCharts) + " charts");
            tooManyChartsSaid_ = true;
            return;
        }
        // A chart with problems is added too, so that a later chart with the same code is still
        // noticed; Read empties the list if there was any problem.
        file_.charts.push_back(reading.chart);
        chartLines_.push_back(reading.headLine);
    }
};

}  // namespace

// Each text gets a new Reader, as Read gives away the one it fills.
ChartFile ReadChartFile(std::string_view text) { return Reader().Read(text); }

// Gives the form "name:line:column: message".
std::string ProblemLine(std::string_view fileName, const ChartProblem& problem) {
    return text::Printable(fileName) + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) +
           ": " + problem.message;
}

namespace {

std::string BuiltInAloneNotice(std::string_view fileName, std::string_view why) {
    return "The charts of " + text::Printable(fileName) + " are not used (" + std::string(why) +
           "): the built-in charts alone are in force.";
}

}  // namespace

// Either the whole file comes into force or none of it: with any problem the table stays as
// ChartsInForce made it, and the problems come back as lines with one notice that counts them.
ChartsInForce ChartsFromFile(std::string_view fileName, std::string_view text) {
    const ChartFile file = ReadChartFile(text);
    ChartsInForce charts;
    if (!file.Reads()) {
        for (const ChartProblem& problem : file.problems) charts.problems.push_back(ProblemLine(fileName, problem));
        const std::size_t count = file.problems.size();
        charts.notices.push_back(BuiltInAloneNotice(
            fileName, count == 1 ? "a problem" : std::to_string(count) + " problems"));
        return charts;
    }
    // The notices below need the built table, because it is the table that tells whether a chart
    // replaces a built-in one. Charts that are simply added get no notice.
    charts.table = ChartTable(file.charts, std::string(fileName));
    for (int weapon = 1; weapon <= charts.table.Count(); ++weapon)
        if (charts.table.Origin(weapon) == ChartOrigin::ReplacesBuiltIn)
            charts.notices.push_back(std::string(Weapon(weapon, charts.table).code) + ": the chart from " +
                                     text::Printable(fileName) + " replaces the built-in one");
    return charts;
}

// For a file whose text could not be had at all: there are no problems to list, just the notice
// with the reason.
ChartsInForce ChartsWithoutFile(std::string_view fileName, std::string_view reason) {
    ChartsInForce charts;
    charts.notices.push_back(BuiltInAloneNotice(fileName, "it cannot be read: " + text::Printable(reason)));
    return charts;
}

}  // namespace kemi::combat
