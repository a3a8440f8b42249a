#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace ty::render_detail {

namespace {
GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not compile: ") + log);
    }
    return s;
}
}  // namespace

unsigned BuildShaderProgram(const char* vertex, const char* fragment, const std::string& prefix) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, prefix + vertex);
    GLuint f = Compile(GL_FRAGMENT_SHADER, prefix + fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not link: ") + log);
    }
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

void SetUniformColor3(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace ty::render_detail
