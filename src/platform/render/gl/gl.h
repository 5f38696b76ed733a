#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <utility>

// The GL handles, each wrapped once. Only the renderer's own sources include this.

namespace kelvard::gl {

/// Deletes its GL object when it goes; moves, never copies.
template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : name_(name) {}
  Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(name_, other.name_);
    return *this;
  }
  ~Handle() {
    if (name_) Delete(name_);
  }

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }

 private:
  GLuint name_ = 0;
};

void deleteBuffer(GLuint name);
void deleteTexture(GLuint name);
void deleteVertexArray(GLuint name);
void deleteFramebuffer(GLuint name);
void deleteRenderbuffer(GLuint name);
void deleteProgram(GLuint name);

using Buffer = Handle<deleteBuffer>;
using TextureName = Handle<deleteTexture>;
using VertexArray = Handle<deleteVertexArray>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;
using ProgramName = Handle<deleteProgram>;

Buffer makeBuffer();
TextureName makeTexture();
VertexArray makeVertexArray();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();

/// Compiles and links; throws a `std::runtime_error` with the compiler's words and `name`.
ProgramName linkProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);

/// Throws unless an OpenGL ES 3.0 context or better is current.
void requireContext();

}  // namespace kelvard::gl
