// MP4 through libavformat; H.264 via libx264 where this libavcodec was built with it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

#include "platform/video/VideoEncoder.h"

namespace ty::video_detail {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

class Mp4Encoder final : public VideoEncoder {
public:
    Mp4Encoder(std::string temp, std::string path, const VideoSettings& s)
        : temp_(std::move(temp)), path_(std::move(path)), s_(s) {}

    ~Mp4Encoder() override {
        if (fmt_ && fmt_->pb) avio_closep(&fmt_->pb);
        avformat_free_context(fmt_);
        avcodec_free_context(&ctx_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        sws_freeContext(sws_);
        if (!finished_) std::remove(temp_.c_str());
    }

    bool Start(std::string* why) {
        av_log_set_level(AV_LOG_ERROR);
        int rc = avformat_alloc_output_context2(&fmt_, nullptr, "mp4", temp_.c_str());
        if (rc < 0 || !fmt_) return Fail(why, "no MP4 muxer", rc);
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec) return Fail(why, "no H.264 or MPEG-4 encoder", 0);
        stream_ = avformat_new_stream(fmt_, nullptr);
        ctx_ = avcodec_alloc_context3(codec);
        if (!stream_ || !ctx_) return Fail(why, "out of memory", 0);
        ctx_->width = s_.width;
        ctx_->height = s_.height;
        ctx_->time_base = AVRational{1, s_.fps};
        ctx_->framerate = AVRational{s_.fps, 1};
        ctx_->pix_fmt = AV_PIX_FMT_YUV420P;
        ctx_->gop_size = s_.fps * 2;
        if (codec->id == AV_CODEC_ID_H264) {
            av_opt_set(ctx_->priv_data, "preset", "veryfast", 0);
            av_opt_set(ctx_->priv_data, "crf", "26", 0);
        } else {
            ctx_->flags |= AV_CODEC_FLAG_QSCALE;
            ctx_->global_quality = FF_QP2LAMBDA * 5;
        }
        if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(ctx_, codec, nullptr)) < 0) return Fail(why, "encoder", rc);
        if ((rc = avcodec_parameters_from_context(stream_->codecpar, ctx_)) < 0)
            return Fail(why, "stream", rc);
        stream_->time_base = ctx_->time_base;
        if ((rc = avio_open(&fmt_->pb, temp_.c_str(), AVIO_FLAG_WRITE)) < 0)
            return Fail(why, "cannot write " + path_, rc);
        if ((rc = avformat_write_header(fmt_, nullptr)) < 0) return Fail(why, "header", rc);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return Fail(why, "out of memory", 0);
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = s_.width;
        frame_->height = s_.height;
        if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return Fail(why, "frame", rc);
        sws_ = sws_getContext(s_.width, s_.height, AV_PIX_FMT_RGBA, s_.width, s_.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return Fail(why, "no RGBA to YUV conversion", 0);
        codecName_ = codec->id == AV_CODEC_ID_H264 ? "h264" : "mpeg4";
        return true;
    }

    bool AddFrame(const RgbaImage& image, std::string* why) override {
        if (finished_ || image.width != s_.width || image.height != s_.height ||
            image.rgba.size() != size_t(s_.width) * s_.height * 4) {
            if (why) *why = "frame of the wrong size";
            return false;
        }
        int rc = av_frame_make_writable(frame_);
        if (rc < 0) return Fail(why, "frame", rc);
        const uint8_t* src[1] = {image.rgba.data()};
        const int stride[1] = {s_.width * 4};
        sws_scale(sws_, src, stride, 0, s_.height, frame_->data, frame_->linesize);
        frame_->pts = nextPts_++;
        return Send(frame_, why);
    }

    bool Finish(std::string* why) override {
        if (finished_) return false;
        if (!Send(nullptr, why)) return false;
        int rc = av_write_trailer(fmt_);
        if (rc < 0) return Fail(why, "trailer", rc);
        if ((rc = avio_closep(&fmt_->pb)) < 0) return Fail(why, "cannot write " + path_, rc);
        finished_ = true;
        return MoveIntoPlace(temp_, path_, why);
    }

    std::string codec() const override { return codecName_; }

private:
    bool Send(AVFrame* frame, std::string* why) {
        int rc = avcodec_send_frame(ctx_, frame);
        if (rc < 0) return Fail(why, "encode", rc);
        while ((rc = avcodec_receive_packet(ctx_, packet_)) >= 0) {
            // Each frame lasts one tick, so the last one counts in the clip's length.
            if (packet_->duration == 0) packet_->duration = 1;
            av_packet_rescale_ts(packet_, ctx_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            rc = av_interleaved_write_frame(fmt_, packet_);
            if (rc < 0) return Fail(why, "cannot write " + path_, rc);
        }
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) return Fail(why, "encode", rc);
        return true;
    }

    bool Fail(std::string* why, const std::string& what, int code) {
        if (why) *why = code < 0 ? what + ": " + AvError(code) : what;
        return false;
    }

    std::string temp_, path_;
    VideoSettings s_;
    AVFormatContext* fmt_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* ctx_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int64_t nextPts_ = 0;
    bool finished_ = false;
    std::string codecName_;
};

}  // namespace

std::unique_ptr<VideoEncoder> OpenMp4(const std::string& tempPath, const std::string& path,
                                      const VideoSettings& s, std::string* why) {
    auto e = std::make_unique<Mp4Encoder>(tempPath, path, s);
    if (!e->Start(why)) return nullptr;
    return e;
}

}  // namespace ty::video_detail
