#include "game/flow/GameManager.h"

#include <sstream>

#include "game/editor/SpawnedObjects.h"
#include "game/editor/Spawner.h"
#include "game/flow/FinalPosition.h"
#include "game/flow/OpenMap.h"
#include "game/flow/SettingsSaver.h"
#include "game/flow/StoredSettings.h"
#include "game/flow/UIController.h"
#include "game/player/CameraOrbit.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerController.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/core/FailSoft.h"
#include "platform/io/SettingsStore.h"
#include "services/AnalyticsEventSender.h"

namespace ty {
namespace {

// The skin indexes the spawner's character templates.
int SpawnableSkin(const SettingsStore* s) {
    const Spawner* spawner = Spawner::instance.get();
    return StoredSkin(s, spawner ? static_cast<int>(spawner->_CharacterTemplates.size()) : 0);
}

}  // namespace

void GameManager::VisitRefs(RefRemapper& r) {
    r(currentPlayer);
    r(currentRagdoll);
    r(_playerController);
    r(_playerRagdoll);
    r(_ClonedPlayers);
    r(_ClonedRagdolls);
    r(editorCamera);
    r(orbitRagdollCamera);
    r(carCamera);
    r(_FinalPosition);
}

SettingsStore* GameManager::Settings() const { return engine().settings(); }

void GameManager::Awake() { instance.Claim(*this); }

void GameManager::Start() {
    time().targetFrameRate = 60;
    SettingsStore* s = Settings();
    characterID = SpawnableSkin(s);
    highScore = StoredHighScore(s);
    ActivePlayer();
}

// Rearms the finish as well as hiding it: if isFinalActivated stayed true, Update would not tick
// the next run.
void GameManager::HideFinal() {
    if (_FinalPosition) _FinalPosition->ActiveFinalPos(false, Vector3{});
    counterFinal = 0;
    isFinalActivated = false;
}

void GameManager::LeaveCarAndDestroyCharacter() {
    if (!currentPlayer) return;
    // The car is left first, while the player it holds has not yet been destroyed.
    if (_playerController && _playerController->IsPlayerInCar()) _playerController->SetOutCar();
    engine().Destroy(currentPlayer.get());
}

void GameManager::DestroyClones() {
    for (auto& c : _ClonedPlayers)
        if (c) engine().Destroy(&c->gameObject());
    _ClonedPlayers.clear();
    for (auto& r : _ClonedRagdolls)
        if (r) engine().Destroy(r.get());
    _ClonedRagdolls.clear();
}

void GameManager::ActivePlayer() {
    if (currentPlayer) {
        LeaveCarAndDestroyCharacter();
        currentPlayer = nullptr;
        ActivePlayer();
        return;
    }
    Spawner* spawner = Spawner::instance.get();
    if (!spawner) return;
    GameObject* spawned = spawner->SpawnCharacter(characterID);
    currentPlayer = Ref<GameObject>(&spawned->transform().root().gameObject());
    _playerController = Ref<PlayerController>(currentPlayer->GetComponent<PlayerController>());
    _playerRagdoll =
        _playerController ? _playerController->_RagdollController : Ref<RagdollController>();
    _GameState = GameState::Player;
    SettingsSaver::FlushNow();
    spawner->SetActiveEditorView(false);
    if (editorCamera) editorCamera->SetActive(false);
    if (orbitRagdollCamera) orbitRagdollCamera->SetActive(false);
    if (currentRagdoll) {
        engine().Destroy(currentRagdoll.get());
        currentRagdoll = nullptr;
    }
    if (UIController::instance) UIController::instance->ActiveStateUI(GameState::Player);
    if (SpawnedObjects::instance) {
        SpawnedObjects::instance->ResetStatePlacements();
        SpawnedObjects::instance->ResetEnemys(false);
    }
    HideFinal();
    DestroyClones();
}

void GameManager::SetCameraOrbitTarget(Transform* target) {
    TY_FAIL_NULL(this, orbitRagdollCamera, "the map has no orbit camera for the ragdoll");
    CameraOrbit* orbit = orbitRagdollCamera->GetComponent<CameraOrbit>();
    TY_FAIL_NULL(this, orbit, "the ragdoll's orbit camera carries no CameraOrbit");
    orbit->target = Ref<Transform>(target);
    GameObject* cam = _playerController ? _playerController->GetCamera() : nullptr;
    orbit->ActiveCameraOrbit(cam ? &cam->transform() : nullptr);
}

void GameManager::ActiveRagdoll() {
    if (!currentPlayer) return;
    if (_playerRagdoll) SetCameraOrbitTarget(_playerRagdoll->plevis.get());
    if (orbitRagdollCamera) orbitRagdollCamera->SetActive(true);
    currentRagdoll =
        _playerRagdoll ? Ref<GameObject>(&_playerRagdoll->gameObject()) : Ref<GameObject>();
    if (_playerController) _playerController->ActiveRagdoll();
    scoreCount = 0;
    scoreLedger.Clear();
    timerScore = 0.0f;
    _GameState = GameState::Ragdoll;
    SettingsSaver::FlushNow();
    runStartTime = time().time;
    runEndTime = -1.0;
    engine().Destroy(currentPlayer.get());
    if (UIController::instance) {
        UIController::instance->ActiveStateUI(GameState::Ragdoll);
        UIController::instance->SetScoreText(0, highScore);
    }
    HideFinal();
    auto clones = _ClonedPlayers;
    for (auto& c : clones) {
        if (!c) continue;
        if (c->_RagdollController)
            _ClonedRagdolls.push_back(Ref<GameObject>(&c->_RagdollController->gameObject()));
        c->ActiveRagdoll();
    }
}

void GameManager::ActiveEditor() {
    if (_GameState == GameState::Editor) return;
    HideFinal();
    LeaveCarAndDestroyCharacter();
    DestroyClones();
    _GameState = GameState::Editor;
    SettingsSaver::FlushNow();
    if (editorCamera) editorCamera->SetActive(true);
    if (orbitRagdollCamera) orbitRagdollCamera->SetActive(false);
    if (currentRagdoll) {
        engine().Destroy(currentRagdoll.get());
        currentRagdoll = nullptr;
    }
    if (Spawner* spawner = Spawner::instance.get()) {
        spawner->SetActiveEditorView(true);
        if (editorCamera && editorCamera->transform().position().sqrMagnitude() < 9.9999994e-11f) {
            editorCamera->transform().setPosition(spawner->transform().position() +
                                                  Vector3{0, 2, 0});
            editorCamera->transform().setRotation(spawner->transform().rotation());
        }
    }
    if (SpawnedObjects::instance) {
        SpawnedObjects::instance->ResetEnemys(true);
        SpawnedObjects::instance->ResetStatePlacements();
    }
    if (UIController::instance) UIController::instance->ActiveStateUI(GameState::Editor);
    if (AnalyticsEventSender* a = AnalyticsEventSender::instance.get())
        a->SendEventOpenEditor(OpenMapName(engine()));
}

void GameManager::ResetSkin() {
    characterID = SpawnableSkin(Settings());
    ActivePlayer();
}

// Expects the root object of a hierarchy, since currentPlayer holds a root. A child of the player,
// a clone or null gives false.
bool GameManager::isMainPlayer(const GameObject* root) const {
    return root && currentPlayer.get() == root;
}

void GameManager::SpawnWeapon(int id) {
    if (!currentPlayer || !_playerController || !Spawner::instance) return;
    auto& list = Spawner::instance->weaponTemplates;
    TY_FAIL_INDEX(this, id, list.size(), "no weapon template with this id");
    const Ref<GameObject>& weapon = list[static_cast<size_t>(id)];
    TY_FAIL_NULL(this, weapon, "the spawner's weapon template is missing");
    _playerController->SetWeaponToPlayer(*weapon, id);
}

void GameManager::SpawnCar(int id) {
    if (!currentPlayer || !_playerController || !Spawner::instance) return;
    auto& list = Spawner::instance->carTemplates;
    TY_FAIL_INDEX(this, id, list.size(), "no car template with this id");
    const Ref<GameObject>& carTemplate = list[static_cast<size_t>(id)];
    TY_FAIL_NULL(this, carTemplate, "the spawner's car template is missing");
    Vector3 p =
        currentPlayer->transform().position() + Vector3{0, 1, 0} + _playerController->GetForward();
    GameObject* car = engine().Instantiate(*carTemplate, p, Quaternion::identity());
    car->transform().setPosition(p);
    car->transform().setRight(currentPlayer->transform().forward());
}

void GameManager::ChangeCameraView() {
    if (currentPlayer && _playerController) _playerController->ChangeCameraView();
}

void GameManager::KickPlayer() {
    if (!currentPlayer || !_playerController) return;
    _playerController->ActiveKickState();
    for (auto& c : _ClonedPlayers)
        if (c) c->ActiveKickState();
}

void GameManager::PunchPlayer() {
    if (!currentPlayer || !_playerController) return;
    _playerController->ActivePunchState();
    for (auto& c : _ClonedPlayers)
        if (c) c->ActivePunchState();
}

void GameManager::Shoot(bool value) {
    if (currentPlayer && _playerController) _playerController->Shoot(value);
}

void GameManager::DropWeapon() {
    if (currentPlayer && _playerController) _playerController->DropWeapon();
}

void GameManager::StoreHighScoreIfBeaten() {
    // Equalling the record does not count as beating it, so nothing is written then.
    if (scoreCount <= highScore) return;
    highScore = scoreCount;
    // The store writes its file when the session ends.
    if (SettingsStore* s = Settings()) s->SetInt("HighScore", highScore);
}

void GameManager::ShowScore() {
    StoreHighScoreIfBeaten();
    if (UIController::instance) UIController::instance->SetScoreText(scoreCount, highScore);
}

void GameManager::PlusScore(int score, int partID, float impactSpeed) {
    const int base = score;
    if (isX2Score) score *= 2;
    scoreCount += score;
    if (partID == -1)
        scoreLedger.Add({ScoreKind::Distance, -1, 0.0f, score, score - base});
    else
        scoreLedger.Add({ScoreKind::BoneCrack, partID,
                         impactSpeed >= 0.0f ? impactSpeed : static_cast<float>(base), score,
                         score - base});
    if (partID != -1 && UIController::instance)
        UIController::instance->SpawnScoreDamage(score, partID);
    // At once, not at the next tick: cracks after the end of a run have no tick to wait for.
    ShowScore();
}

void GameManager::Update() {
    if (_GameState != GameState::Ragdoll || isFinalActivated) return;
    // A stopped clock (the pause) is no game frame: no tick may land in it.
    if (time().deltaTime <= 0.0f) return;
    if (timerScore < 0.5f) {
        timerScore += time().deltaTime;
        return;
    }
    timerScore = 0.0f;
    ScoreTick();
}

void GameManager::ScoreTick() {
    float speed = _playerRagdoll ? _playerRagdoll->GetMagnitude() : 0.0f;
    if (speed > 0.5f) {
        scoreCount += isX2Score ? 2 : 1;
        scoreLedger.Add({ScoreKind::Tumble, -1, 0.0f, isX2Score ? 2 : 1, isX2Score ? 1 : 0});
        ShowScore();
        return;
    }
    counterFinal += 1;
    if (counterFinal == 2) {
        isFinalActivated = true;
        runEndTime = time().time;
        if (_FinalPosition)
            _FinalPosition->ActiveFinalPos(true, _playerRagdoll && _playerRagdoll->plevis
                                                     ? _playerRagdoll->plevis->position()
                                                     : Vector3{});
    }
}

void GameManager::CopyAt(Vector3 p) {
    GameObject* copy = engine().Instantiate(*currentPlayer.get(), p, Quaternion::identity());
    copy->transform().setPosition(p);
    if (auto* pc = copy->GetComponent<PlayerController>()) pc->CopyPlayer();
    Vector3 a = copy->transform().position();
    std::ostringstream line;
    line << "(" << p.x << ", " << p.y << ", " << p.z << ")//(" << a.x << ", " << a.y << ", " << a.z
         << ")";
    Log::Info(line.str());
}

void GameManager::CopyPlayer() {
    if (!currentPlayer) return;
    int n = static_cast<int>(_ClonedPlayers.size());
    // Eight listed clones block further copies. Below that a call makes two, so one made at six
    // can bring the list to eight.
    if (n > 7) return;
    Vector3 pos = currentPlayer->transform().position();
    if (n == 0) {
        Vector3 right = currentPlayer->transform().right();
        CopyAt(pos + right);
        CopyAt(pos - right);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        Vector3 u = random().insideUnitSphere();
        // u.y is left out, so the copies keep the player's height and appear at most 1.5 units
        // away horizontally.
        CopyAt({pos.x + 1.5f * u.x, pos.y, pos.z + 1.5f * u.z});
    }
}

}  // namespace ty
