/*
 * Wraps a linked GL program and sets its uniforms by name. Each setter asks GL for a name's
 * location the first time and takes it from a map after that. The setters act on whichever program
 * is bound, so use() has to come before them.
 */
#pragma once

#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/math/vector.h"
#include "platform/render/gl/gl.h"

namespace kelvard::gl {

/// A linked program that finds its uniforms by name once.
class Program {
 public:
  Program(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource)
      : program_(linkProgram(name, vertexSource, fragmentSource)) {}

  void use() const { glUseProgram(program_.get()); }

  // The program must be in use. `name` must outlive the program: a literal.
  void set(const char* name, int value) { glUniform1i(place(name), value); }
  void set(const char* name, float value) { glUniform1f(place(name), value); }
  void set(const char* name, Vec2 value) { glUniform2fv(place(name), 1, glm::value_ptr(value)); }
  void set(const char* name, Vec3 value) { glUniform3fv(place(name), 1, glm::value_ptr(value)); }
  void set(const char* name, Vec4 value) { glUniform4fv(place(name), 1, glm::value_ptr(value)); }
  // glm stores matrices column by column, as GL expects, so no transpose is asked for.
  void set(const char* name, const Mat4& value) { glUniformMatrix4fv(place(name), 1, GL_FALSE, glm::value_ptr(value)); }
  void set(const char* name, const Vec4* values, int count) { glUniform4fv(place(name), count, &values[0].x); }
  void set(const char* name, const Vec3* values, int count) { glUniform3fv(place(name), count, &values[0].x); }
  void set(const char* name, const int* values, int count) { glUniform1iv(place(name), count, values); }

 private:
  // The map compares addresses, not text, so equal names at two addresses get an entry each, with
  // the same location. A name that GL does not find is kept as -1, which the glUniform calls
  // ignore.
  GLint place(const char* name) {
    const auto found = places_.find(name);
    if (found != places_.end()) return found->second;
    return places_[name] = glGetUniformLocation(program_.get(), name);
  }

  ProgramName program_;
  std::unordered_map<const char*, GLint> places_;
};

}  // namespace kelvard::gl
