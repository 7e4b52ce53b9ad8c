// Placeholder until the page file reader and viewer land.
#include "pagedisp/pagefile.h"

#include "pagedisp/pagedisp.h"

namespace kemi::pagedisp {

void ShowPageFile(std::string_view, bool askBeforeQuit) { AskBeforeQuit = askBeforeQuit; }

}  // namespace kemi::pagedisp
