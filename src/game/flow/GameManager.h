#pragma once
// The game state machine of a map scene: spawns the character, switches
// between Editor, Player and Ragdoll, and scores a ragdoll run. Every button,
// trap and shop slot that changes the state goes through here. Main thread only.
#include <vector>

#include "game/flow/GameState.h"
#include "game/flow/ScoreLedger.h"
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
    // Where this run's scoreCount came from; cleared with it at the switch to Ragdoll.
    ScoreLedger scoreLedger;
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

    // Respawns the character (and drops clones and ragdolls); without a spawner, nothing.
    void ActivePlayer();
    // Clones go too; without a character (Ragdoll, Editor) nothing. Its root goes at frame end.
    void ActiveRagdoll();
    // Already in Editor: nothing.
    void ActiveEditor();
    // Re-reads "PlayerSkin" (clamped to the spawner's skins), then ActivePlayer.
    void ResetSkin();
    // False for null and for clones.
    bool isMainPlayer(const GameObject* root) const;
    // From ActiveRagdoll; a missing orbit camera or CameraOrbit is logged once.
    void SetCameraOrbitTarget(Transform* target);
    // Needs a live character and a spawner; an id outside its templates is logged once.
    void SpawnWeapon(int id);
    // As SpawnWeapon, with the car templates; the car stands in front of the character.
    void SpawnCar(int id);
    // These five do nothing without a live character; kick and punch drive the clones too.
    void ChangeCameraView();
    void KickPlayer();
    void PunchPlayer();
    void Shoot(bool value);
    void DropWeapon();
    // Two more clones; nothing without a character or beyond 7 clones.
    void CopyPlayer();
    // Doubled under the bonus; partID -1 is the distance bonus, others also show a pop-up.
    // The high score and the score line follow at once. `impactSpeed` (m/s) is kept in the
    // score ledger; below 0 the score itself stands for it.
    void PlusScore(int score, int partID, float impactSpeed = -1.0f);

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
