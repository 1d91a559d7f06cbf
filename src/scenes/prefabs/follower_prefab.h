#pragma once
// The men who follow the player: one man's object template and the level's group of them.
// MakeFollowerGroup wires the group into the scene's GameHelper when one exists.
#include <vector>

#include "platform/engine/math.h"

namespace rw {
class Transform;
}
class Follower;
class FollowerAnimation;
class FollowerController;

struct FollowerPrefabOptions {
    rw::vec3 position{};
    float speed = 3;     // catch-up rate per second
    float scale = 0.86f; // smaller than her: she is the star
    int look = 0;        // picks his skin tone and hair colour
    bool suitor = false; // a story's man: his Support is a suitor's plea, not the tower's lift
};

// One man: Follower, FollowerMovement, FollowerAnimation (with the "Follower" controller) and
// FollowerSkin with his everyday clothing variants, one of them on.
Follower& MakeFollower(const FollowerPrefabOptions& options = {});

// A man of the end: the tower's men and the stories' extras. Only FollowerAnimation (with the
// "Follower" controller, or "StoryMan" for a story's man) and one everyday outfit, picked by `look`,
// so neighbours differ.
FollowerAnimation& MakeStoryMan(const FollowerPrefabOptions& options, rw::Transform* parent = nullptr);

struct FollowerGroupOptions {
    std::vector<rw::vec3> positions;  // where the men stand, in joining order
    float speed = 3;
};

// The controller with one man per position, its three lists in the same order.
FollowerController& MakeFollowerGroup(const FollowerGroupOptions& options);
