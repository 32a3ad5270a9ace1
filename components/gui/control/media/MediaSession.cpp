/*
 * Wraps FFmpeg's demuxer, decoders, scaler and resampler around one opened media. open builds them
 * in that order except for the resampler, which convertAudio makes when a frame's format calls for
 * it and which outlives close. read yields packets that the caller routes by stream number to
 * decodePictures or decodeAudio; these free the packet and pass each result to a callback. Only
 * the two flush flags are atomic and no lock is taken here, so callers must keep opening and
 * closing apart from reading and decoding.
 */
#include "MediaSession.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace media {
namespace {

// Marks that convertAudio has not yet taken its starting format from the requested output.
constexpr int kUnset = -1;

// FFmpeg polls this during blocking input calls; a 1 makes them give up with AVERROR_EXIT, which
// read reports as Cancelled.
int interruptCallback(void *opaque)
{
    const auto *interrupt = static_cast<const InputInterrupt *>(opaque);
    return interrupt->abort.load() || interrupt->waiters.load() > 0 ? 1 : 0;
}

// The protocols a path may use: a local file only, or one web scheme over TCP. Empty for any
// other scheme.
std::string protocolWhitelist(const std::string &path)
{
    const size_t scheme = path.find("://");
    // A plain path such as C:/clip.mp4 has no "://" and counts as a local file.
    if (scheme == std::string::npos)
        return "file";
    std::string name = path.substr(0, scheme);
    // Lower-casing lets "HTTPS" match too; the unsigned char parameter matters because tolower is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "file")
        return "file";
    if (name == "http")
        return "http,tcp";
    if (name == "https")
        return "https,tls,tcp";
    return {};
}

bool isWebPath(const std::string &whitelist)
{
    return whitelist != "file";
}

std::string withCode(const char *text, int code)
{
    return std::string(text) + std::to_string(code);
}

} // namespace

int frameIntervalMs(int numerator, int denominator)
{
    if (numerator == 0 || denominator == 0)
        return 16;
    // 25/1 gives 40; 30000/1001 gives 33.37, cut to 33.
    return int(1000.0 / (double(numerator) / double(denominator)));
}

float clampVolume(float volume)
{
    // Every comparison with not-a-number is false, so std::clamp would hand it back unchanged.
    if (std::isnan(volume))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

// The volume must lie within 0 and 1, as clampVolume leaves it, or the product may not fit 16
// bits. At 0.5 a sample of -1001 becomes -500.
void applyVolume(QByteArray &samples, float volume)
{
    auto *data = reinterpret_cast<qint16 *>(samples.data());
    const int count = samples.size() / int(sizeof(qint16));
    for (int i = 0; i < count; ++i)
        data[i] = qint16(float(data[i]) * volume);
}

void freePacket(AVPacket *packet)
{
    // Only the local copy of the pointer is set to null; the caller's copy must not be used again.
    av_packet_free(&packet);
}

std::unique_lock<std::mutex> lockInput(InputInterrupt &interrupt, std::mutex &input)
{
    // Counted before locking, and until the returned lock is held, because the return value is
    // built before this local is destroyed.
    InputWait waiting(interrupt);
    return std::unique_lock<std::mutex>(input);
}

MediaSession::MediaSession(const LogOrigins &origins, InputInterrupt &interrupt)
    : m_origins(origins)
    , m_interrupt(interrupt)
    , m_lastFormat(kUnset)
{}

MediaSession::~MediaSession()
{
    close();
    releaseResampler();
}

void MediaSession::log(const char *origin, const std::string &text) const
{
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, origin},
                                      spdlog::level::err, text);
}

bool MediaSession::open(const std::string &path)
{
    // An empty path leaves an input that is already open untouched.
    if (path.empty())
        return false;
    try {
        close();
        // Raised before anything can fail, so packets of the previous input are outdated even when
        // this open does not succeed.
        ++m_generation;
        const std::string whitelist = protocolWhitelist(path);
        if (whitelist.empty()) {
            log(m_origins.openVideo,
                withCode("[Ffmpeg] avformat_open_input error, code:", AVERROR_PROTOCOL_NOT_FOUND));
            return false;
        }
        m_input = avformat_alloc_context();
        if (!m_input)
            return false;
        // Set before avformat_open_input so that a slow connection attempt can be cancelled as
        // well.
        m_input->interrupt_callback.callback = interruptCallback;
        m_input->interrupt_callback.opaque = &m_interrupt;
        AVDictionary *options = nullptr;
        // FFmpeg refuses protocols off this list, including those one protocol opens beneath
        // itself, which is why tcp and tls stand beside https.
        av_dict_set(&options, "protocol_whitelist", whitelist.c_str(), 0);
        // The timeout is in microseconds: a stalled web read or write fails after 10 seconds.
        if (isWebPath(whitelist))
            av_dict_set(&options, "rw_timeout", "10000000", 0);
        const int opened = avformat_open_input(&m_input, path.c_str(), nullptr, &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success
        // and failure alike.
        av_dict_free(&options);
        if (opened < 0) {
            m_input = nullptr; // freed by the failed open
            log(m_origins.openVideo, withCode("[Ffmpeg] avformat_open_input error, code:", opened));
            return false;
        }
        const int info = avformat_find_stream_info(m_input, nullptr);
        if (info < 0) {
            log(m_origins.openVideo,
                withCode("[Ffmpeg] avformat_find_stream_info error, code:", info));
            close();
            return false;
        }
        m_videoStream = av_find_best_stream(m_input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_videoStream < 0) {
            log(m_origins.openVideo, "[Ffmpeg] av_find_best_stream error");
            close();
            return false;
        }
        m_audioStream = av_find_best_stream(m_input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // Media without sound still opens, but a sound stream whose decoder cannot be opened fails
        // the whole open below.
        if (m_audioStream < 0) {
            log(m_origins.openVideo, "[Ffmpeg] av_find_best_stream error");
            m_audioStream = -1;
        }
        if (!openDecoder(m_videoStream, &m_video)
            || (m_audioStream >= 0 && !openDecoder(m_audioStream, &m_audio))) {
            close();
            return false;
        }
        m_scaler = sws_getContext(m_video->width, m_video->height, m_video->pix_fmt, m_video->width,
                                  m_video->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr,
                                  nullptr);
        const AVRational rate = m_input->streams[m_videoStream]->avg_frame_rate;
        m_frameInterval = frameIntervalMs(rate.num, rate.den);
        return true;
    } catch (const std::exception &) {
        close();
        return false;
    }
}

bool MediaSession::openDecoder(int stream, AVCodecContext **context)
{
    const AVCodecParameters *parameters = m_input->streams[stream]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        log(m_origins.openVideo, "[Ffmpeg] avcodec_find_decoder error");
        return false;
    }
    *context = avcodec_alloc_context3(codec);
    if (!*context || avcodec_parameters_to_context(*context, parameters) < 0
        || avcodec_open2(*context, codec, nullptr) < 0) {
        // Also sets the caller's pointer to null, so hasVideoDecoder or hasAudioDecoder answers
        // false afterwards.
        avcodec_free_context(context);
        log(m_origins.openVideo, "[Ffmpeg] avcodec_open2 error");
        return false;
    }
    (*context)->pkt_timebase = m_input->streams[stream]->time_base;
    return true;
}

void MediaSession::close()
{
    // The FFmpeg calls here accept null, so close may be repeated or run on a half-built session.
    // sws_freeContext alone cannot reset the pointer, hence the explicit null.
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    if (m_input)
        avformat_close_input(&m_input);
    m_videoStream = -1;
    m_audioStream = -1;
}

MediaSession::Read MediaSession::read(AVPacket *packet, int *code)
{
    *code = av_read_frame(m_input, packet);
    if (*code >= 0)
        return Read::Packet;
    if (*code == AVERROR_EOF)
        return Read::EndOfFile;
    if (*code == AVERROR_EXIT)
        return Read::Cancelled;
    return Read::Error;
}

// Stream -1 lets FFmpeg choose the stream, and the backward flag accepts a key frame at or before
// time 0.
bool MediaSession::rewind(int *code)
{
    *code = av_seek_frame(m_input, -1, 0, AVSEEK_FLAG_BACKWARD);
    return *code >= 0;
}

void MediaSession::requestFlush()
{
    m_flushVideo = true;
    m_flushAudio = true;
}

qint64 MediaSession::packetTimeMs(const AVPacket *packet) const
{
    const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (time == AV_NOPTS_VALUE)
        return 0;
    // A time of 180000 in units of 1/90000 second gives 2000.
    return qint64(double(time) * av_q2d(m_input->streams[packet->stream_index]->time_base) * 1000);
}

int MediaSession::width() const
{
    return m_video ? m_video->width : 0;
}

int MediaSession::height() const
{
    return m_video ? m_video->height : 0;
}

bool MediaSession::decodePictures(AVPacket *packet, AVFrame *picture, AVFrame *rgb,
                                  const std::function<void(const QImage &)> &deliver)
{
    // Swapping the flag to false flushes once per request, on the decoding thread and before the
    // new packet goes in.
    if (m_flushVideo.exchange(false))
        avcodec_flush_buffers(m_video);
    int result = avcodec_send_packet(m_video, packet);
    freePacket(packet);
    // One packet may yield no picture or several; EAGAIN ends the loop when the decoder wants more
    // input. A failed send skips the loop and is handled below.
    while (result >= 0) {
        result = avcodec_receive_frame(m_video, picture);
        if (result < 0)
            break;
        // The caller must have given rgb a buffer of the video's size, since sws_scale writes
        // straight into it.
        const int rows = m_scaler ? sws_scale(m_scaler, picture->data, picture->linesize, 0,
                                              picture->height, rgb->data, rgb->linesize)
                                  : 0;
        // The image borrows rgb's memory, which the next picture overwrites, so a receiver that
        // keeps it needs a deep copy.
        if (rows > 0)
            deliver(QImage(rgb->data[0], m_video->width, m_video->height, rgb->linesize[0],
                           QImage::Format_RGB888));
        av_frame_unref(picture);
    }
    if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
        log(m_origins.decodeVideoFrame,
            withCode("[Ffmpeg] avcodec_decode_video2 error, code:", result));
        av_frame_unref(picture);
        return false;
    }
    return true;
}

bool MediaSession::decodeAudio(AVPacket *packet, AVFrame *frame, const AudioFormat &output,
                               const std::function<void(QByteArray)> &deliver)
{
    if (m_flushAudio.exchange(false))
        avcodec_flush_buffers(m_audio);
    int result = avcodec_send_packet(m_audio, packet);
    freePacket(packet);
    while (result >= 0) {
        result = avcodec_receive_frame(m_audio, frame);
        if (result < 0)
            break;
        QByteArray block;
        const bool converted = convertAudio(frame, output, &block);
        av_frame_unref(frame);
        if (!converted)
            return false;
        deliver(std::move(block));
    }
    if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
        log(m_origins.decodeAudioFrame,
            withCode("[Ffmpeg] avcodec_decode_video2 error, code:", result));
        av_frame_unref(frame);
        return false;
    }
    return true;
}

bool MediaSession::convertAudio(AVFrame *frame, const AudioFormat &output, QByteArray *block)
{
    // Starting from the output's own format means that matching input is passed through without a
    // resampler.
    if (m_lastFormat == kUnset) {
        m_lastFormat = AV_SAMPLE_FMT_S16;
        m_lastChannels = output.channelCount;
        m_lastRate = output.sampleRate;
    }
    const int channels = frame->ch_layout.nb_channels;
    // A resampler is made only on a change: planar float at 44100 differs from the starting format
    // and builds one, and later frames alike reuse it.
    if (frame->format != m_lastFormat || channels != m_lastChannels
        || frame->sample_rate != m_lastRate) {
        releaseResampler();
        AVChannelLayout layout;
        av_channel_layout_default(&layout, output.channelCount);
        const int made = swr_alloc_set_opts2(
            &m_resampler, &layout, AV_SAMPLE_FMT_S16, output.sampleRate, &frame->ch_layout,
            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        if (made < 0 || !m_resampler || swr_init(m_resampler) < 0) {
            releaseResampler();
            return false;
        }
        m_lastFormat = frame->format;
        m_lastChannels = channels;
        m_lastRate = frame->sample_rate;
    }
    if (!m_resampler) {
        // Alignment 1 means no padding: 1024 samples of 16-bit stereo give 4096 bytes.
        const int size = av_samples_get_buffer_size(nullptr, m_audio->ch_layout.nb_channels,
                                                    frame->nb_samples, m_audio->sample_fmt, 1);
        if (size < 0)
            return false;
        *block = QByteArray(reinterpret_cast<const char *>(frame->data[0]), size);
        return true;
    }
    // 1024 samples from 44100 to 48000 give 1114, plus 256 spare for samples held back earlier, so
    // 1370. The 64-bit product keeps long frames from overflowing.
    const int capacity
        = int(qint64(output.sampleRate) * frame->nb_samples / frame->sample_rate) + 256;
    const int bytesPerSample = av_get_bytes_per_sample(AV_SAMPLE_FMT_S16);
    block->resize(capacity * bytesPerSample * output.channelCount);
    auto *out = reinterpret_cast<uint8_t *>(block->data());
    const int produced
        = swr_convert(m_resampler, &out, capacity,
                      const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    if (produced < 0)
        return false;
    // A completely filled buffer may mean that more samples wait inside; swr_init restarts the
    // resampler and drops them, so that they do not pile up.
    if (produced == capacity && swr_init(m_resampler) < 0)
        releaseResampler();
    // Cuts off the unused spare: 1114 stereo samples leave 4456 bytes.
    block->resize(produced * bytesPerSample * output.channelCount);
    return true;
}

void MediaSession::releaseResampler()
{
    swr_free(&m_resampler);
}

} // namespace media
