#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace ty {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !gameObject_->isTemplate() &&
           gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || gameObject_->isTemplate() || !gameObject_->activeInHierarchy()) return;
    if (value) {
        if (!gameObject_->engine().activationDeferred())
            gameObject_->engine().ActivateComponent(*this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { engine().StopRoutine(handle); }
void Component::StopAllCoroutines() { engine().StopRoutinesOf(*this); }

}  // namespace ty
