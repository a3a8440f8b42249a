#include "app/CommandLine.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/VoxCommand.h"
#include "content/Scenes.h"

#ifndef TY_VERSION
#define TY_VERSION "0.0.0"
#endif

namespace ty::app {
namespace {

const char* kHelp =
    "Tumbleyard - a voxel physics sandbox.\n"
    "\n"
    "usage:\n"
    "  tumbleyard [--data-dir DIR]     play (opens the game)\n"
    "  tumbleyard run --scene NAME [options]\n"
    "      --headless                  no window, no sound (repeatable runs)\n"
    "      --seconds S | --frames N    how long to run (default 10 s)\n"
    "      --script FILE               timed actions, one per line: at SECONDS ACTION ARGS...\n"
    "      --seed N                    seed for every random source (default 1)\n"
    "      --data-dir DIR              keep maps and settings under DIR (also "
    "TUMBLEYARD_DATA_DIR)\n"
    "      --report FILE|-             write a JSON report of the run\n"
    "      --frame-dt SECONDS          fixed frame step (default 1/60)\n"
    "      --screenshot FILE --at S    save a PNG of the screen at S seconds\n"
    "      --ads off|local|fail-load|fail-display\n"
    "                                  advertising: none, the game's own (default), every\n"
    "                                  load failing, or every display failing\n"
    "  tumbleyard vox info FILE\n"
    "  tumbleyard vox mesh FILE [--model N] [--scale S] [--mesher simple|parallel3] [--json]\n"
    "  tumbleyard vox carve FILE (--sphere X,Y,Z,R | --cube X,Y,Z,H | --line X,Y,Z,X2,Y2,Z2,R)\n"
    "                           [--model N] [--json]\n"
    "  tumbleyard vox labels FILE --origin XPos|XNeg|YPos|YNeg|ZPos|ZNeg|None\n"
    "                           [--model N] [--json]\n"
    "  tumbleyard --help | --version\n";

}  // namespace

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Play(content::kFirstScene, std::nullopt);
    if (args.size() == 2 && args[0] == "--data-dir") return Play(content::kFirstScene, args[1]);
    const std::string& cmd = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kHelp;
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
        return RunScene(o);
    }
    if (cmd == "vox") return RunVoxCommand(rest, std::cout, std::cerr);
    std::cerr << "tumbleyard: unknown command '" << cmd << "' (see tumbleyard --help)\n";
    return 2;
}

}  // namespace ty::app
