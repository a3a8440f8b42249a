#pragma once
// GL textures of the interface's named pictures (UiSprites): uploaded the first
// time a name is drawn and again when its image changes. Lives with the GL
// context; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ty {
class UiSprites;
}

namespace ty::render_detail {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture name as an ImTextureID, or null when nothing is under `name`.
    void* Texture(const UiSprites& sprites, std::string_view name);

private:
    struct Uploaded {
        unsigned int texture = 0;
        uint64_t version = 0;
    };
    std::unordered_map<std::string, Uploaded> textures_;
};

}  // namespace ty::render_detail
