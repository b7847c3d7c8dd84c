// The movie decoder module on FFmpeg: decodes the video stream, shows the frame due by the layer clock over
// the whole window (scaled to 640x480), hands a sound track to the program's audio service in step with the
// picture, and reports the end. Built as pellox-movie.so; it reaches the program only through MovieHost.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/ffmpeg/movie_module.h"
#include "platform/movie.h"

namespace {

const MovieHost* s_Host = nullptr;

// A frame further than this after the one before means a broken stream, not a pause in the picture.
constexpr int64_t kMaxFrameGapMs = 5000;
// Packets the decoder may reject in a row before the stream counts as broken.
constexpr int kMaxBadPackets = 64;
// Packets one poll of the movie may read, so that no stream can hold up a frame of the game: a poll at the
// game's pace reads one or two, and where the picture ends up to a second of the sound that trails it in the
// file (the game's own movie: 25). What is left waits for the next poll.
constexpr int kStepPackets = 64;
// Opening may read more, up to the first picture and the sound that goes with it.
constexpr int kOpenPackets = 1024;
constexpr int kIoBufferBytes = 32768;

// What a movie may be made of: an MPEG program stream of MPEG-1 video, with MPEG audio layer II sound, as the
// logo movie is. FFmpeg would otherwise take any format it knows, and some of those (playlists, manifests,
// session descriptions, concatenation lists) open further files and URLs on their own.
constexpr const char* kFormat = "mpeg";
constexpr const char* kCodecs = "mpeg1video,mp2";
// The largest picture the video decoder may allocate, in each direction and in all.
constexpr int kMaxPictureSide = 4096;

// Sound, in sample frames of 16-bit stereo at the audio service's rate.
constexpr int kSoundRate = 44100;
constexpr AVRational kSoundBase = {1, kSoundRate};
// Decoded sound waiting for its time. Reading on to the next picture can take the sound two of the longest
// pauses in the picture ahead of the clock (the decoder holds one picture back), and a little more for the way
// a program stream interleaves its streams. Sound further ahead of the picture than this is a broken stream.
constexpr int64_t kSoundBufferFrames = (2 * kMaxFrameGapMs / 1000 + 2) * kSoundRate;
// Kept queued ahead of the clock: more than the mixer takes at once (1024) plus a frame of the game.
constexpr int kSoundLead = kSoundRate / 10;
// A sound frame whose timestamp is this far off the one before starts its own place in time.
constexpr int64_t kSoundJump = kSoundRate * 30 / 1000;
// The sound heard may trail the picture by this much before the track skips ahead to it.
constexpr int64_t kSoundLate = kSoundRate * 40 / 1000;
// Video packets held back while reading ahead for the sound.
constexpr int kHeldPackets = 64;

}  // namespace

struct Movie {
  std::string path;  // for messages
  std::FILE* file = nullptr;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVPacket* packet = nullptr;
  bool inputDone = false;  // every packet read (or the file broke): the decoders are being drained
  int readLeft = 0;        // packets this poll may still read

  int videoIndex = -1;
  AVCodecContext* video = nullptr;
  AVFrame* pending = nullptr;  // decoded, not yet due
  AVFrame* shown = nullptr;    // on the screen
  bool pendingValid = false;
  int64_t pendingMs = 0;  // from the first frame
  bool videoDone = false;
  bool videoFlushed = false;  // told there are no more packets
  int badPackets = 0;
  int64_t frames = 0;  // decoded so far
  int64_t firstPts = AV_NOPTS_VALUE, firstPtsMs = 0;
  int64_t lastMs = 0, frameMs = 40;
  int64_t endMs = 0;  // when the last frame shown has had its time

  // Video packets read while looking for sound, oldest first.
  AVPacket* held[kHeldPackets] = {};
  int heldFirst = 0, heldCount = 0;

  SwsContext* scaler = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);

  // The sound track. Positions are sample frames on the stream's clock; the movie's time starts at the
  // first video frame (soundOrigin), and so does the track's: a program stream starts its streams about half
  // a second in, and not always together.
  int audioIndex = -1;
  AVCodecContext* audio = nullptr;
  AVFrame* audioFrame = nullptr;
  SwrContext* resampler = nullptr;
  std::vector<int16_t> converted;        // one decoded frame after conversion
  std::vector<int16_t> sound;            // ring of kSoundBufferFrames stereo frames
  int64_t soundStart = 0;                // position of the first frame in the ring
  int64_t soundFrames = 0;               // frames in the ring
  bool soundPlaced = false;              // soundStart has been given by a timestamp
  int64_t soundOrigin = AV_NOPTS_VALUE;  // position of the first video frame
  int64_t fed = AV_NOPTS_VALUE;          // position of the next frame to queue
  bool soundHeard = false;               // the audio service takes the track
  bool soundTooFar = false;              // more sound came than the ring holds: the stream broke there

  bool running = false, visible = false, completeSent = false;
  uint32_t startMs = 0;
  uint32_t elapsedAtStop = 0;
};

namespace {

void Say(const char* path, const char* what) {
  char line[512];
  std::snprintf(line, sizeof line, "movie: %s: %s\n", path, what);
  s_Host->debugOutput(line);
}

int64_t ToMs(int64_t ts, AVRational base) { return av_rescale_q(ts, base, AVRational{1, 1000}); }

// FFmpeg reads the file the program opened, through these.
int ReadFile(void* opaque, uint8_t* buffer, int size) {
  size_t got = std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(opaque));
  return got ? static_cast<int>(got) : AVERROR_EOF;
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
  std::FILE* file = static_cast<std::FILE*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat st;
    return fstat(fileno(file), &st) == 0 ? st.st_size : -1;
  }
  if (fseeko(file, offset, whence & ~AVSEEK_FORCE) != 0) return -1;
  return ftello(file);
}

// No file or URL but the one the program opened is ever read: every open the demuxer asks for fails.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// Opens a decoder for the stream's parameters, only when it is one of the movie's codecs.
bool OpenDecoder(AVCodecContext* context, const AVCodec* codec, const AVCodecParameters* parameters) {
  if (avcodec_parameters_to_context(context, parameters) < 0) return false;
  context->max_pixels = int64_t(kMaxPictureSide) * kMaxPictureSide;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "codec_whitelist", kCodecs, 0);
  const bool opened = avcodec_open2(context, codec, &options) >= 0;
  av_dict_free(&options);
  return opened;
}

// Sound

int64_t RingSlot(int64_t position) {
  const int64_t slot = position % kSoundBufferFrames;
  return slot < 0 ? slot + kSoundBufferFrames : slot;
}
int16_t* SoundAt(Movie* m, int64_t position) { return &m->sound[static_cast<size_t>(RingSlot(position)) * 2]; }

// Appends one decoded frame of sound, placed by its timestamp where that is known and not merely jittered.
// False when it does not all fit: the sound runs further ahead of the clock than the ring holds.
bool KeepSound(Movie* m, const int16_t* samples, int64_t count, int64_t pts) {
  int64_t end = m->soundStart + m->soundFrames;
  if (pts != AV_NOPTS_VALUE) {
    const int64_t at = pts;
    if (!m->soundPlaced || at > end + kSoundJump || at < end - kSoundJump) {
      if (!m->soundPlaced || at < m->soundStart || m->soundFrames == 0) {
        // The first place, a step back in time (what was kept before no longer fits in front of it), or a
        // new place once all that was kept has been heard (what lies between is silence).
        m->soundStart = end = at;
        m->soundFrames = 0;
        m->soundPlaced = true;
      } else if (at > end) {
        // A gap in the track is silence.
        if (at - m->soundStart > kSoundBufferFrames) return false;
        for (; end < at; ++end, ++m->soundFrames) {
          int16_t* s = SoundAt(m, end);
          s[0] = s[1] = 0;
        }
      } else {
        // Overlapping what is kept: the overlap goes.
        const int64_t skip = std::min(count, end - at);
        samples += skip * 2;
        count -= skip;
      }
    }
  }
  if (count > kSoundBufferFrames - m->soundFrames) return false;
  for (int64_t i = 0; i < count; ++i, ++end, ++m->soundFrames) {
    int16_t* s = SoundAt(m, end);
    s[0] = samples[2 * i];
    s[1] = samples[2 * i + 1];
  }
  return true;
}

// Kept sound before this position can no longer be heard.
void PassSound(Movie* m, int64_t position) {
  const int64_t drop = std::min(position, m->soundStart + m->soundFrames) - m->soundStart;
  if (drop <= 0) return;
  m->soundStart += drop;
  m->soundFrames -= drop;
}

void DecodeAudioPacket(Movie* m, const AVPacket* packet) {
  if (avcodec_send_packet(m->audio, packet) < 0) return;
  while (avcodec_receive_frame(m->audio, m->audioFrame) == 0) {
    const AVFrame* f = m->audioFrame;
    const int room = swr_get_out_samples(m->resampler, f->nb_samples);
    if (room > 0) {
      if (m->converted.size() < static_cast<size_t>(room) * 2) m->converted.resize(static_cast<size_t>(room) * 2);
      uint8_t* out = reinterpret_cast<uint8_t*>(m->converted.data());
      const int got =
          swr_convert(m->resampler, &out, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
      const int64_t pts = f->best_effort_timestamp;
      const AVRational base = m->format->streams[m->audioIndex]->time_base;
      if (got > 0 && !m->soundTooFar &&
          !KeepSound(m, m->converted.data(), got, pts == AV_NOPTS_VALUE ? pts : av_rescale_q(pts, base, kSoundBase))) {
        m->soundTooFar = true;
        Say(m->path.c_str(), "has its sound too far ahead of its pictures");
      }
    }
    av_frame_unref(m->audioFrame);
  }
}

// Queues the track up to a little ahead of the clock. The queue plays on from the moment the first frame
// goes in, at the movie's start, so the position queued next is where the clock will be when it is heard.
void FeedSound(Movie* m, int64_t elapsedMs) {
  if (!m->soundHeard || m->soundOrigin == AV_NOPTS_VALUE) return;
  int waiting = s_Host->queueSound(nullptr, 0);
  if (waiting < 0) return;
  static const int16_t kSilence[2 * 1024] = {};
  const int64_t now = m->soundOrigin + elapsedMs * kSoundRate / 1000;
  if (m->fed == AV_NOPTS_VALUE) m->fed = now;
  if (waiting == 0 && m->fed > now) {
    // Starting again ahead of the clock (after a stop): silence until the clock gets there.
    for (int64_t gap = m->fed - now; gap > 0;) {
      const int n = static_cast<int>(std::min<int64_t>(gap, 1024));
      waiting = s_Host->queueSound(kSilence, n);
      gap -= n;
    }
  } else if (m->fed - waiting < now - kSoundLate) {
    // Ran dry (the game was held up): what should have been heard meanwhile is passed over.
    m->fed = now + waiting;
  }
  // Kept sound already behind the queue is of no more use.
  PassSound(m, m->fed);
  for (int64_t want = now + kSoundLead - m->fed; want > 0;) {
    int64_t n;
    if (m->fed < m->soundStart) {
      // Before the track starts (or where it has a gap): silence. Sound not yet decoded is not queued.
      n = std::min<int64_t>({want, m->soundStart - m->fed, 1024});
      s_Host->queueSound(kSilence, static_cast<int>(n));
    } else {
      // The ring wraps: at most up to its end at a time.
      n = std::min({want, m->soundFrames, kSoundBufferFrames - RingSlot(m->soundStart)});
      if (n <= 0) break;
      s_Host->queueSound(SoundAt(m, m->soundStart), static_cast<int>(n));
      m->soundStart += n;
      m->soundFrames -= n;
    }
    m->fed += n;
    want -= n;
  }
}

// Video

AVPacket* NextHeld(Movie* m) {
  if (m->heldCount == 0) return nullptr;
  AVPacket* p = m->held[m->heldFirst];
  m->heldFirst = (m->heldFirst + 1) % kHeldPackets;
  --m->heldCount;
  return p;
}

// Reads one packet: sound is decoded at once, video is handed back in m->packet. False at the end of the
// input (or a read that failed, or sound that came too far ahead), and when this poll may read no more.
bool ReadPacket(Movie* m, bool* isVideo) {
  *isVideo = false;
  if (m->inputDone || m->readLeft <= 0) return false;
  --m->readLeft;
  if (av_read_frame(m->format, m->packet) < 0) {
    // End of file, or a read that failed: what the decoders hold is all there is.
    m->inputDone = true;
    if (m->audio) DecodeAudioPacket(m, nullptr);
    return false;
  }
  if (m->packet->stream_index == m->videoIndex) {
    *isVideo = true;
    return true;
  }
  if (m->packet->stream_index == m->audioIndex) DecodeAudioPacket(m, m->packet);
  av_packet_unref(m->packet);
  // The stream breaks there, as a file cut short does.
  if (m->soundTooFar) m->inputDone = true;
  return !m->inputDone;
}

// Reads on, holding back the picture's packets, until the sound is decoded far enough ahead of the clock.
void ReadAheadForSound(Movie* m, int64_t elapsedMs) {
  if (!m->soundHeard || m->soundOrigin == AV_NOPTS_VALUE) return;
  const int64_t need = m->soundOrigin + elapsedMs * kSoundRate / 1000 + 2 * kSoundLead;
  bool isVideo;
  while (m->soundStart + m->soundFrames < need && m->heldCount < kHeldPackets && ReadPacket(m, &isVideo)) {
    if (!isVideo) continue;
    AVPacket*& slot = m->held[(m->heldFirst + m->heldCount) % kHeldPackets];
    if (!slot && !(slot = av_packet_alloc())) {
      av_packet_unref(m->packet);
      return;
    }
    av_packet_move_ref(slot, m->packet);
    ++m->heldCount;
  }
}

enum class Decoded { Frame, Later, End };

// Decodes until the video decoder has a frame in m->pending: Later when this poll may read no more first,
// End when the video has no more frames, because the file ended or broke.
Decoded DecodeNextFrame(Movie* m) {
  for (;;) {
    int got = avcodec_receive_frame(m->video, m->pending);
    if (got == 0) return Decoded::Frame;
    if (got != AVERROR(EAGAIN)) return Decoded::End;  // drained, or the decoder failed
    AVPacket* packet = NextHeld(m);
    if (!packet) {
      if (m->videoFlushed) return Decoded::End;
      bool isVideo = false;
      while (!isVideo && ReadPacket(m, &isVideo)) {
      }
      if (!isVideo && !m->inputDone) return Decoded::Later;
      if (!isVideo) {
        avcodec_send_packet(m->video, nullptr);
        m->videoFlushed = true;
        continue;
      }
      packet = m->packet;
    }
    int sent = avcodec_send_packet(m->video, packet);
    av_packet_unref(packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      if (++m->badPackets > kMaxBadPackets) return Decoded::End;
    } else {
      m->badPackets = 0;
    }
  }
}

// Decodes the next frame and gives it its time; false when there is none yet (the poll read all it may) or
// no more (the end of the video).
bool NextFrame(Movie* m) {
  if (m->videoDone) return false;
  const Decoded decoded = DecodeNextFrame(m);
  if (decoded == Decoded::Later) return false;
  if (decoded == Decoded::End) {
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
      // The sound's time starts with the picture's.
      if (m->audio) m->soundOrigin = av_rescale_q(pts, base, kSoundBase) - following * kSoundRate / 1000;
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
  s_Host->presentImage(m->pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH);
}

void OpenAudioTrack(Movie* m) {
  const AVCodec* codec = nullptr;
  m->audioIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (m->audioIndex < 0 || !codec) {
    m->audioIndex = -1;
    return;
  }
  m->audio = avcodec_alloc_context3(codec);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (!m->audio || !OpenDecoder(m->audio, codec, m->format->streams[m->audioIndex]->codecpar) ||
      swr_alloc_set_opts2(&m->resampler, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &m->audio->ch_layout,
                          m->audio->sample_fmt, m->audio->sample_rate, 0, nullptr) < 0 ||
      swr_init(m->resampler) < 0 || !(m->audioFrame = av_frame_alloc())) {
    // The picture still plays, silent.
    swr_free(&m->resampler);
    avcodec_free_context(&m->audio);
    m->audioIndex = -1;
    return;
  }
  m->sound.resize(static_cast<size_t>(kSoundBufferFrames) * 2);
  // Without a device the track is decoded all the same, but nothing is queued.
  m->soundHeard = s_Host->queueSound(nullptr, 0) >= 0;
  if (m->soundHeard) s_Host->queueSound(nullptr, -1);  // nothing left over from another movie
}

void Release(Movie* m) {
  if (m->soundHeard) s_Host->queueSound(nullptr, -1);
  for (AVPacket*& p : m->held) av_packet_free(&p);
  swr_free(&m->resampler);
  av_frame_free(&m->audioFrame);
  avcodec_free_context(&m->audio);
  sws_freeContext(m->scaler);
  av_frame_free(&m->pending);
  av_frame_free(&m->shown);
  avcodec_free_context(&m->video);
  av_packet_free(&m->packet);
  avformat_close_input(&m->format);
  if (m->io) av_freep(&m->io->buffer);
  avio_context_free(&m->io);
  if (m->file) std::fclose(m->file);
  delete m;
}

Movie* Open(std::FILE* file, const char* path) {
  Movie* m = new Movie;
  m->path = path;
  m->file = file;
  const AVCodec* codec = nullptr;
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
  if (buffer) m->io = avio_alloc_context(buffer, kIoBufferBytes, 0, file, ReadFile, nullptr, SeekFile);
  if (!m->io) av_free(buffer);
  m->format = m->io ? avformat_alloc_context() : nullptr;
  const AVInputFormat* mpeg = av_find_input_format(kFormat);
  if (m->format) {
    m->format->pb = m->io;
    m->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m->format->io_open = RefuseOpen;
  }
  // The format is fixed, so nothing is probed; the lists hold for every context FFmpeg makes from this one.
  // The decoders that stream probing opens are held to the movie's codecs too. On failure
  // avformat_open_input frees the format context (not the I/O).
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kFormat, 0);
  av_dict_set(&options, "protocol_whitelist", "", 0);
  av_dict_set(&options, "codec_whitelist", kCodecs, 0);
  const bool opened = m->format && mpeg && avformat_open_input(&m->format, path, mpeg, &options) >= 0;
  av_dict_free(&options);
  if (!opened) {
    Say(path, "cannot be opened");
    Release(m);
    return nullptr;
  }
  if (avformat_find_stream_info(m->format, nullptr) < 0 ||
      (m->videoIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) < 0 || !codec) {
    Say(path, "has no video stream");
    Release(m);
    return nullptr;
  }
  AVStream* stream = m->format->streams[m->videoIndex];
  // A picture too large is refused before the decoder allocates one; one that grows later fails to decode.
  const AVCodecParameters* video = stream->codecpar;
  if (video->width > kMaxPictureSide || video->height > kMaxPictureSide) {
    Say(path, "has pictures too large");
    Release(m);
    return nullptr;
  }
  m->video = avcodec_alloc_context3(codec);
  if (!m->video || !OpenDecoder(m->video, codec, video)) {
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
  m->readLeft = kOpenPackets;
  if (!m->packet || !m->pending || !m->shown || !NextFrame(m)) {
    if (!m->soundTooFar)
      Say(path, m->readLeft > 0 ? "has no picture that can be decoded" : "has no picture near its start");
    Release(m);
    return nullptr;
  }
  // A picture without timestamps: the sound is taken to start with it.
  if (m->audio && m->soundOrigin == AV_NOPTS_VALUE) m->soundOrigin = m->soundFrames ? m->soundStart : 0;
  ReadAheadForSound(m, 0);
  // A stream that breaks this early is refused, as one without a picture is.
  if (m->soundTooFar) {
    Release(m);
    return nullptr;
  }
  return m;
}

void Run(Movie* m) {
  if (m->running) return;
  m->running = true;
  m->startMs = s_Host->timeMs() - m->elapsedAtStop;
  FeedSound(m, m->elapsedAtStop);
}

void Stop(Movie* m) {
  if (!m->running) return;
  m->running = false;
  m->elapsedAtStop = s_Host->timeMs() - m->startMs;
  // What is queued is dropped; running again, the track goes on from where its queue ended.
  if (m->soundHeard) s_Host->queueSound(nullptr, -1);
}

void SetVisible(Movie* m, bool visible) { m->visible = visible; }

bool GetEvent(Movie* m, int32_t* code) {
  if (!m->running || m->completeSent) return false;
  const int64_t elapsed = static_cast<uint32_t>(s_Host->timeMs() - m->startMs);
  m->readLeft = kStepPackets;
  // Sound the clock has passed is of no more use, heard or not, and must not take room in the ring.
  if (m->soundOrigin != AV_NOPTS_VALUE) PassSound(m, m->soundOrigin + elapsed * kSoundRate / 1000 - kSoundLate);
  if (!m->pendingValid) NextFrame(m);  // the frame the last poll had no reading left for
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
  ReadAheadForSound(m, elapsed);
  FeedSound(m, elapsed);
  if (changed && m->visible) Present(m);
  if (m->videoDone && !m->pendingValid && elapsed >= m->endMs) {
    m->completeSent = true;
    *code = MOVIE_EVENT_COMPLETE;
    return true;
  }
  return false;
}

constexpr MovieDecoder kDecoder = {Open, Run, Stop, SetVisible, GetEvent, Release};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MovieDecoder* PelloxMovieModule(int version,
                                                                                        const MovieHost* host) {
  if (version != kMovieModuleVersion || !host) return nullptr;
  s_Host = host;
  // Failures are said once, in the movie layer's own words.
  av_log_set_level(AV_LOG_QUIET);
  return &kDecoder;
}
