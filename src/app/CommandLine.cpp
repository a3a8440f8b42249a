#include "app/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLineArgs.h"
#include "app/LevelCommand.h"
#include "app/ReplayCommand.h"
#include "app/RunCommand.h"
#include "app/SaveStressCommand.h"
#include "app/VoxCommand.h"
#include "content/Scenes.h"

#ifndef TY_VERSION
// Used only when the build does not define TY_VERSION itself.
#define TY_VERSION "0.0.0"
#endif

namespace ty::app {
namespace {

void PrintHelp() {
    std::cout << "Tumbleyard - a voxel physics sandbox.\n"
                 "\n"
                 "usage:\n"
                 "  tumbleyard [--data-dir DIR]     play (opens the game)\n"
              << RunUsage() << ReplayUsage() << LevelUsage() << VoxUsage() << SaveStressUsage()
              << "  tumbleyard --help | --version\n";
}

}  // namespace

int Main(int argc, char** argv) {
    CommandLineArgs a;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), a, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    switch (a.kind) {
        case CommandKind::Play:
            return Play(content::kFirstScene, a.dataDir);
        case CommandKind::Help:
            PrintHelp();
            return 0;
        case CommandKind::Version:
            std::cout << "tumbleyard " << TY_VERSION << "\n";
            return 0;
        case CommandKind::Run:
            if (a.run.help) {
                std::cout << "usage:\n" << RunUsage();
                return 0;
            }
            return RunScene(a.run);
        case CommandKind::Level:
            return RunLevelCommand(a.rest, std::cout, std::cerr);
        case CommandKind::Replay:
            return RunReplayCommand(a.rest, std::cout, std::cerr);
        case CommandKind::Vox:
            return RunVoxCommand(a.rest, std::cout, std::cerr);
        case CommandKind::SaveStress:
            return RunSaveStressCommand(a.rest, std::cout, std::cerr);
    }
    return 2;
}

}  // namespace ty::app
