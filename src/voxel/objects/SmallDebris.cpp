#include "voxel/objects/SmallDebris.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

void MarkSmallDebris(GameObject& piece, int cells) {
    Rigidbody* rb = piece.GetComponent<Rigidbody>();
    if (!rb) return;
    // Pooled pieces come back with their last marks: set both either way.
    const bool chip = cells <= small_debris::kMaxCells;
    rb->setSmallDebris(chip);
    rb->setSleepDelay(chip ? small_debris::kSleepDelay : 0.0f);
}

}  // namespace ty
