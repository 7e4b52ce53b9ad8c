// The page's files: the help file alone, compiled into the program (the
// build writes help_text.cpp of the help file in data/), read-only in
// HelpFolder, under the name the program asks for. The C library's calls for files (open, stat, read,
// seek, close) end here, in place of Emscripten's file system in
// JavaScript, which the page would otherwise load and start for one file.
// Standard output and error stay Emscripten's (the browser's console).
#include <fcntl.h>
#include <sys/stat.h>
#include <wasi/api.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "shell/shell.h"
#include "web/help_file.h"

namespace kemi::web {

namespace {

// The open files: each descriptor's place in the help file, or none.
constexpr int FirstDescriptor = 3;  // after standard input, output and error
constexpr std::int64_t Closed = -1;

struct OpenFiles {
    std::array<std::int64_t, 4> at;
    OpenFiles() { at.fill(Closed); }
};

OpenFiles& Files() {
    static OpenFiles files;
    return files;
}

std::int64_t* Place(std::uint32_t fd) {
    if (fd < FirstDescriptor || fd - FirstDescriptor >= Files().at.size()) return nullptr;
    std::int64_t& at = Files().at[fd - FirstDescriptor];
    return at == Closed ? nullptr : &at;
}

bool IsHelpFile(const char* path) {
    constexpr std::size_t folder = sizeof HelpFolder - 1;
    return path != nullptr && std::strncmp(path, HelpFolder, folder) == 0 && path[folder] == '/' &&
           std::strcmp(path + folder + 1, shell::HelpFileName) == 0;
}

bool IsHelpFolder(const char* path) {
    constexpr std::size_t length = sizeof HelpFolder - 1;
    return path != nullptr && std::strncmp(path, HelpFolder, length) == 0 &&
           (path[length] == '\0' || (path[length] == '/' && path[length + 1] == '\0'));
}

}  // namespace

}  // namespace kemi::web

using kemi::web::HelpText;

extern "C" {

long __syscall_open(long path, long flags, ...) {
    const char* name = reinterpret_cast<const char*>(path);
    if (!kemi::web::IsHelpFile(name)) return kemi::web::IsHelpFolder(name) ? -EISDIR : -ENOENT;
    if ((flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    auto& at = kemi::web::Files().at;
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (at[i] != kemi::web::Closed) continue;
        at[i] = 0;
        return static_cast<long>(kemi::web::FirstDescriptor + i);
    }
    return -EMFILE;
}

long __syscall_stat64(long path, long buf) {
    const char* name = reinterpret_cast<const char*>(path);
    const bool file = kemi::web::IsHelpFile(name);
    if (!file && !kemi::web::IsHelpFolder(name)) return -ENOENT;
    struct stat* st = reinterpret_cast<struct stat*>(buf);
    std::memset(st, 0, sizeof *st);
    st->st_mode = file ? (S_IFREG | 0444) : (S_IFDIR | 0555);
    st->st_nlink = 1;
    st->st_size = file ? static_cast<off_t>(HelpText().size()) : 0;
    st->st_blksize = 4096;
    return 0;
}

long __syscall_fcntl64(long fd, long cmd, ...) {
    if (kemi::web::Place(static_cast<std::uint32_t>(fd)) == nullptr) return -EBADF;
    return cmd == F_GETFL ? O_RDONLY : 0;
}

long __syscall_ioctl(long, long, ...) { return -ENOTTY; }

__wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t count, __wasi_size_t* nread) {
    std::int64_t* at = kemi::web::Place(fd);
    if (at == nullptr) return __WASI_ERRNO_BADF;
    const auto text = HelpText();
    __wasi_size_t read = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto place = static_cast<std::size_t>(*at);
        const std::size_t left = place < text.size() ? text.size() - place : 0;
        const std::size_t n = iovs[i].buf_len < left ? iovs[i].buf_len : left;
        if (n > 0) std::memcpy(iovs[i].buf, text.data() + place, n);
        *at += static_cast<std::int64_t>(n);
        read += static_cast<__wasi_size_t>(n);
    }
    *nread = read;
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_seek(__wasi_fd_t fd, __wasi_filedelta_t offset, __wasi_whence_t whence,
                              __wasi_filesize_t* newOffset) {
    std::int64_t* at = kemi::web::Place(fd);
    if (at == nullptr) return fd <= 2 ? __WASI_ERRNO_SPIPE : __WASI_ERRNO_BADF;
    const auto size = static_cast<std::int64_t>(HelpText().size());
    std::int64_t from = 0;
    if (whence == __WASI_WHENCE_CUR) from = *at;
    else if (whence == __WASI_WHENCE_END) from = size;
    else if (whence != __WASI_WHENCE_SET) return __WASI_ERRNO_INVAL;
    if (offset < -from) return __WASI_ERRNO_INVAL;
    *at = from + offset;
    *newOffset = static_cast<__wasi_filesize_t>(*at);
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t fd) {
    std::int64_t* at = kemi::web::Place(fd);
    if (at == nullptr) return __WASI_ERRNO_BADF;
    *at = kemi::web::Closed;
    return __WASI_ERRNO_SUCCESS;
}

}  // extern "C"
