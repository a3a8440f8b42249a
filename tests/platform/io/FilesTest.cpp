#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace ty {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

TEST(Files, WriteThenReadGivesSameBytesAndLeavesOnlyTheFile) {
    TempDir dir;
    const std::string path = dir / "map.level";
    // The explicit length of 19 keeps the zero byte and what follows; without it the string would
    // end after "zero".
    const std::string text("line one\nzero\0byte\xff", 19);
    ASSERT_TRUE(files::WriteText(path, text));
    EXPECT_EQ(files::ReadText(path), text);

    const std::vector<uint8_t> bytes = {0, 1, 2, 250, 255};
    // Five bytes replace nineteen, so leftovers of the longer contents would show in the read
    // below.
    ASSERT_TRUE(files::WriteBytes(path, bytes));
    EXPECT_EQ(files::ReadBytes(path), bytes);

    ASSERT_TRUE(files::WriteText(path, ""));
    // An empty file is a successful read of "", not a failed one.
    EXPECT_EQ(files::ReadText(path), "");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"map.level"});
}

TEST(Files, ReadOfMissingFileOrDirectoryFailsWithReason) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(files::ReadText(dir / "nope.txt", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(files::ReadBytes(dir.Path(), &error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

TEST(Files, FifosAndDevicesAreRefusedWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string fifoError;
    auto reading =
        std::async(std::launch::async, [&] { return files::ReadText(fifo, &fifoError); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the stuck reader go: a writer end opens it, closing gives it end of file.
        ::close(::open(fifo.c_str(), O_WRONLY));
        reading.wait();
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_FALSE(reading.get());
    EXPECT_EQ(fifoError, "is a FIFO, not a regular file");

    std::string error;
    EXPECT_FALSE(files::ReadBytes("/dev/zero", &error));
    EXPECT_EQ(error, "is a character device, not a regular file");
}

TEST(Files, SizeLimitRefusesLargerFilesAndHeadReadsOnlyTheStart) {
    TempDir dir;
    const std::string path = dir / "ten";
    ASSERT_TRUE(files::WriteText(path, "0123456789"));
    std::string error;
    EXPECT_EQ(files::ReadText(path, &error, 10), "0123456789");
    EXPECT_FALSE(files::ReadText(path, &error, 9));
    EXPECT_EQ(error, "is 10 bytes, over the limit of 9 bytes");

    EXPECT_EQ(files::ReadHead(path, 4), (std::vector<uint8_t>{'0', '1', '2', '3'}));
    EXPECT_EQ(files::ReadHead(path, 100)->size(), 10u);
    EXPECT_FALSE(files::ReadHead(dir.Path(), 4, &error));
    EXPECT_EQ(error, "is a directory");

    // A file holding more than its stated size (kernel files say 0) is read to its
    // end, and still refused once it passes the limit.
    const std::string status = "/proc/self/status";
    auto all = files::ReadText(status, &error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->rfind("Name:", 0), 0u);
    EXPECT_NE(all->find("\nvoluntary_ctxt_switches:"), std::string::npos);
    EXPECT_FALSE(files::ReadText(status, &error, 100));
    EXPECT_EQ(error, "is more than 100 bytes, over the limit of 100 bytes");
}

TEST(Files, QuietWriteReportsTheReasonInsteadOfLogging) {
    TempDir dir;
    std::filesystem::create_directory(dir / "taken");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(files::TryWriteText(dir / "taken", "x", &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(files::TryWriteText(dir / "ok.txt", "x", &error));
    EXPECT_EQ(files::ReadText(dir / "ok.txt"), "x");
}

TEST(Files, FailedWriteLeavesTargetAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::string target;
    };
    TempDir dir;
    fs::create_directory(dir / "taken");
    files::WriteText(dir / "taken/inside.txt", "keep");
    const Case cases[] = {
        {"target is a directory", dir / "taken"},
        {"parent directory missing", dir / "missing/file.txt"},
    };
    // Taken after the setup, so any entry added by a failed write makes the comparison below
    // differ.
    const auto before = dir.Entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the message from one case can't satisfy the next.
        LogCapture log;
        EXPECT_FALSE(files::WriteText(c.target, "new contents"));
        EXPECT_TRUE(log.Contains("Could not write " + c.target));
        EXPECT_EQ(dir.Entries(), before);
    }
    EXPECT_EQ(files::ReadText(dir / "taken/inside.txt"), "keep");
}

// A write that fails half way (file size limit) must not cut the old file short.
TEST(Files, WriteFailingMidwayKeepsOldContents) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    ASSERT_TRUE(files::WriteText(path, "old"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that the code under test can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process can't raise a lowered hard
    // limit again.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    const bool ok = files::WriteText(path, std::string(100000, 'x'));
    // The limit covers the whole process, so it is lifted before the checks, which may themselves
    // write output, and before later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("Could not write " + path));
    EXPECT_EQ(files::ReadText(path), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
}

TEST(Files, ConcurrentWritersEachReplaceTheFileWhole) {
    TempDir dir;
    const std::string path = dir / "shared.txt";
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // t is copied because the loop changes it while threads run; path is shared by reference
        // and outlives them through the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                EXPECT_TRUE(files::WriteText(path, std::string(5000, 'a' + t)));
        });
    }
    for (auto& th : threads) th.join();
    const auto text = files::ReadText(path);
    ASSERT_TRUE(text);
    // Also guards front() below, which must not be called on an empty string.
    ASSERT_EQ(text->size(), 5000u);
    // Every writer uses one letter, 'a' to 'f', so a second letter would mean that two writes were
    // mixed.
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"shared.txt"});
}

TEST(Files, ExistsDeleteAndDirectories) {
    TempDir dir;
    const std::string nested = dir / "a/b/c";
    EXPECT_FALSE(files::DirectoryExists(nested));
    EXPECT_TRUE(files::CreateDirectory(nested));
    // Repeating the call succeeds, so callers need not check first.
    EXPECT_TRUE(files::CreateDirectory(nested));  // already there
    EXPECT_TRUE(files::DirectoryExists(nested));
    EXPECT_FALSE(files::Exists(nested));  // a directory is not a file

    const std::string file = nested + "/x.level";
    EXPECT_FALSE(files::Exists(file));
    files::WriteText(file, "1");
    EXPECT_TRUE(files::Exists(file));
    EXPECT_FALSE(files::DirectoryExists(file));

    LogCapture log;
    EXPECT_FALSE(files::CreateDirectory(file + "/sub"));  // a file is in the way
    EXPECT_TRUE(log.Contains("Could not create directory " + file + "/sub"));

    EXPECT_TRUE(files::Delete(file));
    EXPECT_FALSE(files::Exists(file));
    // Deleting a file that is already gone reports false.
    EXPECT_FALSE(files::Delete(file));
    EXPECT_FALSE(files::Delete(nested));  // never removes directories
    EXPECT_TRUE(files::DirectoryExists(nested));
}

TEST(Files, ListFilesMatchesNamesSortsAndSkipsDirectories) {
    TempDir dir;
    for (const char* name : {"b.level", "a.level", "A.level", "notes.txt", "x.levels",
                             "a.level.tmp-12-3", "Map AUTOSAVE.level"}) {
        files::WriteText(dir / name, "x");
    }
    fs::create_directory(dir / "folder.level");

    // The pattern must cover the whole name, so "x.levels" and "a.level.tmp-12-3" drop out. Order
    // is by byte value: 'A' (65), 'M' (77), then 'a' (97).
    EXPECT_EQ(files::ListFiles(dir.Path(), "*.level"),
              (std::vector<std::string>{dir / "A.level", dir / "Map AUTOSAVE.level",
                                        dir / "a.level", dir / "b.level"}));
    // The question mark stands for exactly one character, which leaves out "Map AUTOSAVE.level".
    EXPECT_EQ(files::ListFiles(dir.Path(), "?.level"),
              (std::vector<std::string>{dir / "A.level", dir / "a.level", dir / "b.level"}));
    // An empty pattern matches everything: the seven files written above, but still not the
    // directory.
    EXPECT_EQ(files::ListFiles(dir.Path(), "").size(), 7u);
    EXPECT_TRUE(files::ListFiles(dir / "missing", "*").empty());
    EXPECT_TRUE(files::ListFiles(dir / "notes.txt", "*").empty());
}

// A pid no process can have (above the kernel's largest pid_max).
constexpr const char* kDeadPid = "999999999";

TEST(Files, ReadNeverOpensWhatIsNotARegularFileAndKeepsToTheLimit) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    files::WriteText(dir / "ten", "0123456789");

    struct Case {
        std::string path;
        size_t limit;
        files::ReadFailure reason;
        const char* text;
    };
    const Case cases[] = {
        {dir / "fifo", files::kNoSizeLimit, files::ReadFailure::NotRegularFile, "is a FIFO"},
        {dir / "zero", files::kNoSizeLimit, files::ReadFailure::NotRegularFile, "character device"},
        {dir / "folder", files::kNoSizeLimit, files::ReadFailure::NotRegularFile, "is a directory"},
        {dir / "missing", files::kNoSizeLimit, files::ReadFailure::Missing, "No such file"},
        {dir / "ten/below", files::kNoSizeLimit, files::ReadFailure::Missing, "Not a directory"},
        {dir / "ten", 9, files::ReadFailure::TooLarge, "is 10 bytes, over the limit of 9 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A blocked open would hang here; run it aside and give up on it after a while.
        auto read = std::async(std::launch::async, [&] {
            files::ReadError error;
            auto text = files::ReadText(c.path, error, c.limit);
            return std::make_pair(text.has_value(), error);
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Unblock the reader so the test can end.
            int fd = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            FAIL() << "the read blocked";
        }
        auto [ok, error] = read.get();
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.reason, c.reason);
        EXPECT_NE(error.text.find(c.text), std::string::npos) << error.text;
    }
    EXPECT_EQ(files::ReadText(dir / "ten", nullptr, 10), "0123456789");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST(Files, MoveAsideNeverReplacesAnything) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    files::WriteText(path, "first");
    EXPECT_EQ(files::MoveAside(path, "corrupt-x"), path + ".corrupt-x");
    files::WriteText(path, "second");
    EXPECT_EQ(files::MoveAside(path, "corrupt-x"), path + ".corrupt-x-2");
    EXPECT_EQ(files::ReadText(path + ".corrupt-x"), "first");
    EXPECT_EQ(files::ReadText(path + ".corrupt-x-2"), "second");
    std::string error;
    EXPECT_FALSE(files::MoveAside(path, "corrupt-x", &error));  // nothing left to move
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(Files, OnlyStaleTemporariesOfTheFileAreRemoved) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    const std::string self = std::to_string(::getpid());
    const std::string dead = kDeadPid;
    const std::vector<std::string> stale = {"settings.json.tmp-" + dead + "-0",
                                            "settings.json.tmp-" + dead + "-17"};
    const std::vector<std::string> kept = {
        "settings.json",
        "settings.json.tmp-" + self + "-3",   // its writer is still running
        "settings.json.tmp-" + dead + "-1x",  // not the writers' pattern
        "settings.json.tmp-" + dead,
        "settings.json.tmp--1",
        "settings.json.corrupt-20240101T000000Z",
        "other.json.tmp-" + dead + "-0",
    };
    for (const auto& name : stale) files::WriteText(dir / name, "{");
    for (const auto& name : kept) files::WriteText(dir / name, "{");
    // Not regular files: never ours to remove, whatever their names.
    fs::create_directory(dir / ("settings.json.tmp-" + dead + "-2"));
    fs::create_symlink(dir / "settings.json", dir / ("settings.json.tmp-" + dead + "-3"));

    EXPECT_EQ(files::RemoveStaleTemporaries(path), 2);
    std::vector<std::string> left = kept;
    left.push_back("settings.json.tmp-" + dead + "-2");
    left.push_back("settings.json.tmp-" + dead + "-3");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.Entries(), left);
}

}  // namespace
}  // namespace ty
