// A scratch directory for tests that read files by a bare name: made fresh
// under the system's temporary directory, the current directory while it
// lives, and removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kemi::test {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the bytes as they are into a file of this name in the directory.
    void WriteFile(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The text of a file of these lines, each ended with `end`.
std::string FileLines(const std::vector<std::string>& lines, std::string_view end = "\r\n");

}  // namespace kemi::test
