#pragma once
// `tumbleyard level`: decode, encode, validate, info, diff and thumbnail map
// files (the tool itself lives with the map storage, reached through content).
#include <iosfwd>
#include <string>
#include <vector>

namespace ty::app {

// The subcommand lines of `tumbleyard level`.
const char* LevelUsage();

// `args` are the words after "level". Returns 0 done, 1 bad data, 2 bad usage;
// on failure one line on `err`.
int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ty::app
