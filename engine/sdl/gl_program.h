// A linked GLSL program with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links, with `defines` (lines of #define) after each source's #version line;
    // false (and an unusable program) when the driver rejects the sources.
    bool Build(const char* vertexSource, const char* fragmentSource, const char* defines = "");
    void Use() const { glUseProgram(program_); }
    // The location of a uniform; looked up once at start, since a lookup costs a string search.
    GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace engine
