#pragma once
// Pictures the interface draws by sprite name (UiImage::sprite): the game puts
// an RGBA image under a name, the renderer uploads it when it first draws it
// and again whenever the image under that name changes. Without a window the
// images are only kept, so headless runs and tests can read what is shown.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/io/Png.h"

namespace ty {

class Engine;

class UiSprites {
public:
    struct Entry {
        RgbaImage image;
        uint64_t version = 0;  // changes with every Set of this name
    };

    static UiSprites& Of(Engine& engine);

    // Replaces whatever was under `name`.
    void Set(const std::string& name, RgbaImage image);
    // Null when nothing is under `name`.
    const Entry* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, Entry> entries_;
    uint64_t nextVersion_ = 1;
};

}  // namespace ty
