#pragma once
// RectMask: what lies under this element is drawn and hit only inside its rectangle (the
// screen-aligned bounds of it; masks inside masks intersect).
#include "platform/engine/component.h"

namespace rw {

class RectMask : public Component {};

}  // namespace rw
