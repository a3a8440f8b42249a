#pragma once
// The service objects every scene that advertises holds: the ads manager and
// the social SDK start (both survive scene changes; later copies remove
// themselves), the scene's analytics sender, and the overlay that draws the
// desktop's advertisements (the game's own promotions) over everything.
namespace ty {
class Engine;
}

namespace ty::content {

void BuildServices(Engine& e);

}  // namespace ty::content
