#include "content/Enemies.h"

#include "content/GameLayers.h"
#include "content/Humanoid.h"
#include "content/HumanoidClips.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/RagdollController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ty::content {
namespace {

// The bone's path below `root`, as clips address it.
std::string PathBelow(const Transform& root, const Transform& bone) {
    std::string path;
    for (const Transform* t = &bone; t && t != &root; t = t->parent())
        path = path.empty() ? t->gameObject().name : t->gameObject().name + "/" + path;
    return path;
}

// The idle clip with every bone's rest pose keyed where the clip leaves it alone, so that
// standing up after a tumble puts each bone back, not only the ones that breathe.
AnimationClip StandingClip(const Transform& root, const RagdollController& ragdoll) {
    AnimationClip clip = HumanoidIdleClip();
    for (const auto& body : ragdoll._Bodies) {
        const Transform& bone = body->transform();
        const std::string path = PathBelow(root, bone);
        const BoneTrack* track = clip.FindTrack(path);
        if (!track || !track->hasPosition()) clip.AddPositionKey(path, 0, bone.localPosition());
        if (!track || !track->hasRotation()) clip.AddRotationKey(path, 0, bone.localRotation());
    }
    return clip;
}

// A standing enemy's own body and trigger volume pass through its kinematic bones, which
// ride inside them; held in the editor, the body is on "Selected".
void EnemyLayerRules(Engine& e) {
    PhysicsWorld& world = PhysicsWorld::Get(e);
    const int bones = GameLayer(e, "EnemyRagdoll");
    for (const char* standing : {"Editor", "Selected", "Ignore Raycast"})
        world.SetLayerCollision(bones, e.layers().NameToLayer(standing), false);
}

GameObject* BuildEnemy(Engine& e, const EnemyLook& look) {
    GameObject* holder = e.templates().Create("Enemy." + look.name);
    GameObject* g = e.CreateGameObject("Enemy", &holder->transform());
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setMass(60.0f);
    rb->setConstraints(kFreezeRotation);
    rb->setIsKinematic(true);  // held still until play starts
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.28f);
    capsule->setHeight(1.7f);
    capsule->setCenter({0, 0.85f, 0});
    // Wider than the body, so a part that flies at it is inside before it bounces off.
    GameObject* volume = e.CreateGameObject("Trigger", &g->transform());
    volume->layer = e.layers().NameToLayer("Ignore Raycast");
    auto* trigger = volume->AddComponent<CapsuleCollider>();
    trigger->setIsTrigger(true);
    trigger->setRadius(0.45f);
    trigger->setHeight(1.9f);
    trigger->setCenter({0, 0.9f, 0});
    auto* anim = g->AddComponent<AnimationPlayer>();

    GameObject* body = e.CreateGameObject("Body", &g->transform());
    RagdollController* rc = HumanoidRagdoll(e, body->transform(), {look.model, look.hair},
                                            GameLayer(e, "EnemyRagdoll"));
    rc->isPlayer = false;
    rc->_playerForward = Ref<Transform>(&g->transform());
    anim->AddState("Idle", StandingClip(g->transform(), *rc));
    anim->playOnStart = "Idle";

    auto* enemy = g->AddComponent<Enemy>();
    enemy->animator = Ref<AnimationPlayer>(anim);
    enemy->_RagdollController = Ref<RagdollController>(rc);
    enemy->_myRB = Ref<Rigidbody>(rb);
    enemy->_Colliders = {Ref<Collider>(capsule), Ref<Collider>(trigger)};
    return holder;
}

}  // namespace

const std::vector<EnemyLook>& EnemyLooks() {
    static const std::vector<EnemyLook> looks = {
        {"Dummy", "body_dummy", Color::FromHex(0xF2C230)},
        {"Bruiser", "body_bruiser", Color::FromHex(0x2A2A2A)},
    };
    return looks;
}

std::vector<GameObject*> EnemyTemplates(Engine& e) {
    EnemyLayerRules(e);
    std::vector<GameObject*> out;
    for (const EnemyLook& look : EnemyLooks()) {
        GameObject* t = e.templates().Get("Enemy." + look.name);
        out.push_back(t ? t : BuildEnemy(e, look));
    }
    return out;
}

void AppendEnemyCatalogue(Engine& e, std::vector<CatalogueEntry>& catalogue) {
    const auto templates = EnemyTemplates(e);
    for (size_t i = 0; i < templates.size(); ++i)
        // Turned about the vertical only, and set down on what the view ray meets.
        catalogue.push_back(
            {static_cast<int>(i) + 1, 1, EnemyLooks()[i].name, templates[i], {0, 1, 0}, true});
}

}  // namespace ty::content
