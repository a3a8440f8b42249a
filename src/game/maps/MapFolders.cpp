#include "game/maps/MapFolders.h"

#include "platform/core/Engine.h"

namespace ty {

void MapFolders::Set(Engine& engine, MapFolders folders) {
    engine.State<MapFolders>() = std::move(folders);
}

const MapFolders& MapFolders::Of(const Engine& engine) {
    static const MapFolders none;
    const MapFolders* set = engine.FindState<MapFolders>();
    return set ? *set : none;
}

}  // namespace ty
