#include "terminal/kept_turn_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kemi::terminal {

namespace fs = std::filesystem;

namespace {

constexpr char TurnName[] = "turn.json";
constexpr char LockName[] = "turn.lock";
constexpr char TemporaryPrefix[] = ".turn.json.";

constexpr char UnreadableNotice[] = "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad).";
constexpr char NotMovedNotice[] = "The kept turn could not be read nor moved aside: this kemi keeps no turn.";
constexpr char LockedNotice[] = "Another kemi is running: this one does not keep its turn.";
constexpr char NoFolderNotice[] = "The turn cannot be kept: its folder cannot be made.";

std::string Reason(int error) { return std::strerror(error); }

// Writes all of text to fd; false on an error.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class ReadResult { None, Read, Bad };

// At most limit + 1 bytes of a regular file: more means too big.
ReadResult ReadBounded(const fs::path& path, std::size_t limit, std::string& text) {
    // Non-blocking: a FIFO put in its place must not hold the start.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::None : ReadResult::Bad;
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(limit)) {
        result = ReadResult::Bad;
    } else {
        text.assign(limit + 1, '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = ReadResult::Bad;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (got > limit) result = ReadResult::Bad;
    }
    close(fd);
    return result;
}

bool Exists(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

fs::path KeptTurnFile::FolderFromEnvironment() {
    // Only an absolute XDG_STATE_HOME counts: a relative one is to be ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return fs::path(state) / "kemi";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "state" / "kemi";
    return {};
}

KeptTurnFile::KeptTurnFile(const fs::path& folder) : folder_(folder) {
    if (folder_.empty()) {
        notices_.push_back(NoFolderNotice);
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_.parent_path(), ec);
    if (mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        notices_.push_back(NoFolderNotice);
        return;
    }
    const int fd = open((folder_ / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        notices_.push_back(NoFolderNotice);
        return;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        notices_.push_back(errno == EWOULDBLOCK ? LockedNotice : NoFolderNotice);
        close(fd);
        return;
    }
    lockFd_ = fd;
    RemoveStaleTemporaries();
    Read();
}

KeptTurnFile::~KeptTurnFile() {
    if (lockFd_ >= 0) close(lockFd_);
}

// Temporaries of a run killed while it wrote: nobody else writes here while
// the lock is held.
void KeptTurnFile::RemoveStaleTemporaries() {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(TemporaryPrefix, 0) == 0) unlink(it->path().c_str());
    }
}

void KeptTurnFile::Read() {
    std::string text;
    switch (ReadBounded(TurnPath(), movement::MaxKeptTurnBytes, text)) {
        case ReadResult::None: return;
        case ReadResult::Bad: MoveAside(); return;
        case ReadResult::Read: break;
    }
    const std::optional<movement::KeptTurn> kept = movement::ReadKeptTurn(text);
    if (!kept) {
        MoveAside();
        return;
    }
    lastWritten_ = text;
    table_ = kept->table;
    if (kept->turn.impulse >= 1) offer_ = kept;
}

// The first free name of turn.json.bad, .bad.2, .bad.3 ...: an earlier bad
// file stays as it is.
void KeptTurnFile::MoveAside() {
    for (int n = 1; n <= 100; ++n) {
        // Put together piece by piece: GCC 12 warns, wrongly, -Wrestrict at "." + string.
        std::string name = std::string(TurnName) + ".bad";
        if (n > 1) {
            name += '.';
            name += std::to_string(n);
        }
        const fs::path aside = folder_ / name;
        if (Exists(aside)) continue;
        if (rename(TurnPath().c_str(), aside.c_str()) == 0) {
            notices_.push_back(UnreadableNotice);
            return;
        }
        break;
    }
    // Left where it is, this kemi must not write over it.
    notices_.push_back(NotMovedNotice);
    close(lockFd_);
    lockFd_ = -1;
}

// Writes text to a temporary file in the folder, flushed to disk and renamed
// over path: a kill at any moment leaves the old file or the new one whole.
bool KeptTurnFile::WriteWhole(const fs::path& path, const std::string& text, int& error) {
    std::string temporary = (folder_ / (std::string(TemporaryPrefix) + "XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    bool written = fd >= 0;
    error = errno;
    if (written) {
        written = WriteAll(fd, text) && fsync(fd) == 0;
        if (!written) error = errno;
        if (close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        if (written && rename(temporary.c_str(), path.c_str()) != 0) {
            written = false;
            error = errno;
        }
        if (!written) unlink(temporary.c_str());
    }
    return written;
}

void KeptTurnFile::Keep(const movement::Turn& turn, bool colour) {
    if (!Keeping()) return;
    const std::string text = movement::WriteKeptTurn(turn, colour, table_) + "\n";
    if (text == lastWritten_) return;
    int error = 0;
    if (WriteWhole(TurnPath(), text, error)) {
        lastWritten_ = text;
        return;
    }
    if (!writeProblem_) writeProblem_ = "the turn could not be kept in " + TurnPath().string() + ": " + Reason(error);
}

void KeptTurnFile::WriteBeside(const std::string& name, const std::string& text) {
    if (!Keeping()) return;
    int error = 0;
    if (text.empty()) {
        unlink((folder_ / name).c_str());
    } else if (!WriteWhole(folder_ / name, text, error) && !writeProblem_) {
        writeProblem_ = "the file " + (folder_ / name).string() + " could not be written: " + Reason(error);
    }
}

bool KeptTurnFile::InUse(const fs::path& folder) {
    if (folder.empty()) return false;
    const int fd = open((folder / LockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int locked;
    do {
        locked = flock(fd, LOCK_SH | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const bool held = locked != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

void KeptTurnFile::SetAside() {
    offer_.reset();
    if (!Keeping()) return;
    if (rename(TurnPath().c_str(), (folder_ / (std::string(TurnName) + ".old")).c_str()) == 0) lastWritten_.clear();
}

void KeptTurnFile::Forget() {
    offer_.reset();
    if (!Keeping()) return;
    if (unlink(TurnPath().c_str()) == 0 || errno == ENOENT) lastWritten_.clear();
}

}  // namespace kemi::terminal
