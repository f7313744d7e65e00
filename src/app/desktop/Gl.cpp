/*
 * Turns two GLSL bodies into a linked program. make_program compiles the vertex body, then the
 * fragment body, each behind the same header, and links the pair. A failed compile or link throws
 * with the driver's log, so a returned id names a linked program, which the caller must delete.
 */
#include "app/desktop/Gl.h"

#include <stdexcept>
#include <vector>

namespace cs::desktop {

namespace {

std::string header() {
    // One precision for both stages: GLSL ES defaults a fragment shader's ints to mediump, and a
    // uniform both stages declare (a light count) must agree.
    return epoxy_is_desktop_gl() ? "#version 330 core\nprecision highp float;\nprecision highp int;\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint compile(const char* name, GLenum kind, const std::string& body) {
    // GLSL allows only blanks and comments before #version, so the header leads and a body may
    // open with its own #define lines.
    const std::string source = header() + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A length of 0 means no log; one zeroed byte is still kept, so data() reads as an empty
        // string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log.data());
    }
    return shader;
}

}  // namespace

GLuint make_program(const char* name, const std::string& vertex_body, const std::string& fragment_body) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_body);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_body);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program still holds both shaders, so this only marks them; GL frees them once the
    // program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error(std::string(name) + " program: " + log.data());
    }
    return program;
}

}  // namespace cs::desktop
