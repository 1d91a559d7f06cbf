#include "followers/follower_movement.h"

#include "platform/engine/scene_object.h"

#include <algorithm>

#include "core/game_helper.h"
#include "platform/engine/time.h"
#include "platform/system/random.h"
#include "player/player_controller.h"
#include "player/player_movement.h"

void FollowerMovement::Start() {
    if (GameHelper* level = GameHelper::Instance()) player = level->player;
    DrawOffset();
}

void FollowerMovement::DrawOffset() {
    float x = 0;
    do {
        x = rw::Random::Range(-kMaxSide, kMaxSide);
    } while (x >= -kMinSide && x <= kMinSide);
    offset = {x, 0, rw::Random::Range(kMinBehind, kMaxBehind)};
}

void FollowerMovement::MoveWithPlayer() {
    PlayerController* her = player.Get();
    if (!her) return;
    rw::Transform* own = &transform();
    if (PlayerMovement* movement = her->Movement()) {
        roadPoint = movement->RoadPoint();
        clampRoadX = movement->ClampRoadX();
    }
    const rw::vec3 p = her->transform().position();
    const rw::vec3 c = own->position();
    const rw::vec3 target{p.x - offset.x, c.y, p.z - offset.z};
    const float t = std::clamp(speed * rw::Time::fixedDeltaTime(), 0.0f, 1.0f);
    rw::vec3 next = c + (target - c) * t;
    // Her movement learns the road's width at her first drag; until then there is no road to
    // keep to, and a width of 0 would pull every man onto her line.
    if (clampRoadX > 0) {
        if (next.x > roadPoint.x + clampRoadX) next.x = roadPoint.x + clampRoadX;
        if (next.x < roadPoint.x - clampRoadX) next.x = roadPoint.x - clampRoadX;
    }
    own->SetPosition(next);
}
