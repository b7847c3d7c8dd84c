// The logo movie: a glowing ball ricochets round a dark field, breaking blocks along the top, then flies into
// place as the "o" of the title while "Pellox" fades in, with a short sting that follows it. Drawn with cairo,
// synthesised here, encoded as MPEG-1 video and MPEG audio layer II in a program stream.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/cairo_shapes.h"
#include "soundgen.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 30;
constexpr double kSeconds = 5.0;
constexpr int kFrames = static_cast<int>(kSeconds * kFps);
constexpr double kPi = 3.141592653589793;

constexpr int kBlocks = 10;
constexpr double kBlockTop = 34, kBlockHeight = 26, kBlockGap = 6;
constexpr double kBallRadius = 13;
constexpr double kFlyFree = 2.55;  // the ball ricochets until here
constexpr double kSettled = 3.25;  // and is the title's "o" from here
constexpr double kTitleIn = 2.45, kTitleFull = 3.5;
constexpr double kFadeOut = 4.35;

struct Point {
  double x, y;
};

struct Bounce {
  double t;
  Point at;
  int block;  // the block it broke, or -1 for a wall
};

struct Path {
  std::vector<Point> samples;  // every 1/240 s from 0 to kFlyFree
  std::vector<Bounce> bounces;
};

constexpr double kStep = 1.0 / 240;

double BlockLeft(int i) {
  const double width = (kWidth - 40 - kBlockGap * (kBlocks - 1)) / kBlocks;
  return 20 + i * (width + kBlockGap);
}
double BlockWidth() { return (kWidth - 40 - kBlockGap * (kBlocks - 1)) / kBlocks; }

// The free flight, simulated once in small steps: walls reflect, and so does the underside of a block that is
// still there (which then breaks).
Path Simulate() {
  Path path;
  Point p = {70, 430}, v = {500, -950};
  bool broken[kBlocks] = {};
  const double top = kBlockTop + kBlockHeight + kBallRadius;
  for (double t = 0; t <= kFlyFree + 1e-9; t += kStep) {
    path.samples.push_back(p);
    Point n = {p.x + v.x * kStep, p.y + v.y * kStep};
    if (n.x < kBallRadius || n.x > kWidth - kBallRadius) {
      v.x = -v.x;
      n.x = std::clamp(n.x, kBallRadius, kWidth - kBallRadius);
      path.bounces.push_back({t, n, -1});
    }
    if (n.y > kHeight - kBallRadius) {
      v.y = -v.y;
      n.y = kHeight - kBallRadius;
      path.bounces.push_back({t, n, -1});
    }
    if (n.y < top) {
      int hit = -1;
      for (int i = 0; i < kBlocks; ++i)
        if (!broken[i] && n.x >= BlockLeft(i) - 4 && n.x <= BlockLeft(i) + BlockWidth() + 4) hit = i;
      if (hit >= 0 || n.y < kBallRadius) {
        v.y = -v.y;
        n.y = hit >= 0 ? top : kBallRadius;
        if (hit >= 0) broken[hit] = true;
        path.bounces.push_back({t, n, hit});
      }
    }
    p = n;
  }
  return path;
}

Point Sample(const Path& path, double t) {
  size_t i = std::min(path.samples.size() - 1, static_cast<size_t>(std::max(0.0, t) / kStep));
  return path.samples[i];
}

double Smooth(double a, double b, double t) {
  double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

struct Title {
  double size;
  double x, baseline;  // where "Pell" starts
  double pellAdvance, oAdvance;
  Point oCentre;
  double oRadius;
};

Title LayOutTitle(cairo_t* cr) {
  Title t{};
  t.size = 118;
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t pell, o, x;
  cairo_text_extents(cr, "Pell", &pell);
  cairo_text_extents(cr, "o", &o);
  cairo_text_extents(cr, "x", &x);
  const double width = pell.x_advance + o.x_advance + x.x_advance;
  t.x = (kWidth - width) / 2;
  t.baseline = 282;
  t.pellAdvance = pell.x_advance;
  t.oAdvance = o.x_advance;
  t.oCentre = {t.x + pell.x_advance + o.x_bearing + o.width / 2, t.baseline + o.y_bearing + o.height / 2};
  t.oRadius = std::min(o.width, o.height) / 2;
  return t;
}

void Hue(double h, double light, double* r, double* g, double* b) {
  // A soft palette round the colour wheel.
  *r = light * (0.55 + 0.45 * std::cos(2 * kPi * (h + 0.0)));
  *g = light * (0.55 + 0.45 * std::cos(2 * kPi * (h + 0.33)));
  *b = light * (0.55 + 0.45 * std::cos(2 * kPi * (h + 0.67)));
}

void DrawBall(cairo_t* cr, Point c, double radius, double reach, double glow) {
  cairo_pattern_t* halo = cairo_pattern_create_radial(c.x, c.y, radius * 0.5, c.x, c.y, radius * reach);
  cairo_pattern_add_color_stop_rgba(halo, 0, 0.45, 0.85, 1.0, 0.45 * glow);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0.45, 0.85, 1.0, 0);
  cairo_set_source(cr, halo);
  cairo_arc(cr, c.x, c.y, radius * reach, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  cairo_pattern_t* body =
      cairo_pattern_create_radial(c.x - radius * 0.35, c.y - radius * 0.4, radius * 0.1, c.x, c.y, radius);
  cairo_pattern_add_color_stop_rgb(body, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(body, 0.55, 0.55, 0.9, 1.0);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.1, 0.45, 0.85);
  cairo_set_source(cr, body);
  cairo_arc(cr, c.x, c.y, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
}

void DrawFrame(cairo_t* cr, const Path& path, const Title& title, double t) {
  // Field: a deep blue glow fading to black, with a faint grid.
  cairo_pattern_t* bg = cairo_pattern_create_radial(320, 250, 20, 320, 250, 460);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.10, 0.14, 0.27);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.01, 0.02, 0.05);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.5, 0.7, 1.0, 0.06);
  for (int x = 20; x <= kWidth; x += 40) cairo_move_to(cr, x + 0.5, 0), cairo_line_to(cr, x + 0.5, kHeight);
  for (int y = 20; y <= kHeight; y += 40) cairo_move_to(cr, 0, y + 0.5), cairo_line_to(cr, kWidth, y + 0.5);
  cairo_stroke(cr);

  // Blocks, and the pieces of those the ball has broken.
  for (int i = 0; i < kBlocks; ++i) {
    double broke = -1;
    for (const Bounce& b : path.bounces)
      if (b.block == i && b.t <= t) broke = b.t;
    double r, g, bl;
    Hue(i / double(kBlocks), 1.0, &r, &g, &bl);
    const double x = BlockLeft(i), w = BlockWidth();
    if (broke < 0) {
      // The blocks left standing step back as the title comes in.
      const double stand = 1 - 0.6 * Smooth(kTitleIn, kTitleFull, t);
      RoundedRect(cr, x, kBlockTop, w, kBlockHeight, 5);
      cairo_set_source_rgba(cr, r * 0.8, g * 0.8, bl * 0.8, stand);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * stand);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      continue;
    }
    const double age = t - broke;
    if (age > 0.8) continue;
    const double fade = 1 - age / 0.8;
    for (int k = 0; k < 6; ++k) {
      const double angle = kPi * (0.15 + 0.7 * k / 5.0), speed = 140 + 40 * (k % 3);
      const double px = x + w / 2 + std::cos(angle) * speed * age * (k % 2 ? 1 : -1);
      const double py = kBlockTop + kBlockHeight / 2 - std::sin(angle) * speed * age * 0.3 + 300 * age * age;
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, age * (k + 1) * 3);
      cairo_rectangle(cr, -w / 8, -5, w / 4, 10);
      cairo_set_source_rgba(cr, r, g, bl, fade);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // A flash where it stood.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6 * std::max(0.0, 1 - age / 0.25));
    RoundedRect(cr, x, kBlockTop, w, kBlockHeight, 5);
    cairo_fill(cr);
  }

  // Rings where the ball struck.
  for (const Bounce& b : path.bounces) {
    const double age = t - b.t;
    if (age < 0 || age > 0.45) continue;
    cairo_set_source_rgba(cr, 0.6, 0.9, 1.0, 0.7 * (1 - age / 0.45));
    cairo_set_line_width(cr, 3 * (1 - age / 0.45) + 0.5);
    cairo_arc(cr, b.at.x, b.at.y, kBallRadius + 70 * age, 0, 2 * kPi);
    cairo_stroke(cr);
  }

  // The title fades in round the ball's landing place.
  const double titleAlpha = Smooth(kTitleIn, kTitleFull, t);
  if (titleAlpha > 0) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, title.size);
    cairo_pattern_t* ink = cairo_pattern_create_linear(0, title.baseline - title.size * 0.75, 0, title.baseline);
    cairo_pattern_add_color_stop_rgba(ink, 0, 1, 1, 1, titleAlpha);
    cairo_pattern_add_color_stop_rgba(ink, 1, 0.6, 0.8, 1.0, titleAlpha);
    cairo_set_source(cr, ink);
    cairo_move_to(cr, title.x, title.baseline);
    cairo_show_text(cr, "Pell");
    cairo_move_to(cr, title.x + title.pellAdvance + title.oAdvance, title.baseline);
    cairo_show_text(cr, "x");
    cairo_pattern_destroy(ink);
    // A line of light drawn out under the title.
    const double sweep = Smooth(kSettled - 0.1, kSettled + 0.6, t);
    if (sweep > 0) {
      const double half = 230 * sweep;
      cairo_pattern_t* line = cairo_pattern_create_linear(320 - half, 0, 320 + half, 0);
      cairo_pattern_add_color_stop_rgba(line, 0, 0.5, 0.85, 1, 0);
      cairo_pattern_add_color_stop_rgba(line, 0.5, 0.8, 0.95, 1, 0.9);
      cairo_pattern_add_color_stop_rgba(line, 1, 0.5, 0.85, 1, 0);
      cairo_set_source(cr, line);
      cairo_rectangle(cr, 320 - half, title.baseline + 22, 2 * half, 3);
      cairo_fill(cr);
      cairo_pattern_destroy(line);
    }
  }

  // The ball: free, then flying home into the title, with a fading trail.
  auto ballAt = [&](double when) {
    if (when <= kFlyFree) return Sample(path, when);
    const Point from = Sample(path, kFlyFree);
    const double u = Smooth(kFlyFree, kSettled, when);
    // A curve that swings up before it lands.
    const Point mid = {(from.x + title.oCentre.x) / 2, std::min(from.y, title.oCentre.y) - 120};
    const double a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
    return Point{a * from.x + b * mid.x + c * title.oCentre.x, a * from.y + b * mid.y + c * title.oCentre.y};
  };
  const double radius = kBallRadius + (title.oRadius - kBallRadius) * Smooth(kFlyFree, kSettled, t);
  for (int k = 14; k >= 1; --k) {
    const double when = t - k * 0.012;
    if (when < 0) continue;
    const Point p = ballAt(when);
    cairo_set_source_rgba(cr, 0.4, 0.8, 1.0, 0.28 * (1 - k / 15.0));
    cairo_arc(cr, p.x, p.y, radius * (1 - k / 20.0), 0, 2 * kPi);
    cairo_fill(cr);
  }
  const double pulse = t > kSettled ? 1 + 0.5 * std::exp(-(t - kSettled) * 5) : 1;
  DrawBall(cr, ballAt(t), radius, 3.2 - 1.4 * Smooth(kFlyFree, kSettled, t), pulse);

  // In from black, and out to black at the end.
  const double black = std::max(1 - Smooth(0, 0.35, t), Smooth(kFadeOut, kSeconds - 1.0 / kFps, t));
  if (black > 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, black);
    cairo_paint(cr);
  }
}

// The sound track, in step with the picture: a soft knock for each ricochet off a wall, a bell rising up
// the scale for each block broken, a run of notes as the ball flies home and a warm chord as it lands in the
// title, dying away with the fade to black. Every note has its own attack and release, so nothing clicks.
constexpr int kRate = 44100;
constexpr int kSoundFrames = static_cast<int>(kSeconds * kRate);
// The peak of the track: the level the music plays at.
constexpr double kSoundPeak = 0.30;

struct Stereo {
  std::vector<double> left = std::vector<double>(kSoundFrames), right = std::vector<double>(kSoundFrames);
};

double Pitch(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One note: partials (frequency ratio, level) with a brightness falling off faster than the body, placed in
// the stereo field by pan (-1 left to 1 right).
struct Partial {
  double ratio, level;
};
void AddNote(Stereo& out, double start, double frequency, double length, double decay, double level, double pan,
             std::initializer_list<Partial> partials, double attack = 0.004) {
  const double gainL = std::cos((pan + 1) * kPi / 4), gainR = std::sin((pan + 1) * kPi / 4);
  const int first = static_cast<int>(std::lround(start * kRate));
  const int count = static_cast<int>(length * kRate);
  constexpr double kRelease = 0.03;
  for (int i = 0; i < count && first + i < kSoundFrames; ++i) {
    if (first + i < 0) continue;
    const double t = double(i) / kRate;
    double env = std::exp(-t / decay);
    if (t < attack) env *= 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t > length - kRelease) env *= 0.5 - 0.5 * std::cos(kPi * (length - t) / kRelease);
    double v = 0;
    for (const Partial& p : partials) {
      // Upper partials fade sooner, as in a struck bar.
      v += p.level * std::exp(-t * (p.ratio - 1) * 1.5) * std::sin(2 * kPi * frequency * p.ratio * t);
    }
    out.left[first + i] += level * env * gainL * v;
    out.right[first + i] += level * env * gainR * v;
  }
}

double PanOf(double x) { return std::clamp((x - kWidth / 2.0) / (kWidth / 2.0), -1.0, 1.0) * 0.7; }

Stereo MakeSting(const Path& path, const Title& title) {
  Stereo out;
  // C major pentatonic from C5 up, one step for each block broken.
  constexpr int kScale[] = {3, 5, 7, 10, 12, 15, 17, 19, 22, 24, 27, 29};
  int broken = 0;
  for (const Bounce& b : path.bounces) {
    if (b.block >= 0) {
      const double f = Pitch(kScale[std::min(broken++, 11)]);
      AddNote(out, b.t, f, 1.1, 0.35, 0.34, PanOf(b.at.x), {{1, 1}, {2.76, 0.35}, {5.40, 0.12}});
    } else {
      AddNote(out, b.t, Pitch(-14), 0.35, 0.07, 0.55, PanOf(b.at.x), {{1, 1}, {2, 0.3}, {3, 0.08}});
    }
  }
  // Home: a quick rising run, drifting to the middle with the ball.
  constexpr int kRun[] = {15, 19, 22, 27, 31, 34};
  for (int i = 0; i < 6; ++i) {
    const double t = kFlyFree + (kSettled - kFlyFree) * i / 6.0;
    AddNote(out, t, Pitch(kRun[i]), 0.5, 0.18, 0.16, PanOf(Sample(path, kFlyFree).x) * (1 - i / 6.0),
            {{1, 1}, {2, 0.2}});
  }
  // Landing: a low thump and the chord (C, G, C, E, B, D), which rings on until the picture has faded.
  const double land = kSettled;
  const double ringFor = kSeconds - land - 0.04;
  AddNote(out, land, Pitch(-33), 0.5, 0.12, 0.5, 0, {{1, 1}, {2, 0.15}}, 0.003);
  constexpr int kChord[] = {-21, -14, -9, -5, 2, 5};
  for (int i = 0; i < 6; ++i)
    AddNote(out, land, Pitch(kChord[i]), ringFor, 1.4, 0.17, (i - 2.5) * 0.18, {{1, 1}, {2, 0.25}, {3, 0.06}}, 0.02);
  AddNote(out, land, Pitch(27), 1.5, 0.5, 0.26, (title.oCentre.x - kWidth / 2.0) / kWidth, {{1, 1}, {2.76, 0.3}});
  // A little room: each side echoes the other.
  const int delayL = kRate * 11 / 100, delayR = kRate * 13 / 100;
  for (int i = 0; i < kSoundFrames; ++i) {
    if (i >= delayL) out.left[i] += 0.22 * out.right[i - delayL];
    if (i >= delayR) out.right[i] += 0.22 * out.left[i - delayR];
  }
  // Out with the picture, and nothing left at the very end.
  for (int i = 0; i < kSoundFrames; ++i) {
    const double fade = 1 - Smooth(kFadeOut, kSeconds - 0.05, double(i) / kRate);
    out.left[i] *= fade;
    out.right[i] *= fade;
  }
  return out;
}

// 16-bit interleaved stereo at kSoundPeak.
std::vector<int16_t> ToPcm(const Stereo& sound) {
  double peak = 1e-9;
  for (int i = 0; i < kSoundFrames; ++i) peak = std::max({peak, std::abs(sound.left[i]), std::abs(sound.right[i])});
  const double gain = kSoundPeak * 32767 / peak;
  std::vector<int16_t> pcm(static_cast<size_t>(kSoundFrames) * 2);
  for (int i = 0; i < kSoundFrames; ++i) {
    pcm[2 * i] = static_cast<int16_t>(std::lround(sound.left[i] * gain));
    pcm[2 * i + 1] = static_cast<int16_t>(std::lround(sound.right[i] * gain));
  }
  return pcm;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "soundgen: logo movie: %s\n", what);
  return false;
}

bool Encode(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame, AVPacket* packet) {
  if (avcodec_send_frame(codec, frame) < 0) return false;
  for (;;) {
    int got = avcodec_receive_packet(codec, packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if (av_interleaved_write_frame(out, packet) < 0) return false;
  }
}

}  // namespace

bool WriteLogoMovie(const std::string& path) {
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mpeg", path.c_str()) < 0) return Fail("no MPEG muxer");
  out->flags |= AVFMT_FLAG_BITEXACT;
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
  if (!codec) return Fail("no MPEG-1 encoder");
  codec->width = kWidth;
  codec->height = kHeight;
  codec->time_base = AVRational{1, kFps};
  codec->framerate = AVRational{kFps, 1};
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->gop_size = 15;
  codec->max_b_frames = 2;
  codec->bit_rate = 5000000;
  codec->rc_max_rate = 8000000;
  codec->rc_buffer_size = 4000000;
  codec->qmin = 2;
  codec->qmax = 10;
  codec->mb_decision = FF_MB_DECISION_RD;
  codec->thread_count = 1;  // the same bytes every run
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(codec, encoder, nullptr) < 0) return Fail("the encoder does not open");
  AVStream* stream = avformat_new_stream(out, nullptr);
  avcodec_parameters_from_context(stream->codecpar, codec);
  stream->time_base = codec->time_base;
  // The muxer reads the decoder buffer size from the stream.
  for (int i = 0; i < codec->nb_coded_side_data; ++i) {
    const AVPacketSideData& d = codec->coded_side_data[i];
    if (uint8_t* copy = av_stream_new_side_data(stream, d.type, d.size)) std::memcpy(copy, d.data, d.size);
  }
  const AVCodec* soundEncoder = avcodec_find_encoder(AV_CODEC_ID_MP2);
  AVCodecContext* soundCodec = soundEncoder ? avcodec_alloc_context3(soundEncoder) : nullptr;
  if (!soundCodec) return Fail("no MPEG audio encoder");
  soundCodec->sample_rate = kRate;
  soundCodec->sample_fmt = AV_SAMPLE_FMT_S16;
  soundCodec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
  soundCodec->bit_rate = 192000;
  soundCodec->time_base = AVRational{1, kRate};
  soundCodec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(soundCodec, soundEncoder, nullptr) < 0) return Fail("the audio encoder does not open");
  AVStream* soundStream = avformat_new_stream(out, nullptr);
  avcodec_parameters_from_context(soundStream->codecpar, soundCodec);
  soundStream->time_base = soundCodec->time_base;
  if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail(("cannot write " + path).c_str());
  if (avformat_write_header(out, nullptr) < 0) return Fail("the stream header cannot be written");

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  const Title title = LayOutTitle(cr);
  const Path flight = Simulate();
  SwsContext* toYuv = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB32, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                     SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = kWidth;
  frame->height = kHeight;
  AVPacket* packet = av_packet_alloc();
  bool ok = toYuv && av_frame_get_buffer(frame, 0) == 0 && packet;
  // The sound, in the encoder's frames (the last one filled out with silence), each written after the
  // picture it belongs with so the streams interleave.
  const std::vector<int16_t> pcm = ToPcm(MakeSting(flight, title));
  AVFrame* sound = av_frame_alloc();
  int64_t soundDone = 0;
  auto encodeSoundUntil = [&](int64_t until) {
    while (ok && soundDone < until && soundDone < kSoundFrames) {
      av_frame_unref(sound);
      sound->format = AV_SAMPLE_FMT_S16;
      sound->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      sound->sample_rate = kRate;
      sound->nb_samples = soundCodec->frame_size;
      ok = av_frame_get_buffer(sound, 0) == 0;
      if (!ok) return;
      int16_t* s = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int k = 0; k < sound->nb_samples; ++k) {
        const int64_t at = soundDone + k;
        s[2 * k] = at < kSoundFrames ? pcm[2 * at] : 0;
        s[2 * k + 1] = at < kSoundFrames ? pcm[2 * at + 1] : 0;
      }
      sound->pts = soundDone;
      soundDone += sound->nb_samples;
      ok = Encode(out, soundCodec, soundStream, sound, packet);
    }
  };
  ok = ok && sound;
  for (int i = 0; ok && i < kFrames; ++i) {
    cairo_save(cr);
    DrawFrame(cr, flight, title, double(i) / kFps);
    cairo_restore(cr);
    cairo_surface_flush(surface);
    const uint8_t* src[1] = {cairo_image_surface_get_data(surface)};
    const int srcPitch[1] = {cairo_image_surface_get_stride(surface)};
    ok = av_frame_make_writable(frame) == 0;
    sws_scale(toYuv, src, srcPitch, 0, kHeight, frame->data, frame->linesize);
    frame->pts = i;
    ok = ok && Encode(out, codec, stream, frame, packet);
    encodeSoundUntil(int64_t(i + 1) * kRate / kFps);
  }
  encodeSoundUntil(kSoundFrames);
  ok = ok && Encode(out, codec, stream, nullptr, packet) && Encode(out, soundCodec, soundStream, nullptr, packet) &&
       av_write_trailer(out) == 0;
  av_frame_free(&sound);
  avcodec_free_context(&soundCodec);
  av_packet_free(&packet);
  av_frame_free(&frame);
  sws_freeContext(toYuv);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  avcodec_free_context(&codec);
  avio_closep(&out->pb);
  avformat_free_context(out);
  return ok || Fail("encoding failed");
}
