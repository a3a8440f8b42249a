#include "voxel/data/DebrisBudget.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

int DebrisBudget::FromSettings(const SettingsStore* settings) {
    if (!settings || !settings->HasKey(kSettingKey)) return kDefault;
    if (settings->TypeOf(kSettingKey) != SettingType::Int) {
        Log::Warning(std::string("Setting \"") + kSettingKey + "\" is not a whole number; using " +
                     std::to_string(kDefault));
        return kDefault;
    }
    const int value = settings->GetInt(kSettingKey, kDefault);
    if (value < kMin || value > kMax) {
        const std::string range = std::to_string(kMin) + ".." + std::to_string(kMax);
        Log::Warning(std::string("Setting \"") + kSettingKey + "\" = " + std::to_string(value) +
                     " is outside " + range + "; using " + std::to_string(kDefault));
        return kDefault;
    }
    return value;
}

void DebrisBudget::Track(GameObject& piece, GameObject& tmpl) {
    Piece p;
    p.object = Ref<GameObject>(&piece);
    p.tmpl = Ref<GameObject>(&tmpl);
    p.anchor = piece.transform().position();
    pieces_.push_back(std::move(p));
}

int DebrisBudget::Count() const {
    int n = 0;
    for (const Piece& p : pieces_)
        if (p.shrunk < 0.0f && p.object && p.object->activeInHierarchy()) ++n;
    return n;
}

int DebrisBudget::ShrinkingCount() const {
    int n = 0;
    for (const Piece& p : pieces_)
        if (p.shrunk >= 0.0f && p.object) ++n;
    return n;
}

bool DebrisBudget::Resting(const GameObject& g) {
    const Rigidbody* rb = g.GetComponent<Rigidbody>();
    return !rb || !rb->isActiveAndEnabled() || rb->IsResting();
}

bool DebrisBudget::Stuck(Piece& p, float dt) {
    const GameObject& g = *p.object;
    const Rigidbody* rb = g.GetComponent<Rigidbody>();
    const Vector3 at = g.transform().position();
    if (!rb || !rb->isActiveAndEnabled() || rb->isKinematic() || rb->IsResting() ||
        (at - p.anchor).sqrMagnitude() > kRestlessDistance * kRestlessDistance) {
        p.restless = 0.0f;
        p.anchor = at;
        return false;
    }
    p.restless += dt;
    return p.restless > kRestlessSeconds;
}

void DebrisBudget::StartShrinking(Piece& p) {
    GameObject& g = *p.object;
    ++sentAway;
    p.shrunk = 0.0f;
    p.scale = g.transform().localScale();
    // Colliders first: without its body a collider would stay behind as a fixed one.
    for (Collider* c : g.GetComponentsInChildren<Collider>()) c->setEnabled(false);
    if (Rigidbody* rb = g.GetComponent<Rigidbody>()) rb->setEnabled(false);
}

void DebrisBudget::DropGone() {
    std::erase_if(pieces_, [](const Piece& p) { return !p.object; });
}

void DebrisBudget::ShrinkOldest(int excess, bool restingOnly) {
    for (Piece& p : pieces_) {
        if (excess <= 0) return;
        if (p.shrunk >= 0.0f || !p.object->activeInHierarchy()) continue;
        if (restingOnly && !Resting(*p.object)) continue;
        StartShrinking(p);
        --excess;
    }
}

void DebrisBudget::Trim() {
    DropGone();
    ShrinkOldest(Count() - budget, false);
}

void DebrisBudget::Update(float dt, const Done& done) {
    DropGone();
    for (Piece& p : pieces_)
        if (p.shrunk < 0.0f && p.object->activeInHierarchy() && Stuck(p, dt)) {
            ++sentAwayRestless;
            StartShrinking(p);
        }
    ShrinkOldest(Count() - budget, true);
    // Far past the budget, moving pieces go too, oldest first.
    ShrinkOldest(Count() - 2 * budget, false);

    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (it->shrunk < 0.0f) {
            ++it;
            continue;
        }
        it->shrunk += dt;
        GameObject& g = *it->object;
        const float left = 1.0f - std::min(it->shrunk / kShrinkSeconds, 1.0f);
        if (left > 0.0f) {
            g.transform().setLocalScale(it->scale * left);
            ++it;
            continue;
        }
        GameObject* tmpl = it->tmpl.get();
        it = pieces_.erase(it);
        done(g, tmpl);
    }
}

}  // namespace ty
