/*
 * Compiles a vertex and a fragment body behind a common prelude and links them into one GL
 * program. _id is set only after a successful link; a failed step logs the driver's message and
 * frees the GL objects made so far. Build releases the old program first, so a failed rebuild
 * leaves none.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <vector>

std::string ShaderPrelude()
{
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

namespace {

GLuint Compile(GLenum kind, const char* name, const char* defines, const char* body, Log& log)
{
    // GLSL wants the version line first, so the defines can only follow the prelude.
    std::string source = ShaderPrelude() + defines + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A reported length of 0 still gets one zeroed char, so the log receives an empty string.
        std::vector<char> info(size_t(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log.Warning("Shader {} ({}) does not compile: {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                    info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

// Clearing _id makes a second call, or one after Abandon, do nothing.
void ShaderProgram::Release()
{
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

bool ShaderProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, Log& log,
                          const char* defines)
{
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, name, defines, vertexBody, log);
    // Compiled even if the vertex shader failed, so one Build logs the errors of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, name, defines, fragmentBody, log);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> info(size_t(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, info.data());
        log.Warning("Shader {} does not link: {}", name, info.data());
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

int ShaderProgram::Location(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }
