/*
 * Draws the scene and the UI with OpenGL through a private Impl that holds the GL objects. Init
 * has to succeed first: it builds the programs, meshes, streaming buffers and atlases, and without
 * it Render returns at once. Render draws the cameras that target textures, then those that target
 * the given framebuffer, then the UI and an optional statistics line. For each camera, DrawCamera
 * goes from sky through opaque meshes and characters to ground shadows, see-through meshes and one
 * depth-sorted batch of sprites, particles and trails. Poses are cached for the whole frame, while
 * the draw lists are members that each camera clears and refills.
 */
#include "platform/backend/gl_renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/font_atlas.h"
#include "platform/backend/gl_shaders.h"
#include "platform/backend/gl_ui.h"
#include "platform/backend/gl_util.h"
#include "platform/backend/humanoid_mesh.h"
#include "platform/backend/mesh_builder.h"
#include "platform/backend/sprite_atlas.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_system.h"

namespace rw {
namespace {

// Init casts 0 to 5 to PrimitiveMesh, and DrawCamera indexes primitives and opaque by the enum's
// value. A primitive with value 6 would index past both arrays unless this is raised with it.
constexpr int kPrimitiveCount = 6;

// Uploaded as raw bytes and read through attributes 2 to 7, so a change of fields has to go
// together with the attribute setup in Init.
struct Instance {
    mat4 model;
    vec4 color;
    vec4 params;  // x: unlit
};

struct ShadowInstance {
    vec4 centre;  // xyz on the ground, w radius
    float strength;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // Has two meanings. For primitives it is the unscaled bounding radius used for culling; for
    // character meshes only the sign counts, and a negative value marks a mesh built around the
    // head joint.
    float radius = 1;
};

// Positions are already in world space when they get here: quads are expanded on the CPU, so
// sprites, particles and trails can share one draw call without per-object matrices.
struct BatchVertex {
    vec3 pos;
    vec2 uv;
    vec4 color;
};

// The colour name is a texture when Target makes it, because the UI samples it, but a renderbuffer
// in SaveScreenshot, which only reads it back. The delete call has to match the kind.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};

// Frustum planes (a, b, c, d) with the inside positive, from a view-projection matrix.
std::array<vec4, 6> FrustumPlanes(const mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w. The test x + w >= 0 is the dot product
    // of the point with r3 + r0, and w - x >= 0 gives r3 - r0; the other two axes work the same
    // way.
    std::array<vec4, 6> p;
    vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    p[0] = r3 + r0; p[1] = r3 - r0; p[2] = r3 + r1; p[3] = r3 - r1; p[4] = r3 + r2; p[5] = r3 - r2;
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which SphereVisible needs to compare it with a radius.
    for (auto& q : p) q /= glm::length(vec3(q));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a distance of -1.5 is
// kept and -2.5 is culled. A sphere outside near a corner can still pass, which costs a draw but
// never hides a visible object.
bool SphereVisible(const std::array<vec4, 6>& planes, vec3 c, float r) {
    for (const vec4& p : planes) {
        if (glm::dot(vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

vec3 Rgb(vec4 c) { return vec3(c); }

}  // namespace

// The GL names are plain integers with no destructor of their own, so a new one has to be released
// in Destroy as well.
struct GlRenderer::Impl {
    GlRendererConfig config;
    RenderStats stats;
    bool ready = false;

    GLuint meshProgram = 0, skinProgram = 0, skyProgram = 0, shadowProgram = 0, batchProgram = 0;
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes, as in the sky draw.
    GLuint emptyVao = 0;
    std::array<GpuMesh, kPrimitiveCount> primitives;
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint shadowVao = 0, shadowQuad = 0, shadowInstances = 0;
    GLsizeiptr shadowCapacity = 0;
    gl::DynamicMesh batch;

    // Keyed by model name and outfit style, filled on first use and kept until Destroy. Map nodes
    // do not move, so the reference CharacterMesh returns stays valid while other meshes are
    // added.
    std::map<std::pair<std::string, int>, GpuMesh> characterMeshes;
    std::unique_ptr<SpriteAtlas> atlas;
    GLuint atlasTexture = 0;
    std::unique_ptr<FontAtlas> font;
    GLuint fontTexture = 0;
    std::unique_ptr<GlUi> ui;
    // Keyed by the camera's targetTexture id. Id 0 means the screen and never gets an entry from
    // Render.
    std::unordered_map<int, RenderTarget> targets;

    // Frame state.
    std::vector<Instance> opaque[kPrimitiveCount];
    // Depth is measured along the camera's forward axis, not as straight-line distance; mesh
    // indexes primitives.
    struct Transparent { float depth; int mesh; Instance inst; };
    std::vector<Transparent> transparent;
    std::vector<BatchVertex> batchVerts;
    std::vector<ShadowInstance> shadows;
    // One pose per animator and skeleton a frame; characters without an animator share the rest pose.
    struct PoseKey {
        const Animator* animator;
        bool male;
        bool operator==(const PoseKey&) const = default;
    };
    struct PoseKeyHash {
        // Flipping the lowest bit makes the two skeletons of one animator hash differently.
        size_t operator()(const PoseKey& k) const { return std::hash<const void*>()(k.animator) ^ size_t(k.male); }
    };
    // The skin matrices move vertices from the bind pose to the current pose; the joint matrices
    // place geometry that was modelled around the joint itself.
    struct Pose { std::array<mat4, kJointCount> skin, joints; };
    std::unordered_map<PoseKey, Pose, PoseKeyHash> poseCache;
    // Holds only animators that have a body model beneath them; DrawCamera rebuilds it for each
    // camera before drawing characters.
    std::unordered_map<const Animator*, bool> animatorMale;
    ClipPose scratchPose;

    // Gives -1 for a name the linked program does not use, and glUniform calls ignore location -1,
    // so a uniform that the GLSL compiler dropped does no harm.
    GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
    // Looked up once: these are set for every character drawn.
    struct SkinUniforms { GLint joints = -1, model = -1, blend = -1, palette = -1, pattern = -1; } skinUniforms;

    // A program or UI that fails to build ends this with false and leaves ready unset. A font
    // failure is only logged, and drawing goes on without text.
    bool Init(std::string* error) {
        meshProgram = gl::BuildProgram("mesh", shaders::kMeshVs, shaders::kMeshFs, error);
        if (!meshProgram) return false;
        skinProgram = gl::BuildProgram("skin", shaders::kSkinVs, shaders::kSkinFs, error);
        if (!skinProgram) return false;
        skinUniforms = {Uniform(skinProgram, "uJoints"), Uniform(skinProgram, "uModel"), Uniform(skinProgram, "uBlend"),
                        Uniform(skinProgram, "uPalette"), Uniform(skinProgram, "uPattern")};
        skyProgram = gl::BuildProgram("sky", shaders::kSkyVs, shaders::kSkyFs, error);
        if (!skyProgram) return false;
        shadowProgram = gl::BuildProgram("shadow", shaders::kShadowVs, shaders::kShadowFs, error);
        if (!shadowProgram) return false;
        batchProgram = gl::BuildProgram("batch", shaders::kBatchVs, shaders::kBatchFs, error);
        if (!batchProgram) return false;
        glGenVertexArrays(1, &emptyVao);

        // One instance buffer serves all the primitives. It has to exist before the loop, because
        // each vertex array records its name along with the attribute pointers.
        glGenBuffers(1, &instanceVbo);
        for (int i = 0; i < kPrimitiveCount; ++i) {
            MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(i));
            GpuMesh& m = primitives[static_cast<size_t>(i)];
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
            gl::FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
            gl::FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
            // The index buffer binding is stored in the vertex array, so this has to happen while
            // m.vao is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
            // Per-instance model matrix (four columns), colour and parameters. Orphaning the
            // buffer keeps its name, so these stay valid across uploads.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // A matrix input takes four locations, one per column: 2 to 5 at byte offsets 0, 16,
            // 32 and 48. That leaves 6 and 7 for the colour and parameters.
            for (GLuint a = 0; a < 4; ++a) {
                gl::FloatAttribute(2 + a, 4, sizeof(Instance), offsetof(Instance, model) + sizeof(vec4) * a, 1);
            }
            gl::FloatAttribute(6, 4, sizeof(Instance), offsetof(Instance, color), 1);
            gl::FloatAttribute(7, 4, sizeof(Instance), offsetof(Instance, params), 1);
            m.count = static_cast<GLsizei>(data.indices.size());
            m.radius = data.boundingRadius;
        }
        // Unbound so that a later index buffer binding cannot replace the one stored in the last
        // primitive's vertex array.
        glBindVertexArray(0);

        // Shadows: one quad, instanced.
        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &shadowVao);
        glGenBuffers(1, &shadowQuad);
        glGenBuffers(1, &shadowInstances);
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowQuad);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        gl::FloatAttribute(0, 2, 2 * sizeof(float), 0);
        glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
        gl::FloatAttribute(1, 4, sizeof(ShadowInstance), offsetof(ShadowInstance, centre), 1);
        gl::FloatAttribute(2, 1, sizeof(ShadowInstance), offsetof(ShadowInstance, strength), 1);

        // World batch.
        glGenVertexArrays(1, &batch.vao);
        glGenBuffers(1, &batch.vbo);
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
        gl::FloatAttribute(0, 3, sizeof(BatchVertex), offsetof(BatchVertex, pos));
        gl::FloatAttribute(1, 2, sizeof(BatchVertex), offsetof(BatchVertex, uv));
        gl::FloatAttribute(2, 4, sizeof(BatchVertex), offsetof(BatchVertex, color));
        glBindVertexArray(0);

        // Atlases.
        atlas = std::make_unique<SpriteAtlas>(config.dataDir.empty() ? std::string() : config.dataDir + "/sprites");
        // The whole picture is uploaded once here; from then on UploadAtlas sends only the
        // rectangles that changed.
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SpriteAtlas::kSize, SpriteAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas->pixels().data());
        // The upload above already holds everything drawn so far, so the pending rectangles are
        // dropped instead of being sent again on the first frame.
        atlas->TakeDirty();
        // The default minifying filter reads mipmaps. None are made here, so without this line the
        // texture would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        font = std::make_unique<FontAtlas>();
        std::string fontError;
        if (!font->Build(config.fontRegular, config.fontBold, &fontError)) {
            Log::Error("text will not be drawn: " + fontError);
        } else {
            atlas->SetFont(font.get());
        }
        // Made even when the font failed, so that Flush still gets a real texture name. With no
        // pixels, the null pointer only reserves storage and the contents are undefined.
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        // Rows of one-byte pixels need not end on a 4-byte boundary. The present width of 1024
        // does, but alignment 1 keeps the upload right for any width; the default of 4 is put back
        // afterwards for the other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font->pixels().empty() ? nullptr : font->pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        ui = std::make_unique<GlUi>();
        if (!ui->Init(error)) return false;
        ready = true;
        return true;
    }

    // Sends the atlas rectangles changed since the last call. It has to run after sprites are
    // looked up and before a draw that samples them, which is why it is called at several points
    // in a frame.
    void UploadAtlas() {
        auto dirty = atlas->TakeDirty();
        if (dirty.empty()) return;
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // Tells GL that source rows are a full atlas wide, so a small rectangle can be read
        // straight out of the big image. It has to return to 0, or later texture uploads would
        // step through memory with the wrong stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, SpriteAtlas::kSize);
        for (auto& d : dirty) {
            // Address of the rectangle's first pixel at 4 bytes each: for x = 10, y = 2 it is (2 *
            // kSize + 10) * 4 bytes in.
            const uint8_t* p = atlas->pixels().data() + (static_cast<size_t>(d.y) * SpriteAtlas::kSize + static_cast<size_t>(d.x)) * 4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.w, d.h, GL_RGBA, GL_UNSIGNED_BYTE, p);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    // Finds the target for an id, or makes it when it is new or its size has changed. A fresh
    // framebuffer is left bound but a reused one is not, so the caller binds it either way. After
    // a resize the texture name may differ, so look it up by id rather than keeping it.
    RenderTarget& Target(int id, glm::ivec2 size) {
        RenderTarget& t = targets[id];
        if (t.fbo && t.size == size) return t;
        if (t.fbo) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteTextures(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        t.size = size;
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        return t;
    }

    const GpuMesh& CharacterMesh(const std::string& model, OutfitStyle style) {
        // Only bodies are cached per style. Any other model uses key 0, so hair worn with two
        // different outfit styles shares the one mesh that was built first.
        const int styleKey = IsBodyModel(model) ? static_cast<int>(style) : 0;
        auto key = std::make_pair(model, styleKey);
        auto it = characterMeshes.find(key);
        if (it != characterMeshes.end()) return it->second;
        SkinnedMeshData data = BuildCharacterMesh(model, style);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(SkinVertex)), data.vertices.data(), GL_STATIC_DRAW);
        // Locations 0 to 6 have to agree with the inputs of kSkinVs, as do the offsets with
        // SkinVertex.
        auto attr = [](GLuint loc, int n, size_t offset) { gl::FloatAttribute(loc, n, sizeof(SkinVertex), offset); };
        attr(0, 3, offsetof(SkinVertex, position));
        attr(1, 3, offsetof(SkinVertex, normal));
        attr(2, 3, offsetof(SkinVertex, fat));
        attr(3, 3, offsetof(SkinVertex, thin));
        attr(4, 4, offsetof(SkinVertex, joints));
        attr(5, 4, offsetof(SkinVertex, weights));
        attr(6, 1, offsetof(SkinVertex, region));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        m.radius = data.headLocal ? -1.0f : 1.0f;  // marks head-local meshes
        return characterMeshes[key] = m;
    }

    // The given program must already be in use: it is passed only to look up locations, while
    // glUniform writes to whichever program is current.
    void SetLighting(GLuint program, const RenderWorld& world, vec3 camPos, vec3 sunDir, vec3 sunColor) {
        const RenderSettings& s = world.settings();
        glUniform3fv(Uniform(program, "uSunDir"), 1, glm::value_ptr(sunDir));
        glUniform3fv(Uniform(program, "uSunColor"), 1, glm::value_ptr(sunColor));
        vec3 ambient = Rgb(s.ambientLight);
        glUniform3fv(Uniform(program, "uAmbient"), 1, glm::value_ptr(ambient));
        glUniform3fv(Uniform(program, "uCamPos"), 1, glm::value_ptr(camPos));
        vec3 fogColor = Rgb(s.fogColor);
        glUniform3fv(Uniform(program, "uFogColor"), 1, glm::value_ptr(fogColor));
        glUniform3f(Uniform(program, "uFog"), s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
    }

    // Each call overwrites the shared instance buffer, so upload and draw stay paired here. An
    // empty list returns early, which also keeps it out of the draw count.
    void DrawInstances(int mesh, const Instance* data, size_t count) {
        if (count == 0) return;
        gl::StreamUpload(instanceVbo, instanceCapacity, data, static_cast<GLsizeiptr>(count * sizeof(Instance)));
        const GpuMesh& m = primitives[static_cast<size_t>(mesh)];
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(count);
    }

    // Skinning and joint model matrices of the animator's current pose, once a frame.
    const Pose& PoseOf(const Animator* animator, bool male) {
        // Only the first request in a frame computes the pose; later ones, from hair, outfits or
        // another camera, find it ready. References into an unordered_map survive later
        // insertions, so the result holds until Render clears the cache.
        auto [it, added] = poseCache.try_emplace(PoseKey{animator, male});
        if (added) {
            // Stays null without an animator, or when the animator has nothing to sample;
            // PoseSkeleton is then given no clip pose.
            const ClipPose* pose = nullptr;
            if (animator && animator->SamplePose(scratchPose)) pose = &scratchPose;
            PoseSkeleton(HumanSkeleton(male), pose, it->second.skin, &it->second.joints);
        }
        return it->second;
    }

    // ax and ay are half extents: with c at the origin, ax = (1, 0, 0) and ay = (0, 2, 0), the
    // quad runs from (-1, -2) to (1, 2). uv0 belongs to the corner at -ax -ay. It appends exactly
    // six vertices, the count callers store in their items.
    void AddQuad(vec3 c, vec3 ax, vec3 ay, vec2 uv0, vec2 uv1, vec4 color) {
        BatchVertex v[4] = {{c - ax - ay, {uv0.x, uv0.y}, color}, {c + ax - ay, {uv1.x, uv0.y}, color},
                            {c + ax + ay, {uv1.x, uv1.y}, color}, {c - ax + ay, {uv0.x, uv1.y}, color}};
        batchVerts.insert(batchVerts.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }

    // Draws one camera into the framebuffer that is bound now, and leaves depth writes on and
    // blending off. The size must be at least 1 in each direction, which Render ensures, since the
    // aspect ratio divides by the height.
    void DrawCamera(Engine& engine, RenderWorld& world, Camera& cam, glm::ivec2 size, bool clearColor) {
        const mat4 view = cam.worldToCameraMatrix();
        // Left-handed, with clip depth from -1 to 1. FrustumPlanes relies on that range for its
        // near plane.
        const mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), static_cast<float>(size.x) / static_cast<float>(size.y),
                                                cam.nearClipPlane, cam.farClipPlane);
        const mat4 viewProj = proj * view;
        const auto planes = FrustumPlanes(viewProj);
        const vec3 camPos = cam.transform().position();
        const vec3 camForward = cam.transform().forward();
        const vec3 camRight = cam.transform().right();
        const vec3 camUp = cam.transform().up();
        const RenderSettings& settings = world.settings();
        vec3 sunDir = glm::normalize(settings.sunDirection);
        vec3 sunColor = Rgb(settings.sunColor);
        // A sun light in the scene replaces both the direction and the colour from the settings.
        if (Light* sun = world.Sun()) {
            sunDir = sun->transform().forward();
            sunColor = Rgb(sun->color) * sun->intensity;
        }
        const int mask = cam.cullingMask;
        // Bit n of the mask shows layer n: mask 5 shows layers 0 and 2, and -1 shows them all. The
        // & 31 keeps the shift within the width of an int, so layer 33 is tested as layer 1.
        auto visibleLayer = [mask](const Component& c) { return (mask >> (c.sceneObject().layer() & 31)) & 1; };

        glViewport(0, 0, size.x, size.y);
        // glClear obeys the depth mask, so writes have to be on before the clears below.
        glDepthMask(GL_TRUE);
        // A solid-colour camera that may not clear colour falls through to the depth-only clear,
        // so it draws over the earlier picture. A skybox camera also clears depth only, as the sky
        // then paints the background; Nothing keeps both.
        if (cam.clearFlags == CameraClearFlags::SolidColor && clearColor) {
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags != CameraClearFlags::Nothing) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // our meshes wind counter-clockwise about their outward normal, seen left-handed
        glDisable(GL_BLEND);

        if (cam.clearFlags == CameraClearFlags::Skybox) {
            // The sky comes first and writes no depth, so whatever is drawn later covers it,
            // however far away.
            glDepthMask(GL_FALSE);
            glUseProgram(skyProgram);
            mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(Uniform(skyProgram, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
            glUniform3fv(Uniform(skyProgram, "uCamPos"), 1, glm::value_ptr(camPos));
            glUniform3fv(Uniform(skyProgram, "uTop"), 1, glm::value_ptr(vec3(settings.skyTop)));
            glUniform3fv(Uniform(skyProgram, "uHorizon"), 1, glm::value_ptr(vec3(settings.skyHorizon)));
            glUniform3fv(Uniform(skyProgram, "uBottom"), 1, glm::value_ptr(vec3(settings.skyBottom)));
            glUniform3fv(Uniform(skyProgram, "uSunDir"), 1, glm::value_ptr(sunDir));
            glUniform3fv(Uniform(skyProgram, "uSunColor"), 1, glm::value_ptr(sunColor));
            glUniform1f(Uniform(skyProgram, "uClouds"), settings.clouds ? 1.0f : 0.0f);
            // Three vertices without attributes make one triangle, whose corners the shader has to
            // derive from the vertex index. Culling is off so that its winding does not matter.
            glDisable(GL_CULL_FACE);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            glEnable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
        }

        // Meshes, sorted into opaque groups and see-through ones.
        for (auto& g : opaque) g.clear();
        transparent.clear();
        for (MeshRenderer* r : world.meshes().items()) {
            if (!visibleLayer(*r)) continue;
            const mat4& m = r->transform().localToWorld();
            const int mesh = static_cast<int>(r->mesh);
            // The columns' lengths are the scales along the three axes. Taking the largest keeps
            // the sphere around a stretched mesh: scales 1, 3 and 2 with radius 0.5 give 1.5.
            const float scale = std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
            const vec3 centre(m[3]);
            if (!SphereVisible(planes, centre, primitives[static_cast<size_t>(mesh)].radius * scale)) continue;
            Instance inst{m, r->material.color, vec4(r->material.unlit ? 1.0f : 0.0f, 0, 0, 0)};
            if (r->material.isTransparent()) {
                transparent.push_back({glm::dot(centre - camPos, camForward), mesh, inst});
            } else {
                opaque[mesh].push_back(inst);
            }
        }
        glUseProgram(meshProgram);
        glUniformMatrix4fv(Uniform(meshProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        SetLighting(meshProgram, world, camPos, sunDir, sunColor);
        for (int i = 0; i < kPrimitiveCount; ++i) {
            // Planes and quads are seen from both sides.
            if (i == static_cast<int>(PrimitiveMesh::Plane) || i == static_cast<int>(PrimitiveMesh::Quad)) glDisable(GL_CULL_FACE);
            DrawInstances(i, opaque[i].data(), opaque[i].size());
            glEnable(GL_CULL_FACE);
        }

        // Characters.
        shadows.clear();
        animatorMale.clear();
        // A separate pass ahead of drawing, because hair may come before its body in the list. It
        // skips the layer test, so a body hidden from this camera still decides the skeleton of a
        // visible outfit.
        for (SkinnedMeshRenderer* r : world.skinned().items()) {
            if (!IsBodyModel(r->model)) continue;
            // Hair and outfits take the skeleton of the body that shares their animator.
            if (const Animator* a = r->sceneObject().GetComponentInParent<Animator>()) animatorMale[a] = IsMaleModel(r->model);
        }
        glUseProgram(skinProgram);
        glUniformMatrix4fv(Uniform(skinProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1f(Uniform(skinProgram, "uTime"), engine.time().time);
        SetLighting(skinProgram, world, camPos, sunDir, sunColor);
        for (SkinnedMeshRenderer* r : world.skinned().items()) {
            if (!visibleLayer(*r)) continue;
            const mat4& model = r->transform().localToWorld();
            // Only the up axis is measured, so characters are taken to be scaled evenly.
            const float scale = glm::length(vec3(model[1]));
            // The bounding sphere sits 0.9 above the feet: at scale 1 and radius 1.3 it spans
            // heights from -0.4 to 2.2. The 0.01 floor keeps a radius for characters scaled to
            // almost nothing.
            const vec3 centre = vec3(model * vec4(0, 0.9f, 0, 1));
            if (!SphereVisible(planes, centre, 1.3f * std::max(scale, 0.01f))) continue;
            const Animator* animator = r->sceneObject().GetComponentInParent<Animator>();
            // Null is never stored as a key, so a part without an animator, or with no body beside
            // it, gets isMale false.
            auto male = animatorMale.find(animator);
            const bool isMale = IsBodyModel(r->model) ? IsMaleModel(r->model)
                                                      : male != animatorMale.end() && male->second;
            const GpuMesh& mesh = CharacterMesh(r->model, r->look.style);
            std::array<mat4, kJointCount> palette;
            const bool curtain = r->model == Models::kCurtain;
            if (curtain) {
                // The curtain has no skeleton; identity matrices leave its vertices where they
                // were modelled, and only the model matrix moves it.
                palette.fill(mat4(1));
            } else {
                const Pose& pose = PoseOf(animator, isMale);
                // A copy, so replacing the head matrix for hair does not reach the cached pose
                // that the body uses too.
                palette = pose.skin;
                if (mesh.radius < 0) palette[kHead] = pose.joints[kHead];  // hair is built around the head joint
            }
            glUniformMatrix4fv(skinUniforms.joints, kJointCount, GL_FALSE, glm::value_ptr(palette[0]));
            glUniformMatrix4fv(skinUniforms.model, 1, GL_FALSE, glm::value_ptr(model));
            // Blend shape weights run from 0 to 100 and the shader takes fractions: 30 becomes
            // 0.3. Weight 0 is the fat shape, which also widens the shadow below.
            glUniform2f(skinUniforms.blend, r->GetBlendShapeWeight(0) / 100.0f, r->GetBlendShapeWeight(1) / 100.0f);
            const HumanoidLook& look = r->look;
            const vec4 tint = r->material.color;
            // Indexed by region number, so the order must follow the kRegion constants.
            std::array<vec4, kRegionCount> pal = {look.skin, look.top, look.bottom, look.shoes, look.accent,
                                                  vec4(0.16f, 0.11f, 0.14f, 1), tint, vec4(0.86f, 0.36f, 0.45f, 1)};
            // Models other than bodies take the material's colour in the top region instead of the
            // look's.
            if (!IsBodyModel(r->model)) pal[kRegionTop] = tint;
            glUniform4fv(skinUniforms.palette, kRegionCount, glm::value_ptr(pal[0]));
            glUniform1i(skinUniforms.pattern, static_cast<int>(look.pattern));
            if (curtain) glDisable(GL_CULL_FACE);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
            glEnable(GL_CULL_FACE);
            ++stats.drawCalls;
            ++stats.characters;
            // Only the body casts a blob, so hair and outfits on the same character do not darken
            // the ground again.
            if (IsBodyModel(r->model) && r->blobShadow > 0) {
                vec3 feet(model[3]);
                // Without physics, or when the ray hits nothing, the shadow stays at the feet with
                // height 0.
                float ground = feet.y;
                float height = 0;
                if (engine.FindSystem<Physics>()) {
                    RaycastHit hit;
                    // The ray starts half a unit above the feet, so it still finds the ground when
                    // they have sunk slightly into it.
                    if (Physics::Raycast(feet + vec3(0, 0.5f, 0), vec3(0, -1, 0), &hit, 30.0f)) {
                        ground = hit.point.y;
                        height = std::max(0.0f, feet.y - ground);
                    }
                }
                const float fat = r->GetBlendShapeWeight(0) / 100.0f;
                // The blob grows with the fat shape and shrinks with height: blobShadow 0.4 at
                // scale 1 and full fat gives 0.58 on the ground, and 0.58 / 1.6 = 0.3625 two units
                // up.
                const float radius = r->blobShadow * scale * (1 + 0.45f * fat) / (1 + height * 0.3f);
                // Fades with height down to a fifth: 3 units up gives half the strength, and from
                // 4.8 units it stays at 0.2.
                const float strength = settings.shadowStrength * std::clamp(1 - height / 6, 0.2f, 1.0f);
                // The small lift, together with the polygon offset used when drawing, keeps the
                // blob from flickering against the ground in the same plane.
                shadows.push_back({vec4(feet.x, ground + 0.02f, feet.z, radius), strength});
            }
        }
        // Mesh shadows lie at the object's own height: no ray is cast, and the radius ignores the
        // object's scale.
        for (MeshRenderer* r : world.meshes().items()) {
            if (r->blobShadow <= 0 || !visibleLayer(*r)) continue;
            vec3 p = r->transform().position();
            shadows.push_back({vec4(p.x, p.y + 0.02f, p.z, r->blobShadow), settings.shadowStrength});
        }

        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // From here on the depth test still hides things behind opaque meshes, but see-through
        // surfaces no longer block each other.
        glDepthMask(GL_FALSE);
        if (!shadows.empty()) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -4);
            glDisable(GL_CULL_FACE);
            glUseProgram(shadowProgram);
            glUniformMatrix4fv(Uniform(shadowProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            gl::StreamUpload(shadowInstances, shadowCapacity, shadows.data(), static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)));
            glBindVertexArray(shadowVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
            ++stats.drawCalls;
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
        }

        // See-through meshes: one instanced draw per primitive, each sorted far to near, the
        // groups in the order of their farthest member. Exact order across primitives is traded
        // for a bounded number of draws.
        if (!transparent.empty()) {
            std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
            glUseProgram(meshProgram);
            std::vector<int> order;
            // The list is already far to near, so a mesh's first appearance is its farthest
            // member. With A at 9, B at 7 and A at 5, both A's are drawn first and then B.
            for (const Transparent& t : transparent) {
                if (std::find(order.begin(), order.end(), t.mesh) == order.end()) order.push_back(t.mesh);
            }
            std::vector<Instance> run;
            for (int mesh : order) {
                run.clear();
                for (const Transparent& t : transparent) {
                    if (t.mesh == mesh) run.push_back(t.inst);
                }
                const bool flat = mesh == static_cast<int>(PrimitiveMesh::Plane) || mesh == static_cast<int>(PrimitiveMesh::Quad);
                if (flat) glDisable(GL_CULL_FACE);
                DrawInstances(mesh, run.data(), run.size());
                glEnable(GL_CULL_FACE);
            }
        }

        // Sprites, particles and trails: one batch of quads, far to near.
        struct Item { float depth; size_t first, count; };
        std::vector<Item> items;
        batchVerts.clear();
        const float now = world.time();
        for (SpriteRenderer* s : world.sprites().items()) {
            if (!visibleLayer(*s) || s->color.a <= 0.0f) continue;
            const SpriteInfo& info = atlas->Get(s->sprite);
            vec3 scale = s->transform().lossyScale();
            vec3 c = s->transform().position();
            // The sign of the scale is kept, so a negative scale mirrors the sprite.
            vec2 half = s->size * vec2(scale) * 0.5f;
            if (s->preserveAspect && info.pixelSize.x > 0 && info.pixelSize.y > 0) {
                const float aspect = info.pixelSize.x / info.pixelSize.y;
                const vec2 m = glm::abs(half);
                // Fits the image's shape inside the given box: half extents (2, 1) become (1, 1)
                // for a square image and (2, 0.5) for one four times as wide as high. The sign is
                // put back to keep any mirroring.
                half = glm::sign(half) * (m.x > m.y * aspect ? vec2(m.y * aspect, m.y) : vec2(m.x, m.x / aspect));
            }
            vec3 ax = (s->billboard ? camRight : s->transform().right()) * half.x;
            vec3 ay = (s->billboard ? camUp : s->transform().up()) * half.y;
            vec2 uv0 = info.uvMin, uv1 = info.uvMax;
            if (s->flipX) std::swap(uv0.x, uv1.x);
            size_t first = batchVerts.size();
            AddQuad(c, ax, ay, uv0, uv1, s->color * s->material.color);
            items.push_back({glm::dot(c - camPos, camForward), first, 6});
        }
        std::vector<Particle> particles;
        for (ParticleSystem* ps : world.particles().items()) {
            if (!visibleLayer(*ps)) continue;
            particles.clear();
            ps->Sample(now, particles);
            if (particles.empty()) continue;
            const SpriteInfo& info = atlas->Get(ps->sprite);
            for (const Particle& p : particles) {
                size_t first = batchVerts.size();
                AddQuad(p.position, camRight * p.size * 0.5f, camUp * p.size * 0.5f, info.uvMin, info.uvMax, p.color);
                // Each particle is an item of its own, so particles of one system can interleave
                // with sprites and trails by depth.
                items.push_back({glm::dot(p.position - camPos, camForward), first, 6});
            }
        }
        const SpriteInfo& white = atlas->Get("");
        for (TrailRenderer* t : world.trails().items()) {
            if (!visibleLayer(*t)) continue;
            std::vector<TrailPoint> pts(t->points().begin(), t->points().end());
            // The object's present position closes the ribbon, which would otherwise end at the
            // last recorded point. With fewer than two points there is no segment to draw.
            if (t->emitting) pts.push_back({t->transform().position(), now});
            if (pts.size() < 2) continue;
            size_t first = batchVerts.size();
            vec3 mean(0);
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                // Sideways offset and colour at point k. The direction runs from the previous
                // point to the next, clamped at the ends, so two segments meeting at a point share
                // the same offset and leave no gap.
                auto edge = [&](size_t k) {
                    vec3 dir = pts[std::min(k + 1, pts.size() - 1)].position - pts[k > 0 ? k - 1 : 0].position;
                    // A point 0.5 s old in a trail lasting 2 s has age 0.25, so a width going from
                    // 1 to 0 is 0.75 there. The lower bound on the time avoids dividing by zero.
                    float age = std::clamp((now - pts[k].time) / std::max(t->time, 1e-3f), 0.0f, 1.0f);
                    float width = glm::mix(t->startWidth, t->endWidth, age);
                    vec3 side = glm::cross(dir, pts[k].position - camPos);
                    // The cross product turns the ribbon towards the camera. It vanishes where the
                    // trail runs along the line of sight; the width is then zero, since
                    // normalising a zero vector would give NaN.
                    side = glm::length(side) > 1e-6f ? glm::normalize(side) * (width * 0.5f) : vec3(0);
                    return std::make_pair(side, glm::mix(t->startColor, t->endColor, age));
                };
                auto [s0, c0] = edge(i);
                auto [s1, c1] = edge(i + 1);
                vec3 a = pts[i].position, b = pts[i + 1].position;
                // All corners sample the same point of the atlas, so the gradient along the trail
                // comes from the vertex colours alone.
                vec2 uv = white.uvMin;
                BatchVertex v[4] = {{a - s0, uv, c0}, {a + s0, uv, c0}, {b + s1, uv, c1}, {b - s1, uv, c1}};
                batchVerts.insert(batchVerts.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
                mean += a;
            }
            // Averages the start points of the segments, one fewer than the points. The whole
            // trail is then sorted at this single depth.
            mean /= static_cast<float>(pts.size() - 1);
            items.push_back({glm::dot(mean - camPos, camForward), first, batchVerts.size() - first});
        }
        if (!items.empty()) {
            std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
            std::vector<BatchVertex> sorted;
            sorted.reserve(batchVerts.size());
            // Copies the slices in sorted order, so one draw call paints them back to front.
            for (const Item& it : items) sorted.insert(sorted.end(), batchVerts.begin() + static_cast<long>(it.first),
                                                       batchVerts.begin() + static_cast<long>(it.first + it.count));
            // The sprite lookups above may have changed the atlas, so it is sent before the batch
            // samples it.
            UploadAtlas();
            glDisable(GL_CULL_FACE);
            glUseProgram(batchProgram);
            glUniformMatrix4fv(Uniform(batchProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(Uniform(batchProgram, "uCamPos"), 1, glm::value_ptr(camPos));
            vec3 fogColor = Rgb(settings.fogColor);
            glUniform3fv(Uniform(batchProgram, "uFogColor"), 1, glm::value_ptr(fogColor));
            glUniform3f(Uniform(batchProgram, "uFog"), settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f);
            glUniform1i(Uniform(batchProgram, "uAtlas"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, atlasTexture);
            glBindVertexArray(batch.vao);
            batch.Upload(sorted.data(), static_cast<GLsizeiptr>(sorted.size() * sizeof(BatchVertex)));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sorted.size()));
            ++stats.drawCalls;
            glEnable(GL_CULL_FACE);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void Render(Engine& engine, glm::ivec2 size, GLuint fbo) {
        if (!ready) return;
        const auto start = std::chrono::steady_clock::now();
        stats.drawCalls = 0;
        stats.instances = 0;
        stats.characters = 0;
        // Cleared once a frame, not per camera: the animators have moved on since, and the keys
        // are bare pointers that may not outlive the frame.
        poseCache.clear();
        // A window shrunk to nothing would otherwise make the aspect ratio divide by zero.
        size = glm::max(size, glm::ivec2(1));
        RenderWorld& world = engine.System<RenderWorld>();
        UploadAtlas();

        std::vector<Camera*> cameras = world.SortedCameras();
        // Cameras that draw into textures first, so RawImages show this frame's picture.
        for (Camera* cam : cameras) {
            if (cam->targetTexture == 0) continue;
            RenderTarget& t = Target(cam->targetTexture, glm::max(cam->targetTextureSize, glm::ivec2(1)));
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glViewport(0, 0, t.size.x, t.size.y);
            // Each texture camera starts from a full clear, so of two cameras sharing a target id
            // the later one replaces the earlier picture.
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, cam->backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawCamera(engine, world, *cam, t.size, true);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size.x, size.y);
        const vec4 bg = world.settings().skyHorizon;
        // The background that shows wherever no screen camera paints the sky or clears the colour.
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Only the first screen camera may clear colour; a later solid-colour one clears depth
        // alone and lies over it.
        bool first = true;
        for (Camera* cam : cameras) {
            if (cam->targetTexture != 0) continue;
            DrawCamera(engine, world, *cam, size, first);
            first = false;
        }

        // The UI over everything.
        if (UISystem* uis = engine.FindSystem<UISystem>()) {
            std::vector<UIDrawItem> items = uis->CollectDrawList();
            if (!items.empty()) {
                // Gives the UI the texture for a target id, or 0 when no camera has drawn into it.
                // It uses find, because operator[] would add an empty target for each unknown id.
                auto rawTexture = [this](int id) -> GLuint {
                    auto it = targets.find(id);
                    return it == targets.end() ? 0 : it->second.color;
                };
                ui->Begin(size);
                for (const UIDrawItem& item : items) ui->AddGraphic(item, *atlas, *font, rawTexture);
                // Adding the graphics may have put new images into the atlas, and Flush is what
                // draws with it.
                UploadAtlas();
                stats.drawCalls += ui->Flush(atlasTexture, fontTexture);
            }
        }
        // Drawn last, so its draw count leaves out its own draw. The render time shown is the
        // previous frame's, as this one's is stored only at the end.
        if (config.statsOverlay) {
            char line[160];
            std::snprintf(line, sizeof(line), "%.0f fps  %.1f ms  render %.1f ms  %d draws  %d meshes  %d chars",
                          stats.fps, stats.frameMs, stats.renderMs, stats.drawCalls, stats.instances, stats.characters);
            ui->Begin(size);
            // A sixtieth of the height but at least 14 pixels: 18 at a height of 1080, and 14 at
            // 600.
            const float px = std::max(14.0f, static_cast<float>(size.y) / 60.0f);
            ui->AddLabel(line, vec2(8, static_cast<float>(size.y) - 8 - px * 1.2f), px, vec4(1), vec4(0, 0, 0, 0.9f), *font, *atlas);
            stats.drawCalls += ui->Flush(atlasTexture, fontTexture);
        }
        // CPU time spent issuing the frame; the GPU may still be working on it.
        stats.renderMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Renders a whole extra frame into a temporary framebuffer of the wanted size and writes it as
    // a PNG. It goes through Render, so the draw counts and render time in stats are replaced too.
    bool SaveScreenshot(Engine& engine, const std::string& path, glm::ivec2 size, std::string* error) {
        if (!ready) {
            if (error) *error = "renderer not initialised";
            return false;
        }
        size = glm::max(size, glm::ivec2(1));
        RenderTarget shot;
        glGenFramebuffers(1, &shot.fbo);
        glGenRenderbuffers(1, &shot.color);
        glBindRenderbuffer(GL_RENDERBUFFER, shot.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &shot.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, shot.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, shot.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, shot.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, shot.depth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok) {
            // Laid out and projected for the picture's size, then put back.
            const glm::ivec2 screen(Screen::width(), Screen::height());
            Screen::SetSize(size.x, size.y);
            Render(engine, size, shot.fbo);
            Screen::SetSize(screen.x, screen.y);
            std::vector<uint8_t> px(static_cast<size_t>(size.x) * size.y * 4);
            // Reads from the framebuffer bound now, so it relies on Render ending with shot.fbo
            // bound.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            // Blending can leave alpha below 1, which would show as holes in the PNG, so every
            // fourth byte is set to opaque.
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
            // GL returns the bottom row first and PNG stores the top row first. This stb setting
            // is global and stays on for later writes.
            stbi_flip_vertically_on_write(1);
            ok = stbi_write_png(path.c_str(), size.x, size.y, 4, px.data(), size.x * 4) != 0;
            if (!ok && error) *error = "cannot write " + path;
        } else if (error) {
            *error = "screenshot framebuffer incomplete";
        }
        // Reached on success and failure alike, so the temporary objects are always released. The
        // default framebuffer is left bound, not the one bound before the call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &shot.fbo);
        glDeleteRenderbuffers(1, &shot.color);
        glDeleteRenderbuffers(1, &shot.depth);
        return ok;
    }

    // Needs the context current. GL ignores name 0 in these delete calls, so objects that were
    // never made need no check.
    void Destroy() {
        for (auto& m : primitives) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [k, m] : characterMeshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : targets) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteTextures(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        batch.Destroy();
        if (ui) ui->Destroy();
        GLuint programs[] = {meshProgram, skinProgram, skyProgram, shadowProgram, batchProgram};
        for (GLuint p : programs) if (p) glDeleteProgram(p);
        glDeleteTextures(1, &atlasTexture);
        glDeleteTextures(1, &fontTexture);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteBuffers(1, &shadowQuad);
        glDeleteBuffers(1, &shadowInstances);
        glDeleteVertexArrays(1, &shadowVao);
        glDeleteVertexArrays(1, &emptyVao);
    }
};

// Only stores the settings; the GL objects wait for Init, which needs a current context.
GlRenderer::GlRenderer(GlRendererConfig config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }

GlRenderer::~GlRenderer() {
    // Only with the context still current; the window destroys it after us.
    if (impl_->ready) impl_->Destroy();
}

bool GlRenderer::Init(std::string* error) { return impl_->Init(error); }
// fbo receives the screen cameras and the UI; 0 is the window's own framebuffer.
void GlRenderer::Render(Engine& engine, glm::ivec2 size, unsigned fbo) { impl_->Render(engine, size, fbo); }
bool GlRenderer::SaveScreenshot(Engine& engine, const std::string& path, glm::ivec2 size, std::string* error) {
    return impl_->SaveScreenshot(engine, path, size, error);
}
// Refers to the live counters, which the next Render changes; copy them to keep a frame's numbers.
const RenderStats& GlRenderer::stats() const { return impl_->stats; }
// Read on every frame, so it takes effect at the next Render.
void GlRenderer::SetStatsOverlay(bool on) { impl_->config.statsOverlay = on; }
// The renderer does not measure these two itself; it keeps the caller's values for the statistics
// line.
void GlRenderer::SetFrameTiming(float fps, float frameMs) {
    impl_->stats.fps = fps;
    impl_->stats.frameMs = frameMs;
}

}  // namespace rw
