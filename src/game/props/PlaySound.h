#pragma once
// Plays its source on request from content events, never over itself.
#include "platform/core/Core.h"

namespace ty {

class AudioSource;

class PlaySound : public Behaviour<PlaySound> {
public:
    Ref<AudioSource> _Source;

    void Play();
    void VisitRefs(RefRemapper& r) override { r(_Source); }
};

}  // namespace ty
