#pragma once
// The hentai man's object template: a man in a long beige coat and dark glasses, with his own
// animation ("HentaiMan" controller), an outer trigger across the road where he notices her and
// an inner one at his body where they meet.
#include "platform/engine/math.h"

namespace rw {
class Transform;
}  // namespace rw
class HentaiManController;

struct HentaiManOptions {
    float moveSpeed = 4;
    float noticeDistance = 14;  // the outer trigger reaches this far towards her
    float roadWidth = 8;
};

HentaiManController& MakeHentaiMan(const HentaiManOptions& options, rw::Transform* parent);
