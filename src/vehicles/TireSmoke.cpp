#include "vehicles/TireSmoke.h"

namespace ty {

void TireSmoke::Awake() {
    smoke = GetComponent<ParticleSystem>();
    stopSmoke();
}

void TireSmoke::playSmoke() {
    if (smoke) smoke->Play();
}

void TireSmoke::stopSmoke() {
    if (smoke) smoke->Stop();
}

}  // namespace ty
