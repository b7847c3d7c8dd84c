// The OpenGL entry points the device uses, fetched from the current context (GLX or EGL alike).
#pragma once
#define GL_GLEXT_PROTOTYPES 1  // declarations only give the pointer types; nothing calls libGL directly
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

// clang-format off
#define PELLOX_GL_COMMON(X) \
  X(GetString) X(GetError) X(Enable) X(Disable) X(BlendFunc) X(ClearColor) X(Clear) X(Viewport) \
  X(GenTextures) X(DeleteTextures) X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri) \
  X(PixelStorei) X(ReadPixels) X(DrawArrays) X(ActiveTexture) X(GenFramebuffers) X(DeleteFramebuffers) \
  X(BindFramebuffer) X(FramebufferTexture2D) X(CheckFramebufferStatus) X(BlitFramebuffer) \
  X(GenBuffers) X(BindBuffer) X(BufferData) X(BufferSubData) X(DeleteBuffers) X(VertexAttribPointer) \
  X(EnableVertexAttribArray) X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) \
  X(GetShaderInfoLog) X(DeleteShader) X(CreateProgram) X(AttachShader) X(BindAttribLocation) X(LinkProgram) \
  X(GetProgramiv) X(GetProgramInfoLog) X(DeleteProgram) X(UseProgram) X(GetUniformLocation) X(Uniform1i) \
  X(Uniform2f)

// Vertex array objects: the core profile only.
#define PELLOX_GL_CORE(X) X(GenVertexArrays) X(BindVertexArray) X(DeleteVertexArrays)
// clang-format on

struct GlFunctions {
#define PELLOX_GL_MEMBER(name) decltype(&::gl##name) name;
  PELLOX_GL_COMMON(PELLOX_GL_MEMBER)
  PELLOX_GL_CORE(PELLOX_GL_MEMBER)
#undef PELLOX_GL_MEMBER
};

// Fills the common entry points and those of one profile; false when one is missing.
inline bool LoadGlFunctions(GlFunctions* gl, bool core) {
  bool ok = true;
#define PELLOX_GL_LOAD(name)                                                          \
  gl->name = reinterpret_cast<decltype(gl->name)>(SDL_GL_GetProcAddress("gl" #name)); \
  ok = ok && gl->name != nullptr;
  PELLOX_GL_COMMON(PELLOX_GL_LOAD)
  if (core) {
    PELLOX_GL_CORE(PELLOX_GL_LOAD)
  }
#undef PELLOX_GL_LOAD
  return ok;
}
