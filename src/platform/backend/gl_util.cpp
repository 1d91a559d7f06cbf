/*
 * Builds shader programs that run on both desktop and ES contexts, and streams vertex data into
 * buffers. A build compiles each stage behind a header chosen for the context, links them, and on
 * failure frees what it made, so the caller gets a finished program or 0. Setting an attribute
 * relies on the vertex array and buffer the caller has bound, while an upload binds its own buffer
 * and leaves it bound.
 */
#include "platform/backend/gl_util.h"

#include <cstring>
#include <vector>

namespace rw::gl {

bool IsEs() {
    // Asked once and kept for the process, so a context must be current at the first call.
    static const bool es = !epoxy_is_desktop_gl();
    return es;
}

namespace {

GLuint Compile(GLenum type, const char* body, const char* name, std::string* error) {
    const char* header = IsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                : "#version 330 core\n";
    // The header comes first because GLSL wants #version before any other code.
    const char* sources[2] = {header, body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        if (error) *error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                            " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, name, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, name, error);
    if (!fs) { glDeleteShader(vs); return 0; }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs them; they are freed once it lets go of them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program, len, nullptr, log.data());
        if (error) *error = std::string(name) + " program: " + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void FloatAttribute(GLuint loc, GLint n, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    if (divisor) glVertexAttribDivisor(loc, divisor);
}

void StreamUpload(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // 4000 bytes into an empty buffer reserve 7024, so small growth later fits.
    if (bytes > capacity) capacity = bytes * 3 / 2 + 1024;
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void DynamicMesh::Destroy() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    // Zeroed names make a second call do nothing.
    vao = vbo = 0;
    capacity = 0;
}

}  // namespace rw::gl
