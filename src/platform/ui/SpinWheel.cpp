#include "platform/ui/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace ty {

namespace {

constexpr float kPi = 3.14159265358979f;
// Rest this far inside the drawn slice, as a fraction of it on each side, so the
// pointer never sits on a border.
constexpr float kRestMargin = 0.2f;

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Clockwise from the top, in screen space (y up).
Vector2 Around(Vector2 c, float radius, float degrees) {
    const float r = degrees * kPi / 180.0f;
    return {c.x + radius * std::sin(r), c.y + radius * std::cos(r)};
}

}  // namespace

void SpinWheel::Init(std::vector<WheelPiece> pieces) {
    pieces_ = std::move(pieces);
    spinning_ = false;
}

int SpinWheel::PickWeighted(const std::vector<WheelPiece>& pieces, float u) {
    double total = 0;
    for (const WheelPiece& p : pieces) total += std::max(0.0f, p.chance);
    if (total <= 0) return -1;
    const double at = std::clamp(static_cast<double>(u), 0.0, 1.0) * total;
    double sum = 0;
    int last = -1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].chance <= 0) continue;
        last = static_cast<int>(i);
        sum += pieces[i].chance;
        if (at < sum) return last;
    }
    return last;  // u at the very top
}

float SpinWheel::Ease(float t) {
    const float r = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - r * r * r;
}

int SpinWheel::PieceAt(float a) const {
    if (pieces_.empty()) return -1;
    const float slice = 360.0f / static_cast<float>(pieces_.size());
    const int i = static_cast<int>(Wrap360(-a) / slice);
    return std::min(i, static_cast<int>(pieces_.size()) - 1);
}

bool SpinWheel::Spin() { return Spin(engine().random()); }

bool SpinWheel::Spin(Random& random) {
    if (spinning_) return false;
    // value() may return 1; NextUInt's top bits never reach it.
    const float u = static_cast<float>(random.NextUInt() >> 8) / 16777216.0f;
    const int pick = PickWeighted(pieces_, u);
    if (pick < 0) return false;
    picked_ = pick;
    const float slice = 360.0f / static_cast<float>(pieces_.size());
    const float within = random.Range(kRestMargin, 1.0f - kRestMargin);
    // The pointer reads wheel angle -angle, so rest at minus the spot in the slice.
    const float rest = Wrap360(-(static_cast<float>(pick) + within) * slice);
    const float from = Wrap360(angle_);
    startAngle_ = from;
    angle_ = from;
    targetAngle_ = from + 360.0f * static_cast<float>(wholeTurns) + Wrap360(rest - from);
    elapsed_ = 0;
    spinning_ = true;
    return true;
}

void SpinWheel::Update() {
    if (!spinning_) return;
    elapsed_ += engine().time().unscaledDeltaTime;
    if (elapsed_ >= spinSeconds || spinSeconds <= 0) return Finish();
    angle_ = startAngle_ + (targetAngle_ - startAngle_) * Ease(elapsed_ / spinSeconds);
}

void SpinWheel::Finish() {
    angle_ = Wrap360(targetAngle_);
    spinning_ = false;
    // A listener may Init the wheel again; hand it a copy.
    const WheelPiece won = pieces_[static_cast<size_t>(picked_)];
    onSpinEnd.Invoke(won);
}

void SpinWheel::Paint(UiPaintContext& ctx) {
    const UiRect r = screenRect();
    const Vector2 c = r.center();
    const float radius = std::min(r.width, r.height) * 0.5f * 0.9f;
    if (radius <= 0) return;
    ctx.painter.FillCircle(c, radius * 1.04f, ctx.Fade(rimColor));
    const int n = static_cast<int>(pieces_.size());
    const float slice = n > 0 ? 360.0f / static_cast<float>(n) : 360.0f;
    for (int i = 0; i < n; ++i) {
        const WheelPiece& p = pieces_[static_cast<size_t>(i)];
        const float from = static_cast<float>(i) * slice + angle_;
        if (n == 1) {
            ctx.painter.FillCircle(c, radius, ctx.Fade(p.color));
        } else {
            // A fan: the centre and the arc, a point every few degrees.
            const int steps = std::max(2, static_cast<int>(slice / 4.0f));
            std::vector<Vector2> pts{c};
            for (int s = steps; s >= 0; --s)
                pts.push_back(Around(c, radius, from + slice * static_cast<float>(s) / steps));
            ctx.painter.FillConvex(pts.data(), static_cast<int>(pts.size()), ctx.Fade(p.color));
        }
    }
    // Borders, icons and labels over every fill, so no slice covers its neighbour's.
    for (int i = 0; i < n; ++i) {
        const WheelPiece& p = pieces_[static_cast<size_t>(i)];
        const float from = static_cast<float>(i) * slice + angle_;
        if (n > 1) ctx.painter.Line(c, Around(c, radius, from), ctx.Fade(rimColor), 3 * ctx.scale);
        const float mid = from + slice * 0.5f;
        const float iconSize = std::min(radius * 0.22f, radius * 2.4f * kPi / 360.0f * slice);
        const Vector2 ic = Around(c, radius * 0.74f, mid);
        const UiRect iconRect{ic.x - iconSize * 0.5f, ic.y - iconSize * 0.5f, iconSize, iconSize};
        if (p.icon.empty())
            ctx.painter.FillCircle(ic, iconSize * 0.5f, ctx.Fade(p.iconColor));
        else
            ctx.painter.Sprite(iconRect, p.icon, ctx.Fade(p.iconColor), iconSize * 0.2f);
        if (!p.label.empty()) {
            const Vector2 lc = Around(c, radius * 0.47f, mid);
            const float w = radius * 0.5f, h = labelSize * ctx.scale * 1.3f;
            UiTextStyle style;
            style.size = labelSize * ctx.scale;
            style.bold = true;
            style.outline = ctx.Fade(Color(0, 0, 0, 0.6f));
            style.color = ctx.Fade(Color::white());
            ctx.painter.Text({lc.x - w * 0.5f, lc.y - h * 0.5f, w, h}, p.label, style);
        }
    }
    ctx.painter.FillCircle(c, radius * 0.13f, ctx.Fade(rimColor));
    ctx.painter.FillCircle(c, radius * 0.09f, ctx.Fade(pointerColor));
    // The pointer: a wedge over the rim, tip down into the wheel.
    const float s = radius * 0.12f;
    const Vector2 tip{c.x, c.y + radius * 0.9f};
    const Vector2 pointer[3] = {
        {c.x + s * 0.6f, tip.y + s * 1.4f}, tip, {c.x - s * 0.6f, tip.y + s * 1.4f}};
    ctx.painter.FillConvex(pointer, 3, ctx.Fade(pointerColor));
}

}  // namespace ty
