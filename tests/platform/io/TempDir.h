/*
 * Gives each test its own scratch directory: the constructor builds a name from the process id, a
 * running counter and the current test's name, then creates it, and the destructor deletes it
 * again. Copying is disabled so that only one object removes the directory.
 */
#pragma once
// A fresh directory under the system temp folder, removed with its contents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace ty::testing {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ty-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                           "-" + (info ? info->name() : "x");
        // Parameterised tests have names such as "Suite/0"; a slash left in would turn one
        // directory into nested ones.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears anything a previous process with the same id may have left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Names of everything inside, sorted; shows stray temporary files.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace ty::testing
