#include "content/Traps.h"

#include <string>

#include "content/CombatSounds.h"
#include "content/GameLayers.h"
#include "content/VoxelKit.h"
#include "game/props/ActionInvoke.h"
#include "game/props/Bounce.h"
#include "game/props/GateX2.h"
#include "game/props/Gear.h"
#include "game/props/Mine.h"
#include "game/props/PhysicsPlace.h"
#include "game/props/PlaySound.h"
#include "game/props/Slide.h"
#include "game/props/SpiderWeb.h"
#include "game/props/TriggerAction.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

namespace ty::content {
namespace {

// A one-shot effect: a burst of particles when it appears, gone a little later.
class BurstOnce : public Behaviour<BurstOnce> {
public:
    int count = 60;
    float seconds = 2.0f;
    void Start() override {
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Emit(count);
        engine().Destroy(&gameObject(), seconds);
    }
};

const Color kWeb = Color::FromHex(0xEDEDED);

// A thin coloured box that is only seen (the web's strands, too fine for voxels).
void Strand(Engine& e, GameObject* parent, Vector3 centre, Vector3 size,
            Quaternion rotation = Quaternion::identity()) {
    GameObject* g = e.CreateGameObject("Strand", &parent->transform());
    g->transform().setLocalPosition(centre);
    g->transform().setLocalRotation(rotation);
    g->AddComponent<MeshFilter>(Primitives::Box(size, kWeb));
    g->AddComponent<MeshRenderer>()->castShadows = true;
}

// The volume a trap watches, on a child of its own on "Trigger": the editor puts placed
// objects on "Editor", which a standing enemy's bones pass through (they ride inside its
// body there), and keeps a child's own layer. A kinematic body on the trap hands the
// volume's events to the trap's components. The view ray does not stop on the volume, so
// every trap needs a solid part to be picked up by.
void Trigger(Engine& e, GameObject* g, Vector3 centre, Vector3 size) {
    GameObject* volume = e.CreateGameObject("TriggerVolume", &g->transform());
    volume->layer = GameLayer(e, "Trigger");
    auto* box = volume->AddComponent<BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
    box->setIsTrigger(true);
    if (!g->GetComponent<Rigidbody>()) g->AddComponent<Rigidbody>()->setIsKinematic(true);
}

// A sound the trap plays through PlaySound when its content event fires.
PlaySound* Sound(Engine& e, GameObject* g, CombatSound sound, float volume) {
    auto* play = g->AddComponent<PlaySound>();
    play->_Source = Ref<AudioSource>(AddCombatSource(e, *g, sound, volume));
    return play;
}

// The sound plays whenever a body part enters the trap's trigger.
void SoundOnEnter(Engine& e, GameObject* g, CombatSound sound, float volume) {
    g->AddComponent<TriggerAction>()->_Event.AddListener(Sound(e, g, sound, volume),
                                                         &PlaySound::Play);
}

GameObject* ExplosionTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("MineExplosion")) return t;
    GameObject* t = e.templates().Create("MineExplosion");
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->rateOverTime = 0.0f;
    ps->duration = 0.1f;
    ps->startLifetime = MinMax(0.4f, 0.9f);
    ps->startSpeed = MinMax(3.0f, 8.0f);
    ps->startSize = MinMax(0.2f, 0.5f);
    ps->shape = ParticleShape::Hemisphere;
    ps->shapeRadius = 0.3f;
    ps->drag = 1.5f;
    ps->maxParticles = 80;
    ps->endSizeMultiplier = 0.2f;
    ps->colorOverLifetime = Gradient({{Color::FromHex(0xFFE08A), 0.0f},
                                      {Color::FromHex(0xFF7A1A), 0.3f},
                                      {Color(0.25f, 0.25f, 0.25f, 0.0f), 1.0f}});
    t->AddComponent<BurstOnce>();
    return t;
}

void MineTemplate(Engine& e, GameObject* t) {
    Trigger(e, t, {0, 0.3f, 0}, {1.2f, 0.6f, 1.2f});
    auto* mine = t->AddComponent<Mine>();
    mine->force = 12.0f;
    mine->particleBomb = Ref<GameObject>(ExplosionTemplate(e));
    PlaySound* boom = Sound(e, t, CombatSound::MineExplosion, 1.0f);
    mine->_eventAtDestroy.AddListener(boom, &PlaySound::Play);
    SolidBox(e, *t, "Casing", {0, 0.06f, 0}, {0.8f, 0.12f, 0.8f});
    VoxelLook(e, *t, "models/mine", 0, 0.04f, {});
}

void BouncePadTemplate(Engine& e, GameObject* t) {
    Trigger(e, t, {0, 0.45f, 0}, {1.6f, 0.5f, 1.6f});
    auto* pad = t->AddComponent<Bounce>();
    pad->power = 16.0f;
    pad->isActiveRagdoll = true;
    SoundOnEnter(e, t, CombatSound::BounceBoing, 0.8f);
    SolidBox(e, *t, "Base", {0, 0.1f, 0}, {1.6f, 0.2f, 1.6f});
    VoxelLook(e, *t, "models/bouncepad", 0, 0.04f, {});
}

void SlideTemplate(Engine& e, GameObject* t) {
    Trigger(e, t, {0, 0.4f, 0}, {2.0f, 0.6f, 4.0f});
    auto* slide = t->AddComponent<Slide>();
    slide->power = 25.0f;
    slide->isActiveRagdoll = true;
    SoundOnEnter(e, t, CombatSound::SlideWhoosh, 0.7f);
    SolidBox(e, *t, "Belt", {0, 0.05f, 0}, {2.0f, 0.1f, 4.0f});
    // Its chevrons show which way it pushes (forward).
    VoxelLook(e, *t, "models/pushbelt", 0, 0.05f, {});
}

void GearTemplate(Engine& e, GameObject* t) {
    auto* rb = t->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto* gear = t->AddComponent<Gear>();
    gear->speed = 120.0f;
    gear->power = 25.0f;
    // Heard from nearby only, all the time it turns.
    AudioSource* grind = AddCombatSource(e, *t, CombatSound::GearGrind, 0.5f);
    grind->playOnAwake = true;
    grind->maxDistance = 25.0f;
    SolidBox(e, *t, "Hub", {0, 0.3f, 0}, {0.8f, 0.6f, 0.8f});
    for (int i = 0; i < 4; ++i)
        SolidBox(e, *t, "Tooth", {0, 0.3f, 0}, {3.0f, 0.4f, 0.3f},
                 Quaternion::Euler(0, 45.0f * float(i), 0));
    VoxelLook(e, *t, "models/gear", 0, 0.05f, {});
}

void SpiderWebTemplate(Engine& e, GameObject* t) {
    Trigger(e, t, {0, 1.3f, 0}, {2.4f, 2.4f, 0.3f});
    t->AddComponent<SpiderWeb>();
    SoundOnEnter(e, t, CombatSound::WebStretch, 0.8f);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* post = SolidBox(e, *t, "Post", {1.3f * side, 1.3f, 0}, {0.12f, 2.6f, 0.12f});
        VoxelLook(e, *post, "models/webpost", 0, 0.04f, {0, -1.3f, 0});
    }
    for (int i = 0; i < 4; ++i) {
        const float d = -0.9f + 0.6f * float(i);
        Strand(e, t, {d, 1.3f, 0}, {0.03f, 2.4f, 0.03f});
        Strand(e, t, {0, 1.3f + d, 0}, {2.4f, 0.03f, 0.03f});
    }
    for (float a : {45.0f, -45.0f})
        Strand(e, t, {0, 1.3f, 0}, {0.03f, 3.2f, 0.03f}, Quaternion::Euler(0, 0, a));
}

void GateTemplate(Engine& e, GameObject* t) {
    Trigger(e, t, {0, 1.3f, 0}, {2.0f, 2.6f, 0.6f});
    t->AddComponent<GateX2>();
    SoundOnEnter(e, t, CombatSound::GateChime, 0.8f);
    for (float side : {-1.0f, 1.0f})
        SolidBox(e, *t, "Post", {1.2f * side, 1.4f, 0}, {0.3f, 2.8f, 0.3f});
    SolidBox(e, *t, "Lintel", {0, 2.95f, 0}, {2.7f, 0.3f, 0.3f});
    VoxelLook(e, *t, "models/gate", 0, 0.1f, {});
}

// Stands still until something knocks it, and stands up again when the map is reset.
void DominoTemplate(Engine& e, GameObject* t) {
    GameObject* block = SolidBox(e, *t, "Block", {0, 0.9f, 0}, {0.8f, 1.8f, 0.3f});
    // Seen only: a broken domino could not stand up again on reset.
    VoxelLook(e, *block, "models/domino", 0, 0.05f, {0, -0.9f, 0});
    auto* rb = block->AddComponent<Rigidbody>();
    rb->setMass(8.0f);
    rb->setIsKinematic(true);
    auto* place = block->AddComponent<PhysicsPlace>();
    place->_Body = Ref<Rigidbody>(rb);
    place->startPos = block->transform().localPosition();
    place->startRot = Vector3::zero();
    t->AddComponent<ActionInvoke>()->_Event.AddListener(place, &PhysicsPlace::ResetState);
}

struct TrapItem {
    const char* name;
    void (*build)(Engine&, GameObject*);
    Vector3 axes;
};

// Never renumber: ids follow kFirstTrapId in this order and maps on disk refer to them.
constexpr Vector3 kYawOnly{0, 1, 0};
constexpr Vector3 kAllAxes{1, 1, 1};
const TrapItem kTraps[] = {
    {"Mine", MineTemplate, kYawOnly},
    {"Bounce Pad", BouncePadTemplate, kAllAxes},
    {"Push Belt", SlideTemplate, kAllAxes},
    {"Gear", GearTemplate, kAllAxes},
    {"Spider Web", SpiderWebTemplate, kYawOnly},
    {"Gate X2", GateTemplate, kYawOnly},
    {"Domino", DominoTemplate, kYawOnly},
};

}  // namespace

void AppendTrapEntries(Engine& e, std::vector<CatalogueEntry>& entries) {
    int id = kFirstTrapId;
    for (const TrapItem& item : kTraps) {
        const std::string key = std::string("Trap.") + item.name;
        GameObject* t = e.templates().Get(key);
        if (!t) {
            t = e.templates().Create(key);
            t->name = item.name;
            item.build(e, t);
        }
        // Every trap sits on what the view ray hits.
        entries.push_back({id++, 0, item.name, t, item.axes, true});
    }
}

}  // namespace ty::content
