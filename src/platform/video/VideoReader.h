#pragma once
// Reads clips back with the codec libraries' own demuxers and decoders (MP4 and
// animated WebP), to check what an export wrote and to pull frames out of it.
#include <functional>
#include <optional>
#include <string>

#include "platform/io/Png.h"

namespace ty {

struct VideoInfo {
    std::string codec;  // "h264", "mpeg4", "webp"
    int width = 0;
    int height = 0;
    // Pictures decoded. An animated WebP stores a run of identical frames as one
    // longer frame, so it may hold fewer than were given to the encoder.
    int frames = 0;
    double seconds = 0.0;  // playing time
};

// Every frame decoded, in order, is handed to `onFrame` as RGBA (when given); the
// callback returns false to stop early. Nullopt with a one-line reason for a file
// that is not a clip of either kind or will not decode.
using VideoFrameSink = std::function<bool(int index, const RgbaImage& frame)>;
std::optional<VideoInfo> ReadVideo(const std::string& path, const VideoFrameSink& onFrame,
                                   std::string* why);

}  // namespace ty
