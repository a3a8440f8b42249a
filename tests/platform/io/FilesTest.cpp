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
    const std::string text("line one\nzero\0byte\xff", 19);
    ASSERT_TRUE(files::WriteText(path, text));
    EXPECT_EQ(files::ReadText(path), text);

    const std::vector<uint8_t> bytes = {0, 1, 2, 250, 255};
    ASSERT_TRUE(files::WriteBytes(path, bytes));
    EXPECT_EQ(files::ReadBytes(path), bytes);

    ASSERT_TRUE(files::WriteText(path, ""));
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

// A FIFO with no writer would hold a blocking open forever.
TEST(Files, ReadOfFifoIsRefusedWithoutWaitingForAWriter) {
    TempDir dir;
    const std::string fifo = dir / "events.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    auto read = std::async(std::launch::async, [&] { return files::ReadText(fifo, &error); });
    if (read.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Lets the stuck read go so the test can report instead of hanging.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        if (fd >= 0) ::close(fd);
        FAIL() << "reading a FIFO blocked";
    }
    EXPECT_FALSE(read.get());
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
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
    const auto before = dir.Entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    const bool ok = files::WriteText(path, std::string(100000, 'x'));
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
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                EXPECT_TRUE(files::WriteText(path, std::string(5000, 'a' + t)));
        });
    }
    for (auto& th : threads) th.join();
    const auto text = files::ReadText(path);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 5000u);
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"shared.txt"});
}

TEST(Files, ExistsDeleteAndDirectories) {
    TempDir dir;
    const std::string nested = dir / "a/b/c";
    EXPECT_FALSE(files::DirectoryExists(nested));
    EXPECT_TRUE(files::CreateDirectory(nested));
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

    EXPECT_EQ(files::ListFiles(dir.Path(), "*.level"),
              (std::vector<std::string>{dir / "A.level", dir / "Map AUTOSAVE.level",
                                        dir / "a.level", dir / "b.level"}));
    EXPECT_EQ(files::ListFiles(dir.Path(), "?.level"),
              (std::vector<std::string>{dir / "A.level", dir / "a.level", dir / "b.level"}));
    EXPECT_EQ(files::ListFiles(dir.Path(), "").size(), 7u);
    EXPECT_TRUE(files::ListFiles(dir / "missing", "*").empty());
    EXPECT_TRUE(files::ListFiles(dir / "notes.txt", "*").empty());
}

}  // namespace
}  // namespace ty
