/*
 * Compiles a vertex and a fragment shader, links them and sets uniforms on the result by name. A
 * build replaces the held program only once linking has succeeded, so a failed one leaves the
 * earlier program usable. The setters write to whichever program is current in GL, so use must be
 * called first. Locations are looked up once per name and forgotten on each successful build.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace vantage {
namespace {

GLuint compile(GLenum kind, std::string_view source, std::string_view defines, std::string& error) {
    // GLSL wants the version line ahead of any other code, and the defines must precede the source
    // that tests them.
    const std::string full =
        std::string(GlProgram::versionHeader()) + std::string(defines) + std::string(source);
    const GLuint shader = glCreateShader(kind);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // A longer log is cut to 2047 characters plus the terminator.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    // An object that was never built makes no GL call here; any other needs its context still
    // current.
    if (program_) glDeleteProgram(program_);
}

const char* GlProgram::versionHeader() {
    // The sources keep to GLSL ES 3.00, so only the version line differs.
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

void GlProgram::releaseCompiler() {
    // Core in ES 2.0 and GL 4.1; older desktop contexts have it by extension.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
        epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

bool GlProgram::build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error, std::string_view defines) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, defines, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
    if (!fs) {
        // No program owns the vertex shader yet, so it has to be freed by hand.
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program, and the new one may number them differently.
    uniforms_.clear();
    return true;
}

void GlProgram::use() const {
    glUseProgram(program_);
}

int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name);
    // A name that is no active uniform gives -1, which is cached as well. GL ignores writes to
    // location -1, so setting a uniform that a variant lacks does nothing.
    uniforms_.emplace(name, location);
    return location;
}

void GlProgram::set(const char* name, int v) {
    glUniform1i(uniform(name), v);
}
void GlProgram::set(const char* name, float v) {
    glUniform1f(uniform(name), v);
}
void GlProgram::set(const char* name, Vec2 v) {
    glUniform2fv(uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, Vec3 v) {
    glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, Vec4 v) {
    glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace vantage
