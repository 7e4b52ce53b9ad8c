#include "terminal/locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "text/cp437.h"
#include "terminal/cells.h"

namespace kemi::terminal {

namespace {

bool CodesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

// Only the categories kemi reads: each one set costs the files of its locale
// to be opened, and the others (collation, time, money ...) never show.
bool SetUpLocale(bool utf8) {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    if (CodesetIsUtf8() || !utf8) return CodesetIsUtf8();
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) != nullptr && CodesetIsUtf8()) return true;
    return false;
}

std::string AsciiLookAlikeText(std::string_view utf8) {
    std::string text = text::Cp437(utf8);
    for (char& c : text)
        if (c != '\n' && c != '\t') c = AsciiLookAlikes[static_cast<unsigned char>(c)];
    return text;
}

}  // namespace kemi::terminal
