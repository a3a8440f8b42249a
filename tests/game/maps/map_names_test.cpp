#include <gtest/gtest.h>

#include "game/maps/MapNames.h"

namespace ty {
namespace {

TEST(MapNames, ClassesGoByTheLowerCasedNameAndModifiedWins) {
    const struct {
        const char* name;
        MapNameClass cls;
    } cases[] = {
        {"Playground Default", MapNameClass::Default},
        {"DEFAULTS", MapNameClass::Default},
        {"Playground Modified", MapNameClass::Modified},
        {"mOdIfIeD", MapNameClass::Modified},
        {"default modified", MapNameClass::Modified},
        {"Modified default", MapNameClass::Modified},
        {"Playground AUTOSAVE", MapNameClass::Own},
        {"defaul t", MapNameClass::Own},
        {"", MapNameClass::Own},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyMapName(c.name), c.cls) << c.name;
        EXPECT_EQ(IsContainsDefaultType(c.name), c.cls != MapNameClass::Own) << c.name;
    }
}

TEST(MapNames, TypedNamesAreCheckedWithOneMessageEach) {
    const std::string longest(kMaxMapNameLength, 'a');
    // 64 two-byte letters is still 64 characters.
    std::string accented;
    for (size_t i = 0; i < kMaxMapNameLength; ++i) accented += "\xC3\xA9";
    const struct {
        std::string name;
        const char* message;  // null: accepted
    } cases[] = {
        {"My map", nullptr},
        {"Playground AUTOSAVE", nullptr},
        {"a.b", nullptr},
        {".level", nullptr},
        {longest, nullptr},
        {accented, nullptr},
        {"", "Enter map name!"},
        {"My Default map", "Rename map without \"default\" !"},
        {"default modified", "Rename map without \"modified\" !"},
        {"../x", "Map name cannot hold / or \\ !"},
        {"a/b", "Map name cannot hold / or \\ !"},
        {"a\\b", "Map name cannot hold / or \\ !"},
        {"..", "Map name cannot hold \"..\" !"},
        {"a..b", "Map name cannot hold \"..\" !"},
        {"tab\there", "Map name cannot hold control characters!"},
        {"bell\a", "Map name cannot hold control characters!"},
        {"del\x7F", "Map name cannot hold control characters!"},
        {"c1\xC2\x85", "Map name cannot hold control characters!"},
        {"bad\xFF", "Map name is not valid text!"},
        {longest + "a", "Map name is longer than 64 characters!"},
    };
    for (const auto& c : cases) {
        auto why = CheckMapName(c.name);
        if (!c.message) {
            EXPECT_FALSE(why) << c.name << ": " << *why;
        } else {
            ASSERT_TRUE(why) << c.name;
            EXPECT_EQ(*why, c.message) << c.name;
        }
    }
}

TEST(MapNames, RowNamesLoseEveryLevelExtension) {
    EXPECT_EQ(MapNameOfFile("My map.level"), "My map");
    EXPECT_EQ(MapNameOfFile("a.level b.level"), "a b");
    // A name that itself holds the text: its row names a file that does not exist.
    EXPECT_EQ(MapNameOfFile("x.level.level"), "x");
}

TEST(MapNames, ImportsGetAFreeOwnName) {
    const std::vector<std::string> taken = {"Jumps", "Jumps (2)", "Playground", "Imported map"};
    const struct {
        std::string wanted;
        const char* name;
    } cases[] = {
        {"Loops", "Loops"},
        {"Jumps", "Jumps (3)"},
        {"Playground Default", "Playground (2)"},
        {"Playground MODIFIED default", "Playground (2)"},
        {"defmodifiedault", "Imported map (2)"},
        {"", "Imported map (2)"},
        {"../../etc/passwd", "etc passwd"},
        {"a.default.b", "a.b"},
        {"line\nbreak", "line break"},
    };
    for (const auto& c : cases) {
        const std::string name = FreeMapName(c.wanted, taken);
        EXPECT_EQ(name, c.name) << c.wanted;
        EXPECT_FALSE(CheckMapName(name)) << c.wanted << " -> " << name;
    }
    const std::string free = FreeMapName(std::string(200, 'x'), {});
    EXPECT_FALSE(CheckMapName(free)) << free;
}

}  // namespace
}  // namespace ty
