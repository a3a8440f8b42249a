#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"

namespace ty {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(SettingsStore, ValuesSurviveSaveAndReloadExactly) {
    TempDir dir;
    const std::string path = dir / "settings/settings.json";  // folder made on save
    // Infinity and NaN have no JSON number, so the last two entries also check that the store has
    // another way to keep them.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-45f,
                            7.038531e-26f,
                            3.4028235e38f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    {
        SettingsStore store(path);
        store.SetInt("HighScore", 12);
        store.SetInt("Min", INT_MIN);
        store.SetString("FileName", "Forest \"big\" \xc3\xa9\n");
        for (size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("f" + std::to_string(i), floats[i]);
        }
        store.SetFloat("sensivity", 0.1f);
        ASSERT_TRUE(store.Save());
        // With the flag cleared, closing the scope has nothing more to write, so the reload below
        // sees the result of the explicit Save.
        EXPECT_FALSE(store.IsDirty());
    }
    SettingsStore back(path);
    EXPECT_EQ(back.GetInt("HighScore"), 12);
    EXPECT_EQ(back.GetInt("Min"), INT_MIN);
    EXPECT_EQ(back.GetString("FileName"), "Forest \"big\" \xc3\xa9\n");
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bits are compared because NaN is unequal to itself and -0.0f equals 0.0f.
        EXPECT_EQ(Bits(back.GetFloat("f" + std::to_string(i))), Bits(floats[i])) << i;
    }
    EXPECT_EQ(back.TypeOf("sensivity"), SettingType::Float);
    // Keys come back in the order they were first set, not sorted.
    EXPECT_EQ(back.Keys(), (std::vector<std::string>{"HighScore", "Min", "FileName", "f0", "f1",
                                                     "f2", "f3", "f4", "f5", "f6", "sensivity"}));
    EXPECT_FALSE(back.IsDirty());

    // Floats are written short, so the file stays readable.
    const std::string text = *files::ReadText(path);
    // The raw string spans several lines, so its two-space indentation is part of the expected
    // text and must not be reformatted.
    EXPECT_NE(text.find(R"("sensivity": {
    "type": "float",
    "value": 0.1
  })"),
              std::string::npos)
        << text;
}

TEST(SettingsStore, WrongTypeOrMissingKeyGivesTheDefault) {
    SettingsStore store;
    store.SetInt("SFX", 1);
    store.SetFloat("sensivity", 2.5f);
    store.SetString("FileName", "a");
    // Nothing is converted between types: the stored int 1 is not offered as 1.0f, and the
    // caller's default is returned.
    EXPECT_EQ(store.GetFloat("SFX", 9.5f), 9.5f);
    EXPECT_EQ(store.GetString("SFX", "d"), "d");
    EXPECT_EQ(store.GetInt("sensivity", 4), 4);
    EXPECT_EQ(store.GetFloat("FileName"), 0.0f);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.TypeOf("missing"));

    // Another type replaces the value in place.
    store.SetString("SFX", "on");
    EXPECT_EQ(store.GetInt("SFX", -1), -1);
    EXPECT_EQ(store.GetString("SFX"), "on");
    // The replaced key keeps its first position instead of moving to the end.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"SFX", "sensivity", "FileName"}));
    EXPECT_EQ(store.ToJson().dump(),
              R"({"SFX":{"type":"string","value":"on"},"sensivity":{"type":"float","value":2.5},)"
              R"("FileName":{"type":"string","value":"a"}})");
}

TEST(SettingsStore, SavesOnDestructionOnlyWhenChanged) {
    TempDir dir;
    const std::string path = dir / "s.json";
    { SettingsStore untouched(path); }
    // Opening and closing an unchanged store must not create a file.
    EXPECT_FALSE(files::Exists(path));

    {
        SettingsStore store(path);
        store.SetInt("FreeSpin", 1);
        store.SetInt("SpinAds", 2);
        store.SetInt("SpinAds", 2);
    }
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("FreeSpin"), 1);
        store.SetInt("FreeSpin", 1);  // same value: nothing to write
        // Writing an equal value leaves the store clean, so repeated sets cost no disk access.
        EXPECT_FALSE(store.IsDirty());
        store.DeleteKey("FreeSpin");
        EXPECT_TRUE(store.IsDirty());
    }
    {
        SettingsStore store(path);
        // The deletion was written only by the destructor above, since Save was never called.
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"SpinAds"});
        store.DeleteAll();
    }
    EXPECT_TRUE(SettingsStore(path).Keys().empty());
}

TEST(SettingsStore, MovedStoreSavesOnce) {
    TempDir dir;
    const std::string path = dir / "s.json";
    {
        SettingsStore a(path);
        a.SetInt("PlayerSkin", 3);
        SettingsStore b(std::move(a));
        // The moved-from store must be clean. Locals are destroyed in reverse order, so it would
        // otherwise write its emptied state over the file after c has saved.
        EXPECT_FALSE(a.IsDirty());
        EXPECT_TRUE(b.IsDirty());
        SettingsStore c;
        c = std::move(b);
        // Move assignment brings the path along, so a store that began as memory-only now saves to
        // the file.
        EXPECT_EQ(c.FilePath(), path);
    }
    EXPECT_EQ(SettingsStore(path).GetInt("PlayerSkin"), 3);
}

constexpr const char* kHighScore500 = R"("HighScore": {"type": "int", "value": 500})";

std::vector<std::string> Matching(const TempDir& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const std::string& name : dir.Entries()) {
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(SettingsStore, BadEntryIsDroppedByNameAndTheOthersKept) {
    const std::pair<const char*, const char*> bad[] = {
        {"sensivity", R"({"type": "float", "value": "fast"})"},
        {"sensivity", R"({"type": "float", "value": 1e300})"},
        {"PlayerSkin", R"(12)"},
        {"PlayerSkin", R"({"value": 12})"},
        {"PlayerSkin", R"({"type": "int"})"},
        {"PlayerSkin", R"({"type": "bool", "value": true})"},
        {"PlayerSkin", R"({"type": "int", "value": 3000000000})"},
        {"PlayerSkin", R"({"type": "int", "value": 1.5})"},
        {"FileName", R"({"type": "string", "value": 5})"},
    };
    for (const auto& [key, entry] : bad) {
        SCOPED_TRACE(entry);
        TempDir dir;
        const std::string path = dir / "settings.json";
        ASSERT_TRUE(files::WriteText(path, std::string("{") + kHighScore500 + R"(, ")" + key +
                                               R"(": )" + entry +
                                               R"(, "SFX": {"type": "int", "value": 0}})"));
        {
            LogCapture log;
            SettingsStore store(path);
            EXPECT_EQ(store.Keys(), (std::vector<std::string>{"HighScore", "SFX"}));
            EXPECT_EQ(store.GetInt("HighScore"), 500);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            EXPECT_TRUE(log.Contains("Settings file " + path + ": dropped entry \"" + key + "\""));
            EXPECT_TRUE(store.IsDirty());  // the file still holds it
        }
        SettingsStore back(path);
        EXPECT_EQ(back.Keys(), (std::vector<std::string>{"HighScore", "SFX"}));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
    }
}

TEST(SettingsStore, UnparseableFileIsMovedAsideBeforeAnythingIsWritten) {
    using namespace std::string_literals;
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\xff\x00 not json at all"s},
        {"empty file", ""},
        {"truncated", R"({"HighScore": {"type": "int", "val)"},
        {"not an object", R"([1, 2, 3])"},
        {"NUL and more after the document", "{"s + kHighScore500 + "}\0{\"x\":1}"s},
        {"garbage after the document", "{"s + kHighScore500 + "} trailing"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir / "settings.json";
        ASSERT_TRUE(files::WriteText(path, bytes));
        LogCapture log;
        SettingsStore store(path);
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_FALSE(store.IsDirty());
        const auto aside = Matching(dir, "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(files::ReadText(dir / aside[0]), bytes);
        EXPECT_FALSE(files::Exists(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("Settings file " + path + " is corrupt ("));
        EXPECT_TRUE(log.Contains("moved it to " + (dir / aside[0])));

        store.SetInt("HighScore", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(path).GetInt("HighScore"), 5);
        EXPECT_EQ(files::ReadText(dir / aside[0]), bytes);
    }
}

TEST(SettingsStore, HugeFileIsRefusedUnreadAndMovedAside) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    files::WriteText(path, "{");
    fs::resize_file(path, 4ull << 30);  // sparse: no disk used, and reading it would take long
    LogCapture log;
    SettingsStore store(path);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.Contains("over the limit of " + std::to_string(SettingsStore::kMaxFileBytes) +
                             " bytes"));
    const auto aside = Matching(dir, "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(dir / aside[0]), 4ull << 30);
}

// Whatever sits in the file's place that is not a regular file stays as it was.
TEST(SettingsStore, OddThingInTheFilesPlaceIsLeftAloneAndNeverSavedOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> stillThere;
        const char* why;
    };
    const Case cases[] = {
        {"directory", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(fs::symlink_status(p)); },
         "is a directory"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const std::string& p) { return fs::is_fifo(fs::symlink_status(p)); }, "is a FIFO"},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         [](const std::string& p) {
             return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "/dev/zero";
         },
         "is a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "settings.json";
        c.make(path);
        LogCapture log;
        // A blocked open would hang the test; load aside and unblock it if needed.
        auto load = std::async(std::launch::async, [&] { return SettingsStore(path); });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            FAIL() << "loading blocked";
        }
        SettingsStore store = load.get();
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("HighScore", 1);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.IsDirty());
        store.DeleteAll();  // nothing left for the destructor to try
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("Settings file " + path + " could not be read (" + c.why));
        EXPECT_TRUE(log.Contains("which will not be saved over it"));
        EXPECT_TRUE(c.stillThere(path));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
    }
}

TEST(SettingsStore, SaveWritesOnlyWhenAValueChanged) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        SettingsStore store(path);
        store.SetInt("HighScore", 500);
    }
    SettingsStore store(path);
    // Changed behind the store's back: an unchanged store must not write over it.
    files::WriteText(path, "edited by hand");
    EXPECT_TRUE(store.Save());
    store.SetInt("HighScore", 500);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(files::ReadText(path), "edited by hand");
    store.SetInt("HighScore", 501);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(path).GetInt("HighScore"), 501);
}

TEST(SettingsStore, LoadingRemovesTemporariesOfInterruptedSaves) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    files::WriteText(dir / "settings.json.tmp-999999999-4", "{\"Hig");
    files::WriteText(path, std::string("{") + kHighScore500 + "}");
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("HighScore"), 500);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
}

TEST(SettingsStore, RangeCheckedReadsWarnOncePerKeyAndGiveTheFallback) {
    SettingsStore store;
    store.SetInt("PlayerSkin", 99);
    store.SetInt("HighScore", -5);
    store.SetString("Count", "7");
    store.SetInt("Good", 2);
    store.SetFloat("sensivity", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Far", 1e6f);
    store.SetFloat("Fine", 100.0f);
    LogCapture log;
    EXPECT_EQ(store.GetIntInRange("PlayerSkin", 0, 2, 0), 0);
    EXPECT_EQ(store.GetIntInRange("HighScore", 0, INT_MAX, 0), 0);
    EXPECT_EQ(store.GetIntInRange("Count", 0, 9, 1), 1);  // another type
    EXPECT_EQ(store.GetIntInRange("Good", 0, 2, 0), 2);   // bounds are inside
    EXPECT_EQ(store.GetIntInRange("Absent", 0, 2, 1), 1);
    EXPECT_EQ(store.GetFloatInRange("sensivity", 0, 100, 0), 0.0f);
    EXPECT_EQ(store.GetFloatInRange("Far", 0, 100, 50), 50.0f);
    EXPECT_EQ(store.GetFloatInRange("Fine", 0, 100, 0), 100.0f);
    EXPECT_EQ(store.GetFloatInRange("Good", 0, 100, 3), 3.0f);  // an int is not a float
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(log.Contains(R"(Setting "PlayerSkin" holds 99, not an int from 0 to 2; using 0)"));
    EXPECT_TRUE(log.Contains(R"(Setting "Count" holds the string "7", not an int from 0 to 9)"));
    EXPECT_TRUE(log.Contains(R"(Setting "sensivity" holds nan, not a float from 0.0 to 100.0)"));

    // Read again: no new warning until the value is set again.
    EXPECT_EQ(store.GetIntInRange("PlayerSkin", 0, 2, 0), 0);
    EXPECT_EQ(log.Lines().size(), 6u);
    store.SetInt("PlayerSkin", 3);
    EXPECT_EQ(store.GetIntInRange("PlayerSkin", 0, 2, 0), 0);
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_EQ(store.GetInt("PlayerSkin"), 3);  // the stored value is kept
}

TEST(SettingsStore, SwitchIsOnOnlyForItsOnValue) {
    struct Case {
        std::optional<std::variant<int, std::string>> stored;
        bool on;  // with on = 0, off = 1, on when absent
        bool warns;
    };
    const Case cases[] = {
        {std::nullopt, true, false}, {0, true, false},
        {1, false, false},           {7, false, true},
        {-1, false, true},           {std::string("on"), false, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        SettingsStore store;
        if (c.stored) {
            if (const int* i = std::get_if<int>(&*c.stored))
                store.SetInt("sound", *i);
            else
                store.SetString("sound", std::get<std::string>(*c.stored));
        }
        LogCapture log;
        EXPECT_EQ(store.GetSwitch("sound", 0, 1, true), c.on);
        EXPECT_EQ(!log.Lines().empty(), c.warns);
    }
}

TEST(SettingsStore, MemoryOnlyStoreSavesNothing) {
    SettingsStore store;
    store.SetInt("CooldownBetweenInterstitials", 1);
    // With no path there is nothing to write, yet Save reports success and clears the flag, so
    // callers need no special case.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("CooldownBetweenInterstitials"), 1);
}

}  // namespace
}  // namespace ty
