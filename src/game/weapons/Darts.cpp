#include "game/weapons/Darts.h"

#include "game/weapons/DartsPart.h"
#include "platform/audio/AudioSource.h"

namespace ty {

void Darts::VisitRefs(RefRemapper& r) {
    for (auto& p : _Parts) r(p);
    r(_Source);
}

void Darts::CollectParts() {
    _Parts.clear();
    for (DartsPart* p : gameObject().GetComponentsInChildren<DartsPart>(true)) {
        p->_Darts = Ref<Darts>(this);
        _Parts.emplace_back(p);
    }
}

void Darts::PlaySound() {
    if (_Source && !_Source->isPlaying()) _Source->Play();
}

void Darts::ResetState() {
    for (auto& p : _Parts)
        if (DartsPart* part = p.get()) part->ResetState();
}

}  // namespace ty
