#include "app/LevelCommand.h"

#include "content/MapTools.h"

namespace ty::app {

const char* LevelUsage() { return content::LevelCommandUsage(); }

int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return content::RunLevelCommand(args, out, err);
}

}  // namespace ty::app
