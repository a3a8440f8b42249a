#pragma once
// The notice banner across the top of the screen and the receiver of map files
// dropped onto the window. Both survive scene loads; every scene may build
// them, and later copies remove themselves.
namespace ty {
class Engine;
}

namespace ty::content {

void BuildMapNotices(Engine& e);

}  // namespace ty::content
