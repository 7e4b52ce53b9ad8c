// The turn kept on disk for the terminal: $XDG_STATE_HOME/kemi/turn.json
// (~/.local/state/kemi/ without it), in the format of movement/kept_turn.h.
//
// - One kemi at a time keeps it: the running one holds a lock (flock) on
//   turn.lock beside it (the turn file itself is replaced at every write, so
//   a lock on it would not last). A second kemi keeps nothing. The lock goes
//   with the process, however it ends.
// - Each write goes to a temporary file in the same folder, flushed to disk
//   and renamed over the old turn: a kill at any moment leaves the last turn
//   or the one before, never half of one.
// - A kept turn that cannot be read (not a turn, too big, not a file,
//   unreadable) is moved aside as turn.json.bad, never deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "movement/kept_turn.h"

namespace kemi::terminal {

class KeptTurnFile {
public:
    // The folder from the environment's XDG_STATE_HOME and HOME; keeps
    // nothing when neither gives one.
    static std::filesystem::path FolderFromEnvironment();

    // Makes the folder where it is missing, takes the lock and reads the
    // kept turn. Never throws: what goes wrong is in Notices().
    explicit KeptTurnFile(const std::filesystem::path& folder);
    ~KeptTurnFile();
    KeptTurnFile(const KeptTurnFile&) = delete;
    KeptTurnFile& operator=(const KeptTurnFile&) = delete;

    // Whether this kemi keeps the turn (it holds the lock).
    bool Keeping() const { return lockFd_ >= 0; }
    // A turn left on an impulse (1..32) by a run that did not end with the
    // farewell; nothing when none is kept (or the turn was between turns).
    const std::optional<movement::KeptTurn>& Offer() const { return offer_; }
    // What the person is told at start: the turn file could not be read, or
    // this kemi keeps nothing. Each at most 80 characters.
    const std::vector<std::string>& Notices() const { return notices_; }

    // Keeps the turn (when it changed since the last write), with the table
    // it is served at, if any (SetTable). A failure is noted once
    // (WriteProblem) and the run goes on.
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
    // The kept turn is not wanted (a new start): moved to turn.json.old.
    void SetAside();
    // The farewell: nothing kept any more.
    void Forget();
    // Why the turn could not be kept, as one line; nothing when it could.
    const std::optional<std::string>& WriteProblem() const { return writeProblem_; }

    std::filesystem::path TurnPath() const { return folder_ / "turn.json"; }

private:
    void Read();
    void MoveAside();
    void RemoveStaleTemporaries();
    bool WriteWhole(const std::filesystem::path& path, const std::string& text, int& error);

    std::filesystem::path folder_;
    int lockFd_ = -1;
    std::optional<movement::KeptTurn> offer_;
    std::optional<movement::TableKey> table_;
    std::vector<std::string> notices_;
    std::string lastWritten_;
    std::optional<std::string> writeProblem_;
};

}  // namespace kemi::terminal
