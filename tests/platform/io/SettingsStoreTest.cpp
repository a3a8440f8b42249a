/*
 * Checks a typed key-value store that loads from a JSON file when constructed and writes back on
 * Save or, if changed, on destruction. Most tests open a store in an inner scope, let it close,
 * and open a second one on the same path to see what really reached the disk. The dirty flag links
 * these steps: a changed value sets it, a successful save clears it, and a move hands it on.
 * Corrupt or unreadable files are logged and read as empty.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"

namespace ty {
namespace {

using testing::TempDir;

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

TEST(SettingsStore, CorruptFileIsLoggedReadAsEmptyAndKeptUntilSave) {
    // Each entry breaks one rule of the format. The garbage case has an explicit length because of
    // its zero byte, 3000000000 is above INT_MAX (2147483647), and 1e300 is a valid double but too
    // large for a float.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", std::string("\x01\xff\x00 not json at all", 19)},
        {"empty file", ""},
        {"truncated", R"({"HighScore": {"type": "int", "val)"},
        {"not an object", R"([1, 2, 3])"},
        {"entry not an object", R"({"HighScore": 12})"},
        {"entry without type", R"({"HighScore": {"value": 12}})"},
        {"unknown type", R"({"HighScore": {"type": "bool", "value": true}})"},
        {"int out of range", R"({"HighScore": {"type": "int", "value": 3000000000}})"},
        {"int given as float", R"({"HighScore": {"type": "int", "value": 1.5}})"},
        {"float too big", R"({"sensivity": {"type": "float", "value": 1e300}})"},
        {"string given as number", R"({"FileName": {"type": "string", "value": 5}})"},
        // One bad entry spoils the file: a half-trusted store would be worse.
        {"good then bad", R"({"SFX": {"type": "int", "value": 1}, "x": {"type": "int"}})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir / "settings.json";
        ASSERT_TRUE(files::WriteText(path, bytes));
        {
            LogCapture log;
            SettingsStore store(path);
            EXPECT_TRUE(store.Keys().empty());
            // Matters for the last case, where SFX is well formed: it must not survive the bad
            // entry after it.
            EXPECT_EQ(store.GetInt("SFX", -1), -1);
            EXPECT_TRUE(log.Contains("Settings file " + path + " is corrupt ("));
            EXPECT_EQ(log.Lines().at(0).level, LogLevel::Warning);
        }
        // The store is closed by now. A failed load does not count as a change, so the damaged
        // file stays available for recovery until something is saved.
        EXPECT_EQ(files::ReadText(path), bytes);  // loading and closing wrote nothing

        SettingsStore fresh(path);
        // After a failed load the store still works, and the next save replaces the damaged file.
        fresh.SetInt("HighScore", 5);
        ASSERT_TRUE(fresh.Save());
        EXPECT_EQ(SettingsStore(path).GetInt("HighScore"), 5);
    }
}

TEST(SettingsStore, UnreadableOrUnwritableFileIsLoggedNotFatal) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    files::CreateDirectory(path);  // a folder where the file should be
    // Declared before the store and so destroyed after it, which means the capture is still active
    // when the dirty store tries to save once more on destruction.
    LogCapture log;
    SettingsStore store(path);
    EXPECT_TRUE(log.Contains("Settings file " + path + " could not be read (is a directory)"));
    store.SetInt("HighScore", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("Could not write " + path));
    // A failed save keeps the change pending instead of dropping it.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(files::DirectoryExists(path));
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
