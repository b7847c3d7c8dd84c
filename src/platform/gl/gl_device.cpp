// The OpenGL device. GL's pixel centres lie at half-integers and its framebuffer rows start at the bottom, so
// vertices are shifted by half a pixel and the target is kept top row first (GL row 0 = screen row 0); the
// rasteriser's own top-left rule then falls on the screen's top and left edges, and present flips the picture.
//
// Texels are not picked from interpolated vertex coordinates: GL snaps vertices to its sub-pixel grid (1/256 of
// a pixel on llvmpipe) before it interpolates, so a turned sprite whose corners lie a hair off whole pixels
// (every turn by a multiple of 90 degrees in float arithmetic) sampled the neighbouring texel wherever the exact
// coordinate lies near a texel edge. Each triangle carries its texel plane instead, worked out in double
// precision as the reference device does and evaluated in the shader at the pixel centre. Culling follows the
// reference device's test on the exact corners too.
//
// Consecutive triangles with the same state go to the driver in one draw; any state change, clear, read-back,
// present or texture change sends what is pending first, so the drawing order is kept.
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/common/image.h"
#include "platform/gl/gl_functions.h"
#include "platform/sdl/sdl_internal.h"

namespace {

struct GlTexture {
  GLuint id;
  int width, height;
  GlTexture* prev;
  GlTexture* next;
};

struct GlVertex {
  float x, y;  // normalised device coordinates
  uint8_t r, g, b, a;
  float base[4];    // texel coordinates (u, v) at the origin pixel, wrapped into the texture: whole, fraction
  float slope[4];   // du/dx, du/dy, dv/dx, dv/dy in texels per pixel
  float origin[2];  // a whole pixel near the triangle
};

struct GlDevice {
  SDL_Window* window;
  SDL_GLContext context;
  bool core;
  bool loaded;  // every entry point of the profile was found
  GlFunctions gl;
  GLuint target, fbo;  // the 640x480 back buffer
  GLuint movieTexture, movieFbo;
  int movieWidth, movieHeight;
  GLuint white;  // stands in for "no texture"
  GLuint program, vao, vbo;
  GLint modulateLocation, sizeLocation;
  GlTexture* textures;  // every live texture, released with the device
  GlTexture* bound;
  bool blend;
  BlendFactor src, dest;
  TextureAlphaOp alphaOp;
};

constexpr float kHalfWidth = SCREEN_WIDTH / 2, kHalfHeight = SCREEN_HEIGHT / 2;

// As the reference device: exact texel edges are pushed by 1/65536 of a texel onto the texel they name.
constexpr double kTexelBias = 1.0 / 65536;

constexpr int kBatchTriangles = 1024;

GlDevice s_Dev;
DeviceOps s_Ops;
SdlPresentSync s_Sync;
GlVertex s_Batch[kBatchTriangles * 3];
int s_BatchVertices = 0;

// One shader body for both profiles: GLSL 3.30 for the core context, 1.20 for the 2.1 one.
const char* kVertexShader = R"(
ATTRIBUTE vec2 position;
ATTRIBUTE vec4 colour;
ATTRIBUTE vec4 base;
ATTRIBUTE vec4 slope;
ATTRIBUTE vec2 origin;
VARYING vec4 vColour;
FLAT VARYING vec4 vBase;
FLAT VARYING vec4 vSlope;
FLAT VARYING vec2 vOrigin;
void main() {
  gl_Position = vec4(position, 0.0, 1.0);
  vColour = colour;
  vBase = base;
  vSlope = slope;
  vOrigin = origin;
}
)";

// Point sampling of the top level with wrap: the texel under the pixel centre's plane value. The fraction of
// the origin's value is added after the whole texels are counted, so single precision keeps it.
const char* kFragmentShader = R"(
VARYING vec4 vColour;
FLAT VARYING vec4 vBase;
FLAT VARYING vec4 vSlope;
FLAT VARYING vec2 vOrigin;
uniform sampler2D tex;
uniform vec2 texSize;
uniform int modulateAlpha;
void main() {
  vec2 p = gl_FragCoord.xy - 0.5 - vOrigin;
  vec2 a = vBase.xy + vec2(vSlope.x * p.x + vSlope.y * p.y, vSlope.z * p.x + vSlope.w * p.y);
  vec2 whole = floor(a);
  vec2 t = whole + floor((a - whole) + vBase.zw);
  t -= texSize * floor(t / texSize);
  vec2 i = clamp(t, vec2(0.0), texSize - 1.0);
  vec4 texel = TEXTURE(tex, (i + 0.5) / texSize);
  FRAG_COLOUR = vec4(texel.rgb * vColour.rgb, modulateAlpha != 0 ? texel.a * vColour.a : texel.a);
}
)";

const char* kCoreHeader = R"(#version 330 core
#define FLAT flat
#define TEXTURE texture
)";
const char* kCoreVertexHeader = "#define ATTRIBUTE in\n#define VARYING out\n";
const char* kCoreFragmentHeader = "#define VARYING in\nout vec4 fragColour;\n#define FRAG_COLOUR fragColour\n";
// GLSL 1.20 has no flat: the three vertices of a triangle carry the same plane, so interpolation keeps it.
const char* kBasicHeader = R"(#version 120
#define FLAT
#define TEXTURE texture2D
)";
const char* kBasicVertexHeader = "#define ATTRIBUTE attribute\n#define VARYING varying\n";
const char* kBasicFragmentHeader = "#define VARYING varying\n#define FRAG_COLOUR gl_FragColor\n";

GLenum GlFactor(BlendFactor f) {
  switch (f) {
    case BLEND_ZERO:
      return GL_ZERO;
    case BLEND_ONE:
      return GL_ONE;
    case BLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GlTexture* AsGl(Texture* t) { return reinterpret_cast<GlTexture*>(t); }
const GlTexture* AsGl(const Texture* t) { return reinterpret_cast<const GlTexture*>(t); }

void BindCurrentTexture() {
  const GlFunctions& gl = s_Dev.gl;
  gl.BindTexture(GL_TEXTURE_2D, s_Dev.bound ? s_Dev.bound->id : s_Dev.white);
  if (s_Dev.program)
    gl.Uniform2f(s_Dev.sizeLocation, s_Dev.bound ? float(s_Dev.bound->width) : 1.0f,
                 s_Dev.bound ? float(s_Dev.bound->height) : 1.0f);
}

void ApplyAlphaOp() {
  if (s_Dev.program) s_Dev.gl.Uniform1i(s_Dev.modulateLocation, s_Dev.alphaOp == ALPHAOP_MODULATE ? 1 : 0);
}

// Sends the pending triangles in one draw.
void Flush() {
  if (s_BatchVertices == 0) return;
  const GlFunctions& gl = s_Dev.gl;
  // A fresh store of just this size: no wait on the draw before, nothing more to allocate.
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(GlVertex)) * s_BatchVertices, s_Batch, GL_STREAM_DRAW);
  gl.DrawArrays(GL_TRIANGLES, 0, s_BatchVertices);
  s_BatchVertices = 0;
}

// Puts every drawing state the game set back onto the context.
void ApplyAllStates() {
  const GlFunctions& gl = s_Dev.gl;
  if (s_Dev.blend)
    gl.Enable(GL_BLEND);
  else
    gl.Disable(GL_BLEND);
  gl.BlendFunc(GlFactor(s_Dev.src), GlFactor(s_Dev.dest));
  ApplyAlphaOp();
  BindCurrentTexture();
}

// Texture parameters of the fresh device: point sampling of level 0, wrap in both directions.
void SetSamplerParameters() {
  const GlFunctions& gl = s_Dev.gl;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GLuint MakeTexture(int width, int height, const uint32_t* argb, int pitchPixels) {
  const GlFunctions& gl = s_Dev.gl;
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  SetSamplerParameters();
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  BindCurrentTexture();
  return id;
}

bool MakeTarget() {
  const GlFunctions& gl = s_Dev.gl;
  gl.GenTextures(1, &s_Dev.target);
  gl.BindTexture(GL_TEXTURE_2D, s_Dev.target);
  SetSamplerParameters();
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SCREEN_WIDTH, SCREEN_HEIGHT, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                nullptr);
  gl.GenFramebuffers(1, &s_Dev.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, s_Dev.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_Dev.target, 0);
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.Viewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  BindCurrentTexture();
  return ok;
}

void FreeTarget() {
  const GlFunctions& gl = s_Dev.gl;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (s_Dev.fbo) gl.DeleteFramebuffers(1, &s_Dev.fbo);
  if (s_Dev.target) gl.DeleteTextures(1, &s_Dev.target);
  s_Dev.fbo = s_Dev.target = 0;
}

GLuint CompileShader(GLenum type, const char* source) {
  const GlFunctions& gl = s_Dev.gl;
  GLuint s = gl.CreateShader(type);
  const bool vertex = type == GL_VERTEX_SHADER;
  const char* parts[] = {s_Dev.core ? kCoreHeader : kBasicHeader,
                         s_Dev.core ? (vertex ? kCoreVertexHeader : kCoreFragmentHeader)
                                    : (vertex ? kBasicVertexHeader : kBasicFragmentHeader),
                         source};
  gl.ShaderSource(s, 3, parts, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512];
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL shader: %s\n", log);
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

bool MakePipeline() {
  const GlFunctions& gl = s_Dev.gl;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return false;
  }
  s_Dev.program = gl.CreateProgram();
  gl.AttachShader(s_Dev.program, vs);
  gl.AttachShader(s_Dev.program, fs);
  const char* attributes[] = {"position", "colour", "base", "slope", "origin"};
  for (GLuint i = 0; i < 5; ++i) gl.BindAttribLocation(s_Dev.program, i, attributes[i]);
  gl.LinkProgram(s_Dev.program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(s_Dev.program, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  gl.UseProgram(s_Dev.program);
  gl.Uniform1i(gl.GetUniformLocation(s_Dev.program, "tex"), 0);
  s_Dev.modulateLocation = gl.GetUniformLocation(s_Dev.program, "modulateAlpha");
  s_Dev.sizeLocation = gl.GetUniformLocation(s_Dev.program, "texSize");

  if (s_Dev.core) {
    gl.GenVertexArrays(1, &s_Dev.vao);
    gl.BindVertexArray(s_Dev.vao);
  }
  gl.GenBuffers(1, &s_Dev.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, s_Dev.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof s_Batch, nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(GlVertex);
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, x)));
  gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GlVertex, r)));
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, base)));
  gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, slope)));
  gl.VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, origin)));
  for (GLuint i = 0; i < 5; ++i) gl.EnableVertexAttribArray(i);
  return true;
}

int GlMajorVersion() {
  const char* version = reinterpret_cast<const char*>(s_Dev.gl.GetString(GL_VERSION));
  return version ? std::atoi(version) : 0;
}

bool HasExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(s_Dev.gl.GetString(GL_EXTENSIONS));
  if (!all) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

// Copies a framebuffer's picture into the window's picture area (aspect kept, black bars), top row first,
// and shows it. The game's back buffer stays bound for drawing afterwards.
int BlitToWindow(GLuint fbo, int width, int height) {
  const GlFunctions& gl = s_Dev.gl;
  while (gl.GetError() != GL_NO_ERROR) {
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s_Dev.window, &w, &h);
  SDL_Rect r = SdlLetterbox(w, h);
  int bottom = h - r.y - r.h;  // GL's window rows start at the bottom
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  bool exact = r.w == width && r.h == height;
  gl.BlitFramebuffer(0, 0, width, height, r.x, bottom + r.h, r.x + r.w, bottom, GL_COLOR_BUFFER_BIT,
                     exact ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(s_Dev.window);
  gl.BindFramebuffer(GL_FRAMEBUFFER, s_Dev.fbo);
  return gl.GetError() == GL_NO_ERROR ? 0 : -1;
}

// DeviceOps

// Every OpenGL object and the context, while the window they live in still exists. The texture records stay
// for the game to release; they no longer name anything.
void ReleaseContext() {
  if (!s_Dev.context) return;
  const GlFunctions& gl = s_Dev.gl;
  if (s_Dev.loaded) {
    SDL_GL_MakeCurrent(s_Dev.window, s_Dev.context);
    for (GlTexture* t = s_Dev.textures; t; t = t->next) {
      gl.DeleteTextures(1, &t->id);
      t->id = 0;
    }
    FreeTarget();
    if (s_Dev.movieFbo) gl.DeleteFramebuffers(1, &s_Dev.movieFbo);
    if (s_Dev.movieTexture) gl.DeleteTextures(1, &s_Dev.movieTexture);
    if (s_Dev.white) gl.DeleteTextures(1, &s_Dev.white);
    if (s_Dev.vbo) gl.DeleteBuffers(1, &s_Dev.vbo);
    if (s_Dev.vao) gl.DeleteVertexArrays(1, &s_Dev.vao);
    if (s_Dev.program) gl.DeleteProgram(s_Dev.program);
  }
  SDL_GL_MakeCurrent(s_Dev.window, nullptr);
  SDL_GL_DeleteContext(s_Dev.context);
  s_Dev.context = nullptr;
}

void Release() {
  ReleaseContext();
  while (s_Dev.textures) {
    GlTexture* t = s_Dev.textures;
    s_Dev.textures = t->next;
    delete t;
  }
  s_Dev = GlDevice{};
}

// After the window has gone there is no context: the game's calls until it shuts down change nothing, and
// pictures it loads meanwhile are records without an OpenGL object.
bool Live() { return s_Dev.context != nullptr; }

void BeginScene() {
  if (!Live()) return;
  s_Dev.gl.BindFramebuffer(GL_FRAMEBUFFER, s_Dev.fbo);
  s_Dev.gl.Viewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void EndScene() {
  if (Live()) Flush();
}

void Clear(uint32_t argb) {
  if (!Live()) return;
  s_BatchVertices = 0;  // a clear hides every draw before it
  const GlFunctions& gl = s_Dev.gl;
  gl.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
}

void SetAlphaBlendEnable(bool enable) {
  if (!Live() || s_Dev.blend == enable) {
    s_Dev.blend = enable;
    return;
  }
  Flush();
  s_Dev.blend = enable;
  if (enable)
    s_Dev.gl.Enable(GL_BLEND);
  else
    s_Dev.gl.Disable(GL_BLEND);
}

void SetSrcBlend(BlendFactor factor) {
  if (s_Dev.src == factor) return;
  if (Live()) Flush();
  s_Dev.src = factor;
  if (Live()) s_Dev.gl.BlendFunc(GlFactor(s_Dev.src), GlFactor(s_Dev.dest));
}

void SetDestBlend(BlendFactor factor) {
  if (s_Dev.dest == factor) return;
  if (Live()) Flush();
  s_Dev.dest = factor;
  if (Live()) s_Dev.gl.BlendFunc(GlFactor(s_Dev.src), GlFactor(s_Dev.dest));
}

void SetTextureAlphaOp(TextureAlphaOp op) {
  if (s_Dev.alphaOp == op) return;
  if (Live()) Flush();
  s_Dev.alphaOp = op;
  if (Live()) ApplyAlphaOp();
}

void SetTexture(Texture* texture) {
  if (s_Dev.bound == AsGl(texture)) return;
  if (Live()) Flush();
  s_Dev.bound = AsGl(texture);
  if (Live()) BindCurrentTexture();
}

bool Finite(const QuadVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// One triangle of the fan into the batch, with its exact texel plane; false when it is culled (counter-clockwise
// on screen, or no area), by the reference device's test.
bool AddTriangle(const QuadVertex* v[3], int width, int height) {
  const double x0 = v[0]->x, y0 = v[0]->y;
  const double x1 = double(v[1]->x) - x0, y1 = double(v[1]->y) - y0;
  const double x2 = double(v[2]->x) - x0, y2 = double(v[2]->y) - y0;
  const double area = x1 * y2 - x2 * y1;
  if (!(area > 0)) return false;
  double u[3], w[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = double(v[i]->u) * width;
    w[i] = double(v[i]->v) * height;
  }
  const double dudx = ((u[1] - u[0]) * y2 - (u[2] - u[0]) * y1) / area;
  const double dudy = ((u[2] - u[0]) * x1 - (u[1] - u[0]) * x2) / area;
  const double dvdx = ((w[1] - w[0]) * y2 - (w[2] - w[0]) * y1) / area;
  const double dvdy = ((w[2] - w[0]) * x1 - (w[1] - w[0]) * x2) / area;
  // The origin sits mid-triangle, so the offsets the shader multiplies, and the values it adds, stay small.
  const double ox = std::floor(x0 + (std::min({0.0, x1, x2}) + std::max({0.0, x1, x2})) / 2);
  const double oy = std::floor(y0 + (std::min({0.0, y1, y2}) + std::max({0.0, y1, y2})) / 2);
  double bu = u[0] + dudx * (ox - x0) + dudy * (oy - y0) + kTexelBias;
  double bv = w[0] + dvdx * (ox - x0) + dvdy * (oy - y0) + kTexelBias;
  bu -= std::floor(bu / width) * width;
  bv -= std::floor(bv / height) * height;
  const double wholeU = std::floor(bu), wholeV = std::floor(bv);
  GlVertex* out = &s_Batch[s_BatchVertices];
  for (int i = 0; i < 3; ++i) {
    const QuadVertex& q = *v[i];
    GlVertex& g = out[i];
    // Screen pixel centres (integers) onto GL's (half-integers), then into normalised coordinates.
    g.x = (q.x + 0.5f) / kHalfWidth - 1.0f;
    g.y = (q.y + 0.5f) / kHalfHeight - 1.0f;
    g.r = static_cast<uint8_t>(q.diffuse >> 16);
    g.g = static_cast<uint8_t>(q.diffuse >> 8);
    g.b = static_cast<uint8_t>(q.diffuse);
    g.a = static_cast<uint8_t>(q.diffuse >> 24);
    g.base[0] = float(wholeU);
    g.base[1] = float(wholeV);
    g.base[2] = float(bu - wholeU);
    g.base[3] = float(bv - wholeV);
    g.slope[0] = float(dudx);
    g.slope[1] = float(dudy);
    g.slope[2] = float(dvdx);
    g.slope[3] = float(dvdy);
    g.origin[0] = float(ox);
    g.origin[1] = float(oy);
  }
  s_BatchVertices += 3;
  return true;
}

void DrawQuad(const QuadVertex quad[4]) {
  if (!Live()) return;
  for (int i = 0; i < 4; ++i)
    if (!Finite(quad[i])) return;
  if (s_BatchVertices + 6 > kBatchTriangles * 3) Flush();
  const int width = s_Dev.bound ? s_Dev.bound->width : 1, height = s_Dev.bound ? s_Dev.bound->height : 1;
  const QuadVertex* fan[2][3] = {{&quad[0], &quad[1], &quad[2]}, {&quad[0], &quad[2], &quad[3]}};
  for (auto& triangle : fan) AddTriangle(triangle, width, height);
}

int Present() {
  if (!Live()) return 0;
  Flush();
  return BlitToWindow(s_Dev.fbo, SCREEN_WIDTH, SCREEN_HEIGHT);
}

int Reset() {
  if (!Live()) return 0;
  Flush();
  const GlFunctions& gl = s_Dev.gl;
  while (gl.GetError() != GL_NO_ERROR) {
  }
  FreeTarget();
  if (!MakeTarget()) return -1;
  ApplyAllStates();
  return gl.GetError() == GL_NO_ERROR ? 0 : -1;
}

Texture* NewTexture(int width, int height, const uint32_t* argb, int pitchPixels) {
  GLuint id = 0;
  if (Live()) {
    id = MakeTexture(width, height, argb, pitchPixels);
    if (!id) return nullptr;
  }
  GlTexture* t = new GlTexture{id, width, height, nullptr, s_Dev.textures};
  if (s_Dev.textures) s_Dev.textures->prev = t;
  s_Dev.textures = t;
  return reinterpret_cast<Texture*>(t);
}

int LoadTexture(const char* path, uint32_t colourKey, Texture** out) {
  Image image;
  if (!DecodeImageFile(path, colourKey, &image)) return 1;
  Texture* t = NewTexture(image.width, image.height, image.pixels, image.width);
  FreeImage(&image);
  if (!t) return 1;
  *out = t;
  return 0;
}

Texture* CreateTexture(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Starts transparent, as every run-time picture is filled before it is drawn.
  uint32_t* zero = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * height, sizeof(uint32_t)));
  if (!zero) return nullptr;
  Texture* t = NewTexture(width, height, zero, width);
  std::free(zero);
  return t;
}

void UpdateTexture(Texture* texture, const uint32_t* argb, int pitchPixels) {
  const GlFunctions& gl = s_Dev.gl;
  GlTexture* t = AsGl(texture);
  if (!Live()) return;
  Flush();  // pending draws sample the old pixels
  gl.BindTexture(GL_TEXTURE_2D, t->id);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  BindCurrentTexture();
}

void ReleaseTexture(Texture* texture) {
  GlTexture* t = AsGl(texture);
  const GLuint id = t->id;
  if (Live()) Flush();
  if (t->prev)
    t->prev->next = t->next;
  else
    s_Dev.textures = t->next;
  if (t->next) t->next->prev = t->prev;
  if (s_Dev.bound == t) s_Dev.bound = nullptr;
  delete t;
  if (!Live()) return;
  s_Dev.gl.DeleteTextures(1, &id);
  BindCurrentTexture();
}

void TextureSize(const Texture* texture, int* width, int* height) {
  *width = AsGl(texture)->width;
  *height = AsGl(texture)->height;
}

bool ReadPixels(uint32_t* argb) {
  if (!Live()) return false;
  Flush();
  const GlFunctions& gl = s_Dev.gl;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_Dev.fbo);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.ReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) argb[i] |= 0xFF000000u;
  return gl.GetError() == GL_NO_ERROR;
}

void PresentImage(const uint32_t* argb, int width, int height, int pitchPixels) {
  if (width <= 0 || height <= 0 || !Live()) return;
  Flush();
  const GlFunctions& gl = s_Dev.gl;
  if (!s_Dev.movieFbo) gl.GenFramebuffers(1, &s_Dev.movieFbo);
  if (!s_Dev.movieTexture) gl.GenTextures(1, &s_Dev.movieTexture);
  gl.BindTexture(GL_TEXTURE_2D, s_Dev.movieTexture);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels);
  if (width != s_Dev.movieWidth || height != s_Dev.movieHeight) {
    SetSamplerParameters();
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    s_Dev.movieWidth = width;
    s_Dev.movieHeight = height;
    gl.BindFramebuffer(GL_FRAMEBUFFER, s_Dev.movieFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_Dev.movieTexture, 0);
  } else {
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  }
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  BindCurrentTexture();
  // The picture's rows are uploaded top first, as the back buffer's are, so the same flip shows it upright.
  BlitToWindow(s_Dev.movieFbo, width, height);
}

bool IsSoftwareRasterizer() {
  const char* renderer = reinterpret_cast<const char*>(s_Dev.gl.GetString(GL_RENDERER));
  return !renderer || GlRendererIsSoftware(renderer);
}

bool MakeContext(DeviceKind kind, bool windowed, bool acceptSoftware) {
  bool core = kind == DeviceKind::GlHardware;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, core ? SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG : 0);
  SdlTrapXErrors(true);
  s_Dev.context = SDL_GL_CreateContext(s_Dev.window);
  if (SdlTrapXErrors(false) && s_Dev.context) {
    std::fprintf(stderr, "OpenGL: the driver failed while the context was made\n");
    SDL_GL_DeleteContext(s_Dev.context);
    s_Dev.context = nullptr;
    return false;
  }
  if (!s_Dev.context) {
    std::fprintf(stderr, "SDL_GL_CreateContext (%s): %s\n", core ? "3.3 core" : "2.1", SDL_GetError());
    return false;
  }
  s_Dev.core = core;
  // Full screen waits for the retrace, the window presents at once. Where the display cannot sync (Xvfb)
  // full screen presents at once too, paced by the game loop's sleep.
  const bool sync = !windowed && SDL_GL_SetSwapInterval(1) == 0;
  if (!sync) SDL_GL_SetSwapInterval(0);
  s_Sync = SdlPresentSync{!windowed, sync};
  s_Dev.loaded = LoadGlFunctions(&s_Dev.gl, core);
  if (!s_Dev.loaded) return false;
  if (!acceptSoftware && IsSoftwareRasterizer()) {
    std::fprintf(stderr, "OpenGL: %s is a software rasterizer; not used\n",
                 reinterpret_cast<const char*>(s_Dev.gl.GetString(GL_RENDERER)));
    return false;
  }
  if (GlMajorVersion() >= 3) return true;
  return !core && HasExtension("GL_ARB_framebuffer_object");
}

bool Setup(DeviceKind kind, bool windowed, bool acceptSoftware) {
  if (!MakeContext(kind, windowed, acceptSoftware)) return false;
  const GlFunctions& gl = s_Dev.gl;
  const uint32_t white = 0xFFFFFFFFu;
  gl.ActiveTexture(GL_TEXTURE0);
  s_Dev.white = MakeTexture(1, 1, &white, 1);
  if (!MakePipeline()) return false;
  if (!MakeTarget()) return false;
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_DITHER);
  gl.Disable(GL_CULL_FACE);  // culled on the exact corners before they reach GL
  s_Dev.blend = false;
  s_Dev.src = BLEND_ONE;
  s_Dev.dest = BLEND_ZERO;
  s_Dev.alphaOp = ALPHAOP_SELECT_TEXTURE;
  ApplyAllStates();
  return gl.GetError() == GL_NO_ERROR;
}

}  // namespace

void GlDeviceWindowClosing(SDL_Window* window) {
  if (window && s_Dev.window == window) ReleaseContext();
}

SdlPresentSync GlDevicePresentSync() { return s_Sync; }

bool GlRendererIsSoftware(const char* renderer) {
  char lower[256];
  size_t n = 0;
  for (; renderer[n] && n + 1 < sizeof lower; ++n)
    lower[n] = static_cast<char>(renderer[n] >= 'A' && renderer[n] <= 'Z' ? renderer[n] + 32 : renderer[n]);
  lower[n] = 0;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software"})
    if (std::strstr(lower, name)) return true;
  return false;
}

const DeviceOps* CreateGlDevice(DeviceKind kind, SDL_Window* window, bool windowed, bool acceptSoftware) {
  if (!window || kind == DeviceKind::Reference || s_Dev.context) return nullptr;
  s_Dev = GlDevice{};
  s_Dev.window = window;
  if (!Setup(kind, windowed, acceptSoftware)) {
    if (s_Dev.context) Release();
    s_Dev = GlDevice{};
    return nullptr;
  }
  s_Ops = DeviceOps{kind,        Release,      BeginScene,        EndScene,      Clear,          SetAlphaBlendEnable,
                    SetSrcBlend, SetDestBlend, SetTextureAlphaOp, SetTexture,    DrawQuad,       Present,
                    Reset,       LoadTexture,  CreateTexture,     UpdateTexture, ReleaseTexture, TextureSize,
                    ReadPixels,  PresentImage};
  return &s_Ops;
}
