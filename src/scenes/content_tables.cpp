/*
 * Loads the named tables one after another and adds up their problems, going on past a failed one
 * so that a single start reports them all.
 */
#include "scenes/content_tables.h"

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_preset.h"
#include "platform/render/text_style.h"
#include "scenes/skin_catalog.h"

int LoadContentTables(const std::filesystem::path& contentDir) {
    int problems = 0;
    auto report = [&problems](const std::string& message) {
        if (message.empty()) return;
        rw::Log::Error(message);
        ++problems;
    };
    report(rw::LayerMask::LoadNames(contentDir / "physics_layers.json"));
    std::vector<std::string> errors;  // already logged by the loader
    rw::ParticlePresets::Shared().LoadDirectory(contentDir / "particles", &errors);
    // Added directly, as report would log them a second time.
    problems += static_cast<int>(errors.size());
    report(rw::TextStyles::Shared().LoadFile(contentDir / "text_styles.json"));
    // Without the file the outfits are plain grey: worth a warning, not a refusal.
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined reads as missing and
    // gets the warning, which leaves the count alone, while a faulty file adds to it.
    if (std::filesystem::exists(contentDir / "skins.json", ec)) {
        report(SkinCatalog::Shared().LoadFile(contentDir / "skins.json"));
    } else {
        rw::Log::Warning((contentDir / "skins.json").string() + ": missing; the skins are plain");
    }
    return problems;
}
