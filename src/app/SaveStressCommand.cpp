#include "app/SaveStressCommand.h"

#include <ostream>

#include "content/SaveStress.h"
#include "platform/core/Log.h"
#include "platform/io/DataPaths.h"

namespace ty::app {

const char* SaveStressUsage() {
    return "  tumbleyard save-stress write|check DIR   saves until killed | checks the files\n";
}

int RunSaveStressCommand(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    if (args.size() != 2 || (args[0] != "write" && args[0] != "check")) {
        err << "usage:\n" << SaveStressUsage();
        return 2;
    }
    Log::SetPrintLevel(LogLevel::Warning);
    const DataPaths paths = DataPaths::Resolve(args[1]);
    return args[0] == "write" ? content::SaveStressWrite(paths, err)
                              : content::SaveStressCheck(paths, out, err);
}

}  // namespace ty::app
