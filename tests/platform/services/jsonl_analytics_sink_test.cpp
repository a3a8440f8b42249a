// The analytics file: buffered JSON lines, rotated at its cap, and refused
// with one warning (never blocking, never touching the file) when unusable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "platform/services/JsonlAnalyticsSink.h"

namespace ty {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// 2024-05-01T12:00:00.125Z, one millisecond later per reading.
JsonlSinkOptions FixedClock(size_t bufferEvents = 64, size_t maxBytes = size_t{1} << 20) {
    JsonlSinkOptions o;
    o.bufferEvents = bufferEvents;
    o.maxBytes = maxBytes;
    auto t = std::make_shared<std::chrono::system_clock::time_point>(
        std::chrono::system_clock::time_point(std::chrono::seconds(1714564800) +
                                              std::chrono::milliseconds(125)));
    o.clock = [t] {
        auto now = *t;
        *t += std::chrono::milliseconds(1);
        return now;
    };
    return o;
}

std::string Read(const std::string& path) { return files::ReadText(path).value_or("(none)"); }

TEST(JsonlAnalyticsSink, BuffersUntilFlushedAndWritesOneObjectPerLine) {
    TempDir dir;
    const std::string path = dir / "analytics/events.jsonl";
    JsonlAnalyticsSink sink(path, FixedClock(3));
    sink.LogEvent({"rv_started", {{"x2_score", "Playground"}}});
    sink.LogEvent({"open_menu", {}});
    EXPECT_FALSE(fs::exists(path));
    sink.Flush();
    const std::string two =
        "{\"time\":\"2024-05-01T12:00:00.125Z\",\"event\":\"rv_started\",\"parameters\":{\"x2_"
        "score\":"
        "\"Playground\"}}\n"
        "{\"time\":\"2024-05-01T12:00:00.126Z\",\"event\":\"open_menu\",\"parameters\":{}}\n";
    EXPECT_EQ(Read(path), two);
    // Parameters keep their order; a full buffer sends itself.
    sink.LogEvent({"a", {{"z", "1"}, {"b", "2"}}});
    sink.LogEvent({"b", {}});
    EXPECT_EQ(Read(path), two);
    sink.LogEvent({"c", {}});
    std::string text = Read(path);
    EXPECT_NE(text.find("\"parameters\":{\"z\":\"1\",\"b\":\"2\"}"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(sink.written(), 5u);
}

TEST(JsonlAnalyticsSink, TheEndOfTheRunSendsWhatIsBufferedAfterTheLinesAlreadyThere) {
    TempDir dir;
    const std::string path = dir / "events.jsonl";
    const std::string earlier = "{\"event\":\"from an earlier run\"}\n";
    ASSERT_TRUE(files::WriteText(path, earlier));
    {
        JsonlAnalyticsSink sink(path, FixedClock());
        sink.LogEvent({"level_start", {{"scene_name", "Playground"}}});
    }
    std::string text = Read(path);
    EXPECT_EQ(text.rfind(earlier, 0), 0u) << text;
    EXPECT_NE(text.find("level_start"), std::string::npos) << text;
}

TEST(JsonlAnalyticsSink, RotatesToDotOneWhenTheCapWouldBePassed) {
    TempDir dir;
    const std::string path = dir / "events.jsonl";
    JsonlAnalyticsSink sink(path, FixedClock(1, 200));  // about two lines a file
    for (int i = 0; i < 5; ++i) sink.LogEvent({"event" + std::to_string(i), {}});
    std::string current = Read(path), older = Read(path + ".1");
    EXPECT_LE(current.size(), 200u);
    EXPECT_LE(older.size(), 200u);
    EXPECT_NE(current.find("event4"), std::string::npos) << current;
    EXPECT_NE(older.find("event3"), std::string::npos) << older;
    EXPECT_EQ(older.find("event0"), std::string::npos) << "only one older file is kept";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"events.jsonl", "events.jsonl.1"}));
}

TEST(JsonlAnalyticsSink, UnusableFileGivesOneWarningDropsTheEventsAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"a directory in its place", [](const std::string& p) { fs::create_directories(p); },
         "is a directory"},
        {"a FIFO in its place", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         "not a regular file"},
        {"a line that is not JSON",
         [](const std::string& p) { files::WriteText(p, "{\"a\":1}\n\x01garbage\n"); }, "line 2"},
        {"an unfinished last line",
         [](const std::string& p) { files::WriteText(p, "{\"a\":1}\n{\"b\""); }, "line 2"},
        {"a file where its folder goes",
         [](const std::string& p) { files::WriteText(fs::path(p).parent_path().string(), "x"); },
         "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "analytics/events.jsonl";
        fs::create_directories(dir / "analytics");
        if (std::string(c.name) == "a file where its folder goes") fs::remove(dir / "analytics");
        c.prepare(path);
        std::string before = files::Exists(path) ? Read(path) : "";
        auto entriesBefore = dir.Entries();
        LogCapture log;
        {
            JsonlAnalyticsSink sink(path, FixedClock());
            sink.LogEvent({"one", {}});
            sink.Flush();
            sink.LogEvent({"two", {}});
            sink.Flush();
            EXPECT_TRUE(sink.broken());
            EXPECT_EQ(sink.dropped(), 2u);
            EXPECT_EQ(sink.written(), 0u);
        }
        EXPECT_EQ(log.Count("analytics:"), 1u);
        EXPECT_TRUE(log.Contains(c.reason)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(dir.Entries(), entriesBefore);
        if (!before.empty()) EXPECT_EQ(Read(path), before);
    }
}

}  // namespace
}  // namespace ty
