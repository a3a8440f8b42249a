// Animated WebP through libwebp's animation encoder. Frames are compressed as they
// come; the container is assembled in memory at the end.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstdio>

#include "platform/video/VideoEncoder.h"

namespace ty::video_detail {

namespace {

class WebpEncoder final : public VideoEncoder {
public:
    WebpEncoder(std::string temp, std::string path, const VideoSettings& s)
        : temp_(std::move(temp)), path_(std::move(path)), s_(s) {}

    ~WebpEncoder() override {
        WebPAnimEncoderDelete(enc_);
        if (file_) std::fclose(file_);
        if (!finished_) std::remove(temp_.c_str());
    }

    bool Start(std::string* why) {
        // Opened now so that an unwritable place is refused before any frame is drawn.
        file_ = std::fopen(temp_.c_str(), "wb");
        if (!file_) return Fail(why, "cannot write " + path_);
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_))
            return Fail(why, "libwebp version mismatch");
        options.anim_params.loop_count = 0;
        config_.quality = 70;
        config_.method = 1;  // speed over a few percent of size
        enc_ = WebPAnimEncoderNew(s_.width, s_.height, &options);
        if (!enc_) return Fail(why, "cannot start the WebP encoder");
        return true;
    }

    bool AddFrame(const RgbaImage& image, std::string* why) override {
        if (finished_ || image.width != s_.width || image.height != s_.height ||
            image.rgba.size() != size_t(s_.width) * s_.height * 4)
            return Fail(why, "frame of the wrong size");
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return Fail(why, "libwebp version mismatch");
        picture.width = s_.width;
        picture.height = s_.height;
        picture.use_argb = 1;
        bool ok = WebPPictureImportRGBA(&picture, image.rgba.data(), s_.width * 4) &&
                  WebPAnimEncoderAdd(enc_, &picture, Timestamp(frames_), &config_);
        WebPPictureFree(&picture);
        if (!ok) return Fail(why, std::string("WebP: ") + WebPAnimEncoderGetError(enc_));
        ++frames_;
        return true;
    }

    bool Finish(std::string* why) override {
        if (finished_) return false;
        // The end timestamp gives the last frame its duration.
        if (!WebPAnimEncoderAdd(enc_, nullptr, Timestamp(frames_), nullptr))
            return Fail(why, std::string("WebP: ") + WebPAnimEncoderGetError(enc_));
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAssemble(enc_, &data))
            return Fail(why, std::string("WebP: ") + WebPAnimEncoderGetError(enc_));
        const bool written = std::fwrite(data.bytes, 1, data.size, file_) == data.size;
        WebPDataClear(&data);
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!written || !closed) return Fail(why, "cannot write " + path_);
        finished_ = true;
        return MoveIntoPlace(temp_, path_, why);
    }

    std::string codec() const override { return "webp"; }

private:
    // Milliseconds, rounded from the exact time so durations never drift.
    int Timestamp(int frame) const {
        return static_cast<int>(std::lround(frame * 1000.0 / s_.fps));
    }
    bool Fail(std::string* why, const std::string& what) {
        if (why) *why = what;
        return false;
    }

    std::string temp_, path_;
    VideoSettings s_;
    std::FILE* file_ = nullptr;
    WebPAnimEncoder* enc_ = nullptr;
    WebPConfig config_;
    int frames_ = 0;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<VideoEncoder> OpenWebp(const std::string& tempPath, const std::string& path,
                                       const VideoSettings& s, std::string* why) {
    auto e = std::make_unique<WebpEncoder>(tempPath, path, s);
    if (!e->Start(why)) return nullptr;
    return e;
}

}  // namespace ty::video_detail
