#include "content/EditorCatalogue.h"

#include "content/CarCatalogue.h"
#include "content/Enemies.h"
#include "content/Traps.h"
#include "content/VoxelKit.h"
#include "content/WeaponCatalogue.h"

namespace ty::content {
namespace {

struct Item {
    int id;
    const char* name;
    PropKind kind;
    Vector3 axes;
};

// Never renumber: maps on disk refer to these ids. New props take the next one.
constexpr Vector3 kAllAxes{1, 1, 1};
constexpr Vector3 kYawOnly{0, 1, 0};
const Item kItems[] = {
    {1, "Crate", PropKind::Crate, kAllAxes},
    {2, "Barrel", PropKind::Barrel, kAllAxes},
    {3, "Brick Block", PropKind::Bricks, kAllAxes},
    {4, "Half Brick Block", PropKind::HalfBricks, kAllAxes},
    {5, "Brick Wall", PropKind::Wall, kYawOnly},
    {6, "Tower", PropKind::Tower, kYawOnly},
    {7, "Ramp", PropKind::Ramp, kYawOnly},
    {8, "Plank", PropKind::Plank, kAllAxes},
    {9, "Steps", PropKind::Steps, kYawOnly},
    {10, "Pillar", PropKind::Pillar, kYawOnly},
    {11, "Traffic Cone", PropKind::Cone, kAllAxes},
    {12, "Fence", PropKind::Fence, kYawOnly},
    {13, "Table", PropKind::Table, kAllAxes},
    {14, "Beach Ball", PropKind::Ball, kYawOnly},
    {15, "Road Barrier", PropKind::Barrier, kYawOnly},
};

}  // namespace

std::vector<CatalogueEntry> EditorCatalogue(Engine& e) {
    std::vector<CatalogueEntry> out;
    for (const Item& i : kItems) {
        // Fixed props are set down on what the view ray hits; loose ones may be
        // held in the air and dropped.
        const bool fixed = !IsLooseProp(i.kind);
        out.push_back({i.id, 0, i.name, PropTemplate(e, i.kind), i.axes, fixed});
    }
    AppendTrapEntries(e, out);
    AppendEnemyCatalogue(e, out);
    AppendWeaponEntries(e, out);
    AppendCarEntries(e, out);
    return out;
}

std::string EditorPropName(int id) {
    for (const Item& i : kItems)
        if (i.id == id) return i.name;
    return "";
}

}  // namespace ty::content
