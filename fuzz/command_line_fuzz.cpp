// Arbitrary argument vectors (words split at NUL bytes) through the parsing of
// every command, nothing run. A refusal is one line; what run accepts stays
// within the run's limits; parsing is a function of the words alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLineArgs.h"
#include "app/VoxOptions.h"
#include "game/maps/LevelToolArgs.h"

namespace {

using namespace ty::app;

void CheckLine(const std::string& message, const char* prefix) {
    if (message.empty() || message.find('\n') != std::string::npos) __builtin_trap();
    if (message.rfind(prefix, 0) != 0) __builtin_trap();
}

void CheckRun(const RunOptions& o) {
    if (o.help) return;
    if (o.scene.empty() && !o.openPath) __builtin_trap();
    if (o.mapName && o.openPath) __builtin_trap();
    if (!(o.frameDt >= kMinFrameDt && o.frameDt <= 1)) __builtin_trap();
    if (o.threads && (*o.threads < 0 || *o.threads > kMaxRunThreads)) __builtin_trap();
    const int frames = RunFrameCount(o);
    if (frames < 0 || frames > kMaxRunFrames) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0) words.push_back(word);

    CommandLineArgs args, again;
    std::string error, againError;
    const bool ok = ParseCommandLine(words, args, error);
    if (ParseCommandLine(words, again, againError) != ok || againError != error) __builtin_trap();
    if (!ok) {
        CheckLine(error, "tumbleyard");
        return 0;
    }
    if (args.kind != CommandKind::Play && args.rest.size() + 1 != words.size()) __builtin_trap();
    switch (args.kind) {
        case CommandKind::Run:
            CheckRun(args.run);
            break;
        case CommandKind::Replay:
            if (!args.replay.help && args.replay.file.empty()) __builtin_trap();
            break;
        case CommandKind::Level: {
            ty::LevelToolCommand level;
            if (auto why = ParseLevelToolArgs(args.rest, level)) {
                CheckLine(*why, "level");
            } else if (level.files.empty()) {
                __builtin_trap();
            }
            break;
        }
        case CommandKind::Vox: {
            VoxOptions vox;
            if (auto failure = ParseVoxOptions(args.rest, vox)) {
                if (failure->code != kVoxBadUsage) __builtin_trap();
                CheckLine(failure->message, "vox");
            } else if (vox.file.empty() || (vox.shape && !(vox.shape->range == vox.shape->range))) {
                __builtin_trap();
            }
            break;
        }
        default:
            break;
    }
    return 0;
}
