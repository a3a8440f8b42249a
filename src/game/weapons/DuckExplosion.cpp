#include "game/weapons/DuckExplosion.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/SoundEffects.h"
#include "game/ragdoll/CharacterPart.h"
#include "game/ragdoll/RagdollController.h"
#include "game/weapons/DuckTally.h"
#include "game/weapons/Launch.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ty {

void DuckExplosion::Awake() { DuckTally::Ensure(engine()); }

void DuckExplosion::VisitRefs(RefRemapper& r) {
    r(_AudioSource);
    _EventBlast.VisitRefs(r);
}

void DuckExplosion::Start() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->_GameState == GameState::Editor) return;
    exploded = true;
    const Vector3 at = transform().position();
    const Vector3 up = transform().up();
    const Vector3 centre = at + up * 0.5f;
    std::vector<RagdollController*> thrown;
    for (Collider* c : Physics::OverlapSphere(engine(), at, kRadius)) {
        CharacterPart* part = c->GetComponent<CharacterPart>();
        RagdollController* rc = part ? part->_RagdollController.get() : nullptr;
        if (!rc) continue;
        LaunchRagdoll(*rc, (UnitTowards(centre, rc->transform().position()) + up) * force);
        if (std::find(thrown.begin(), thrown.end(), rc) == thrown.end()) thrown.push_back(rc);
    }
    if (DuckTally* tally = DuckTally::Of(*this)) {
        ++tally->explosions;
        for (RagdollController* rc : thrown)
            ++(rc->isPlayer ? tally->blastPlayers : tally->blastEnemies);
    }
    if (_AudioSource && SoundEffectsOn(engine())) _AudioSource->Play();
    _EventBlast.Invoke();
    engine().Destroy(&gameObject(), kSeconds);
}

}  // namespace ty
