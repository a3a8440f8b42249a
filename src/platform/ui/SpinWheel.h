#pragma once
// A prize wheel: equal slices, one per piece, under a fixed pointer at the
// top. Spin() draws one piece at random, weighted by the pieces' chances
// (the slices' sizes say nothing about the odds), then turns the wheel a few
// whole turns and decelerates it so that the pointer comes to rest inside the
// drawn piece; only then does onSpinEnd fire, once, with that piece. The wheel
// turns on unscaled time, so a paused game still spins it. Angles are degrees,
// clockwise, with 0 meaning slice 0 starts at the pointer. Main thread only.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Color.h"
#include "platform/ui/Graphic.h"

namespace ty {

class Random;

struct WheelPiece {
    std::string label;
    std::string icon;  // a sprite name; empty = a disc of iconColor
    Color iconColor = Color::white();
    Color color = Color::white();  // the slice
    int objectId = 0;
    float chance = 1;  // weight of the draw; 0 or less is never drawn
};

class SpinWheel : public Behaviour<SpinWheel, UiComponent> {
public:
    float spinSeconds = 4.5f;
    int wholeTurns = 5;
    float labelSize = 22;  // canvas units
    Color pointerColor = Color::white();
    Color rimColor = Color(0.1f, 0.12f, 0.2f);

    Event<const WheelPiece&> onSpinEnd;

    // Lays out `pieces`; a spin under way is dropped without its event.
    void Init(std::vector<WheelPiece> pieces);
    const std::vector<WheelPiece>& pieces() const { return pieces_; }
    // False (and nothing happens) while spinning or when no piece can be drawn.
    bool Spin();
    // As Spin, with the draw taken from `random`.
    bool Spin(Random& random);
    bool spinning() const { return spinning_; }
    // The piece the last spin drew (-1 before any).
    int pickedIndex() const { return picked_; }
    float angle() const { return angle_; }
    // The piece under the pointer at wheel angle `angle`; -1 when empty.
    int PieceAt(float angle) const;

    // The index a uniform number `u` in [0, 1) draws, weighted by chance; -1 when
    // no piece has a positive chance.
    static int PickWeighted(const std::vector<WheelPiece>& pieces, float u);
    // Fraction of the turn done at fraction `t` of the spin's time: fast at first,
    // slowing to rest at 1.
    static float Ease(float t);

    void Update() override;
    void Paint(UiPaintContext& ctx) override;

private:
    void Finish();
    std::vector<WheelPiece> pieces_;
    float angle_ = 0;
    float startAngle_ = 0;
    float targetAngle_ = 0;
    float elapsed_ = 0;
    int picked_ = -1;
    bool spinning_ = false;
};

}  // namespace ty
