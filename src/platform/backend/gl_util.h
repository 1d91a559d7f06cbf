#pragma once
// Small OpenGL helpers: shaders in the GLSL subset that OpenGL 3.3 core and OpenGL ES 3.0 share.
#include <epoxy/gl.h>

#include <string>

namespace rw::gl {

// Compiles and links a program from bodies without a #version line; the header for the current
// context (desktop core or ES) is prepended. Attribute locations come from layout qualifiers.
// Returns 0 and fills error on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error);

bool IsEs();

// A vertex array with one buffer, for dynamic geometry.
struct DynamicMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizeiptr capacity = 0;
    // Grows the buffer (orphaning it) and uploads bytes.
    void Upload(const void* data, GLsizeiptr bytes);
    void Destroy();
};

}  // namespace rw::gl
