#include "stories/fat_thin_blink.h"

void FatThinBlink::Update() {}
void FatThinBlink::Blink(bool) {}
