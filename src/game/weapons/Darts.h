#pragma once
// A darts board prop: the darts stuck in it (DartsPart) drop off when a body
// part or a car knocks them, the board thunks, and a map reset puts them back.
// Each dart sits under a holder node at its stuck spot, so a reset restores
// the local pose only. Main thread only.
#include <vector>

#include "platform/core/Core.h"

namespace ty {

class AudioSource;
class DartsPart;

class Darts : public Behaviour<Darts> {
public:
    std::vector<Ref<DartsPart>> _Parts;
    Ref<AudioSource> _Source;

    // Lists every DartsPart below the board and tells each its owner; content
    // calls it once when it builds the prop.
    void CollectParts();
    // Never over itself.
    void PlaySound();
    // Bound to the prop's reset: every dart back in place, still and armed.
    void ResetState();
    void VisitRefs(RefRemapper& r) override;
};

}  // namespace ty
