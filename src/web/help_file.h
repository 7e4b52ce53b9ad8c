// The help file as the page's program reads it: compiled in, in HelpFolder
// (help_file.cpp serves the C library's file calls for it).
#pragma once

#include <span>

namespace kemi::web {

inline constexpr char HelpFolder[] = "/kemi";

// The file's bytes (the build writes them of the help file in data/).
std::span<const unsigned char> HelpText();

}  // namespace kemi::web
