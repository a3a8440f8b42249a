#pragma once
// Watching a replay in a scripted run: the actions ReplayStart, ReplayPause,
// ReplaySpeed, ReplaySeek, ReplayStep, ReplayCamera, ReplayExit and ReplaySave,
// and the report field "replayView" (what the viewer and its end panel show as
// the run ends).
namespace ty {
class ScriptHooks;
}

namespace ty::content {

void RegisterReplayScriptHooks(ScriptHooks& hooks);

}  // namespace ty::content
