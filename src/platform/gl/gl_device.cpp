// The OpenGL device. GL's pixel centres lie at half-integers and its framebuffer rows start at the bottom, so
// vertices are shifted by half a pixel and the target is kept top row first (GL row 0 = screen row 0); the
// rasteriser's own top-left rule then falls on the screen's top and left edges, and present flips the picture.
#include "platform/gl/gl_device.h"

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
  float u, v;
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
  GLint modulateLocation;
  GlTexture* textures;  // every live texture, released with the device
  GlTexture* bound;
  bool blend;
  BlendFactor src, dest;
  TextureAlphaOp alphaOp;
};

constexpr float kHalfWidth = SCREEN_WIDTH / 2, kHalfHeight = SCREEN_HEIGHT / 2;

// Interpolated coordinates that land exactly on a texel edge (the common case for sprites on whole pixels)
// come out a hair to either side; a small push keeps floor(u*w) on the texel the exact value names.
constexpr float kTexelBias = 1.0f / 16384;

GlDevice s_Dev;
DeviceOps s_Ops;
SdlPresentSync s_Sync;
GlVertex s_Verts[4];  // the fixed-function path draws from this client array

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
out vec4 vColour;
noperspective out vec2 vUv;
void main() {
  gl_Position = vec4(position, 0.0, 1.0);
  vColour = colour;
  vUv = uv;
}
)";

// Point sampling of the top level with wrap: texel (floor(u*w), floor(v*h)) modulo the size.
const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
noperspective in vec2 vUv;
uniform sampler2D tex;
uniform int modulateAlpha;
out vec4 fragColour;
void main() {
  vec2 size = vec2(textureSize(tex, 0));
  vec2 t = floor(vUv * size);
  vec4 texel = texelFetch(tex, ivec2(t - size * floor(t / size)), 0);
  fragColour = vec4(texel.rgb * vColour.rgb, modulateAlpha != 0 ? texel.a * vColour.a : texel.a);
}
)";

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

void BindCurrentTexture() { s_Dev.gl.BindTexture(GL_TEXTURE_2D, s_Dev.bound ? s_Dev.bound->id : s_Dev.white); }

void ApplyAlphaOp() {
  const GlFunctions& gl = s_Dev.gl;
  bool modulate = s_Dev.alphaOp == ALPHAOP_MODULATE;
  if (s_Dev.core) {
    gl.Uniform1i(s_Dev.modulateLocation, modulate ? 1 : 0);
  } else {
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, modulate ? GL_MODULATE : GL_REPLACE);
  }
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
  gl.ShaderSource(s, 1, &source, nullptr);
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

bool MakeCorePipeline() {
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
  gl.LinkProgram(s_Dev.program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(s_Dev.program, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  gl.UseProgram(s_Dev.program);
  gl.Uniform1i(gl.GetUniformLocation(s_Dev.program, "tex"), 0);
  s_Dev.modulateLocation = gl.GetUniformLocation(s_Dev.program, "modulateAlpha");

  gl.GenVertexArrays(1, &s_Dev.vao);
  gl.BindVertexArray(s_Dev.vao);
  gl.GenBuffers(1, &s_Dev.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, s_Dev.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof s_Verts, nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(GlVertex);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, x)));
  gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlVertex, r)));
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
  gl.EnableVertexAttribArray(0);
  gl.EnableVertexAttribArray(1);
  gl.EnableVertexAttribArray(2);
  return true;
}

void MakeFixedPipeline() {
  const GlFunctions& gl = s_Dev.gl;
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  gl.Enable(GL_TEXTURE_2D);
  // Colour: texel * vertex colour; alpha: texel alone or texel * vertex alpha (ApplyAlphaOp).
  gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.EnableClientState(GL_COLOR_ARRAY);
  gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.VertexPointer(2, GL_FLOAT, sizeof(GlVertex), &s_Verts[0].x);
  gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), &s_Verts[0].r);
  gl.TexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &s_Verts[0].u);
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
    if (s_Dev.core) {
      if (s_Dev.vbo) gl.DeleteBuffers(1, &s_Dev.vbo);
      if (s_Dev.vao) gl.DeleteVertexArrays(1, &s_Dev.vao);
      if (s_Dev.program) gl.DeleteProgram(s_Dev.program);
    }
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

void EndScene() {}

void Clear(uint32_t argb) {
  if (!Live()) return;
  const GlFunctions& gl = s_Dev.gl;
  gl.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
}

void SetAlphaBlendEnable(bool enable) {
  s_Dev.blend = enable;
  if (!Live()) return;
  if (enable)
    s_Dev.gl.Enable(GL_BLEND);
  else
    s_Dev.gl.Disable(GL_BLEND);
}

void SetSrcBlend(BlendFactor factor) {
  s_Dev.src = factor;
  if (Live()) s_Dev.gl.BlendFunc(GlFactor(s_Dev.src), GlFactor(s_Dev.dest));
}

void SetDestBlend(BlendFactor factor) {
  s_Dev.dest = factor;
  if (Live()) s_Dev.gl.BlendFunc(GlFactor(s_Dev.src), GlFactor(s_Dev.dest));
}

void SetTextureAlphaOp(TextureAlphaOp op) {
  s_Dev.alphaOp = op;
  if (Live()) ApplyAlphaOp();
}

void SetTexture(Texture* texture) {
  s_Dev.bound = AsGl(texture);
  if (Live()) BindCurrentTexture();
}

void DrawQuad(const QuadVertex quad[4]) {
  if (!Live()) return;
  const float biasU = s_Dev.bound ? kTexelBias / s_Dev.bound->width : 0.0f;
  const float biasV = s_Dev.bound ? kTexelBias / s_Dev.bound->height : 0.0f;
  for (int i = 0; i < 4; ++i) {
    const QuadVertex& q = quad[i];
    GlVertex& v = s_Verts[i];
    // Screen pixel centres (integers) onto GL's (half-integers), then into normalised coordinates.
    v.x = (q.x + 0.5f) / kHalfWidth - 1.0f;
    v.y = (q.y + 0.5f) / kHalfHeight - 1.0f;
    v.r = static_cast<uint8_t>(q.diffuse >> 16);
    v.g = static_cast<uint8_t>(q.diffuse >> 8);
    v.b = static_cast<uint8_t>(q.diffuse);
    v.a = static_cast<uint8_t>(q.diffuse >> 24);
    v.u = q.u + biasU;
    v.v = q.v + biasV;
  }
  if (s_Dev.core) s_Dev.gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof s_Verts, s_Verts);
  s_Dev.gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

int Present() { return Live() ? BlitToWindow(s_Dev.fbo, SCREEN_WIDTH, SCREEN_HEIGHT) : 0; }

int Reset() {
  if (!Live()) return 0;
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
  gl.BindTexture(GL_TEXTURE_2D, t->id);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  BindCurrentTexture();
}

void ReleaseTexture(Texture* texture) {
  GlTexture* t = AsGl(texture);
  const GLuint id = t->id;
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
  const GlFunctions& gl = s_Dev.gl;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_Dev.fbo);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.ReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) argb[i] |= 0xFF000000u;
  return gl.GetError() == GL_NO_ERROR;
}

void PresentImage(const uint32_t* argb, int width, int height, int pitchPixels) {
  if (width <= 0 || height <= 0 || !Live()) return;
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

// Mesa's software rasterizers answer with a full OpenGL version but draw slower than the reference device.
bool IsSoftwareRasterizer() {
  const char* renderer = reinterpret_cast<const char*>(s_Dev.gl.GetString(GL_RENDERER));
  if (!renderer) return true;
  char lower[256];
  size_t n = 0;
  for (; renderer[n] && n + 1 < sizeof lower; ++n)
    lower[n] = static_cast<char>(renderer[n] >= 'A' && renderer[n] <= 'Z' ? renderer[n] + 32 : renderer[n]);
  lower[n] = 0;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software"})
    if (std::strstr(lower, name)) return true;
  return false;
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
  if (s_Dev.core) {
    if (!MakeCorePipeline()) return false;
  } else {
    MakeFixedPipeline();
  }
  if (!MakeTarget()) return false;
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_DITHER);
  // Screen-clockwise triangles have a positive area in the top-row-first target: they are GL's front faces.
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  gl.FrontFace(GL_CCW);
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
