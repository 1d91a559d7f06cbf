/*
 * Gathers the speed and the men's places into one options object, taking each man's height from
 * the road at his own z, and makes the group from it in one call.
 */
#include "scenes/follower_builder.h"

#include "followers/follower_controller.h"
#include "scenes/prefabs/follower_prefab.h"

FollowerController& BuildFollowers(const LevelData& level) {
    FollowerGroupOptions options;
    options.speed = level.followers.speed;
    for (const FollowerManData& man : level.followers.men) {
        options.positions.push_back({man.x, level.road.HeightAt(man.z), man.z});
    }
    FollowerController& group = MakeFollowerGroup(options);
    // Before the first frame, so her first lipstick already counts.
    if (level.followers.followFromStart) group.EnableFollow();
    return group;
}
