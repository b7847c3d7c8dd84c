#include "movie/movie_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "support/recording_platform.h"

namespace {

MovieRig s_Rig;

void RecordImage(const uint32_t* argb, int width, int height, int pitch) {
  const uint32_t centre = argb[(height / 2) * pitch + width / 2];
  s_Rig.presents.push_back({s_Rig.now, width, height, FrameFromLevel(static_cast<int>((centre >> 8) & 0xFF))});
}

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

}  // namespace

int FrameLevel(int index) { return 24 + index * 8; }
// Grey levels are video range (16 to 235) in the stream and full range on the screen.
int FrameFromLevel(int level) { return static_cast<int>(std::lround((level * 219.0 / 255.0 + 16 - 24) / 8.0)); }

bool WriteTestMpeg(const std::string& path, int frames, int fps, int width, int height, bool withSound) {
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0) return false;
  Encoder video, audio;
  video.codec = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO));
  video.codec->width = width;
  video.codec->height = height;
  video.codec->time_base = AVRational{1, fps};
  video.codec->framerate = AVRational{fps, 1};
  video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  video.codec->gop_size = 12;
  video.codec->max_b_frames = 2;
  video.codec->bit_rate = 2000000;
  video.codec->rc_max_rate = 4000000;
  video.codec->rc_buffer_size = 4000000;
  video.codec->thread_count = 1;
  if (avcodec_open2(video.codec, nullptr, nullptr) < 0) return false;
  video.stream = avformat_new_stream(out, nullptr);
  avcodec_parameters_from_context(video.stream->codecpar, video.codec);
  video.stream->time_base = video.codec->time_base;
  // The muxer reads the decoder buffer size from the stream.
  for (int i = 0; i < video.codec->nb_coded_side_data; ++i) {
    const AVPacketSideData& d = video.codec->coded_side_data[i];
    if (uint8_t* copy = av_stream_new_side_data(video.stream, d.type, d.size)) std::memcpy(copy, d.data, d.size);
  }
  if (withSound) {
    audio.codec = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MP2));
    audio.codec->sample_rate = 44100;
    audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    audio.codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    audio.codec->bit_rate = 128000;
    audio.codec->time_base = AVRational{1, 44100};
    if (avcodec_open2(audio.codec, nullptr, nullptr) < 0) return false;
    audio.stream = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(audio.stream->codecpar, audio.codec);
    audio.stream->time_base = audio.codec->time_base;
  }
  if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) return false;

  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = width;
  picture->height = height;
  av_frame_get_buffer(picture, 0);
  AVFrame* sound = av_frame_alloc();
  int64_t samplesDone = 0;
  const int64_t samplesTotal = int64_t(frames) * 44100 / fps;
  for (int i = 0; i < frames; ++i) {
    av_frame_make_writable(picture);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture->data[0][y * picture->linesize[0] + x] = FrameLevel(i);
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) picture->data[p][y * picture->linesize[p] + x] = 128;
    picture->pts = i;
    Drain(out, video, picture);
    while (withSound && samplesDone < samplesTotal && samplesDone * fps < int64_t(i + 1) * 44100) {
      av_frame_unref(sound);
      sound->format = AV_SAMPLE_FMT_S16;
      sound->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      sound->sample_rate = 44100;
      sound->nb_samples = audio.codec->frame_size;
      av_frame_get_buffer(sound, 0);
      int16_t* s = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int k = 0; k < sound->nb_samples; ++k)
        s[2 * k] = s[2 * k + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * (samplesDone + k) / 44100));
      sound->pts = samplesDone;
      samplesDone += sound->nb_samples;
      Drain(out, audio, sound);
    }
  }
  Drain(out, video, nullptr);
  if (withSound) Drain(out, audio, nullptr);
  av_write_trailer(out);
  av_frame_free(&picture);
  av_frame_free(&sound);
  avcodec_free_context(&video.codec);
  avcodec_free_context(&audio.codec);
  avio_closep(&out->pb);
  avformat_free_context(out);
  return true;
}

std::vector<std::string>& InstallErrorRecorder() {
  fake::InstallWindow();
  return fake::g_Errors;
}

MovieRig& InstallMovieRig() {
  fake::InstallClock();
  fake::g_Now = 1000;
  s_Rig.presents.clear();
  fake::InstallDevice();
  fake::g_OnImage = RecordImage;
  InstallMovieBackend(FfmpegMovieBackend());
  return s_Rig;
}
