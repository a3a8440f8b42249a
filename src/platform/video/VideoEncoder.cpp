#include "platform/video/VideoEncoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/io/Files.h"

namespace ty {

namespace {

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

std::optional<VideoFormat> VideoFormatFor(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == "mp4") return VideoFormat::Mp4;
    if (ext == "webp") return VideoFormat::Webp;
    return std::nullopt;
}

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::string& path, const VideoSettings& s,
                                                 std::string* why) {
    const std::optional<VideoFormat> format = VideoFormatFor(path);
    if (!format) {
        if (why) *why = "the clip must end in .mp4 or .webp";
        return nullptr;
    }
    if (s.width < 16 || s.height < 16 || s.width > 3840 || s.height > 2160 || s.width % 2 ||
        s.height % 2) {
        if (why) *why = "the size must be even, from 16x16 to 3840x2160";
        return nullptr;
    }
    if (s.fps < 1 || s.fps > 120) {
        if (why) *why = "the frame rate must be 1 to 120";
        return nullptr;
    }
    // Hidden beside the clip, so the rename stays on one file system.
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string temp = dir + "." + name + ".partial";
    return *format == VideoFormat::Mp4 ? video_detail::OpenMp4(temp, path, s, why)
                                       : video_detail::OpenWebp(temp, path, s, why);
}

namespace video_detail {

bool MoveIntoPlace(const std::string& tempPath, const std::string& path, std::string* why) {
    std::string reason;
    if (files::Rename(tempPath, path, &reason)) return true;
    std::remove(tempPath.c_str());
    if (why) *why = "cannot write " + path + ": " + reason;
    return false;
}

}  // namespace video_detail

}  // namespace ty
