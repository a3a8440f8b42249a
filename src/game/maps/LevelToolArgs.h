#pragma once
// The words of `tumbleyard level`, parsed without touching any file.
#include <optional>
#include <string>
#include <vector>

namespace ty {

struct LevelToolCommand {
    std::string name;
    std::vector<std::string> files;
    std::optional<std::string> output;
};

// The words after "level" (--help handled before); the one-line reason for bad usage.
std::optional<std::string> ParseLevelToolArgs(const std::vector<std::string>& args,
                                              LevelToolCommand& out);

}  // namespace ty
