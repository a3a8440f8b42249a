#pragma once
// A small skeleton display: each bone flashes when its part breaks and
// settles to a faded colour a second later. Driven by content events only.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

namespace ty {

class SkeletonPart : public Behaviour<SkeletonPart> {
public:
    static constexpr float kFade = 0.1f;
    static constexpr float kHold = 1.0f;

    Color activeColor = Color::red();
    Color defoultColor = Color::white();
    Color fadeColor{1, 1, 1, 0.3f};
    std::vector<Ref<MeshRenderer>> _Renderers;

    // Starts the broken or the normal sequence; a running one is not stopped.
    void ActivePart(bool isBroken);
    void VisitRefs(RefRemapper& r) override { r(_Renderers); }

private:
    Routine Sequence(Color first);
    void TweenTo(Color c);
};

class SkeletonController : public Behaviour<SkeletonController> {
public:
    std::vector<Ref<SkeletonPart>> _SkeletonParts;

    // Part `id` shows broken, every other part normal.
    void ActiveSkeleton(int id);
    void VisitRefs(RefRemapper& r) override { r(_SkeletonParts); }
};

}  // namespace ty
