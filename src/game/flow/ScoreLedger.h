#pragma once
// Where a run's points came from, in the order they were scored: every bone
// crack, every half-second tumble point and the distance bonus, each with the
// part the bonus doubled. The end panel, the report and the recorder all read
// this one list. Plain data; main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ty {

enum class ScoreKind : uint8_t {
    BoneCrack = 0,
    Tumble = 1,
    Distance = 2,
    // Score that came from none of the above (only read back from recordings).
    Other = 3,
    // Only in a breakdown: what the double-score bonus added over all items.
    DoubleBonus = 4,
};
inline constexpr uint8_t kScoreKinds = 5;

// "crack", "tumble", "distance", "other", "double".
const char* ScoreKindName(ScoreKind kind);

struct ScoreItem {
    ScoreKind kind = ScoreKind::Other;
    int part = -1;       // the body part of a crack, else -1
    float speed = 0.0f;  // impact speed of a crack in m/s, else 0
    int points = 0;      // what the score rose by, the bonus included
    int doubled = 0;     // the share of `points` the double-score bonus added
    bool operator==(const ScoreItem&) const = default;
};

class ScoreLedger {
public:
    void Clear() { items_.clear(); }
    void Add(const ScoreItem& item) { items_.push_back(item); }
    std::span<const ScoreItem> items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<ScoreItem> items_;
};

// One line of the breakdown: each crack on its own, then the tumble points
// together, the distance bonus, other points and the double-score bonus, each
// before doubling; the lines add up to `total`. Lines worth nothing are left out,
// cracks excepted.
struct ScoreLine {
    ScoreKind kind = ScoreKind::Other;
    int part = -1;
    float speed = 0.0f;
    int points = 0;
    int count = 1;  // items folded into the line (tumble ticks)
};
struct ScoreBreakdown {
    std::vector<ScoreLine> lines;
    int total = 0;
};
ScoreBreakdown BreakDown(std::span<const ScoreItem> items);

}  // namespace ty
