#pragma once
// Writes RGBA frames into a video file: MP4 (H.264 where the codec library has
// it, else MPEG-4 part 2) or an animated WebP, chosen by the file's extension.
// The file is written beside its final name and renamed on Finish(), so a
// failed or abandoned encode never leaves a half-written clip.
#include <memory>
#include <optional>
#include <string>

#include "platform/io/Png.h"

namespace ty {

enum class VideoFormat { Mp4, Webp };

// By extension (.mp4, .webp; any case); nullopt for anything else.
std::optional<VideoFormat> VideoFormatFor(const std::string& path);

struct VideoSettings {
    int width = 1280;  // even, for 4:2:0 chroma
    int height = 720;
    int fps = 30;
};

class VideoEncoder {
public:
    // Null with a one-line reason for an unknown extension, bad settings or a path
    // that cannot be written.
    static std::unique_ptr<VideoEncoder> Open(const std::string& path, const VideoSettings& s,
                                              std::string* why);
    virtual ~VideoEncoder() = default;

    // A frame of exactly the settings' size, rows top to bottom.
    virtual bool AddFrame(const RgbaImage& frame, std::string* why) = 0;
    // Flushes, closes and renames into place. The encoder takes no frames after.
    virtual bool Finish(std::string* why) = 0;
    // Which codec the clip is written with ("h264", "mpeg4", "webp").
    virtual std::string codec() const = 0;
};

namespace video_detail {
// The backends; `tempPath` is written, `path` is what Finish() renames it to.
std::unique_ptr<VideoEncoder> OpenMp4(const std::string& tempPath, const std::string& path,
                                      const VideoSettings& s, std::string* why);
std::unique_ptr<VideoEncoder> OpenWebp(const std::string& tempPath, const std::string& path,
                                       const VideoSettings& s, std::string* why);
// Renames the finished temporary file into place; false (and the temporary gone) on failure.
bool MoveIntoPlace(const std::string& tempPath, const std::string& path, std::string* why);
}  // namespace video_detail

}  // namespace ty
