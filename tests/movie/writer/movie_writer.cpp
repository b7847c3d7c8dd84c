// Writes the movie tests' small MPEG-1 program streams at build time, so the tests themselves need no FFmpeg.
// Frame i is one flat grey of level 24 + 8 i. A sound track, where there is one, is a 440 Hz tone: throughout,
// or silence until a given time and the tone from then on. Times are on the file's own clock, on which the
// picture and the sound may start at different moments.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRate = 44100;

struct Spec {
  const char* name;
  int frames, fps, width, height;
  bool sound;
  int videoStartMs, audioStartMs;
  int toneFromMs;  // -1: the tone plays throughout
};

// movie_support.h names these files and what they hold.
constexpr Spec kSpecs[] = {
    {"grey_320.mpg", 25, 25, 320, 240, false, 0, 0, -1},
    {"grey_320_sound.mpg", 25, 25, 320, 240, true, 0, 0, -1},
    {"grey_160.mpg", 25, 25, 160, 120, false, 0, 0, -1},
    {"tone_together.mpg", 25, 25, 160, 120, true, 0, 0, 400},
    {"tone_audio_early.mpg", 25, 25, 160, 120, true, 200, 0, 600},
    {"tone_audio_late.mpg", 25, 25, 160, 120, true, 0, 200, 400},
};

struct Encoder {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
};

bool Drain(AVFormatContext* out, Encoder& e, const AVFrame* frame) {
  if (avcodec_send_frame(e.codec, frame) < 0) return false;
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(e.codec, packet) == 0) {
    av_packet_rescale_ts(packet, e.codec->time_base, e.stream->time_base);
    packet->stream_index = e.stream->index;
    av_interleaved_write_frame(out, packet);
  }
  av_packet_free(&packet);
  return true;
}

bool Write(const std::string& path, const Spec& spec) {
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0) return false;
  out->flags |= AVFMT_FLAG_BITEXACT;
  Encoder video, audio;
  video.codec = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO));
  video.codec->width = spec.width;
  video.codec->height = spec.height;
  video.codec->time_base = AVRational{1, spec.fps};
  video.codec->framerate = AVRational{spec.fps, 1};
  video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  video.codec->gop_size = 12;
  video.codec->max_b_frames = 2;
  video.codec->bit_rate = 2000000;
  video.codec->rc_max_rate = 4000000;
  video.codec->rc_buffer_size = 4000000;
  video.codec->thread_count = 1;
  video.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(video.codec, nullptr, nullptr) < 0) return false;
  video.stream = avformat_new_stream(out, nullptr);
  avcodec_parameters_from_context(video.stream->codecpar, video.codec);
  video.stream->time_base = video.codec->time_base;
  // The muxer reads the decoder buffer size from the stream.
  for (int i = 0; i < video.codec->nb_coded_side_data; ++i) {
    const AVPacketSideData& d = video.codec->coded_side_data[i];
    if (uint8_t* copy = av_stream_new_side_data(video.stream, d.type, d.size)) std::memcpy(copy, d.data, d.size);
  }
  if (spec.sound) {
    audio.codec = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MP2));
    audio.codec->sample_rate = kRate;
    audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    audio.codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    audio.codec->bit_rate = 128000;
    audio.codec->time_base = AVRational{1, kRate};
    audio.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(audio.codec, nullptr, nullptr) < 0) return false;
    audio.stream = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(audio.stream->codecpar, audio.codec);
    audio.stream->time_base = audio.codec->time_base;
  }
  if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) return false;

  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = spec.width;
  picture->height = spec.height;
  av_frame_get_buffer(picture, 0);
  AVFrame* sound = av_frame_alloc();
  // Sample positions on the file's clock.
  const int64_t audioFirst = int64_t(spec.audioStartMs) * kRate / 1000;
  const int64_t audioEnd = int64_t(spec.videoStartMs) * kRate / 1000 + int64_t(spec.frames) * kRate / spec.fps;
  const int64_t toneFrom = spec.toneFromMs < 0 ? audioFirst : int64_t(spec.toneFromMs) * kRate / 1000;
  const int64_t videoFirst = int64_t(spec.videoStartMs) * spec.fps / 1000;
  int64_t samplesDone = audioFirst;
  for (int i = 0; i < spec.frames; ++i) {
    av_frame_make_writable(picture);
    for (int y = 0; y < spec.height; ++y)
      std::memset(picture->data[0] + y * picture->linesize[0], 24 + i * 8, static_cast<size_t>(spec.width));
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < spec.height / 2; ++y)
        std::memset(picture->data[p] + y * picture->linesize[p], 128, static_cast<size_t>(spec.width / 2));
    picture->pts = videoFirst + i;
    Drain(out, video, picture);
    const int64_t frameEnd = (videoFirst + i + 1) * kRate / spec.fps;
    while (spec.sound && samplesDone < audioEnd && samplesDone < frameEnd) {
      av_frame_unref(sound);
      sound->format = AV_SAMPLE_FMT_S16;
      sound->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      sound->sample_rate = kRate;
      sound->nb_samples = audio.codec->frame_size;
      av_frame_get_buffer(sound, 0);
      int16_t* s = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int k = 0; k < sound->nb_samples; ++k) {
        const int64_t at = samplesDone + k;
        const double tone = at >= toneFrom ? 8000 * std::sin(2 * M_PI * 440 * double(at - toneFrom) / kRate) : 0;
        s[2 * k] = s[2 * k + 1] = static_cast<int16_t>(tone);
      }
      sound->pts = samplesDone;
      samplesDone += sound->nb_samples;
      Drain(out, audio, sound);
    }
  }
  Drain(out, video, nullptr);
  if (spec.sound) Drain(out, audio, nullptr);
  av_write_trailer(out);
  av_frame_free(&picture);
  av_frame_free(&sound);
  avcodec_free_context(&video.codec);
  avcodec_free_context(&audio.codec);
  avio_closep(&out->pb);
  avformat_free_context(out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: movie_writer FOLDER\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  for (const Spec& spec : kSpecs) {
    const std::string path = std::string(argv[1]) + "/" + spec.name;
    if (!Write(path, spec)) {
      std::fprintf(stderr, "movie_writer: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
