#pragma once
// The command-line tool over map files (`tumbleyard level ...`):
//   decode FILE            the document as pretty JSON, as the file holds it
//   encode JSON [-o FILE]  a JSON document to a .level file (stdout without -o)
//   validate FILE...       the full check of shared maps; one reason per bad file
//   info FILE              scene, dates, spawn point, objects by type and id, thumbnail size
//   diff A B               objects added, removed, moved or rotated, by uid
//   thumbnail FILE -o PNG  the embedded thumbnail as a PNG file
// Exit codes: 0 done, 1 bad data, 2 bad usage; a failure is one line on `err`.
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace ty {

// The usage lines, each starting "  tumbleyard level".
const char* LevelToolUsage();

// `args` are the words after "level"; `mapScenes` are the scenes a map may name.
int RunLevelTool(const std::vector<std::string>& args, std::span<const std::string> mapScenes,
                 std::ostream& out, std::ostream& err);

}  // namespace ty
