// The turn file on disk: kept and offered back, one keeper at a time, a
// file that cannot be read moved aside and never lost, writes that leave
// no temporaries, a write that fails noted once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "movement/kept_turn.h"
#include "terminal/kept_turn_file.h"

namespace kemi::test {
namespace {

namespace fs = std::filesystem;
using terminal::KeptTurnFile;

class KeptTurnFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kemi-kept.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "state" / "kemi";
    }
    void TearDown() override {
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
        KeptTurnFile file(folder_);
        EXPECT_TRUE(file.Keeping());
        EXPECT_TRUE(file.Notices().empty());
        EXPECT_FALSE(file.Offer());
        file.Keep(TurnOn(7), true);
        EXPECT_FALSE(file.WriteProblem());
    }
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
        file.Keep(TurnOn(0), false);
    }
    {
        KeptTurnFile file(folder_);
        EXPECT_FALSE(file.Offer());
        file.Keep(TurnOn(4), false);
    }
    KeptTurnFile file(folder_);
    ASSERT_TRUE(file.Offer());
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
    auto first = std::make_unique<KeptTurnFile>(folder_);
    first->Keep(TurnOn(7), true);
    {
        KeptTurnFile second(folder_);
        EXPECT_FALSE(second.Keeping());
        EXPECT_FALSE(second.Offer()) << "the first one's turn is its own";
        ASSERT_EQ(second.Notices().size(), 1u);
        EXPECT_EQ(second.Notices()[0], "Another kemi is running: this one does not keep its turn.");
        second.Keep(TurnOn(20), true);
        second.Forget();
    }
    EXPECT_EQ(movement::ReadKeptTurn(Read(first->TurnPath()))->turn, TurnOn(7));
    first.reset();  // the lock goes with its keeper
    KeptTurnFile third(folder_);
    EXPECT_TRUE(third.Keeping());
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
        fs::create_directories(folder_);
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
    fs::create_directories(folder_);
    Write(folder_ / ".turn.json.abc123", "{\"half");
    KeptTurnFile file(folder_);
    for (int impulse = 1; impulse <= 32; ++impulse) file.Keep(TurnOn(impulse), true);
    EXPECT_EQ(FilesInFolder(), 2u) << "turn.json and turn.lock alone";
    EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(32));
}

TEST_F(KeptTurnFileTest, AWriteThatFailsIsNotedOnceAndTheRunGoesOn) {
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
    EXPECT_EQ(FilesInFolder(), 2u) << "no temporary left behind";
    fs::remove_all(file.TurnPath());
    file.Keep(TurnOn(5), true);
    EXPECT_EQ(movement::ReadKeptTurn(Read(file.TurnPath()))->turn, TurnOn(5));
}

}  // namespace
}  // namespace kemi::test
