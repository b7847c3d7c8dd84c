// Writes the movie tests' small MPEG-1 program streams at build time, so the tests themselves need no FFmpeg.
// Frame i is one flat grey of level 24 + 8 i. A sound track, where there is one, is a 440 Hz tone: throughout,
// or silence until a given time and the tone from then on. Times are on the file's own clock, on which the
// picture and the sound may start at different moments. The movies whose sound runs far ahead of their
// pictures are packed here, packet by packet.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// An MPEG-1 video encoder, opened; null when it cannot be.
AVCodecContext* OpenVideoEncoder(int width, int height, int fps, int maxBFrames, int64_t bitRate) {
  AVCodecContext* c = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO));
  if (!c) return nullptr;
  c->width = width;
  c->height = height;
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = 12;
  c->max_b_frames = maxBFrames;
  c->bit_rate = bitRate;
  c->rc_max_rate = 2 * bitRate;
  c->rc_buffer_size = static_cast<int>(2 * bitRate);
  c->thread_count = 1;
  c->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(c, nullptr, nullptr) < 0) avcodec_free_context(&c);
  return c;
}

// An MPEG audio layer II encoder of 16-bit stereo, opened; null when it cannot be.
AVCodecContext* OpenSoundEncoder(int64_t bitRate) {
  AVCodecContext* c = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MP2));
  if (!c) return nullptr;
  c->sample_rate = kRate;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
  c->bit_rate = bitRate;
  c->time_base = AVRational{1, kRate};
  c->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(c, nullptr, nullptr) < 0) avcodec_free_context(&c);
  return c;
}

// Frame i of every test movie: a flat grey of level 24 + 8 i.
void DrawPicture(AVFrame* picture, int i) {
  av_frame_make_writable(picture);
  for (int y = 0; y < picture->height; ++y)
    std::memset(picture->data[0] + y * picture->linesize[0], 24 + i * 8, static_cast<size_t>(picture->width));
  for (int p = 1; p < 3; ++p)
    for (int y = 0; y < picture->height / 2; ++y)
      std::memset(picture->data[p] + y * picture->linesize[p], 128, static_cast<size_t>(picture->width / 2));
}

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
  if (!(video.codec = OpenVideoEncoder(spec.width, spec.height, spec.fps, 2, 2000000))) return false;
  video.stream = avformat_new_stream(out, nullptr);
  avcodec_parameters_from_context(video.stream->codecpar, video.codec);
  video.stream->time_base = video.codec->time_base;
  // The muxer reads the decoder buffer size from the stream.
  for (int i = 0; i < video.codec->nb_coded_side_data; ++i) {
    const AVPacketSideData& d = video.codec->coded_side_data[i];
    if (uint8_t* copy = av_stream_new_side_data(video.stream, d.type, d.size)) std::memcpy(copy, d.data, d.size);
  }
  if (spec.sound) {
    if (!(audio.codec = OpenSoundEncoder(128000))) return false;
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
    DrawPicture(picture, i);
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

// Ten pictures of 32x32 at 25 fps with a silent sound track, whose sound up to `floodSeconds` is read between
// picture `floodAfter` and the one after it, as though the muxer had gone wrong. FFmpeg's muxer would
// interleave the streams by time, so these are packed by hand.
struct FloodSpec {
  const char* name;
  int floodAfter;  // 1: between the first picture and the second
  int floodSeconds;
};

// movie_support.h names these files.
constexpr FloodSpec kFloods[] = {
    {"sound_flood_first.mpg", 1, 3600},  // 14.5 MB
    {"sound_flood_later.mpg", 5, 600},
};

using Bytes = std::vector<uint8_t>;

constexpr int64_t kClock = 90000;       // the program stream's clock
constexpr int64_t kStart = kClock / 2;  // where the streams start on it, as FFmpeg's muxer has them
constexpr int64_t kMuxRate = 1 << 20;   // bytes a second, for the packs' clock references
constexpr size_t kMaxPayload = 60000;   // a packet's length field has 16 bits

// A time on the 90 kHz clock in the five bytes that pack and packet headers give it, under a 4-bit prefix.
void PutTime(Bytes& b, int prefix, int64_t t) {
  b.push_back(static_cast<uint8_t>(prefix << 4 | ((t >> 29) & 0x0E) | 1));
  b.push_back(static_cast<uint8_t>(t >> 22));
  b.push_back(static_cast<uint8_t>((t >> 14) | 1));
  b.push_back(static_cast<uint8_t>(t >> 7));
  b.push_back(static_cast<uint8_t>((t << 1) | 1));
}

// Packs of an MPEG-1 program stream, one packet to a pack.
class PackWriter {
 public:
  explicit PackWriter(std::FILE* f) : f_(f) {}
  void Packet(int streamId, int64_t pts, const uint8_t* data, size_t size) {
    Bytes b = {0, 0, 1, 0xBA};
    PutTime(b, 2, written_ * kClock / kMuxRate);
    const int64_t rate = kMuxRate / 50;
    b.push_back(static_cast<uint8_t>(0x80 | (rate >> 15)));
    b.push_back(static_cast<uint8_t>(rate >> 7));
    b.push_back(static_cast<uint8_t>((rate << 1) | 1));
    const size_t head = b.size();
    b.insert(b.end(), {0, 0, 1, static_cast<uint8_t>(streamId), 0, 0});
    PutTime(b, 2, pts);
    b.insert(b.end(), data, data + size);
    const size_t length = b.size() - head - 6;
    b[head + 4] = static_cast<uint8_t>(length >> 8);
    b[head + 5] = static_cast<uint8_t>(length);
    ok_ = ok_ && size <= kMaxPayload && std::fwrite(b.data(), 1, b.size(), f_) == b.size();
    written_ += static_cast<int64_t>(b.size());
  }
  bool End() {
    const uint8_t end[] = {0, 0, 1, 0xB9};
    return ok_ && std::fwrite(end, 1, sizeof end, f_) == sizeof end;
  }

 private:
  std::FILE* f_;
  int64_t written_ = 0;
  bool ok_ = true;
};

// Writes the file's packs with write, then the end code; false where any step fails.
template <typename Write>
bool WritePackFile(const std::string& path, Write write) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  PackWriter out(f);
  write(out);
  const bool ok = out.End();
  return std::fclose(f) == 0 && ok;
}

bool WriteFlood(const std::string& path, const FloodSpec& spec) {
  constexpr int kFrames = 10, kFps = 25, kSide = 32;
  // Each picture's packet in the order shown.
  AVCodecContext* video = OpenVideoEncoder(kSide, kSide, kFps, 0, 200000);
  AVCodecContext* audio = OpenSoundEncoder(32000);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  std::vector<Bytes> pictures;
  Bytes silence;  // one frame of sound, repeated: layer II frames stand alone
  bool ok = video && audio;
  if (ok) {
    frame->format = AV_SAMPLE_FMT_S16;
    frame->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    frame->sample_rate = kRate;
    frame->nb_samples = audio->frame_size;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  if (ok) {
    std::memset(frame->data[0], 0, static_cast<size_t>(frame->nb_samples) * 4);
    frame->pts = 0;
    ok = avcodec_send_frame(audio, frame) >= 0 && avcodec_receive_packet(audio, packet) >= 0;
    if (ok) silence.assign(packet->data, packet->data + packet->size);
    av_packet_unref(packet);
    av_frame_unref(frame);
  }
  if (ok) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = frame->height = kSide;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  for (int i = 0; ok && i <= kFrames; ++i) {
    if (i < kFrames) {
      DrawPicture(frame, i);
      frame->pts = i;
    }
    ok = avcodec_send_frame(video, i < kFrames ? frame : nullptr) >= 0;
    while (ok && avcodec_receive_packet(video, packet) == 0) {
      pictures.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  }
  ok = ok && pictures.size() == kFrames && !silence.empty();
  ok = ok && WritePackFile(path, [&](PackWriter& out) {
         int64_t soundDone = 0;  // sample frames written
         auto soundUpTo = [&](int64_t until) {
           Bytes group;
           int64_t groupStart = soundDone;
           for (; soundDone < until; soundDone += audio->frame_size) {
             if (group.empty()) groupStart = soundDone;
             group.insert(group.end(), silence.begin(), silence.end());
             if (group.size() >= 16 * silence.size() || soundDone + audio->frame_size >= until) {
               out.Packet(0xC0, kStart + groupStart * kClock / kRate, group.data(), group.size());
               group.clear();
             }
           }
         };
         // The first packet holds the first two pictures, each later one the picture after: the demuxer hands
         // over a picture once it meets the start of the next, so picture i comes with packet i.
         for (int i = 0; i < kFrames - 1; ++i) {
           Bytes data = pictures[static_cast<size_t>(i + (i > 0))];
           if (i == 0) data.insert(data.end(), pictures[1].begin(), pictures[1].end());
           out.Packet(0xE0, kStart + (i + (i > 0)) * kClock / kFps, data.data(), data.size());
           const int64_t shown = int64_t(i + 2) * kRate / kFps;  // the end of the last picture in the packet
           soundUpTo(i + 1 == spec.floodAfter ? std::max<int64_t>(shown, int64_t(spec.floodSeconds) * kRate) : shown);
         }
       });
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  return ok;
}

// Fifty thousand pictures of 32x32, all with the time of the first, so that the whole movie is due at its start:
// a grey picture, then the picture after it (the same grey, as a predicted picture) over and over.
bool WriteAtOnce(const std::string& path) {
  constexpr int kPictures = 50000, kSide = 32;
  AVCodecContext* video = OpenVideoEncoder(kSide, kSide, 25, 0, 200000);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  std::vector<Bytes> pictures;
  bool ok = video && frame && packet;
  if (ok) {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = frame->height = kSide;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  for (int i = 0; ok && i <= 2; ++i) {
    if (i < 2) {
      DrawPicture(frame, 0);
      frame->pts = i;
    }
    ok = avcodec_send_frame(video, i < 2 ? frame : nullptr) >= 0;
    while (ok && avcodec_receive_packet(video, packet) == 0) {
      pictures.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  }
  ok = ok && pictures.size() == 2 && WritePackFile(path, [&](PackWriter& out) {
         for (int i = 0; i < kPictures; ++i) {
           const Bytes& picture = pictures[i > 0];
           out.Packet(0xE0, kStart, picture.data(), picture.size());
         }
       });
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&video);
  return ok;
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
  for (const FloodSpec& spec : kFloods) {
    const std::string path = std::string(argv[1]) + "/" + spec.name;
    if (!WriteFlood(path, spec)) {
      std::fprintf(stderr, "movie_writer: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const std::string atOnce = std::string(argv[1]) + "/pictures_at_once.mpg";
  if (!WriteAtOnce(atOnce)) {
    std::fprintf(stderr, "movie_writer: cannot write %s\n", atOnce.c_str());
    return 1;
  }
  return 0;
}
