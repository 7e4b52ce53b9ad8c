// The chart file on disk: where it is looked for, and its text, read with a
// bound (the reader, combat/chart_file.h, says what a text too long is).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kemi::terminal {

// $XDG_CONFIG_HOME/kemi/charts.txt (an absolute XDG_CONFIG_HOME only), or
// ~/.config/kemi/charts.txt; empty when neither gives a place.
std::filesystem::path ChartFileFromEnvironment();

struct FileText {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string text;    // at most the limit and one byte more
    std::string reason;  // why it could not be read ("Permission denied")
};

// At most limit + 1 bytes of the file, or of standard input for "-". With
// regularOnly, anything but a regular file is refused unread (a FIFO put in
// the configuration folder must not hold the start).
FileText ReadFileText(const std::string& path, std::size_t limit, bool regularOnly);

}  // namespace kemi::terminal
