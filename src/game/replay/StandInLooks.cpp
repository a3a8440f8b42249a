#include "game/replay/StandInLooks.h"

#include <map>

namespace ty::replay {

namespace {

// Further than this from where its body first stood, an object is someone else.
constexpr float kMatchDistance = 2.5f;

}  // namespace

void StandInLooks::Gather(Engine& engine, Transform& stage) {
    std::map<GameObject*, size_t> index;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (r->transform().IsChildOf(stage)) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        // The nearest object up the chain that a body could have been recorded from.
        Transform* owner = &r->transform();
        while (owner && !bodyNames_.count(owner->gameObject().name)) owner = owner->parent();
        if (!owner) continue;
        auto [it, fresh] = index.emplace(&owner->gameObject(), candidates_.size());
        if (fresh) candidates_.push_back({owner->gameObject().name, owner->position(), {}, false});
        const Quaternion inv = Quaternion::Inverse(owner->rotation());
        candidates_[it->second].pieces.push_back(
            {filter->mesh, r->material, r->castShadows,
             inv * (r->transform().position() - owner->position()), inv * r->transform().rotation(),
             r->transform().lossyScale(), Ref<GameObject>(&r->gameObject())});
    }
}

void StandInLooks::Dress(Engine& engine, Transform& stage) {
    if (!gathered_) {
        gathered_ = true;
        Gather(engine, stage);
    }
    for (; seen_ < stage.childCount(); ++seen_) {
        Transform& standIn = *stage.GetChild(seen_);
        const std::string& name = standIn.gameObject().name;
        Candidate* best = nullptr;
        float bestDistance = kMatchDistance;
        for (Candidate& c : candidates_) {
            if (c.claimed || c.name != name) continue;
            const float d = Vector3::Distance(c.position, standIn.position());
            if (d < bestDistance) bestDistance = d, best = &c;
        }
        if (!best) continue;
        best->claimed = true;
        ++dressed_;
        for (const Piece& p : best->pieces) {
            GameObject* look = engine.CreateGameObject(name + " look", &standIn);
            look->transform().setLocalPosition(p.offset);
            look->transform().setLocalRotation(p.turn);
            look->transform().setLocalScale(p.scale);
            look->AddComponent<MeshFilter>(p.mesh);
            auto* r = look->AddComponent<MeshRenderer>();
            r->material = p.material;
            r->castShadows = p.castShadows;
            if (GameObject* o = p.original.get())
                if (auto* hidden = o->GetComponent<MeshRenderer>()) hidden->setEnabled(false);
        }
    }
}

}  // namespace ty::replay
