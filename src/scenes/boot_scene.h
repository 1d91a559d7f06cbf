#pragma once
// The boot scene: the objects that live for the whole run, and the title shown while the
// first level loads.
struct BootOptions;

void BuildBootScene(const BootOptions& options);
