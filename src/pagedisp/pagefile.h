// Page files (the help text) and the viewer that pages through them.
#pragma once

#include <string_view>

namespace kemi::pagedisp {

// Shows the page file page by page; sets AskBeforeQuit from its argument
// for the rest of the run. A file that does not exist shows nothing.
void ShowPageFile(std::string_view name, bool askBeforeQuit);

}  // namespace kemi::pagedisp
