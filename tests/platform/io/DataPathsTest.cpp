/*
 * Checks how the writable and read-only directories are chosen from an explicit argument,
 * environment variables and fallbacks. Each test first builds an EnvGuard, which clears the
 * variables involved, then sets the ones it needs and calls DataPaths::Resolve. The environment
 * belongs to the whole process, so the guard must outlive each Resolve call that depends on it.
 * Resolving only computes paths; creating the writable directories is a separate step, tested
 * last.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "TempDir.h"
#include "platform/io/DataPaths.h"
#include "platform/io/Files.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // Saves and clears the variables, so settings on the developer's machine can't change a
    // result. Construct it before any Set call, or the test's own value is saved as the old one.
    EnvGuard() {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TUMBLEYARD_DATA_DIR",
                                 "TUMBLEYARD_ASSET_DIR"}) {
            const char* v = std::getenv(name);
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            // An unset variable and one set to an empty string are different states, so the first
            // is removed again and the second is set back to "".
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Only the five names listed in the constructor are restored; a variable set here under
    // another name would leak into later tests.
    void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataPaths, OverrideBeatsEnvironmentAndBothBeatXdg) {
    EnvGuard env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("XDG_CONFIG_HOME", "/xdg/config");
    // The trailing slash is deliberate: the expected paths below have a single slash before "data"
    // and "settings".
    env.Set("TUMBLEYARD_DATA_DIR", "/from/env/");

    // The argument wins although every competing variable is set at this point.
    DataPaths flag = DataPaths::Resolve(std::string("/from/flag"));
    EXPECT_EQ(flag.persistentDataDir, "/from/flag/data");
    EXPECT_EQ(flag.settingsDir, "/from/flag/settings");

    DataPaths fromEnv = DataPaths::Resolve(std::nullopt);
    EXPECT_EQ(fromEnv.persistentDataDir, "/from/env/data");
    EXPECT_EQ(fromEnv.settingsDir, "/from/env/settings");
    EXPECT_EQ(fromEnv.SettingsFile(), "/from/env/settings/settings.json");

    // A relative --data-dir is taken from the working directory, once.
    DataPaths relative = DataPaths::Resolve(std::string("runs/one"));
    EXPECT_EQ(relative.persistentDataDir, (fs::current_path() / "runs/one/data").string());
}

TEST(DataPaths, XdgDirectoriesWithHomeFallback) {
    EnvGuard env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("XDG_CONFIG_HOME", "/xdg/config");
    DataPaths xdg = DataPaths::Resolve(std::nullopt);
    EXPECT_EQ(xdg.persistentDataDir, "/xdg/data/tumbleyard");
    EXPECT_EQ(xdg.settingsDir, "/xdg/config/tumbleyard");

    // An empty value counts as unset, and a relative one is skipped, so both directories fall back
    // to places under HOME.
    env.Set("XDG_DATA_HOME", "");
    env.Set("XDG_CONFIG_HOME", "relative/is/ignored");
    DataPaths home = DataPaths::Resolve(std::nullopt);
    EXPECT_EQ(home.persistentDataDir, "/home/player/.local/share/tumbleyard");
    EXPECT_EQ(home.settingsDir, "/home/player/.config/tumbleyard");
}

TEST(DataPaths, PackageDataFromEnvironmentElseCompiledElseBesideExecutable) {
    EnvGuard env;
    // The link leads to the running test binary, so the expected path does not depend on the
    // working directory.
    const std::string exeDir = fs::read_symlink("/proc/self/exe").parent_path().string();
    // With the folder known to be absent, the second expectation below shows that the path beside
    // the executable is returned even when nothing exists there.
    ASSERT_FALSE(files::DirectoryExists(exeDir + "/assets")) << "test needs no assets beside it";

    EXPECT_EQ(DataPaths::Resolve(std::nullopt, "/build/assets").packageDataDir, "/build/assets");
    EXPECT_EQ(DataPaths::Resolve(std::nullopt).packageDataDir, exeDir + "/assets");
    env.Set("TUMBLEYARD_ASSET_DIR", "/shipped/assets");
    EXPECT_EQ(DataPaths::Resolve(std::nullopt, "/build/assets").packageDataDir, "/shipped/assets");
}

TEST(DataPaths, CreateWritableDirsMakesBothFolders) {
    EnvGuard env;
    testing::TempDir dir;
    DataPaths paths = DataPaths::Resolve(dir / "root");
    // Resolve must not have touched the disk yet.
    EXPECT_FALSE(files::DirectoryExists(paths.settingsDir));
    EXPECT_TRUE(paths.CreateWritableDirs());
    EXPECT_TRUE(files::DirectoryExists(paths.persistentDataDir));
    EXPECT_TRUE(files::DirectoryExists(paths.settingsDir));
}

}  // namespace
}  // namespace ty
