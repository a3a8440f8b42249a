#pragma once
namespace ty::app {
class ScriptActions;

// Script actions for the game's own operations and the player's keys.
void AddGameActions(ScriptActions& actions);
// Report fields of the game flow (state, score, clones, pelvis, settings).
void AddGameReportFields();
}  // namespace ty::app
