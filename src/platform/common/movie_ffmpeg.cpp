// The movie player on FFmpeg: decodes the video stream, shows the frame due by the layer clock over the whole
// window (scaled to 640x480), plays a sound track through SDL audio when the file has one, and reports the end.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/movie.h"

namespace {

// A frame further than this after the one before means a broken stream, not a pause in the picture.
constexpr int64_t kMaxFrameGapMs = 5000;
// Packets the decoder may reject in a row before the stream counts as broken.
constexpr int kMaxBadPackets = 64;
constexpr int kAudioRate = 44100;

}  // namespace

struct Movie {
  AVFormatContext* format = nullptr;
  AVPacket* packet = nullptr;
  bool inputDone = false;  // every packet read (or the file broke): the decoders are being drained

  int videoIndex = -1;
  AVCodecContext* video = nullptr;
  AVFrame* pending = nullptr;  // decoded, not yet due
  AVFrame* shown = nullptr;    // on the screen
  bool pendingValid = false;
  int64_t pendingMs = 0;  // from the first frame
  bool videoDone = false;
  int badPackets = 0;
  int64_t frames = 0;  // decoded so far
  int64_t firstPts = AV_NOPTS_VALUE, firstPtsMs = 0;
  int64_t lastMs = 0, frameMs = 40;
  int64_t endMs = 0;  // when the last frame shown has had its time

  SwsContext* scaler = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);

  int audioIndex = -1;
  AVCodecContext* audio = nullptr;
  AVFrame* audioFrame = nullptr;
  SwrContext* resampler = nullptr;
  SDL_AudioDeviceID device = 0;
  bool audioSubsystem = false;
  bool audioStarted = false;
  std::vector<uint8_t> audioBuffer;

  bool running = false, visible = false, completeSent = false;
  uint32_t startMs = 0;
  uint32_t elapsedAtStop = 0;
};

namespace {

void Say(const char* path, const char* what) {
  char line[512];
  std::snprintf(line, sizeof line, "movie: %s: %s\n", path, what);
  PlatformDebugOutput(line);
}

int64_t ToMs(int64_t ts, AVRational base) { return av_rescale_q(ts, base, AVRational{1, 1000}); }

// Sends the sound of one decoded audio frame to the device, converted to 16-bit stereo.
void QueueAudio(Movie* m, const AVFrame* frame) {
  if (!m->device || !m->resampler) return;
  const int outSamples = swr_get_out_samples(m->resampler, frame->nb_samples);
  if (outSamples <= 0) return;
  if (m->audioBuffer.size() < static_cast<size_t>(outSamples) * 4) m->audioBuffer.resize(outSamples * 4);
  uint8_t* out = m->audioBuffer.data();
  int got =
      swr_convert(m->resampler, &out, outSamples, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  if (got > 0) SDL_QueueAudio(m->device, out, static_cast<Uint32>(got) * 4);
}

void DecodeAudioPacket(Movie* m, const AVPacket* packet) {
  if (avcodec_send_packet(m->audio, packet) < 0) return;
  while (avcodec_receive_frame(m->audio, m->audioFrame) == 0) {
    QueueAudio(m, m->audioFrame);
    av_frame_unref(m->audioFrame);
  }
}

// Reads packets until the video decoder has a frame in m->pending. False when the video has no more frames,
// because the file ended or broke.
bool DecodeNextFrame(Movie* m) {
  for (;;) {
    int got = avcodec_receive_frame(m->video, m->pending);
    if (got == 0) return true;
    if (got != AVERROR(EAGAIN)) return false;  // drained, or the decoder failed
    if (m->inputDone) return false;
    if (av_read_frame(m->format, m->packet) < 0) {
      // End of file, or a read that failed: what the decoders hold is all there is.
      m->inputDone = true;
      avcodec_send_packet(m->video, nullptr);
      if (m->audio) DecodeAudioPacket(m, nullptr);
      continue;
    }
    if (m->packet->stream_index == m->videoIndex) {
      int sent = avcodec_send_packet(m->video, m->packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        if (++m->badPackets > kMaxBadPackets) {
          av_packet_unref(m->packet);
          return false;
        }
      } else {
        m->badPackets = 0;
      }
    } else if (m->packet->stream_index == m->audioIndex) {
      DecodeAudioPacket(m, m->packet);
    }
    av_packet_unref(m->packet);
  }
}

// Decodes the next frame and gives it its time; false at the end of the video.
bool NextFrame(Movie* m) {
  if (m->videoDone || !DecodeNextFrame(m)) {
    m->videoDone = true;
    return false;
  }
  const AVRational base = m->format->streams[m->videoIndex]->time_base;
  const int64_t pts = m->pending->best_effort_timestamp;
  // Times count from the first timestamp; a frame without one follows the frame before it.
  const int64_t following = m->frames ? m->lastMs + m->frameMs : 0;
  int64_t ms = following;
  if (pts != AV_NOPTS_VALUE) {
    if (m->firstPts == AV_NOPTS_VALUE) {
      m->firstPts = pts;
      m->firstPtsMs = following;
    }
    ms = m->firstPtsMs + ToMs(pts - m->firstPts, base);
  }
  if (ms < m->lastMs) ms = m->lastMs;
  if (ms > m->lastMs + kMaxFrameGapMs) {
    av_frame_unref(m->pending);
    m->videoDone = true;
    return false;
  }
  m->lastMs = ms;
  m->frames++;
  m->pendingMs = ms;
  m->pendingValid = true;
  return true;
}

void Present(Movie* m) {
  const AVFrame* f = m->shown;
  m->scaler = sws_getCachedContext(m->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), SCREEN_WIDTH,
                                   SCREEN_HEIGHT, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m->scaler) return;
  uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(m->pixels.data())};
  int dstPitch[1] = {SCREEN_WIDTH * 4};
  sws_scale(m->scaler, f->data, f->linesize, 0, f->height, dst, dstPitch);
  DevicePresentImage(m->pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH);
}

void OpenAudioTrack(Movie* m) {
  const AVCodec* codec = nullptr;
  m->audioIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (m->audioIndex < 0 || !codec) {
    m->audioIndex = -1;
    return;
  }
  m->audio = avcodec_alloc_context3(codec);
  if (!m->audio || avcodec_parameters_to_context(m->audio, m->format->streams[m->audioIndex]->codecpar) < 0 ||
      avcodec_open2(m->audio, codec, nullptr) < 0) {
    avcodec_free_context(&m->audio);
    m->audioIndex = -1;
    return;
  }
  m->audioFrame = av_frame_alloc();
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&m->resampler, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &m->audio->ch_layout,
                          m->audio->sample_fmt, m->audio->sample_rate, 0, nullptr) < 0 ||
      swr_init(m->resampler) < 0) {
    swr_free(&m->resampler);
  }
  // Without a device the picture still plays, silent.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  m->audioSubsystem = true;
  SDL_AudioSpec want = {};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  m->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

void Release(Movie* m) {
  if (m->device) SDL_CloseAudioDevice(m->device);
  if (m->audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  swr_free(&m->resampler);
  av_frame_free(&m->audioFrame);
  avcodec_free_context(&m->audio);
  sws_freeContext(m->scaler);
  av_frame_free(&m->pending);
  av_frame_free(&m->shown);
  avcodec_free_context(&m->video);
  av_packet_free(&m->packet);
  avformat_close_input(&m->format);
  delete m;
}

Movie* Open(const char* path) {
  Movie* m = new Movie;
  const AVCodec* codec = nullptr;
  if (avformat_open_input(&m->format, path, nullptr, nullptr) < 0) {
    Say(path, "cannot be opened");
    delete m;
    return nullptr;
  }
  if (avformat_find_stream_info(m->format, nullptr) < 0 ||
      (m->videoIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) < 0 || !codec) {
    Say(path, "has no video stream");
    Release(m);
    return nullptr;
  }
  AVStream* stream = m->format->streams[m->videoIndex];
  m->video = avcodec_alloc_context3(codec);
  if (!m->video || avcodec_parameters_to_context(m->video, stream->codecpar) < 0 ||
      avcodec_open2(m->video, codec, nullptr) < 0) {
    Say(path, "has a video stream that cannot be decoded");
    Release(m);
    return nullptr;
  }
  AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) m->frameMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
  m->packet = av_packet_alloc();
  m->pending = av_frame_alloc();
  m->shown = av_frame_alloc();
  OpenAudioTrack(m);
  // A movie whose first picture cannot be decoded cannot be played at all. Its time is the start of the movie:
  // an MPEG program stream begins about half a second in.
  if (!m->packet || !m->pending || !m->shown || !NextFrame(m)) {
    Say(path, "has no picture that can be decoded");
    Release(m);
    return nullptr;
  }
  return m;
}

void Run(Movie* m) {
  if (m->running) return;
  m->running = true;
  m->startMs = PlatformTimeMs() - m->elapsedAtStop;
  if (m->device) SDL_PauseAudioDevice(m->device, 0);
}

void Stop(Movie* m) {
  if (!m->running) return;
  m->running = false;
  m->elapsedAtStop = PlatformTimeMs() - m->startMs;
  if (m->device) {
    SDL_PauseAudioDevice(m->device, 1);
    SDL_ClearQueuedAudio(m->device);
  }
}

void SetVisible(Movie* m, bool visible) { m->visible = visible; }

bool GetEvent(Movie* m, int32_t* code) {
  if (!m->running || m->completeSent) return false;
  const int64_t elapsed = static_cast<uint32_t>(PlatformTimeMs() - m->startMs);
  bool changed = false;
  while (m->pendingValid && m->pendingMs <= elapsed) {
    // Due: it becomes the picture on the screen; frames already late are passed over without being drawn.
    av_frame_unref(m->shown);
    av_frame_move_ref(m->shown, m->pending);
    m->pendingValid = false;
    m->endMs = m->pendingMs + m->frameMs;
    changed = true;
    NextFrame(m);
  }
  if (changed && m->visible) Present(m);
  if (m->videoDone && !m->pendingValid && elapsed >= m->endMs) {
    m->completeSent = true;
    *code = MOVIE_EVENT_COMPLETE;
    return true;
  }
  return false;
}

constexpr MovieBackend kFfmpeg = {Open, Run, Stop, SetVisible, GetEvent, Release};

}  // namespace

const MovieBackend* FfmpegMovieBackend() { return &kFfmpeg; }
