#include "game/flow/CameraListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace ty {

void CameraListener::Awake() {
    if (!GetComponent<AudioListener>()) gameObject().AddComponent<AudioListener>();
}

void CameraListener::LateUpdate() {
    const Camera* eyes = Camera::main(engine());
    if (!eyes) return;
    transform().setPosition(eyes->transform().position());
    transform().setRotation(eyes->transform().rotation());
}

}  // namespace ty
