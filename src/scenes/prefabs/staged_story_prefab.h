#pragma once
// The stages of the six staged end-screen stories: props and extras in the game's look, and the story
// component with its fields filled. A stage is built in its own frame: she stands at its origin when the
// story begins, facing its +z, and what she sees is in front of her. The stages of stories that start hidden
// keep their props under one child ("Stage") that set-up shows.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class IStory;
class FatDancingStory;
class SwimmingPoolStory;
class SuperStarStory;
class LoveChairStory;
class LoverBetrayStory;
class PoorLoverStory;

struct StagePlacement {
    rw::vec3 position{};  // where she stands when the story begins
    float yaw = 0;        // degrees: the way she faces there (LoveChairStory throws
                          // along world -z, so its stage is meant to face 180)
    rw::Transform* parent = nullptr;
};

struct StagedStage {
    IStory* story = nullptr;
    rw::SceneObject* root = nullptr;
    // Her walk onto the stage on the beauty road, in order, ending where she stands.
    std::vector<rw::Ref<rw::SceneObject>> approach;
};

// The names of the staged stories, in the order the makers below are declared.
const std::vector<std::string>& StagedStoryNames();
// The stage of a staged story by its name; story is nullptr for another name.
StagedStage MakeStagedStory(const std::string& storyName, const StagePlacement& at = {});

FatDancingStory& MakeFatDancingStage(const StagePlacement& at = {});
SwimmingPoolStory& MakeSwimmingPoolStage(const StagePlacement& at = {});
SuperStarStory& MakeSuperStarStage(const StagePlacement& at = {});
LoveChairStory& MakeLoveChairStage(const StagePlacement& at = {});
LoverBetrayStory& MakeLoverBetrayStage(const StagePlacement& at = {});
PoorLoverStory& MakePoorLoverStage(const StagePlacement& at = {});
