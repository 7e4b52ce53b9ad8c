/*
 * Builds absolute folder paths from the process's /proc link and the environment, without checking
 * that they exist.
 */
#include "terminal/places.h"

#include <cstdlib>
#include <system_error>

namespace kemi::terminal {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return !ec && exe.is_absolute() ? exe.parent_path() : std::filesystem::path();
}

std::filesystem::path UserFolder(const char* variable, const char* underHome) {
    const char* set = std::getenv(variable);
    // An empty value fails this test too and falls through to HOME.
    if (set != nullptr && set[0] == '/') return set;
    const char* home = std::getenv("HOME");
    // An absolute underHome would replace HOME here instead of extending it.
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / underHome;
    return {};
}

}  // namespace kemi::terminal
