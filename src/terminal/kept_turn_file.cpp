#include "terminal/kept_turn_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "terminal/places.h"

namespace kemi::terminal {

namespace fs = std::filesystem;

namespace {

constexpr char TurnName[] = "turn.json";
constexpr char LockName[] = "turn.lock";
constexpr char TemporaryPrefix[] = ".turn.json.";
constexpr char BadStem[] = "turn.json.bad";
constexpr char OldStem[] = "turn.json.old";
constexpr std::size_t MaxNoticeLength = 78;

constexpr char UnreadableNoticeStart[] = "The kept turn could not be read; kemi starts afresh (kept as ";
// Where the number makes it too long:
constexpr char UnreadableNoticeShort[] =
    "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad.*).";
constexpr char NotMovedNotice[] = "The kept turn could not be read nor moved aside: this kemi keeps no turn.";
constexpr char LeftUnreadNotice[] = "The kept turn could not be read; kemi starts afresh and leaves it as it is.";
constexpr char PassingNotice[] = "The kept turn cannot be read just now: it stays; no turn is kept this run.";
constexpr char LockedNotice[] = "Another kemi is running: this one does not keep its turn.";
constexpr char NoFolderNotice[] = "The turn cannot be kept: its folder cannot be made.";
constexpr char OpenFolderNotice[] = "Others may write in the turn's folder: kemi reads and keeps no turn there.";
constexpr char OthersFolderNotice[] = "The turn's folder is another user's: kemi reads and keeps no turn there.";
constexpr char ReadOnlyNotice[] = "kemi may not write in its folder: the turn cannot be kept this run.";
constexpr char LockNotFileNotice[] = "turn.lock is a link or not a file: the turn cannot be kept this run.";
constexpr char NoLockNotice[] = "turn.lock cannot be made: the turn cannot be kept this run.";
constexpr char NotSetAsideNotice[] = "The turn left could not be set aside: it stays, and this kemi keeps no turn.";

std::string Reason(int error) { return std::strerror(error); }

// Errors of the moment, not of the file: it may read well at the next start.
bool Passing(int error) {
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == EIO || error == EINTR;
}

// Errors that mean the folder may not be written.
bool NotWritable(int error) { return error == EACCES || error == EPERM || error == EROFS; }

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

void CloseKeepingErrno(int fd) {
    const int error = errno;
    close(fd);
    errno = error;
}

enum class ReadResult { None, Read, Bad, Passing };

// At most limit + 1 bytes of a regular file: more means too big. errno
// tells why for Bad and Passing.
ReadResult ReadBounded(FileSystem& files, int folder, std::size_t limit, std::string& text) {
    // Non-blocking: a FIFO put in its place must not hold the start.
    const int fd = files.OpenAt(folder, TurnName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::None;
        return Passing(errno) ? ReadResult::Passing : ReadResult::Bad;
    }
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &st) != 0) {
        result = Passing(errno) ? ReadResult::Passing : ReadResult::Bad;
    } else if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(limit)) {
        errno = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
        result = ReadResult::Bad;
    } else {
        text.assign(limit + 1, '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = files.Read(fd, text.data() + got, text.size() - got);
            if (n < 0) result = Passing(errno) ? ReadResult::Passing : ReadResult::Bad;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (result == ReadResult::Read && got > limit) {
            errno = EFBIG;
            result = ReadResult::Bad;
        }
    }
    CloseKeepingErrno(fd);
    return result;
}

// The number of a name set aside under stem: 1 for stem itself, n for
// stem.n (n written without leading zeros); 0 for any other name.
std::uint64_t NumberAside(const std::string& name, const std::string& stem) {
    if (name.compare(0, stem.size(), stem) != 0) return 0;
    if (name.size() == stem.size()) return 1;
    const std::string digits = name.substr(stem.size());
    if (digits.size() < 2 || digits.size() > 19 || digits[0] != '.' || digits[1] == '0') return 0;
    std::uint64_t n = 0;
    for (std::size_t i = 1; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    }
    return n;
}

std::string NameAside(const std::string& stem, std::uint64_t n) {
    // Put together piece by piece: GCC 12 warns, wrongly, -Wrestrict at "." + string.
    std::string name = stem;
    if (n > 1) {
        name += '.';
        name += std::to_string(n);
    }
    return name;
}

// Makes each missing folder of path, private as state folders are made.
void MakeFolders(const fs::path& path) {
    fs::path made;
    for (const fs::path& part : path) {
        made /= part;
        if (made != made.root_path()) mkdir(made.c_str(), 0700);
    }
}

}  // namespace

int FileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode) {
    return openat(folder, name, flags, mode);
}
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) { return read(fd, buffer, size); }
int FileSystem::RenameAt(int folder, const char* from, const char* to, unsigned flags) {
    return renameat2(folder, from, folder, to, flags);
}
int FileSystem::UnlinkAt(int folder, const char* name) { return unlinkat(folder, name, 0); }
int FileSystem::Sync(int fd) { return fsync(fd); }

FileSystem& FileSystem::Real() {
    static FileSystem real;
    return real;
}

FolderTrust JudgeFolder(uid_t owner, mode_t mode, uid_t user, bool parent) {
    if (owner != user && !(parent && owner == 0)) return FolderTrust::AnotherOwner;
    // Others may not write in it; in a sticky parent (as /tmp) they may not
    // take away or replace what is not theirs.
    if ((mode & (S_IWGRP | S_IWOTH)) != 0 && !(parent && (mode & S_ISVTX) != 0)) return FolderTrust::OthersMayWrite;
    return FolderTrust::Trusted;
}

fs::path KeptTurnFile::FolderFromEnvironment() {
    const fs::path state = UserFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? fs::path() : state / "kemi";
}

KeptTurnFile::KeptTurnFile(const fs::path& folder, FileSystem& files) : folder_(folder), files_(files) {
    if (folder_.empty()) {
        Tell(NoFolderNotice);
        return;
    }
    // A second kemi's turn is its own: not read, not offered.
    if (!OpenFolder() || !TakeLock()) return;
    if (Keeping()) RemoveStaleTemporaries();
    Read();
}

KeptTurnFile::~KeptTurnFile() {
    if (lockFd_ >= 0) close(lockFd_);
    if (folderFd_ >= 0) close(folderFd_);
}

void KeptTurnFile::Tell(const std::string& notice) {
    for (const std::string& told : notices_)
        if (told == notice) return;
    notices_.push_back(notice);
}

void KeptTurnFile::NoteForEnd(const std::string& problem) {
    if (!writeProblem_) writeProblem_ = "the turn could not be kept in " + folder_.string() + ": " + problem;
}

// The folder, opened for every later call, once it and its parent are
// trusted. Nothing is made in a parent that is not.
bool KeptTurnFile::OpenFolder() {
    const fs::path parent = folder_.parent_path();
    const std::string name = folder_.filename().string();
    const auto cannot = [this](int error, const std::string& what) {
        Tell(Passing(error) ? PassingNotice : NoFolderNotice);
        NoteForEnd(what + ": " + Reason(error));
        return false;
    };
    MakeFolders(parent);
    const int parentFd = files_.OpenAt(AT_FDCWD, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (parentFd < 0) return cannot(errno, "its parent folder cannot be opened");
    if (!Trusts(parentFd, true, parent)) {
        close(parentFd);
        return false;
    }
    if (mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST) {
        CloseKeepingErrno(parentFd);
        return cannot(errno, "the folder cannot be made");
    }
    folderFd_ = files_.OpenAt(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    CloseKeepingErrno(parentFd);
    if (folderFd_ < 0) return cannot(errno, "the folder cannot be opened");
    // The folder may be a link to one elsewhere: its own parent is judged.
    bool trusted = Trusts(folderFd_, false, folder_);
    if (trusted) {
        const int realParentFd = files_.OpenAt(folderFd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        trusted = realParentFd >= 0 ? Trusts(realParentFd, true, folder_ / "..")
                                    : cannot(errno, "its parent folder cannot be opened");
        if (realParentFd >= 0) close(realParentFd);
    }
    if (trusted) return true;
    close(folderFd_);
    folderFd_ = -1;
    return false;
}

bool KeptTurnFile::Trusts(int fd, bool parent, const fs::path& path) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        Tell(Passing(errno) ? PassingNotice : NoFolderNotice);
        NoteForEnd(path.string() + ": " + Reason(errno));
        return false;
    }
    switch (JudgeFolder(st.st_uid, st.st_mode, geteuid(), parent)) {
        case FolderTrust::Trusted: return true;
        case FolderTrust::OthersMayWrite:
            Tell(OpenFolderNotice);
            NoteForEnd(path.string() + " can be written by others (chmod go-w makes it private)");
            return false;
        case FolderTrust::AnotherOwner:
            Tell(OthersFolderNotice);
            NoteForEnd(path.string() + " belongs to another user");
            return false;
    }
    return false;
}

// False when another kemi holds the lock. Without the lock for any other
// reason the kept turn is still offered, and left as it is.
bool KeptTurnFile::TakeLock() {
    const int fd = files_.OpenAt(folderFd_, LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                                 0600);
    struct stat st {};
    int error = errno;
    if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        close(fd);
        error = EINVAL;
    } else if (fd >= 0) {
        int locked;
        do {
            locked = flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0) {
            lockFd_ = fd;
            return true;
        }
        error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            Tell(LockedNotice);
            return false;
        }
    }
    if (error == ELOOP || error == EINVAL || error == EISDIR || error == ENXIO) {
        Tell(LockNotFileNotice);
        NoteForEnd(std::string(LockName) + " is a symbolic link or not a file");
    } else {
        Tell(NotWritable(error) ? ReadOnlyNotice : NoLockNotice);
        NoteForEnd(std::string(LockName) + ": " + Reason(error));
    }
    return true;
}

void KeptTurnFile::StopKeeping() {
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
}

std::vector<std::string> KeptTurnFile::Names() const {
    std::vector<std::string> names;
    const int fd = files_.OpenAt(folderFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return names;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return names;
    }
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// Temporaries of a run killed while it wrote: nobody else writes here while
// the lock is held.
void KeptTurnFile::RemoveStaleTemporaries() {
    for (const std::string& name : Names())
        if (name.rfind(TemporaryPrefix, 0) == 0) files_.UnlinkAt(folderFd_, name.c_str());
}

void KeptTurnFile::Read() {
    std::string text;
    switch (ReadBounded(files_, folderFd_, movement::MaxKeptTurnBytes, text)) {
        case ReadResult::None: return;
        case ReadResult::Passing:
            Tell(PassingNotice);
            NoteForEnd(std::string(TurnName) + " could not be read: " + Reason(errno));
            StopKeeping();
            return;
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

void KeptTurnFile::MoveAside() {
    if (!Keeping()) {
        // Another kemi may hold it, or the folder is read-only: left as it is.
        Tell(LeftUnreadNotice);
        return;
    }
    if (const std::optional<std::string> name = MoveTurnTo(BadStem)) {
        const std::string notice = UnreadableNoticeStart + *name + ").";
        Tell(notice.size() <= MaxNoticeLength ? notice : UnreadableNoticeShort);
        return;
    }
    // Left where it is, this kemi must not write over it.
    Tell(NotMovedNotice);
    NoteForEnd(std::string(TurnName) + " could not be moved aside: " + Reason(errno));
    StopKeeping();
}

// Moves the turn to stem, stem.2, stem.3 ..., numbered above every name of
// the kind in the folder (those removed since are not taken again) and
// never over one. The name it has now, or nothing (errno tells why).
std::optional<std::string> KeptTurnFile::MoveTurnTo(const std::string& stem) {
    std::uint64_t highest = 0;
    for (const std::string& name : Names()) highest = std::max(highest, NumberAside(name, stem));
    // A name taken meanwhile (or one the listing missed) is passed over.
    for (std::uint64_t n = highest + 1; n <= highest + 1000; ++n) {
        const std::string name = NameAside(stem, n);
        if (RenameTurnUnlessTaken(name)) {
            SyncFolder();
            return name;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// Renames the turn to name unless something has it; false with EEXIST
// when something has.
bool KeptTurnFile::RenameTurnUnlessTaken(const std::string& name) {
    if (files_.RenameAt(folderFd_, TurnName, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: nobody else writes in the folder
    // while the lock is held, so a look first is enough.
    struct stat st {};
    if (fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return files_.RenameAt(folderFd_, TurnName, name.c_str(), 0) == 0;
}

// So that the rename or removal just made outlasts a power cut. 0, or the
// error (a file system that cannot sync a folder, EINVAL, is not one).
int KeptTurnFile::SyncFolder() {
    if (files_.Sync(folderFd_) == 0 || errno == EINVAL) return 0;
    return errno;
}

int KeptTurnFile::WriteWhole(const char* name, const std::string& text, bool& renamed) {
    renamed = false;
    // Only the lock's holder writes temporaries, and it numbers them.
    std::string temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = TemporaryPrefix + std::to_string(getpid()) + "." + std::to_string(temporaries_++);
        fd = files_.OpenAt(folderFd_, temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    int error = 0;
    bool written = WriteAll(fd, text) && files_.Sync(fd) == 0;
    if (!written) error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && files_.RenameAt(folderFd_, temporary.c_str(), name, 0) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        files_.UnlinkAt(folderFd_, temporary.c_str());
        return error;
    }
    renamed = true;
    return SyncFolder();
}

void KeptTurnFile::Keep(const movement::Turn& turn, bool colour) {
    if (!Keeping()) return;
    const std::string text = movement::WriteKeptTurn(turn, colour, table_) + "\n";
    if (text == lastWritten_) return;
    bool renamed = false;
    const int error = WriteWhole(TurnName, text, renamed);
    // Once renamed the turn is written, even when the folder's sync failed.
    if (renamed) lastWritten_ = text;
    if (error == 0) return;
    if (!writeProblem_) writeProblem_ = "the turn could not be kept in " + TurnPath().string() + ": " + Reason(error);
}

void KeptTurnFile::WriteBeside(const std::string& name, const std::string& text) {
    if (!Keeping()) return;
    if (text.empty()) {
        if (files_.UnlinkAt(folderFd_, name.c_str()) == 0) SyncFolder();
        return;
    }
    bool renamed = false;
    const int error = WriteWhole(name.c_str(), text, renamed);
    if (error != 0 && !writeProblem_)
        writeProblem_ = "the file " + (folder_ / name).string() + " could not be written: " + Reason(error);
}

bool KeptTurnFile::InUse(const fs::path& folder) {
    if (folder.empty()) return false;
    const int fd = open((folder / LockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) return false;
    int locked;
    do {
        locked = flock(fd, LOCK_SH | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const bool held = locked != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

std::optional<std::string> KeptTurnFile::SetAside() {
    offer_.reset();
    if (!Keeping()) return std::nullopt;
    if (MoveTurnTo(OldStem) || errno == ENOENT) {
        lastWritten_.clear();
        return std::nullopt;
    }
    // Still the turn declined, in its place: the next write must not take it.
    NoteForEnd(std::string(TurnName) + " could not be set aside: " + Reason(errno));
    StopKeeping();
    return NotSetAsideNotice;
}

void KeptTurnFile::Forget() {
    offer_.reset();
    if (!Keeping()) return;
    if (files_.UnlinkAt(folderFd_, TurnName) == 0 || errno == ENOENT) {
        lastWritten_.clear();
        SyncFolder();
    }
}

}  // namespace kemi::terminal
