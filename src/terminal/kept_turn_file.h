// The turn kept on disk for the terminal: $XDG_STATE_HOME/kemi/turn.json
// (~/.local/state/kemi/ without it), in the format of movement/kept_turn.h.
//
// - The folder is trusted only as a private key file is: the kemi folder
//   owned by the user and written by nobody else, its parent owned by the
//   user or root and written by nobody else unless sticky (as /tmp is).
//   Otherwise nothing in it is read or written. Missing folders are made
//   private (0700).
// - One kemi at a time keeps it: the running one holds a lock (flock) on
//   turn.lock beside it (the turn file itself is replaced at every write, so
//   a lock on it would not last). A second kemi keeps nothing. The lock goes
//   with the process, however it ends.
// - Each write goes to a temporary file in the same folder, synced and
//   renamed over the old turn, and the folder is synced after each rename:
//   a kill or a power cut at any moment leaves the last turn or the one
//   before, never half of one.
// - Every file is opened in the folder without following a symbolic link
//   (a link as turn.lock or turn.json is refused) and closed on exec.
// - A kept turn that cannot be read (not a turn, too big, not a file, a
//   link, unreadable) is moved aside as turn.json.bad, .bad.2, .bad.3 ...;
//   a turn declined at the start as turn.json.old, .old.2 ...: each under a
//   number above every one in the folder, so nothing set aside is ever
//   replaced. An error that passes (too many open files, no memory, I/O)
//   is no bad file: the turn stays where it is and this run keeps none.
// - Where the folder cannot be written (read-only, its lock cannot be
//   made), the kept turn is still offered, and left as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "rules/kept_turn.h"

namespace kemi::terminal {

// The calls on the file system a test stands in for: to make them fail as
// a loaded machine does, or to see that each rename is synced. Each does
// what the system call of its name does (RenameAt is renameat2).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual int RenameAt(int folder, const char* from, const char* to, unsigned flags);
    virtual int UnlinkAt(int folder, const char* name);
    virtual int Sync(int fd);
    // The system's own calls.
    static FileSystem& Real();
};

// Whether a folder may hold the kept turn (see above): its owner and mode,
// as the user running kemi sees them; parent for the kemi folder's parent.
enum class FolderTrust { Trusted, OthersMayWrite, AnotherOwner };
FolderTrust JudgeFolder(uid_t owner, mode_t mode, uid_t user, bool parent);

class KeptTurnFile {
public:
    // The folder from the environment's XDG_STATE_HOME and HOME; keeps
    // nothing when neither gives one.
    static std::filesystem::path FolderFromEnvironment();

    // Makes the folder where it is missing, takes the lock and reads the
    // kept turn. Never throws: what goes wrong is in Notices() and, for
    // the end, in WriteProblem().
    explicit KeptTurnFile(const std::filesystem::path& folder, FileSystem& files = FileSystem::Real());
    ~KeptTurnFile();
    KeptTurnFile(const KeptTurnFile&) = delete;
    KeptTurnFile& operator=(const KeptTurnFile&) = delete;

    // Whether this kemi keeps the turn (it holds the lock).
    bool Keeping() const { return lockFd_ >= 0; }
    // A turn left on an impulse (1..32) by a run that did not end with the
    // farewell; nothing when none is kept (or the turn was between turns).
    const std::optional<movement::KeptTurn>& Offer() const { return offer_; }
    // What the person is told at start: the turn file could not be read, or
    // this kemi keeps nothing. Each at most 78 characters.
    const std::vector<std::string>& Notices() const { return notices_; }

    // Keeps the turn (when it changed since the last write). A failure is
    // noted once (WriteProblem) and the run goes on.
    void Keep(const movement::Turn& turn, bool colour);
    // The table the kept turn was served at (read whether or not the turn is
    // offered), so that a host started again keeps its link.
    const std::optional<movement::TableKey>& Table() const { return table_; }
    // The table this run serves the turn at, kept with every turn from now.
    void SetTable(const movement::TableKey& table) { table_ = table; }
    // Writes another file of this kemi's beside the turn, as the turn is
    // written (whole or not at all); an empty text removes it. Nothing when
    // this kemi does not keep the folder.
    void WriteBeside(const std::string& name, const std::string& text);
    // Whether a running kemi keeps the turn in folder (holds its lock).
    static bool InUse(const std::filesystem::path& folder);
    // The kept turn is not wanted (a new start): moved aside as
    // turn.json.old (or the next free number). When it cannot be, it stays
    // where it is and this kemi keeps nothing more: the notice to give.
    std::optional<std::string> SetAside();
    // The farewell: nothing kept any more.
    void Forget();
    // Why this run kept no turn, or not every one, as one line for the
    // end; nothing when it kept them all.
    const std::optional<std::string>& WriteProblem() const { return writeProblem_; }

    std::filesystem::path TurnPath() const { return folder_ / "turn.json"; }

private:
    bool OpenFolder();
    bool Trusts(int fd, bool parent, const std::filesystem::path& path);
    bool TakeLock();
    void Read();
    void MoveAside();
    std::optional<std::string> MoveTurnTo(const std::string& stem);
    bool RenameTurnUnlessTaken(const std::string& name);
    int SyncFolder();
    std::vector<std::string> Names() const;
    void RemoveStaleTemporaries();
    void StopKeeping();
    void Tell(const std::string& notice);
    void NoteForEnd(const std::string& problem);
    // Writes text whole to name in the folder (a temporary renamed over it,
    // the folder synced); 0, or the error; renamed once the text stands there.
    int WriteWhole(const char* name, const std::string& text, bool& renamed);

    std::filesystem::path folder_;
    FileSystem& files_;
    int folderFd_ = -1;
    int lockFd_ = -1;
    unsigned temporaries_ = 0;
    std::optional<movement::KeptTurn> offer_;
    std::optional<movement::TableKey> table_;
    std::vector<std::string> notices_;
    std::string lastWritten_;
    std::optional<std::string> writeProblem_;
};

}  // namespace kemi::terminal
