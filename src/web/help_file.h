// The help file as the page's program reads it: compiled in, at
// HelpFilePath (help_file.cpp serves the C library's file calls for it).
#pragma once

#include <span>

namespace kemi::web {

inline constexpr char HelpFolder[] = "/kemi";
inline constexpr char HelpFilePath[] = "/kemi/KEMIHELP.PDC";

// The file's bytes (the build writes them of data/KEMIHELP.PDC).
std::span<const unsigned char> HelpText();

}  // namespace kemi::web
