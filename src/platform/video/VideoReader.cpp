#include "platform/video/VideoReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include <webp/demux.h>

#include <memory>

#include "platform/io/Files.h"
#include "platform/video/VideoEncoder.h"

namespace ty {

namespace {

std::optional<VideoInfo> Refuse(std::string* why, std::string what) {
    if (why) *why = std::move(what);
    return std::nullopt;
}

std::optional<VideoInfo> ReadWebp(const std::string& path, const VideoFrameSink& onFrame,
                                  std::string* why) {
    std::string reason;
    std::optional<std::vector<uint8_t>> bytes = files::ReadBytes(path, &reason);
    if (!bytes) return Refuse(why, path + ": " + reason);
    WebPData data{bytes->data(), bytes->size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return Refuse(why, "libwebp version mismatch");
    options.color_mode = MODE_RGBA;
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> dec(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    WebPAnimInfo anim;
    if (!dec || !WebPAnimDecoderGetInfo(dec.get(), &anim))
        return Refuse(why, path + ": not an animated WebP");
    VideoInfo info{"webp", int(anim.canvas_width), int(anim.canvas_height), 0, 0.0};
    RgbaImage image{info.width, info.height, {}};
    bool wanted = true;
    while (WebPAnimDecoderHasMoreFrames(dec.get())) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;  // when this frame ends, ms
        if (!WebPAnimDecoderGetNext(dec.get(), &pixels, &timestamp))
            return Refuse(why, path + ": a frame does not decode");
        info.seconds = timestamp / 1000.0;
        if (onFrame && wanted) {
            image.rgba.assign(pixels, pixels + size_t(info.width) * info.height * 4);
            wanted = onFrame(info.frames, image);
        }
        ++info.frames;
    }
    return info;
}

struct AvReader {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    ~AvReader() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
};

std::optional<VideoInfo> ReadMp4(const std::string& path, const VideoFrameSink& onFrame,
                                 std::string* why) {
    av_log_set_level(AV_LOG_ERROR);
    AvReader r;
    if (avformat_open_input(&r.fmt, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(r.fmt, nullptr) < 0)
        return Refuse(why, path + ": not a video file");
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(r.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return Refuse(why, path + ": no video stream");
    const AVStream* stream = r.fmt->streams[index];
    r.ctx = avcodec_alloc_context3(codec);
    if (!r.ctx || avcodec_parameters_to_context(r.ctx, stream->codecpar) < 0 ||
        avcodec_open2(r.ctx, codec, nullptr) < 0)
        return Refuse(why, path + ": cannot open its decoder");
    VideoInfo info{avcodec_get_name(codec->id), r.ctx->width, r.ctx->height, 0, 0.0};
    if (r.fmt->duration > 0) info.seconds = r.fmt->duration / double(AV_TIME_BASE);
    RgbaImage image{info.width, info.height, {}};
    bool wanted = true;
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(r.ctx, r.frame) >= 0) {
            if (onFrame && wanted) {
                r.sws =
                    sws_getCachedContext(r.sws, r.frame->width, r.frame->height,
                                         AVPixelFormat(r.frame->format), info.width, info.height,
                                         AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!r.sws) return false;
                image.rgba.resize(size_t(info.width) * info.height * 4);
                uint8_t* dst[1] = {image.rgba.data()};
                const int stride[1] = {info.width * 4};
                sws_scale(r.sws, r.frame->data, r.frame->linesize, 0, r.frame->height, dst, stride);
                wanted = onFrame(info.frames, image);
            }
            ++info.frames;
        }
        return true;
    };
    while (av_read_frame(r.fmt, r.packet) >= 0) {
        const bool ours = r.packet->stream_index == index;
        const bool sent = !ours || avcodec_send_packet(r.ctx, r.packet) >= 0;
        av_packet_unref(r.packet);
        if (!sent || !drain()) return Refuse(why, path + ": a frame does not decode");
    }
    avcodec_send_packet(r.ctx, nullptr);
    if (!drain()) return Refuse(why, path + ": a frame does not decode");
    return info;
}

}  // namespace

std::optional<VideoInfo> ReadVideo(const std::string& path, const VideoFrameSink& onFrame,
                                   std::string* why) {
    const std::optional<VideoFormat> format = VideoFormatFor(path);
    if (!format) return Refuse(why, path + ": not a .mp4 or .webp file");
    return *format == VideoFormat::Webp ? ReadWebp(path, onFrame, why)
                                        : ReadMp4(path, onFrame, why);
}

}  // namespace ty
