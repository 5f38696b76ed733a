/*
 * Creates the GL objects behind the handles, builds shader programs and checks the context. Each
 * make function wraps a fresh name at once, so its handle owns it from the start. Failures of
 * compiling, linking or the context are thrown with the driver's own text.
 */
#include "platform/render/gl/gl.h"

#include <fmt/format.h>

#include <cstdio>
#include <stdexcept>

namespace kelvard::gl {
namespace {

template <void (*Generate)(GLsizei, GLuint*)>
GLuint generated() {
  GLuint name = 0;
  Generate(1, &name);
  return name;
}

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  (isProgram ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero and is 0 when there is no log; one character at least keeps
  // the buffer valid.
  std::string log(std::max(length, 1), '\0');
  (isProgram ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, log.data());
  return log;
}

GLuint compile(const std::string& name, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  // The version has to be the first line, so the sources must not bring their own. Line numbers in
  // the log count these three lines too.
  const std::string full = "#version 300 es\nprecision highp float;\nprecision highp int;\n" + source;
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    // Read before the shader is deleted, as the log goes with it.
    const std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(fmt::format("The {} shader of '{}' does not compile: {}",
                                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log));
  }
  return shader;
}

}  // namespace

// The GL calls want a count and a pointer, while Handle takes a function of one name; these bridge
// the two.
void deleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void deleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void deleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void deleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void deleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void deleteProgram(GLuint name) { glDeleteProgram(name); }

Buffer makeBuffer() { return Buffer(generated<glGenBuffers>()); }
TextureName makeTexture() { return TextureName(generated<glGenTextures>()); }
VertexArray makeVertexArray() { return VertexArray(generated<glGenVertexArrays>()); }
Framebuffer makeFramebuffer() { return Framebuffer(generated<glGenFramebuffers>()); }
Renderbuffer makeRenderbuffer() { return Renderbuffer(generated<glGenRenderbuffers>()); }

ProgramName linkProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Held by a handle, so that the throw below deletes the program as well.
  ProgramName program(glCreateProgram());
  glAttachShader(program.get(), vertex);
  glAttachShader(program.get(), fragment);
  glLinkProgram(program.get());
  // Attached shaders are only marked here; GL frees them when the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
  if (!linked)
    throw std::runtime_error(fmt::format("The shaders of '{}' do not link: {}", name, infoLog(program.get(), true)));
  return program;
}

void requireContext() {
  // Without a current context glGetString returns null.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) throw std::runtime_error("Drawing needs a current OpenGL ES 3.0 context, and none is current");
  int major = 0, minor = 0;
  // Desktop GL starts its version with the number and so fails to match, whereas "OpenGL ES 3.2"
  // gives 3 and 2.
  if (std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2 || major < 3) {
    throw std::runtime_error(fmt::format("Drawing needs OpenGL ES 3.0 or better, and the context is '{}'", version));
  }
}

}  // namespace kelvard::gl
