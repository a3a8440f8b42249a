#include "game/flow/ScoreLedger.h"

namespace ty {

const char* ScoreKindName(ScoreKind kind) {
    switch (kind) {
        case ScoreKind::BoneCrack:
            return "crack";
        case ScoreKind::Tumble:
            return "tumble";
        case ScoreKind::Distance:
            return "distance";
        case ScoreKind::Other:
            return "other";
        case ScoreKind::DoubleBonus:
            return "double";
    }
    return "other";
}

ScoreBreakdown BreakDown(std::span<const ScoreItem> items) {
    ScoreBreakdown out;
    ScoreLine folded[3] = {{ScoreKind::Tumble, -1, 0, 0, 0},
                           {ScoreKind::Distance, -1, 0, 0, 0},
                           {ScoreKind::Other, -1, 0, 0, 0}};
    ScoreLine bonus{ScoreKind::DoubleBonus, -1, 0, 0, 0};
    for (const ScoreItem& i : items) {
        out.total += i.points;
        const int base = i.points - i.doubled;
        if (i.doubled != 0) {
            bonus.points += i.doubled;
            ++bonus.count;
        }
        if (i.kind == ScoreKind::BoneCrack) {
            out.lines.push_back({i.kind, i.part, i.speed, base, 1});
            continue;
        }
        ScoreLine& f = folded[i.kind == ScoreKind::Tumble     ? 0
                              : i.kind == ScoreKind::Distance ? 1
                                                              : 2];
        f.points += base;
        ++f.count;
    }
    for (const ScoreLine& f : folded)
        if (f.points != 0) out.lines.push_back(f);
    if (bonus.points != 0) out.lines.push_back(bonus);
    return out;
}

}  // namespace ty
