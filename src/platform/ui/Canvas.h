#pragma once
// The roots and the layout of the interface tree: `Canvas` (a root drawn over
// the screen, scaled from a reference resolution), `RectTransform` (where an
// object sits inside its parent's rectangle), `CanvasGroup` (alpha and input
// flags that multiply down the tree) and `LayoutGroup` (stacks children).
//
// Layout units are canvas units: pixels at the reference resolution. The
// interface system turns them into screen pixels with the canvas's scale.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiTypes.h"

namespace ty {

class Canvas : public Behaviour<Canvas> {
public:
    // Expand: the largest scale at which the reference resolution still fits the
    // screen, so the canvas is at least that big in both directions whatever the
    // aspect; a layout that fits the reference fits every window.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };
    // WorldSpace: a panel standing at the canvas object's position, facing the main
    // camera, sized by its RectTransform's sizeDelta and drawn under every overlay.
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float worldScale = 0.01f;  // metres per canvas unit, WorldSpace only

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    // ScaleWithScreenSize: 0 = follow the width, 1 = follow the height, geometric mix between.
    float matchWidthOrHeight = 0.5f;
    // Used as is in ConstantPixelSize; multiplies the computed scale otherwise.
    float scaleFactor = 1.0f;
    // Higher draws later (on top) and is hit first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of this size.
    float ComputeScale(Vector2 screenSize) const;
    // The scale used by the last layout.
    float currentScale() const { return currentScale_; }
    // WorldSpace: on screen (in front of the main camera) at the last layout.
    bool visible() const { return visible_; }

private:
    friend class UiSystem;
    float currentScale_ = 1.0f;
    bool visible_ = true;
};

class RectTransform : public Behaviour<RectTransform> {
public:
    // Fractions of the parent rectangle; equal anchors pin a point, different ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Fraction of this rectangle that sits on the anchor point, and that scaling keeps still.
    Vector2 pivot{0.5f, 0.5f};
    // Size beyond the anchor span, canvas units.
    Vector2 sizeDelta{100, 100};

    // Offset of the pivot from the anchor point, canvas units. It is the transform's
    // local x and y, so position tweens move interface objects too.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fill the parent, inset by `left, bottom` and `right, top` canvas units.
    void Stretch(Vector2 insetMin = {0, 0}, Vector2 insetMax = {0, 0});
    // Pin to a point of the parent with this size and offset.
    void Pin(Vector2 anchor, Vector2 size, Vector2 position = {0, 0},
             Vector2 pivotAt = {0.5f, 0.5f});
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    // Corner offsets from the anchor corners, canvas units.
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);

    // Rectangle on screen (pixels) from the last layout; zero before the first.
    const UiRect& rect() const { return rect_; }

    // This rectangle in `parent` (pixels) with `scale` pixels per canvas unit,
    // before the transform's local scale.
    UiRect Compute(const UiRect& parent, float scale) const;

private:
    friend class UiSystem;
    UiRect rect_;
};

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    // False lets the pointer through to whatever lies behind.
    bool blocksRaycasts = true;
    // Start afresh instead of multiplying with the groups above.
    bool ignoreParentGroups = false;

    // Shown: opaque, interactable and blocking; hidden: transparent and neither.
    void SetShown(bool value) {
        alpha = value ? 1.0f : 0.0f;
        interactable = value;
        blocksRaycasts = value;
    }
};

// Arranges the active children with a RectTransform, in sibling order, on each layout.
class LayoutGroup : public Behaviour<LayoutGroup> {
public:
    enum class Kind { Vertical, Horizontal, Grid };
    Kind kind = Kind::Vertical;
    float spacing = 8;
    Vector2 padding{0, 0};  // canvas units at both ends of each axis
    // Grid cell; for the stacks, children keep their own size along the stack.
    Vector2 cellSize{200, 200};
    int columns = 3;  // grid only
    // Stacks stretch children across; grids never do.
    bool stretchAcross = true;
    // Grow this object's size along the stack (or the grid's rows) to hold the children.
    bool fitContent = true;
};

}  // namespace ty
