// videoprobe CLIP [--png PREFIX --every N]
// Prints {"codec", "width", "height", "frames", "seconds"} as one JSON line; with
// --png writes every Nth decoded frame as PREFIX<index>.png.
#include <cstdio>
#include <string>

#include "platform/io/Files.h"
#include "platform/video/VideoReader.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: videoprobe CLIP [--png PREFIX --every N]\n");
        return 2;
    }
    std::string prefix;
    int every = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--png")
            prefix = argv[i + 1];
        else if (a == "--every")
            every = std::max(1, std::atoi(argv[i + 1]));
    }
    ty::VideoFrameSink sink;
    if (!prefix.empty()) {
        sink = [&](int index, const ty::RgbaImage& frame) {
            if (index % every == 0) {
                char name[16];
                std::snprintf(name, sizeof name, "%05d.png", index);
                ty::files::WriteBytes(prefix + name, ty::EncodePng(frame));
            }
            return true;
        };
    }
    std::string why;
    const std::optional<ty::VideoInfo> info = ty::ReadVideo(argv[1], sink, &why);
    if (!info) {
        std::fprintf(stderr, "videoprobe: %s\n", why.c_str());
        return 1;
    }
    std::printf(
        "{\"codec\": \"%s\", \"width\": %d, \"height\": %d, \"frames\": %d, \"seconds\": %.3f}\n",
        info->codec.c_str(), info->width, info->height, info->frames, info->seconds);
    return 0;
}
