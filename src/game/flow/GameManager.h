#pragma once
// The game state machine of a map scene: spawns the character, switches
// between Editor, Player and Ragdoll, and scores a ragdoll run. Every button,
// trap and shop slot that changes the state goes through here.
#include <vector>

#include "game/flow/GameState.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class PlayerController;
class RagdollController;
class FinalPosition;
class SettingsStore;

class GameManager : public Behaviour<GameManager> {
public:
    static inline SceneSingleton<GameManager> instance;

    GameState _GameState = GameState::Player;
    Ref<GameObject> currentPlayer;
    Ref<GameObject> currentRagdoll;
    Ref<PlayerController> _playerController;
    Ref<RagdollController> _playerRagdoll;
    std::vector<Ref<PlayerController>> _ClonedPlayers;
    std::vector<Ref<GameObject>> _ClonedRagdolls;
    Ref<GameObject> editorCamera;
    Ref<GameObject> orbitRagdollCamera;
    Ref<GameObject> carCamera;
    int characterID = 0;
    int highScore = 0;
    int scoreCount = 0;
    float timerScore = 0.0f;
    bool isX2Score = false;
    Ref<FinalPosition> _FinalPosition;
    bool isFinalActivated = false;
    int counterFinal = 0;
    // Game time of the last switch to Ragdoll and of that run's end; -1 until then.
    // Kept for reports and tests; nothing in the game reads them.
    double runStartTime = -1.0;
    double runEndTime = -1.0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitRefs(RefRemapper& r) override;

    void ActivePlayer();
    void ActiveRagdoll();
    void ActiveEditor();
    void ResetSkin();
    bool isMainPlayer(const GameObject* root) const;
    void SetCameraOrbitTarget(Transform* target);
    void SpawnWeapon(int id);
    void SpawnCar(int id);
    void ChangeCameraView();
    void KickPlayer();
    void PunchPlayer();
    void Shoot(bool value);
    void DropWeapon();
    void CopyPlayer();
    void PlusScore(int score, int partID);

    // One score tick (also driven directly by tests).
    void ScoreTick();

private:
    SettingsStore* Settings() const;
    void HideFinal();
    void LeaveCarAndDestroyCharacter();
    void DestroyClones();
    void StoreHighScoreIfBeaten();
    // Stores a beaten high score and writes both to the score line.
    void ShowScore();
    void CopyAt(Vector3 p);
};

}  // namespace ty
