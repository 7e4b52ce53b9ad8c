/*
 * Gives a test its own current directory for the lifetime of an object and writes files into it.
 * The current directory belongs to the whole process, so objects that overlap must end in reverse
 * order for each to restore the right one.
 */
#include "support/scratch_directory.h"

#include <stdlib.h>  // mkdtemp

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kemi::test {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the X's in place, hence a writable string that afterwards holds the real
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kemi-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory under " + pattern);
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    // The error code overloads report failure without throwing, as a destructor must not throw.
    // The directory is left before it is removed.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void ScratchDirectory::WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream file(path_ / std::string(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + std::string(name));
}

std::string FileLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string out;
    for (const std::string& line : lines) (out += line) += end;
    return out;
}

}  // namespace kemi::test
