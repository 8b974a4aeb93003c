/*
 * Compiles a vertex and a fragment source with the same defines spliced into both, links them, and
 * owns the resulting GL program until destruction; a compile or link failure prints the driver's
 * log and makes Build return false.
 */
#include "gl_program.h"

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// The defines go right after the source's first line, its #version.
GLuint Compile(GLenum type, const char* source, const char* defines) {
    const GLuint shader = glCreateShader(type);
    const char* rest = std::strchr(source, '\n');
    rest = rest != nullptr ? rest + 1 : source + std::strlen(source);
    const char* parts[3] = {source, defines, rest};
    // The first part ends inside source, not at a terminator, so it needs an explicit length; -1
    // means null-terminated. For "#version 330\n..." it is 13, newline included, so the defines
    // start on their own line.
    const GLint lengths[3] = {static_cast<GLint>(rest - source), -1, -1};
    glShaderSource(shader, 3, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // A shader the driver rejects is a fault of this program, worth one line on stderr.
        std::fprintf(stderr, "vantorra: shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
    if (vertex == 0 || fragment == 0) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; GL frees them with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        std::fprintf(stderr, "vantorra: shader link failed: %s\n", log);
        // program_ stays nonzero here, so the destructor still deletes the unlinked program.
        return false;
    }
    return true;
}

}  // namespace engine
