#pragma once
// DeadLine: a marker of level building with no behaviour.
#include "platform/engine/component.h"

class DeadLine : public rw::Component {};
