// The keys that the help file, the manual page and the README list for each
// command of the main screen, held against the keys the program binds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "shell/commands.h"

namespace kemi::test {
namespace {

using screen::KeyCode;
namespace k = screen::keys;

using KeyNames = std::set<std::string>;
using KeyLists = std::map<std::string, KeyNames>;  // command label -> its keys

// The names the documents give the keys, as a person finds them on the
// keyboard or the mouse. The terminal reports the wheel and the two
// buttons but no mouse movement, so the codes of a moved mouse have no name
// and no document lists them.
std::optional<std::string> KeyName(KeyCode key) {
    static const std::map<KeyCode, std::string> named = {
        {k::Space, "Space"},          {k::Enter, "Enter"},           {k::Backspace, "Backspace"},
        {k::Esc, "Esc"},              {k::Tab, "Tab"},               {k::ShiftTab, "Shift-Tab"},
        {k::Ins, "Ins"},              {k::Del, "Del"},               {k::Home, "Home"},
        {k::End, "End"},              {k::PgUp, "PgUp"},             {k::PgDn, "PgDn"},
        {k::Up, "Up arrow"},          {k::Down, "Down arrow"},       {k::Left, "Left arrow"},
        {k::Right, "Right arrow"},    {k::MouseUp, "mouse wheel up"}, {k::MouseDown, "mouse wheel down"},
        {k::LeftButton, "left mouse button"}, {k::RightButton, "right mouse button"},
        {k::F1, "F1"}, {k::F2, "F2"}, {k::F3, "F3"}, {k::F4, "F4"}, {k::F5, "F5"},
        {k::F6, "F6"}, {k::F7, "F7"}, {k::F8, "F8"}, {k::F9, "F9"}, {k::F10, "F10"},
    };
    if (const auto found = named.find(key); found != named.end()) return found->second;
    if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
    return std::nullopt;
}

bool NeverReported(KeyCode key) { return key == k::MouseLeft || key == k::MouseRight; }

// The one place that reads the program's key table: for each command, its
// name (the label the documents give it) and the names of the keys bound to it.
// Letters are named once, in upper case: every document says that they
// work in either case.
KeyLists KeysThatTheProgramBinds() {
    KeyLists lists;
    for (int code = 0; code < 256; ++code) {
        const auto key = static_cast<KeyCode>(code);
        const auto binding = shell::CommandFor(key);
        if (!binding || (key >= 'a' && key <= 'z') || NeverReported(key)) continue;
        const std::optional<std::string> name = KeyName(key);
        if (!name) {
            ADD_FAILURE() << "key " << code << " has a command but no name here";
            continue;
        }
        lists[std::string(binding->command)].insert(*name);
    }
    return lists;
}

// ---- Reading the documents ---------------------------------------------------------

std::string SourceFile(const std::string& name) {
    std::ifstream file(std::string(KEMI_SOURCE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Splits at every run of at least `gap` blanks (or at ", " when gap is 0).
KeyNames Split(std::string_view text, std::size_t gap) {
    KeyNames names;
    const std::string separator = gap == 0 ? ", " : std::string(gap, ' ');
    while (!text.empty()) {
        const auto at = text.find(separator);
        const std::string name = Trim(text.substr(0, at));
        if (!name.empty()) names.insert(name);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + separator.size());
    }
    return names;
}

// The label a description begins with: up to a colon, a full stop or an
// opening parenthesis.
std::string LabelOf(std::string_view description) {
    return Lower(Trim(description.substr(0, description.find_first_of(":.("))));
}

// The help file: "/B Label   KEY  KEY  KEY", keys two blanks apart, and
// further keys on "/B" lines that leave the label's place blank.
KeyLists HelpFileKeys(const std::string& text) {
    KeyLists lists;
    std::string current;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("/B ", 0) != 0) {
            current.clear();
            continue;
        }
        const std::string_view rest = std::string_view(line).substr(3);
        if (rest.front() != ' ') {
            const auto gap = rest.find("  ");
            current = Lower(std::string(rest.substr(0, gap)));
            lists[current] = gap == std::string_view::npos ? KeyNames{} : Split(rest.substr(gap), 2);
        } else if (!current.empty()) {
            lists[current].merge(Split(rest, 2));
        }
    }
    return lists;
}

// The manual page's KEYS: ".TP", ".B KEY, KEY, KEY", then the description.
KeyLists ManualKeys(const std::string& text) {
    KeyLists lists;
    const std::vector<std::string> lines = Lines(text);
    bool inKeys = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) inKeys = lines[i] == ".SH KEYS";
        if (!inKeys || lines[i] != ".TP" || i + 2 >= lines.size() || lines[i + 1].rfind(".B ", 0) != 0) continue;
        std::string keys = lines[i + 1].substr(3);
        for (std::size_t at; (at = keys.find("\\-")) != std::string::npos;) keys.replace(at, 2, "-");
        lists[LabelOf(lines[i + 2])] = Split(keys, 0);
    }
    return lists;
}

// The README's table under "Keys of the main screen": | KEY, KEY | label: ... |
KeyLists ReadmeKeys(const std::string& text) {
    KeyLists lists;
    bool inKeys = false;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("## ", 0) == 0) inKeys = line == "## Keys of the main screen";
        if (!inKeys || line.rfind("| ", 0) != 0) continue;
        std::vector<std::string_view> cells;
        for (std::string_view rest = std::string_view(line).substr(1); !rest.empty();) {
            const auto bar = rest.find('|');
            if (bar == std::string_view::npos) break;
            cells.push_back(rest.substr(0, bar));
            rest.remove_prefix(bar + 1);
        }
        if (cells.size() != 2 || Trim(cells[0]) == "keys") continue;  // not a row, or the heading
        lists[LabelOf(cells[1])] = Split(cells[0], 0);
    }
    return lists;
}

std::string Listed(const KeyNames& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

TEST(KeyLists, EveryDocumentListsTheKeysTheProgramBindsToEachCommand) {
    const KeyLists program = KeysThatTheProgramBinds();
    ASSERT_FALSE(program.empty());
    struct Document {
        const char* name;
        KeyLists lists;
    };
    const Document documents[] = {
        {"data/KEMIHELP.PDC", HelpFileKeys(SourceFile("data/KEMIHELP.PDC"))},
        {"kemi.6", ManualKeys(SourceFile("kemi.6"))},
        {"README.md", ReadmeKeys(SourceFile("README.md"))},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.name);
        for (const auto& [label, keys] : program) {
            const auto listed = document.lists.find(label);
            if (listed == document.lists.end()) {
                ADD_FAILURE() << "no keys listed for " << label << "; the program has " << Listed(keys);
                continue;
            }
            EXPECT_EQ(listed->second, keys) << label << ": listed " << Listed(listed->second)
                                            << ", the program has " << Listed(keys);
        }
        for (const auto& [label, keys] : document.lists)
            EXPECT_TRUE(program.count(label)) << "keys " << Listed(keys) << " listed for " << label
                                              << ", which is no command";
    }
}

}  // namespace
}  // namespace kemi::test
