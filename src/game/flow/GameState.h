#pragma once

namespace ty {

// The game state of a map scene.
enum class GameState { Editor = 0, Player = 1, Ragdoll = 2 };

inline const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::Editor:
            return "Editor";
        case GameState::Player:
            return "Player";
        case GameState::Ragdoll:
            return "Ragdoll";
    }
    return "?";
}

}  // namespace ty
