#include "stories/stairs_controller.h"

void StairsController::HidePlatformFrom(int, float) {}
