#pragma once
// The score pop-ups of a replay, worked out from the frame shown alone, so seeking
// back and forth shows what the game showed then: each recorded score event of the
// last moments, newest first, with its points and, for a bone crack, the part.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/replay/ReplayData.h"

namespace ty::replay {

struct ScorePopup {
    int points = 0;
    std::string label;  // the cracked part, "tumble", "distance", or empty
    uint32_t frame = 0;
};

// The body part's name for a crack's part id.
using PartNamer = std::function<std::string(int part)>;

// Score events applied by `shown` frames and at most `seconds` old, newest first, `most`
// of them at most.
std::vector<ScorePopup> ScorePopupsAt(const Recording& r, uint32_t shown, float seconds,
                                      size_t most, const PartNamer& partName);

// One line each: "+120  Head".
std::string ScorePopupText(const std::vector<ScorePopup>& popups);

}  // namespace ty::replay
