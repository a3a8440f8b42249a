#pragma once
// A polyline drawn as a camera-facing strip, unlit.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/render/RenderRegistry.h"

namespace ty {

class LineRenderer : public Behaviour<LineRenderer> {
public:
    // Points in world space, or in the object's local space when useWorldSpace is false.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) {
        positions.resize(count < 0 ? 0 : static_cast<size_t>(count));
    }
    // An index outside 0..positionCount-1 is logged and ignored.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    render_detail::Listing<LineRenderer> listing_;
};

}  // namespace ty
