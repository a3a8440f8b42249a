#include "content/DartsBoard.h"

#include <string>

#include "content/CombatSounds.h"
#include "content/VoxelKit.h"
#include "game/props/ActionInvoke.h"
#include "game/weapons/Darts.h"
#include "game/weapons/DartsPart.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ty::content {
namespace {

// The board's face is at this height and depth; darts stick out of it along +z.
constexpr float kFaceY = 1.5f;
constexpr float kFaceZ = 0.05f;
constexpr float kDartLength = 0.28f;

void Look(Engine& e, GameObject* parent, const char* name, Vector3 centre, Vector3 size, Color c) {
    GameObject* g = e.CreateGameObject(name, &parent->transform());
    g->transform().setLocalPosition(centre);
    g->AddComponent<MeshFilter>(Primitives::Box(size, c));
    g->AddComponent<MeshRenderer>()->castShadows = true;
}

// A dart under a holder at its stuck spot (`x`, `y` on the face), tilted a little.
void Dart(Engine& e, GameObject* root, int i, float x, float y, Vector3 tilt) {
    GameObject* holder = e.CreateGameObject("DartSpot" + std::to_string(i), &root->transform());
    holder->transform().setLocalPosition({x, kFaceY + y, kFaceZ + 0.005f});
    holder->transform().setLocalEulerAngles(tilt);
    GameObject* dart = e.CreateGameObject("Dart", &holder->transform());
    // Thick enough for a flying limb to catch, and clear of the board so that a
    // freed dart is not pushed out of it.
    auto* box = dart->AddComponent<BoxCollider>();
    box->setCenter({0, 0, kDartLength * 0.5f});
    box->setSize({0.09f, 0.09f, kDartLength});
    auto* body = dart->AddComponent<Rigidbody>();
    body->setMass(0.05f);
    body->setIsKinematic(true);
    Look(e, dart, "Shaft", {0, 0, kDartLength * 0.45f}, {0.025f, 0.025f, kDartLength * 0.9f},
         Color::FromHex(0xC0C6CC));
    const Color flight = i % 2 ? Color::FromHex(0xE74C3C) : Color::FromHex(0x2E86DE);
    Look(e, dart, "Flight", {0, 0, kDartLength * 0.9f}, {0.09f, 0.09f, 0.06f}, flight);
    dart->AddComponent<DartsPart>()->_Body = Ref<Rigidbody>(body);
}

}  // namespace

GameObject* DartsTemplate(Engine& e) {
    if (GameObject* t = e.templates().Get("Darts")) return t;
    GameObject* root = e.templates().Create("Darts");
    GameObject* post = SolidBox(e, *root, "Post", {0, 0.6f, -0.1f}, {0.16f, 1.2f, 0.16f});
    VoxelLook(e, *post, "models/dartsboard", 1, 0.05f, {0, -0.6f, 0});
    GameObject* board = SolidBox(e, *root, "Board", {0, kFaceY, 0}, {0.9f, 0.9f, 2 * kFaceZ});
    VoxelLook(e, *board, "models/dartsboard", 0, 0.05f, {0, -0.45f, 0});
    const struct {
        float x, y;
        Vector3 tilt;
    } spots[] = {{0.0f, 0.02f, {0, 0, 0}},
                 {-0.22f, 0.18f, {-8, 6, 0}},
                 {0.25f, 0.12f, {-4, -10, 0}},
                 {-0.15f, -0.24f, {6, 4, 0}},
                 {0.2f, -0.2f, {10, -6, 0}}};
    int i = 0;
    for (const auto& s : spots) Dart(e, root, i++, s.x, s.y, s.tilt);

    auto* src = AddCombatSource(e, *root, CombatSound::DartThunk);
    auto* darts = root->AddComponent<Darts>();
    darts->_Source = Ref<AudioSource>(src);
    darts->CollectParts();
    root->AddComponent<ActionInvoke>()->_Event.AddListener(darts, &Darts::ResetState);
    return root;
}

}  // namespace ty::content
