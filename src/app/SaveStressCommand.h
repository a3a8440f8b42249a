#pragma once
// `tumbleyard save-stress`: the game's writers saving for tests that kill them
// at random (content/SaveStress).
//   save-stress write DIR    saves generation after generation until killed
//   save-stress check DIR    reads every file the way the next start does
// DIR is the data folder, as --data-dir takes it.
#include <iosfwd>
#include <string>
#include <vector>

namespace ty::app {

const char* SaveStressUsage();

// Exit code: 0 all whole (check; write never returns on its own unless it
// cannot save), 1 a file was not whole or a save failed, 2 bad usage.
int RunSaveStressCommand(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err);

}  // namespace ty::app
