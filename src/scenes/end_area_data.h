#pragma once
// The end of a level as its file describes it: the tower of men, the rank staircase, the boards,
// the arc jump's landing, the curtain with the fat and thin ways, the signs, the stories' stages,
// the story lists and the selector wheel. Read by the level reader (scenes/level_file.h); the
// reader refuses a file whose lists would be empty, whose wheel could not stop or whose names
// do not resolve, so the builder can index everything it reads.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

// The story kinds a level can stage, and whether a kind can be set up ahead of its turn (only
// those may stand in the ugly lists).
struct StoryKindInfo {
    const char* name;
    bool admirers;       // a group of men who kneel; otherwise one suitor who is kicked
    bool supportsSetup;
    bool staged = false;  // a staged story: its stage comes whole from its template, placed and turned
};
inline constexpr StoryKindInfo kStoryKinds[] = {
    {"FatBeautyStory", true, true},
    {"FatOnStageStory", true, true},
    {"ThinBeautyStory", false, true},
    {"LoveConfessingStory", false, true},
    {"FatDancingStory", false, true, true},
    {"SwimmingPoolStory", false, true, true},
    {"SuperStarStory", false, true, true},
    {"LoveChairStory", false, false, true},
    {"LoverBetrayStory", false, true, true},
    {"PoorLoverStory", false, true, true},
};
const StoryKindInfo* FindStoryKind(std::string_view name);

// A man of a story: hidden at `start` until his step, then walks to `standPoint`.
struct StoryManData {
    rw::vec3 start{0};
    rw::vec3 standPoint{0};
    int look = 0;  // his skin tone and hair, as the road's men
};

struct StoryStageData {
    std::string name;          // unique in the level; the lists name stories by it
    std::string kind;          // one of kStoryKinds
    rw::vec3 stage{0};         // the stage's floor centre; a staged story's: where she stands on it
    float yaw = 0;             // staged stories: degrees, the way she faces on the stage
    rw::vec3 playerStandPoint{0};
    std::vector<StoryManData> men;  // admirers; the suitor is men[0]
};

// A beauty story: the stage it plays on and the player's walk there from the end of her way.
struct BeautyStoryData {
    std::string story;
    std::vector<rw::vec3> path;
};

struct WheelSectorData {
    float from = 0, to = 0;  // degrees
    int value = 0;           // index into both beauty lists
    int rate = 1;            // weight in the draw
};

struct WheelData {
    float limitedAngle = 50;
    float rotatingSpeed = 1.5f;
    std::vector<WheelSectorData> sectors;
};

struct EndAreaData {
    bool present = false;
    rw::vec3 towerParent{0};    // the tower men are created under it
    rw::vec3 towerMan{0};       // the man template's place under the parent
    std::vector<rw::vec3> rankMarks;  // lowest first; a staircase platform stands on each
    rw::vec3 platformSize{7, 1, 4};
    rw::vec3 loseEndScreen{0};  // the board that rises to the reached rank
    rw::vec3 winEndScreen{0};   // the prize that goes with the highest mark
    rw::vec3 finalPosition{0};  // where the arc jump lands
    rw::vec3 curtain{0};
    std::vector<rw::vec3> fatWay;
    std::vector<rw::vec3> thinWay;
    rw::vec3 fatSign{0};
    rw::vec3 thinSign{0};
    float signInterval = 0.5f;
    std::vector<StoryStageData> stories;
    std::vector<std::string> uglyLowerFat, uglyLowerThin, uglyUpperFat, uglyUpperThin;
    std::vector<BeautyStoryData> beautyFat, beautyThin;
    WheelData wheel;

    // The stage named so, or null.
    const StoryStageData* Story(std::string_view name) const;
};
