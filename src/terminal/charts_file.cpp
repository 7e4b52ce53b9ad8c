/*
 * Builds the chart file's path and reads a text through POSIX calls into a FileText, whose status
 * and reason carry a failed open or read back to the caller.
 */
#include "terminal/charts_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "terminal/places.h"

namespace kemi::terminal {

std::filesystem::path ChartFileFromEnvironment() {
    const std::filesystem::path config = UserFolder("XDG_CONFIG_HOME", ".config");
    // Without the check, an empty folder would give the relative path kemi/charts.txt.
    return config.empty() ? std::filesystem::path() : config / "kemi" / "charts.txt";
}

FileText ReadFileText(const std::string& path, std::size_t limit, bool regularOnly) {
    FileText file;
    const bool input = path == "-";
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer, so that
    // fstat can then refuse it.
    const int fd = input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    const auto unreadable = [&](std::string reason) {
        file.status = FileText::Status::Unreadable;
        file.reason = std::move(reason);
        file.text.clear();
        return file;
    };
    if (fd < 0) {
        // Only ENOENT keeps the default status, Missing.
        if (errno != ENOENT) return unreadable(std::strerror(errno));
        file.reason = std::strerror(errno);
        return file;
    }
    struct stat st {};
    if (regularOnly && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        return unreadable("not a regular file");
    }
    // The extra byte shows an overlong text: with limit 10, a 25-byte file gives 11.
    file.text.assign(limit + 1, '\0');
    std::size_t got = 0;
    int error = 0;
    while (got < file.text.size()) {
        const ssize_t n = read(fd, file.text.data() + got, file.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Kept because close may change errno.
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (!input) close(fd);
    if (error != 0) return unreadable(std::strerror(error));
    file.text.resize(got);
    file.status = FileText::Status::Read;
    return file;
}

}  // namespace kemi::terminal
