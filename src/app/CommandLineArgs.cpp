#include "app/CommandLineArgs.h"

#include "platform/core/QuoteText.h"

namespace ty::app {

bool ParseCommandLine(const std::vector<std::string>& args, CommandLineArgs& out,
                      std::string& error) {
    out = CommandLineArgs{};
    if (args.empty()) return true;
    if (args.size() == 2 && args[0] == "--data-dir") {
        out.dataDir = args[1];
        return true;
    }
    const std::string& cmd = args[0];
    out.rest.assign(args.begin() + 1, args.end());
    struct Name {
        const char* word;
        CommandKind kind;
    };
    static constexpr Name kNames[] = {
        {"--help", CommandKind::Help},
        {"-h", CommandKind::Help},
        {"help", CommandKind::Help},
        {"--version", CommandKind::Version},
        {"run", CommandKind::Run},
        {"level", CommandKind::Level},
        {"replay", CommandKind::Replay},
        {"vox", CommandKind::Vox},
        {"save-stress", CommandKind::SaveStress},
    };
    const Name* name = nullptr;
    for (const Name& n : kNames)
        if (cmd == n.word) name = &n;
    if (!name) {
        error = "tumbleyard: unknown command " + QuoteText(cmd) + " (see tumbleyard --help)";
        return false;
    }
    out.kind = name->kind;
    if (out.kind == CommandKind::Run && !ParseRunOptions(out.rest, out.run, error)) {
        error = "tumbleyard run: " + error;
        return false;
    }
    if (out.kind == CommandKind::Replay && !ParseReplayOptions(out.rest, out.replay, error)) {
        error = "tumbleyard replay: " + error;
        return false;
    }
    return true;
}

}  // namespace ty::app
