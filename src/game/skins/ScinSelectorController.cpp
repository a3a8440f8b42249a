#include "game/skins/ScinSelectorController.h"

#include "game/skins/SkinSelector.h"

namespace ty {

void ScinSelectorController::VisitRefs(RefRemapper& r) {
    for (auto& s : _SkinSelectors) r(s);
}

void ScinSelectorController::Awake() {
    instance.Claim(*this);
    Random peek = engine().random();
    draws_.InitState(peek.NextUInt() ^ 0x5EED5C1Du);
}

void ScinSelectorController::Start() {
    for (auto& s : _SkinSelectors)
        if (s) s->SetScin(GetRandomID());
}

int ScinSelectorController::GetRandomID() {
    const SkinSelector* first = _SkinSelectors.empty() ? nullptr : _SkinSelectors[0].get();
    const int models = first ? static_cast<int>(first->_skins.size()) : 0;
    auto held = [&](int id) {
        for (auto& s : _SkinSelectors)
            if (s && s->id == id) return true;
        return false;
    };
    // Drawing again until free would never end when every number is shown.
    bool anyFree = false;
    for (int id = 1; id < models; ++id) anyFree = anyFree || !held(id);
    if (!anyFree) {
        Log::Error("ScinSelectorController: more skin pick-ups than skins to show");
        return models > 1 ? 1 : 0;
    }
    int id;
    do {
        id = draws_.Range(1, models);
    } while (held(id));
    return id;
}

void ScinSelectorController::ChangeSkin(SkinSelector& selector) { selector.SetScin(GetRandomID()); }

std::string ScinSelectorController::NameOf(int id) const {
    if (id < 1 || id > static_cast<int>(skinName.size())) return {};
    return skinName[static_cast<size_t>(id - 1)];
}

}  // namespace ty
