#include <gtest/gtest.h>

#include "stories/stairs_controller.h"
#include "support/world.h"
