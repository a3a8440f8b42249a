#include "app/CommandLine.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/LevelCommand.h"
#include "app/ReplayCommand.h"
#include "app/RunCommand.h"
#include "app/SaveStressCommand.h"
#include "app/VoxCommand.h"
#include "content/Scenes.h"
#include "platform/core/QuoteText.h"

#ifndef TY_VERSION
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
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Play(content::kFirstScene, std::nullopt);
    if (args.size() == 2 && args[0] == "--data-dir") return Play(content::kFirstScene, args[1]);
    const std::string& cmd = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        PrintHelp();
        return 0;
    }
    if (cmd == "--version") {
        std::cout << "tumbleyard " << TY_VERSION << "\n";
        return 0;
    }
    if (cmd == "run") {
        RunOptions o;
        std::string error;
        if (!ParseRunOptions(rest, o, error)) {
            std::cerr << "tumbleyard run: " << error << "\n";
            return 2;
        }
        if (o.help) {
            std::cout << "usage:\n" << RunUsage();
            return 0;
        }
        return RunScene(o);
    }
    if (cmd == "level") return RunLevelCommand(rest, std::cout, std::cerr);
    if (cmd == "replay") return RunReplayCommand(rest, std::cout, std::cerr);
    if (cmd == "vox") return RunVoxCommand(rest, std::cout, std::cerr);
    if (cmd == "save-stress") return RunSaveStressCommand(rest, std::cout, std::cerr);
    std::cerr << "tumbleyard: unknown command " << QuoteText(cmd) << " (see tumbleyard --help)\n";
    return 2;
}

}  // namespace ty::app
