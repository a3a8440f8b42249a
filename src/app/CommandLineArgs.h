#pragma once
// Which command the words of a command line name, and the options of those the
// command line itself runs (run, replay), parsed without running anything. The
// other commands parse their own words (level, vox, save-stress).
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayOptions.h"
#include "app/RunOptions.h"

namespace ty::app {

enum class CommandKind { Play, Help, Version, Run, Level, Replay, Vox, SaveStress };

struct CommandLineArgs {
    CommandKind kind = CommandKind::Play;
    std::optional<std::string> dataDir;  // of Play
    std::vector<std::string> rest;       // the words after the command
    RunOptions run;
    ReplayOptions replay;
};

// The words after the program name; false with one line ("tumbleyard ...: why")
// for bad usage, which exits 2.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLineArgs& out,
                      std::string& error);

}  // namespace ty::app
