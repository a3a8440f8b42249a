#include "game/maps/LevelToolArgs.h"

#include "platform/core/QuoteText.h"

namespace ty {
namespace {

struct Subcommand {
    const char* name;
    int minFiles, maxFiles;  // -1: any number
    bool output;             // takes -o
    bool outputRequired;
    const char* files;  // for the message
};

constexpr Subcommand kSubcommands[] = {
    {"decode", 1, 1, false, false, "FILE"},       {"encode", 1, 1, true, false, "JSON"},
    {"validate", 1, -1, false, false, "FILE..."}, {"info", 1, 1, false, false, "FILE"},
    {"diff", 2, 2, false, false, "A B"},          {"thumbnail", 1, 1, true, true, "FILE"},
};

}  // namespace

std::optional<std::string> ParseLevelToolArgs(const std::vector<std::string>& args,
                                              LevelToolCommand& c) {
    if (args.empty()) return "level: subcommand missing";
    c.name = args[0];
    const Subcommand* usage = nullptr;
    for (const Subcommand& s : kSubcommands)
        if (c.name == s.name) usage = &s;
    if (!usage)
        return "level: unknown subcommand " + QuoteText(c.name) + " (see tumbleyard level --help)";
    const std::string me = "level " + c.name + ": ";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && usage->output) {
            if (i + 1 >= args.size()) return me + "-o needs a file";
            if (c.output) return me + "-o given twice";
            c.output = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return me + "unknown option " + QuoteText(a) + " (see tumbleyard level --help)";
        } else {
            c.files.push_back(a);
        }
    }
    const int n = int(c.files.size());
    if (n < usage->minFiles || (usage->maxFiles >= 0 && n > usage->maxFiles))
        return me + "expects " + usage->files + (n < usage->minFiles ? "" : " only");
    if (usage->outputRequired && !c.output) return me + "-o " + "PNG missing";
    return std::nullopt;
}

}  // namespace ty
