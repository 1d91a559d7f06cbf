/*
 * Loads named particle presets from JSON, keeps them in a registry and copies them onto particle
 * systems. Text or a file is parsed, read into a fresh preset by Read, checked, and only then
 * handed to Add. Loaders report failure as a message, with an empty string meaning success, and
 * LoadDirectory gathers these messages for a whole folder. Apply looks a preset up by name and
 * copies its settings, tinted if asked.
 */
#include "platform/render/particle_preset.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/json_fields.h"
#include "platform/engine/log.h"
#include "platform/render/particle_system.h"

namespace rw {
namespace {

constexpr std::size_t kMaxSpriteName = 64;

// Fills p from the JSON and returns an empty string, or the error text. On failure p may be partly
// filled, so callers must discard it.
std::string Read(const Json& json, const std::string& source, ParticlePreset& p) {
    JsonFields f(json, source);
    f.Read("playOnAwake", p.playOnAwake)
        .Read("loop", p.loop)
        .Read("duration", p.duration, 0, 60)
        .Read("burstCount", p.burstCount, 0, 1000)
        .Read("rateOverTime", p.rateOverTime, 0, 1000)
        .Read("startLifetime", p.startLifetime, 0.01f, 30)
        .Read("startSpeed", p.startSpeed, 0, 100)
        .Read("startSize", p.startSize, 0, 100)
        .Read("endSizeFactor", p.endSizeFactor, 0, 10)
        .ReadColor("startColor", p.startColor)
        .ReadColor("endColor", p.endColor)
        .Read("randomStartColor", p.randomStartColor)
        .ReadColor("startColor2", p.startColor2)
        .Read("gravityModifier", p.gravityModifier, -10, 10)
        .Read("spreadAngle", p.spreadAngle, 0, 180)
        .Read("direction", p.direction, -1, 1)
        .Read("shapeRadius", p.shapeRadius, 0, 100)
        .Read("localSpace", p.localSpace)
        .Read("sprite", p.sprite, kMaxSpriteName)
        .Read("seed", p.seed);
    // The checks below combine several fields, so they run only once the fields themselves have
    // been accepted.
    if (!f.Finish()) return f.error();
    // Each component may be zero within its own range, but all of them near zero point nowhere.
    if (glm::length(p.direction) < 1e-3f) {
        f.Fail("direction", "a direction, not [0, 0, 0]");
        return f.error();
    }
    // Estimates how many particles live at once: a burst of 50 plus a rate of 100 per second with
    // a lifetime of 2 seconds gives 50 + 200 = 250.
    const float alive = static_cast<float>(p.burstCount) + p.rateOverTime * p.startLifetime;
    if (alive > static_cast<float>(ParticlePresets::kMaxAlive)) {
        f.Fail("rateOverTime", "at most " + std::to_string(ParticlePresets::kMaxAlive) +
                                   " particles alive at once (burstCount + rateOverTime x startLifetime), got " +
                                   std::to_string(static_cast<int>(alive)));
        return f.error();
    }
    return {};
}

}  // namespace

// The preset itself is not changed, so one preset can serve many systems, each with its own tint.
void ParticlePreset::ApplyTo(ParticleSystem& ps, std::optional<vec4> tint) const {
    ps.playOnAwake = playOnAwake;
    ps.loop = loop;
    ps.duration = duration;
    ps.burstCount = burstCount;
    ps.rateOverTime = rateOverTime;
    ps.startLifetime = startLifetime;
    ps.startSpeed = startSpeed;
    ps.startSize = startSize;
    ps.endSizeFactor = endSizeFactor;
    // The tint multiplies each channel, alpha included: 0.5 green under a tint of 0.5 becomes
    // 0.25. The end colour and second start colour get the same tint, so the whole effect shifts
    // together.
    ps.startColor = tint ? startColor * *tint : startColor;
    ps.endColor = tint ? endColor * *tint : endColor;
    ps.randomStartColor = randomStartColor;
    ps.startColor2 = tint ? startColor2 * *tint : startColor2;
    ps.gravityModifier = gravityModifier;
    ps.spreadAngle = spreadAngle;
    ps.direction = direction;
    ps.shapeRadius = shapeRadius;
    ps.localSpace = localSpace;
    ps.sprite = sprite;
    ps.seed = seed;
}

ParticlePresets& ParticlePresets::Shared() {
    static ParticlePresets presets;
    return presets;
}

void ParticlePresets::Add(ParticlePreset preset) {
    for (auto& p : presets_) {
        // A preset with a known name is overwritten in place. It keeps its position in names(),
        // and pointers handed out by Find stay valid and show the new values.
        if (p->name == preset.name) {
            *p = std::move(preset);
            return;
        }
    }
    // Held by unique_ptr so that a preset's address does not change when the vector grows.
    presets_.push_back(std::make_unique<ParticlePreset>(std::move(preset)));
}

const ParticlePreset* ParticlePresets::Find(std::string_view name) const {
    for (const auto& p : presets_) {
        if (p->name == name) return p.get();
    }
    return nullptr;
}

// An unknown name is logged and leaves ps as it was.
bool ParticlePresets::Apply(std::string_view name, ParticleSystem& ps, std::optional<vec4> tint) const {
    const ParticlePreset* preset = Find(name);
    if (!preset) {
        Log::Error("no particle preset is named \"" + std::string(name) + "\"");
        return false;
    }
    preset->ApplyTo(ps, tint);
    return true;
}

std::vector<std::string> ParticlePresets::names() const {
    std::vector<std::string> out;
    for (const auto& p : presets_) out.push_back(p->name);
    return out;
}

std::string ParticlePresets::LoadJson(std::string_view text, const std::string& name, const std::string& source) {
    if (name.empty()) return source + ": expected a file named <preset name>.json";
    std::string error;
    std::optional<Json> json = ParseJsonContent(text, source, kMaxFileBytes, error);
    if (!json) return error;
    ParticlePreset preset;
    preset.name = name;
    error = Read(*json, source, preset);
    // Added only after every check has passed, so a faulty reload leaves the earlier preset of
    // that name in use.
    if (error.empty()) Add(std::move(preset));
    return error;
}

std::string ParticlePresets::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<Json> json = ReadJsonContent(file, kMaxFileBytes, error);
    if (!json) return error;
    const std::string source = file.string();
    ParticlePreset preset;
    // The file name without its extension becomes the preset name: "smoke.json" gives "smoke".
    preset.name = file.stem().string();
    if (preset.name.empty()) return source + ": expected a file named <preset name>.json";
    error = Read(*json, source, preset);
    if (error.empty()) Add(std::move(preset));
    return error;
}

int ParticlePresets::LoadDirectory(const std::filesystem::path& dir, std::vector<std::string>* errors) {
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable directory from throwing. A listing error
    // ends the loop, but the files found so far are still loaded. Subdirectories are not entered,
    // and the extension must match ".json" in lower case.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) messages.push_back(dir.string() + ": expected a directory of particle presets (" + ec.message() + ")");
    // Directory order is unspecified; sorting makes the load order, and which files survive the
    // cut below, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.size() > static_cast<size_t>(kMaxFiles)) {
        messages.push_back(dir.string() + ": expected at most " + std::to_string(kMaxFiles) + " presets, found " +
                           std::to_string(files.size()) + "; the first ones are loaded");
        files.resize(static_cast<size_t>(kMaxFiles));
    }
    int loaded = 0;
    for (const auto& file : files) {
        // One bad file costs only its own preset; its message is kept and the loop goes on.
        std::string error = LoadFile(file);
        if (error.empty()) ++loaded;
        else messages.push_back(std::move(error));
    }
    // Logging comes before the move below, which empties messages. The caller's list is replaced,
    // not appended to.
    for (const auto& m : messages) Log::Error(m);
    if (errors) *errors = std::move(messages);
    return loaded;
}

}  // namespace rw
