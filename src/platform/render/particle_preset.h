#pragma once
// Particle effects as data: data/particles/<name>.json holds the fields of a ParticleSystem,
// each optional (a missing one keeps the ParticleSystem default), and the file's name is the
// preset's name:
//
//   {
//     "burstCount": 18, "startLifetime": 0.45, "startSpeed": 5, "startSize": 0.35,
//     "endSizeFactor": 0.2, "startColor": "#ffffff", "endColor": [1, 1, 1, 0],
//     "gravityModifier": 0.4, "spreadAngle": 180, "direction": [0, 1, 0], "sprite": "glint"
//   }
//
// Fields and ranges: playOnAwake, loop, localSpace, randomStartColor (true/false); duration 0..60 s;
// burstCount 0..1000; rateOverTime 0..1000 per second; startLifetime 0.01..30 s;
// startSpeed 0..100; startSize 0..100; endSizeFactor 0..10; gravityModifier -10..10;
// spreadAngle 0..180 degrees; direction [x, y, z] within -1..1, not zero; shapeRadius 0..100;
// startColor, startColor2, endColor "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] within 0..1; sprite a sprite
// name; seed 0..4294967295. At most 2000 particles may be alive at once (burstCount +
// rateOverTime x startLifetime). A field not listed is refused, and so is a file over 64 KiB;
// a refused file adds nothing and its message names the file, the field and what was expected.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace rw {

class ParticleSystem;

// The settings of a ParticleSystem, defaults as there.
struct ParticlePreset {
    std::string name{};
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;
    int burstCount = 20;
    float rateOverTime = 0;
    float startLifetime = 1.0f;
    float startSpeed = 4.0f;
    float startSize = 0.25f;
    float endSizeFactor = 0.3f;
    vec4 startColor{1, 1, 1, 1};
    vec4 endColor{1, 1, 1, 0};
    bool randomStartColor = false;
    vec4 startColor2{1, 1, 1, 1};
    float gravityModifier = 1.0f;
    float spreadAngle = 60;
    vec3 direction{0, 1, 0};
    float shapeRadius = 0;
    bool localSpace = false;
    std::string sprite = "circle";
    uint32_t seed = 1;

    // Copies every setting onto ps, then Play() shows it. A tint multiplies the colours, so
    // a white preset takes the tint's colour (a pickup's pop in the pickup's colour).
    void ApplyTo(ParticleSystem& ps, std::optional<vec4> tint = std::nullopt) const;
};

class ParticlePresets {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr int kMaxFiles = 256;
    static constexpr int kMaxAlive = 2000;

    // The process-wide presets: the app loads data/particles into it once at start.
    static ParticlePresets& Shared();

    // Adds a preset, replacing one of the same name.
    void Add(ParticlePreset preset);
    const ParticlePreset* Find(std::string_view name) const;
    // Applies the named preset; without one, an error line naming it, ps unchanged and false.
    bool Apply(std::string_view name, ParticleSystem& ps, std::optional<vec4> tint = std::nullopt) const;
    std::vector<std::string> names() const;
    size_t size() const { return presets_.size(); }
    void Clear() { presets_.clear(); }

    // Parses one preset named `name` from text; source names it in messages. Returns "" or the
    // message.
    std::string LoadJson(std::string_view text, const std::string& name, const std::string& source);
    // <dir>/<name>.json.
    std::string LoadFile(const std::filesystem::path& file);
    // Every *.json of dir in name order (at most kMaxFiles). Messages are logged as errors and
    // returned; a missing directory is one message. Returns the number of presets loaded.
    int LoadDirectory(const std::filesystem::path& dir, std::vector<std::string>* errors = nullptr);

private:
    std::vector<std::unique_ptr<ParticlePreset>> presets_;
};

}  // namespace rw
