#pragma once
// Recorded runs for the command line: writing the last one and playing one back
// headless in its map scene.
#include <nlohmann/json.hpp>
#include <string>

namespace ty {
class Engine;
class ScriptHooks;
}  // namespace ty

namespace ty::content {

// Ends the recording in progress and writes the last run to `path`; false with
// the reason (one line) when there was no ragdoll run or the write failed.
bool SaveLastReplay(Engine& engine, const std::string& path, std::string& error);

// Loads `path`, opens its scene and plays every frame; the figures go into
// `report`. False with the reason (one line) for a refused file or unknown scene.
bool PlayReplayHeadless(Engine& engine, const std::string& path, nlohmann::ordered_json& report,
                        std::string& error);

// Loads `path`, opens its scene with the player's ragdoll out and starts watching it
// in the scene's viewer (the window's replay). False with the reason (one line).
bool WatchReplay(Engine& engine, const std::string& path, std::string& error);
// Whether the scene's viewer is still playing a replay.
bool WatchingReplay();
// The report's "recording": what the recorder holds of the last run (frames, bodies,
// poses, events, sounds, file bytes and the recorder's memory).
void RegisterReplayReportField(ScriptHooks& hooks);

}  // namespace ty::content
