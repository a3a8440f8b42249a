#include "platform/render/SpriteTextures.h"

#include <epoxy/gl.h>

#include "platform/render/UiSprites.h"

namespace ty::render_detail {

SpriteTextures::~SpriteTextures() {
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t.texture);
}

void* SpriteTextures::Texture(const UiSprites& sprites, std::string_view name) {
    const UiSprites::Entry* entry = sprites.Find(name);
    if (!entry || entry->image.rgba.empty()) return nullptr;
    Uploaded& t = textures_[std::string(name)];
    if (t.texture == 0) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (t.version != entry->version) {
        const RgbaImage& img = entry->image;
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img.rgba.data());
        t.version = entry->version;
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(t.texture));
}

}  // namespace ty::render_detail
