#pragma once
// The named tables the platform reads from data/ once at start: physics layer names
// (physics_layers.json), particle presets (particles/*.json) and text styles
// (text_styles.json) and the skins (skins.json). Each problem is logged as an error naming the file and the field; the
// rest still loads.
#include <filesystem>

// Returns the number of problems (0 when everything loaded).
int LoadContentTables(const std::filesystem::path& contentDir);
