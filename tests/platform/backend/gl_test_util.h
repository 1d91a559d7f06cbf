#pragma once
// Shared by the tests that draw: an offscreen window backend, or a skip when no GL can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <stb_image.h>

#include "platform/backend/backend.h"
#include "support/skip_unless_ci.h"


namespace rw::testing {

// An offscreen backend (Mesa's llvmpipe through SDL's offscreen driver); nullptr and a message
// when no OpenGL 3.3 context can be made here.
// Falls back to a hidden window on the display (an X server, Xvfb) when offscreen fails.
inline std::unique_ptr<Backend> MakeOffscreenBackend(std::string& why) {
    BackendConfig config;
    config.window.hidden = true;
    config.window.offscreen = true;
    config.window.vsync = false;
    config.dataDir = RUNWAY_DATA_DIR;
    if (auto backend = CreateSdlBackend(config, &why)) return backend;
    std::string second;
    config.window.offscreen = false;
    if (auto backend = CreateSdlBackend(config, &second)) return backend;
    why += "; with a window: " + second;
    return nullptr;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixel at (x, y) from the top-left.
    glm::ivec4 at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The picture in a PNG file; empty when it cannot be read.
inline Picture LoadPng(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// Saves a screenshot of `size` to `path` and reads it back. A failed save is a test failure and
// gives an empty picture, so a following check of the width stops the test.
inline Picture Shoot(Backend& backend, Engine& engine, glm::ivec2 size, const std::string& path) {
    std::string error;
    if (!backend.SaveScreenshot(engine, path, size, &error)) {
        ADD_FAILURE() << "screenshot " << path << ": " << error;
        return {};
    }
    return LoadPng(path);
}

}  // namespace rw::testing
