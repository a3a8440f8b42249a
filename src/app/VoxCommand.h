#pragma once
// `tumbleyard vox`: look inside .vox models the way the game sees them.
//   vox info FILE [--json]
//   vox mesh FILE [--model N] [--scale S] [--mesher simple|parallel3] [--json]
//   vox carve FILE (--sphere X,Y,Z,R | --cube X,Y,Z,H | --line X,Y,Z,X2,Y2,Z2,R)
//            [--model N] [--json]
//   vox labels FILE --origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None [--model N] [--json]
// Positions are in the game's Y-up voxel space (cell (x, y, z) centred on the
// integer point); carve lists flat cell indices x + (y + z * Y) * X, and labels
// gives the isolation label of every cell in that order (0 empty, 1 kept, 2 and
// above cut away from the anchor face; a solid cell reading 0 after the label
// counter wrapped is kept too). Models are read from regular files of at most
// kVoxMaxFileBytes, and a mesh over kMaxMeshVertices is refused.
#include <iosfwd>
#include <string>
#include <vector>

namespace ty::app {

// The subcommand lines of `tumbleyard vox`.
const char* VoxUsage();

// `args` are the words after "vox"; --help anywhere prints the usage to `out`. Returns the exit
// code: 0 done, 1 bad data (unreadable file, missing model), 2 bad usage; on failure one line on
// `err`.
int RunVoxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ty::app
