// The turn file on disk: kept and offered back, one keeper at a time, a
// file that cannot be read moved aside and never lost, writes that leave
// no temporaries, a write that fails noted once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "rules/kept_turn.h"
#include "terminal/keeping_console.h"
#include "terminal/kept_turn_file.h"

namespace kemi::test {
namespace {

namespace fs = std::filesystem;
using terminal::KeptTurnFile;
using Notices = std::vector<std::string>;
const Notices MovedAsideAsBad{"The kept turn could not be read; kemi starts afresh (kept as turn.json.bad)."};

class KeptTurnFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kemi-kept.XXXXXX").string();
        // The call writes the generated name over the X's in the string itself, so it needs a
        // buffer it can change.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only named here, not created: a keeper has to make both levels itself, and a test that
        // plants a file first must create them.
        folder_ = root_ / "state" / "kemi";
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static movement::Turn TurnOn(int impulse) {
        movement::SpeedList speeds{};
        speeds[5] = speeds[10] = speeds[31] = true;
        return movement::TurnAt(speeds, impulse);
    }
    // The state folder as kemi makes it, private whatever the umask.
    void MakeFolder() const {
        mkdir(folder_.parent_path().c_str(), 0700);
        mkdir(folder_.c_str(), 0700);
    }
    std::size_t FilesInFolder() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
        return n;
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(KeptTurnFileTest, ATurnKeptIsOfferedAtTheNextStartAndTheFarewellForgetsIt) {
    {
        // Each inner block stands for one run of the program: at its end the keeper is destroyed
        // and its lock freed, and the next one reads what was left on disk.
        KeptTurnFile file(folder_);
        EXPECT_TRUE(file.Keeping());
        EXPECT_TRUE(file.Notices().empty());
        EXPECT_FALSE(file.Offer());
        file.Keep(TurnOn(7), true);
        EXPECT_FALSE(file.WriteProblem());
    }
    // Only the owner may enter, read or write the folder, with no rights for group or others.
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
    {
        KeptTurnFile file(folder_);
        ASSERT_TRUE(file.Offer());
        EXPECT_EQ(file.Offer()->turn, TurnOn(7));
        EXPECT_EQ(file.Offer()->colour, true);
        // The same turn again is not written again (a command that changed
        // nothing costs no write to the disk).
        struct stat before {}, after {};
        ASSERT_EQ(stat(file.TurnPath().c_str(), &before), 0);
        file.Keep(TurnOn(7), true);
        ASSERT_EQ(stat(file.TurnPath().c_str(), &after), 0);
        // A write makes a new file and renames it over the old one. Both exist for a moment, so
        // the new one would have another inode number; the same number shows that nothing was
        // written.
        EXPECT_EQ(before.st_ino, after.st_ino);
        file.Forget();
    }
    KeptTurnFile file(folder_);
    EXPECT_FALSE(file.Offer());
    EXPECT_FALSE(fs::exists(file.TurnPath()));
}

TEST_F(KeptTurnFileTest, ATurnBetweenTurnsIsNotOfferedAndOneSetAsideIsKeptAsOld) {
    {
        KeptTurnFile file(folder_);
        // Impulse 0 means that no turn is under way, so the next start has nothing to offer.
        file.Keep(TurnOn(0), false);
    }
    {
        KeptTurnFile file(folder_);
        EXPECT_FALSE(file.Offer());
        file.Keep(TurnOn(4), false);
    }
    KeptTurnFile file(folder_);
    ASSERT_TRUE(file.Offer());
    // Moves the turn out of the way under another name, so unlike Forget it leaves the content
    // readable.
    file.SetAside();
    EXPECT_FALSE(fs::exists(file.TurnPath()));
    EXPECT_EQ(movement::ReadKeptTurn(Read(folder_ / "turn.json.old"))->turn, TurnOn(4));
}

// The table a host serves is kept with every turn and read back at the next
// start, offered turn or not; its links file beside the turn is written
// whole and removed; whether a host runs is told by the lock.
TEST_F(KeptTurnFileTest, TheTableIsKeptWithTheTurnAndItsLinksBesideIt) {
    const movement::TableKey table{"k3v9x0a1b2c3d4e5f6", 18040};
    {
        KeptTurnFile file(folder_);
        EXPECT_FALSE(file.Table());
        EXPECT_TRUE(KeptTurnFile::InUse(folder_));
        file.SetTable(table);
        // Between turns: no turn to offer, the table still to keep.
        file.Keep(TurnOn(0), true);
        file.WriteBeside("table-links.txt", "http://127.0.0.1:18040/t/k3v9x0a1b2c3d4e5f6/\n");
        EXPECT_EQ(Read(folder_ / "table-links.txt"), "http://127.0.0.1:18040/t/k3v9x0a1b2c3d4e5f6/\n");
        EXPECT_EQ(FilesInFolder(), 3u) << "turn, lock and links, no temporary left";
        file.WriteBeside("table-links.txt", "");
        EXPECT_FALSE(fs::exists(folder_ / "table-links.txt"));
    }
    EXPECT_FALSE(KeptTurnFile::InUse(folder_));
    EXPECT_FALSE(KeptTurnFile::InUse(root_ / "nowhere"));
    {
        KeptTurnFile file(folder_);
        EXPECT_FALSE(file.Offer());
        EXPECT_EQ(file.Table(), table);
        file.Keep(TurnOn(7), false);
    }
    KeptTurnFile file(folder_);
    ASSERT_TRUE(file.Offer());
    EXPECT_EQ(file.Offer()->table, table);
}

TEST_F(KeptTurnFileTest, ASecondKeeperKeepsNothingWhileTheFirstHoldsTheLock) {
    // Held by pointer so that it can be destroyed halfway through the test, while the names
    // declared later go on.
    auto first = std::make_unique<KeptTurnFile>(folder_);
    first->Keep(TurnOn(7), true);
    {
        KeptTurnFile second(folder_);
        EXPECT_FALSE(second.Keeping());
        EXPECT_FALSE(second.Offer()) << "the first one's turn is its own";
        ASSERT_EQ(second.Notices().size(), 1u);
        EXPECT_EQ(second.Notices()[0], "Another kemi is running: this one does not keep its turn.");
        // Neither call may touch the disk: a Keep that worked would leave impulse 20 in the file,
        // and a Forget that worked would leave no file at all.
        second.Keep(TurnOn(20), true);
        second.Forget();
    }
    EXPECT_EQ(movement::ReadKeptTurn(Read(first->TurnPath()))->turn, TurnOn(7));
    first.reset();  // the lock goes with its keeper
    KeptTurnFile third(folder_);
    EXPECT_TRUE(third.Keeping());
    // The third keeper takes over the turn that the first one left behind.
    ASSERT_TRUE(third.Offer());
}

TEST_F(KeptTurnFileTest, AFileThatCannotBeReadIsMovedAsideNeverLost) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"cut short", [](const fs::path& p) { Write(p, movement::WriteKeptTurn(TurnOn(7), true).substr(0, 40)); }},
        {"another version", [](const fs::path& p) {
             std::string text = movement::WriteKeptTurn(TurnOn(7), true);
             text.replace(text.find("\"version\":2"), 11, "\"version\":9");
             Write(p, text);
         }},
        {"too big", [](const fs::path& p) { Write(p, std::string(10 << 20, ' ')); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        MakeFolder();
        c.make(folder_ / "turn.json");
        {
            KeptTurnFile file(folder_);
            EXPECT_TRUE(file.Keeping());
            EXPECT_FALSE(file.Offer());
            ASSERT_EQ(file.Notices().size(), 1u);
            EXPECT_NE(file.Notices()[0].find("could not be read"), std::string::npos);
            EXPECT_LE(file.Notices()[0].size(), 78u);
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / "turn.json.bad")));
            EXPECT_FALSE(fs::exists(fs::symlink_status(file.TurnPath())));
        }
        // A second bad file does not take the place of the first.
        Write(folder_ / "turn.json", "{");
        KeptTurnFile again(folder_);
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / "turn.json.bad")));
        EXPECT_EQ(Read(folder_ / "turn.json.bad.2"), "{");
    }
}

TEST_F(KeptTurnFileTest, KillsMidWriteLeaveNoTemporariesBehind) {
    MakeFolder();
    Write(folder_ / ".turn.json.abc123", "{\"half");
    KeptTurnFile file(folder_);
    for (int impulse = 1; impulse <= 32; ++impulse) file.Keep(TurnOn(impulse), true);
    EXPECT_EQ(FilesInFolder(), 2u) << "turn.json and turn.lock alone";
    EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(32));
}

TEST_F(KeptTurnFileTest, AWriteThatFailsIsNotedOnceAndTheRunGoesOn) {
    // The keeper is opened before the obstacle is made; otherwise it would move the directory
    // aside at the start as a turn that cannot be read.
    KeptTurnFile file(folder_);
    // A folder in the turn's place, with something in it: no rename can
    // replace it, for root neither.
    fs::create_directories(file.TurnPath() / "in the way");
    file.Keep(TurnOn(3), true);
    ASSERT_TRUE(file.WriteProblem());
    const std::string problem = *file.WriteProblem();
    EXPECT_NE(problem.find("turn.json"), std::string::npos) << problem;
    file.Keep(TurnOn(4), true);
    EXPECT_EQ(*file.WriteProblem(), problem) << "noted once";
    // The two are the obstructing directory and the lock, so both failed writes have removed their
    // temporaries.
    EXPECT_EQ(FilesInFolder(), 2u) << "no temporary left behind";
    fs::remove_all(file.TurnPath());
    // A failure does not switch keeping off: once the way is clear, the next turn is written
    // again.
    file.Keep(TurnOn(5), true);
    EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(5));
}


// The file system as it is, but for the calls a case makes fail, and with
// a log of the renames, removals and syncs.
class StandIn : public terminal::FileSystem {
public:
    std::function<int(const char* name)> openError = [](const char*) { return 0; };
    int readError = 0;
    std::function<int(const char* to)> renameError = [](const char*) { return 0; };
    std::vector<std::string> log;

    // Fails with error where name is opened.
    static std::function<int(const char*)> FailFor(std::string name, int error) {
        return [name, error](const char* opened) { return name == opened ? error : 0; };
    }

    int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
        if (const int error = openError(name)) return Fail(error);
        return FileSystem::OpenAt(folder, name, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (readError != 0) return Fail(readError);
        return FileSystem::Read(fd, buffer, size);
    }
    int RenameAt(int folder, const char* from, const char* to, unsigned flags) override {
        if (const int error = renameError(to)) return Fail(error);
        const int done = FileSystem::RenameAt(folder, from, to, flags);
        if (done == 0) log.push_back(std::string("rename ") + (Temporary(from) ? "temporary" : from) + " " + to);
        return done;
    }
    int UnlinkAt(int folder, const char* name) override {
        const int done = FileSystem::UnlinkAt(folder, name);
        if (done == 0) log.push_back(std::string("unlink ") + (Temporary(name) ? "temporary" : name));
        return done;
    }
    int Sync(int fd) override {
        struct stat st {};
        fstat(fd, &st);
        log.push_back(S_ISDIR(st.st_mode) ? "sync folder" : "sync file");
        return FileSystem::Sync(fd);
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    static bool Temporary(const char* name) { return std::string(name).rfind(".turn.json.", 0) == 0; }
};

TEST_F(KeptTurnFileTest, AnErrorThatPassesLeavesTheTurnWhereItIsAndKeepsNoneThisRun) {
    const int passing[] = {EMFILE, ENFILE, ENOMEM, EIO, EINTR};
    for (const bool onOpen : {true, false}) {
        for (const int error : passing) {
            SCOPED_TRACE(std::string(onOpen ? "open: " : "read: ") + std::strerror(error));
            fs::remove_all(folder_);
            KeptTurnFile(folder_).Keep(TurnOn(7), true);
            const std::string kept = Read(folder_ / "turn.json");
            {
                StandIn files;
                if (onOpen) files.openError = StandIn::FailFor("turn.json", error);
                if (!onOpen) files.readError = error;
                KeptTurnFile file(folder_, files);
                EXPECT_FALSE(file.Keeping());
                EXPECT_FALSE(file.Offer());
                EXPECT_EQ(file.Notices(),
                          Notices{"The kept turn cannot be read just now: it stays; no turn is kept this run."});
                ASSERT_TRUE(file.WriteProblem());
                EXPECT_NE(file.WriteProblem()->find(std::strerror(error)), std::string::npos) << *file.WriteProblem();
                file.Keep(TurnOn(9), false);
                EXPECT_EQ(file.SetAside(), std::nullopt);
                file.Forget();
            }
            EXPECT_EQ(Read(folder_ / "turn.json"), kept);
            EXPECT_EQ(FilesInFolder(), 2u) << "turn.json and turn.lock alone";
            KeptTurnFile again(folder_);
            ASSERT_TRUE(again.Offer());
            EXPECT_EQ(again.Offer()->turn, TurnOn(7));
        }
    }
    // A file kemi may not read, or a link, is no passing error: a bad file.
    for (const int error : {EACCES, ELOOP}) {
        SCOPED_TRACE(std::strerror(error));
        fs::remove_all(folder_);
        KeptTurnFile(folder_).Keep(TurnOn(7), true);
        StandIn files;
        files.openError = StandIn::FailFor("turn.json", error);
        KeptTurnFile file(folder_, files);
        EXPECT_TRUE(file.Keeping());
        EXPECT_EQ(file.Notices(), MovedAsideAsBad);
        EXPECT_TRUE(fs::exists(folder_ / "turn.json.bad"));
    }
}

TEST_F(KeptTurnFileTest, NothingSetAsideIsEverReplaced) {
    const auto keepAndDecline = [this](int impulse) {
        {
            KeptTurnFile file(folder_);
            file.Keep(TurnOn(impulse), true);
        }
        KeptTurnFile file(folder_);
        ASSERT_TRUE(file.Offer());
        EXPECT_EQ(file.SetAside(), std::nullopt);
        EXPECT_FALSE(fs::exists(file.TurnPath()));
    };
    const auto turnIn = [this](const char* name) { return movement::ReadKeptTurn(Read(folder_ / name))->turn; };
    keepAndDecline(4);
    keepAndDecline(5);
    EXPECT_EQ(turnIn("turn.json.old"), TurnOn(4));
    EXPECT_EQ(turnIn("turn.json.old.2"), TurnOn(5));

    // Whatever holds a name (a folder, a file put there) keeps it; the next
    // turn goes above the highest number; names not of the kind are passed over.
    fs::create_directory(folder_ / "turn.json.old.3");
    Write(folder_ / "turn.json.old.3" / "inside", "x");
    Write(folder_ / "turn.json.old.07", "seven");
    Write(folder_ / "turn.json.old.x", "x");
    keepAndDecline(6);
    EXPECT_EQ(turnIn("turn.json.old.4"), TurnOn(6));
    EXPECT_EQ(Read(folder_ / "turn.json.old.3" / "inside"), "x");
    EXPECT_EQ(Read(folder_ / "turn.json.old.07"), "seven");

    // A turn that cannot be set aside stays, and nothing writes over it.
    {
        KeptTurnFile file(folder_);
        file.Keep(TurnOn(8), true);
    }
    StandIn files;
    files.renameError = [](const char* to) { return std::string(to).rfind("turn.json.old", 0) == 0 ? EIO : 0; };
    KeptTurnFile file(folder_, files);
    ASSERT_TRUE(file.Offer());
    const std::optional<std::string> notice = file.SetAside();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "The turn left could not be set aside: it stays, and this kemi keeps no turn.");
    EXPECT_FALSE(file.Keeping());
    file.Keep(TurnOn(9), true);
    EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(8));
    ASSERT_TRUE(file.WriteProblem());
    EXPECT_NE(file.WriteProblem()->find("could not be set aside"), std::string::npos) << *file.WriteProblem();
}

TEST_F(KeptTurnFileTest, OldBadFilesNeverStopTodaysTurnFromBeingKept) {
    const struct {
        const char* what;
        std::vector<std::string> there;
        const char* next;
        const char* notice;
    } cases[] = {
        // A name too long for the notice is not named in it.
        {"150 of them", {}, "turn.json.bad.151",
         "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad.*)."},
        {"a gap", {"turn.json.bad", "turn.json.bad.5"}, "turn.json.bad.6",
         "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad.6)."},
        {"names of another kind", {"turn.json.bad.0", "turn.json.bad.x", "turn.json.bad.007"}, "turn.json.bad",
         "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        MakeFolder();
        std::vector<std::string> there = c.there;
        if (there.empty()) {
            there.push_back("turn.json.bad");
            for (int n = 2; n <= 150; ++n) there.push_back("turn.json.bad." + std::to_string(n));
        }
        for (const std::string& name : there) Write(folder_ / name, name);
        Write(folder_ / "turn.json", "{");
        {
            KeptTurnFile file(folder_);
            EXPECT_TRUE(file.Keeping());
            ASSERT_EQ(file.Notices().size(), 1u);
            EXPECT_EQ(file.Notices()[0], c.notice);
            EXPECT_LE(file.Notices()[0].size(), 78u);
            EXPECT_EQ(Read(folder_ / c.next), "{");
            file.Keep(TurnOn(3), false);
            EXPECT_FALSE(file.WriteProblem());
        }
        for (const std::string& name : there) EXPECT_EQ(Read(folder_ / name), name) << name;
        KeptTurnFile file(folder_);
        ASSERT_TRUE(file.Offer());
        EXPECT_EQ(file.Offer()->turn, TurnOn(3));
    }
}

TEST_F(KeptTurnFileTest, SymbolicLinksAreRefusedNeverFollowed) {
    const fs::path outside = root_ / "outside";
    // A link as the lock: not followed, nothing made where it points; the
    // turn is offered all the same, and left as it is.
    {
        KeptTurnFile(folder_).Keep(TurnOn(7), true);
        fs::remove(folder_ / "turn.lock");
        fs::create_symlink(outside, folder_ / "turn.lock");
        KeptTurnFile file(folder_);
        EXPECT_FALSE(file.Keeping());
        EXPECT_EQ(file.Notices(), Notices{"turn.lock is a link or not a file: the turn cannot be kept this run."});
        ASSERT_TRUE(file.Offer());
        EXPECT_EQ(file.Offer()->turn, TurnOn(7));
        file.Keep(TurnOn(8), true);
        file.SetAside();
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(7));
        EXPECT_EQ(FilesInFolder(), 2u);
    }
    // A link as the turn, to a good turn elsewhere: refused, kept aside as
    // the link it is; what it points to is not touched.
    fs::remove_all(folder_);
    MakeFolder();
    const std::string good = movement::WriteKeptTurn(TurnOn(7), true);
    Write(outside, good);
    fs::create_symlink(outside, folder_ / "turn.json");
    {
        KeptTurnFile file(folder_);
        EXPECT_TRUE(file.Keeping());
        EXPECT_FALSE(file.Offer());
        EXPECT_EQ(file.Notices(), MovedAsideAsBad);
        EXPECT_TRUE(fs::is_symlink(folder_ / "turn.json.bad"));
        file.Keep(TurnOn(2), true);
    }
    EXPECT_EQ(Read(outside), good);
    EXPECT_FALSE(fs::is_symlink(folder_ / "turn.json"));
}

TEST_F(KeptTurnFileTest, AFolderThatCannotBeWrittenStillOffersItsTurnAndLeavesIt) {
    KeptTurnFile(folder_).Keep(TurnOn(7), true);
    fs::remove(folder_ / "turn.lock");
    for (const int error : {EACCES, EROFS}) {
        SCOPED_TRACE(std::strerror(error));
        StandIn files;
        files.openError = StandIn::FailFor("turn.lock", error);
        KeptTurnFile file(folder_, files);
        EXPECT_FALSE(file.Keeping());
        EXPECT_EQ(file.Notices(), Notices{"kemi may not write in its folder: the turn cannot be kept this run."});
        ASSERT_TRUE(file.Offer());
        EXPECT_EQ(file.Offer()->turn, TurnOn(7));
        EXPECT_EQ(file.SetAside(), std::nullopt);
        file.Keep(TurnOn(8), true);
        EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(7));
    }
    // Nor is a bad turn moved where the lock is not held.
    Write(folder_ / "turn.json", "{");
    StandIn files;
    files.openError = StandIn::FailFor("turn.lock", EACCES);
    KeptTurnFile file(folder_, files);
    EXPECT_EQ(file.Notices().back(), "The kept turn could not be read; kemi starts afresh and leaves it as it is.");
    EXPECT_EQ(Read(folder_ / "turn.json"), "{");
}

TEST_F(KeptTurnFileTest, AFolderOthersMayWriteOrAnotherUserOwnsIsNotTrusted) {
    using terminal::FolderTrust;
    using terminal::JudgeFolder;
    const uid_t me = 1000, other = 1001;
    const struct {
        uid_t owner;
        mode_t mode;
        bool parent;
        FolderTrust trust;
    } cases[] = {
        {me, 0700, false, FolderTrust::Trusted},
        {me, 0755, false, FolderTrust::Trusted},
        {me, 0770, false, FolderTrust::OthersMayWrite},
        {me, 0702, false, FolderTrust::OthersMayWrite},
        {me, 01777, false, FolderTrust::OthersMayWrite},  // sticky helps a parent only
        {0, 0700, false, FolderTrust::AnotherOwner},
        {other, 0700, false, FolderTrust::AnotherOwner},
        {me, 0755, true, FolderTrust::Trusted},
        {0, 0755, true, FolderTrust::Trusted},
        {0, 01777, true, FolderTrust::Trusted},  // as /tmp
        {me, 01777, true, FolderTrust::Trusted},
        {0, 0777, true, FolderTrust::OthersMayWrite},
        {me, 0775, true, FolderTrust::OthersMayWrite},
        {other, 0755, true, FolderTrust::AnotherOwner},
        {other, 01777, true, FolderTrust::AnotherOwner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeFolder(c.owner, c.mode, me, c.parent), c.trust)
            << "owner " << c.owner << " mode " << std::oct << c.mode << (c.parent ? " (parent)" : "");
    // Root is judged as anyone: its own folders, a root-owned parent.
    EXPECT_EQ(JudgeFolder(0, 0700, 0, false), FolderTrust::Trusted);
    EXPECT_EQ(JudgeFolder(me, 0700, 0, false), FolderTrust::AnotherOwner);

    // On disk: a good turn in a folder others may write, or under a parent
    // they may, is neither read nor written, nor is anything made there.
    const struct {
        const char* what;
        fs::path loose;
        mode_t mode;
        bool trusted;
    } folders[] = {
        {"the folder", folder_, 0777, false},
        {"its parent", folder_.parent_path(), 0777, false},
        {"a sticky parent", folder_.parent_path(), 01777, true},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        fs::remove_all(folder_);
        KeptTurnFile(folder_).Keep(TurnOn(7), true);
        fs::remove(folder_ / "turn.lock");
        ASSERT_EQ(chmod(f.loose.c_str(), f.mode), 0);
        {
            KeptTurnFile file(folder_);
            EXPECT_EQ(file.Keeping(), f.trusted);
            EXPECT_EQ(bool(file.Offer()), f.trusted);
            if (!f.trusted) {
                EXPECT_EQ(file.Notices(),
                          Notices{"Others may write in the turn's folder: kemi reads and keeps no turn there."});
                ASSERT_TRUE(file.WriteProblem());
                EXPECT_NE(file.WriteProblem()->find(f.loose.string() + " can be written by others"), std::string::npos)
                    << *file.WriteProblem();
            }
            file.Keep(TurnOn(8), true);
        }
        EXPECT_EQ(fs::exists(folder_ / "turn.lock"), f.trusted);
        chmod(f.loose.c_str(), 0700);
    }
    // Under a parent others may write, the folder is not made.
    fs::remove_all(folder_);
    chmod(folder_.parent_path().c_str(), 0777);
    KeptTurnFile file(folder_);
    EXPECT_FALSE(file.Keeping());
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(KeptTurnFileTest, EveryRenameAndRemovalIsSyncedInItsFolder) {
    MakeFolder();
    Write(folder_ / "turn.json", "{");
    StandIn files;
    {
        KeptTurnFile file(folder_, files);
        file.Keep(TurnOn(1), true);
        file.Keep(TurnOn(2), true);
    }
    {
        KeptTurnFile file(folder_, files);
        file.SetAside();
        file.Keep(TurnOn(3), true);
        file.Forget();
    }
    const std::vector<std::string> expected = {
        "rename turn.json turn.json.bad", "sync folder",                           // moved aside
        "sync file", "rename temporary turn.json", "sync folder",                  // impulse 1
        "sync file", "rename temporary turn.json", "sync folder",                  // impulse 2
        "rename turn.json turn.json.old", "sync folder",                           // set aside
        "sync file", "rename temporary turn.json", "sync folder",                  // impulse 3
        "unlink turn.json", "sync folder",                                         // the farewell
    };
    EXPECT_EQ(files.log, expected);
}

// The console that keeps the turn as the person plays: a key at a time
// writes each turn; a burst writes at most every WriteEveryMs and the last
// turn as soon as no key waits; the farewell drops what is held.
class KeysAndClock : public screen::Console {
public:
    int keysWaiting = 0;
    std::int64_t now = 1000;
    void Show(const screen::Frame&) override {}
    std::optional<screen::InputEvent> Poll(int timeoutMs) override {
        if (keysWaiting > 0) {
            --keysWaiting;
            return screen::InputEvent{false, 'x'};
        }
        now += std::max(timeoutMs, 0);
        return std::nullopt;
    }
    void Sleep(int ms) override { now += ms; }
    void Play(std::span<const screen::Note>) override {}
    std::int64_t NowMs() override { return now; }
};

TEST_F(KeptTurnFileTest, ABurstOfKeysWritesAFewTurnsAndTheLastOnceNoKeyWaits) {
    StandIn files;
    KeptTurnFile file(folder_, files);
    KeysAndClock keys;
    terminal::KeepingConsole keeping(keys, file);
    const auto writes = [&] { return std::count(files.log.begin(), files.log.end(), "rename temporary turn.json"); };
    const auto kept = [&] { return movement::ReadKeptTurn(Read(file.TurnPath()))->turn; };

    // A key at a time: each turn is written as it is shown.
    for (int impulse = 1; impulse <= 3; ++impulse) {
        keeping.Keep(TurnOn(impulse), true);
        EXPECT_EQ(kept(), TurnOn(impulse));
        keeping.Poll(500);
    }
    EXPECT_EQ(writes(), 3);

    // 1,000 keys that come together, 1 ms apart: the first is written, then
    // one every WriteEveryMs (steps 1, 201, 401 ...); the last as soon as no
    // key waits.
    files.log.clear();
    keys.keysWaiting = 1000;
    for (int step = 1; step <= 1000; ++step) {
        keys.now += 1;
        keeping.Keep(TurnOn(1 + step % 31), true);
        ASSERT_TRUE(keeping.Poll(-1)) << step;
    }
    EXPECT_EQ(writes(), 1000 / terminal::KeepingConsole::WriteEveryMs);
    EXPECT_NE(kept(), TurnOn(1 + 1000 % 31));
    EXPECT_FALSE(keeping.Poll(125));
    EXPECT_EQ(kept(), TurnOn(1 + 1000 % 31));

    // Held before a sleep is written before it; at the farewell, dropped.
    keeping.Keep(TurnOn(20), true);
    keeping.Keep(TurnOn(21), true);
    keeping.Sleep(2000);
    EXPECT_EQ(kept(), TurnOn(21));
    keeping.Keep(TurnOn(22), true);
    keeping.Keep(TurnOn(23), true);
    keeping.Drop();
    file.Forget();
    keeping.WriteHeld();
    EXPECT_FALSE(fs::exists(file.TurnPath()));
}

}  // namespace
}  // namespace kemi::test
