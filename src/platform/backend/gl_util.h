#pragma once
// Small OpenGL helpers: shaders in the GLSL subset that OpenGL 3.3 core and OpenGL ES 3.0 share.
#include <epoxy/gl.h>

#include <cstddef>
#include <string>

namespace rw::gl {

// Compiles and links a program from bodies without a #version line; the header for the current
// context (desktop core or ES) is prepended. Attribute locations come from layout qualifiers.
// Returns 0 and fills error on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error);

bool IsEs();

// Points attribute loc at n floats, stride bytes apart from offset, in the bound array buffer;
// divisor 1 steps it once per instance.
void FloatAttribute(GLuint loc, GLint n, GLsizei stride, size_t offset, GLuint divisor = 0);

// Uploads bytes to an array buffer that is rewritten every frame: the old storage is orphaned,
// so the driver never waits for draws still reading it; capacity grows with headroom.
void StreamUpload(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes);

// A vertex array with one buffer, for dynamic geometry.
struct DynamicMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizeiptr capacity = 0;
    void Upload(const void* data, GLsizeiptr bytes) { StreamUpload(vbo, capacity, data, bytes); }
    void Destroy();
};

}  // namespace rw::gl
