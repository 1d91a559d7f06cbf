#pragma once
// The level file: data/levels/MapLevel<N>.json, what one level's track holds and the values
// its scene sets on the player and the flow. docs/levels.md describes the format for designers.
//
// The reader is strict: an unknown field, a missing one, a wrong type, a value out of range or
// text that is not JSON refuses the whole file with one message naming the file, the field's
// path and what was expected:
//   data/levels/MapLevel3.json: field "pickups[12].calo": expected a whole number within -100..100
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_types.h"
#include "platform/engine/math.h"
#include "scenes/end_area_data.h"
#include "track/road_up_down_collider.h"

// The pickups a level can hold: the ItemType kinds, keys and mud.
enum class PickupKind {
    Lipstick,
    FoodSizeS,
    FoodSizeM,
    FoodSizeL,
    VeggiesSizeS,
    VeggiesSizeM,
    VeggiesSizeL,
    Key,
    Mud,
};
const char* PickupKindName(PickupKind kind);
// The food type a food kind must carry (FastFood for FoodSize*, HealthFood for Veggies*, Key).
std::optional<FoodType> FoodTypeOfKind(PickupKind kind);

// The obstacles whose room the track keeps.
inline constexpr const char* kObstacleKinds[] = {"GlassPlatform", "HeavyWall",   "Hole",     "HorizontalBar",
                                                 "MattressSeries", "SecondFloor", "BedTapTap", "HentaiMan"};

struct PickupData {
    PickupKind kind = PickupKind::Lipstick;
    Food food{};          // food and keys
    Beauty beauty{1};     // lipstick
    rw::vec3 place{0};    // x across the road, y above the road's surface, z along it
};

// A stretch of road; its pieces follow one another from the road's origin.
struct RoadSection {
    float length = 60;  // a whole number of pieces
    float y = 0;        // surface height at its start
    float yEnd = 0;     // at its end; a slope when it differs from y
    float width = 8;
};

struct RoadData {
    float zAxisOrigin = -12;           // centre of the first piece
    float distanceBetween2Roads = 6;   // piece length and spacing
    std::vector<RoadSection> sections;
    // The first piece's near edge and the last piece's far edge.
    float StartZ() const { return zAxisOrigin - distanceBetween2Roads * 0.5f; }
    float EndZ() const;
    int PieceCount() const;
    // The surface height at z (the ends' heights beyond the road).
    float HeightAt(float z) const;
    // The section under z, or null beyond the road.
    const RoadSection* SectionAt(float z) const;
};

struct PathPointData {
    float z = 0;
    float y = 0;
};

struct SlopeData {
    float z = 0;                          // the trigger
    RoadDir dir = RoadDir::Down;
    std::vector<PathPointData> path;      // z strictly increasing, beyond the trigger
};

// A mattress series: the start mattress on the road, the landing mattresses over the water in
// jump order, and the ground where the chain ends. The road between the start and the landing
// is open water.
struct MattressSeriesSettings {
    float startZ = 0;
    std::vector<rw::vec2> mattresses;  // (x, z), z increasing
    float landX = 0, landZ = 0;
};

// The second-floor mattress on the road, the raised floor it can throw her onto and the jumps
// down at its end, each jumpLength long.
struct SecondFloorSettings {
    float mattressZ = 0;
    float jumpLength = 15;
    float floorY = 6;  // above the road
    float floorStartZ = 0, floorEndZ = 0;
    int minWeightToPass = 75;
};

// A bed across the road at z, where she goes on at endZ; the tap bar's values.
struct BedSettings {
    float z = 0;
    float endZ = 0;
    float plusAmount = 70;   // needle step per tap (the bar is 800 wide)
    float minusAmount = 40;  // needle step back per tick
    float timeOffset = 0.2f; // seconds per tick
    float timeToLose = 4.5f; // the time limit
};

// Where the man stands and how far ahead he notices her.
struct HentaiManSettings {
    float x = 0, z = 0;
    float moveSpeed = 4;
    float noticeDistance = 14;
};

// The per-scene values of the obstacles, each read only for its own kind; a slot that names
// none keeps the defaults.
struct GlassSettings {
    int weightToStartBreaking = 50;  // cracks above it
    int weightToFall = 80;           // shatters above it
    float spawnBreakingFxInterval = 0.5f;
};

struct WallSettings {
    struct Wall {
        float x = 0;     // its centre across the road
        int weight = 10;  // the number on it
    };
    std::vector<Wall> walls{{}};  // side by side, each a third of the road wide at most
    int decreasedWeight = 2;
    float timeBetweenDecrease = 0.5f;
};

struct HoleSettings {
    int maxWeightToPass = 10;
    float jumpForce = 3;
    float jumpDuration = 0.7f;
    float gap = 12;  // along the road, from 6 units into the room
};

struct BarSettings {
    int fragments = 6;  // the bar breaks into these, in drop order from its start
};

struct ObstacleSlotData {
    std::string kind;   // one of kObstacleKinds
    float z = 0;        // where its room starts
    float length = 20;  // and how long it is
    // The settings of the slot's kind, always there for these kinds once read (the file's, or
    // laid out in the room when it has none).
    std::optional<MattressSeriesSettings> mattressSeries;
    std::optional<SecondFloorSettings> secondFloor;
    std::optional<BedSettings> bed;
    std::optional<HentaiManSettings> hentaiMan;
    GlassSettings glass;
    WallSettings wall;
    HoleSettings hole;
    BarSettings bar;
};

// The settings a room of a mattress, second-floor, bed or hentai-man slot gets when its file
// gives none.
void LayOutSlotSettings(ObstacleSlotData& slot, float roadHalfWidth);

struct RevivePointData {
    float x = 0;
    float z = 0;
};

// One man of the follower group, where he stands at the start.
struct FollowerManData {
    float x = 0;  // across the road
    float z = 0;  // along it; he stands on the road's surface there
};

// The group of men that follow her by beauty, in joining order: the first joins at beauty 15,
// each next one a point later, so 25 men are enough for beauty 39.
struct FollowerGroupData {
    float speed = 3;  // catch-up rate per second
    // Following mode on from the level start, so lipstick alone brings the men; otherwise only
    // the obstacles that end switch it on.
    bool followFromStart = false;
    std::vector<FollowerManData> men;
};

// The per-scene values of the player, her movement and the camera.
struct PlayerSettings {
    rw::vec3 start{0, 0, 0};
    int energy = 0;                    // 0..100
    int weight = 25;                   // 0..100; the level start sets DEFAULT_START_WEIGHT anyway
    int beauty = 0;                    // 0..39
    PlayerState state = PlayerState::Idle;
    int weightStartFat = 65;           // thin below it
    float rotateMovementMaxAngel = 15;
    float rotateMovementSpeed = 30;
    float distancePlayerToRoad = 1.5f;
    float playerRaycastOffset = 0.5f;
    float cameraTimeDelta = 5;         // follow rate of height and depth, per second
};

// The per-scene values of the level flow, the HUD and the tutorial.
struct FlowSettings {
    bool showTutorial = false;        // open the how-to-play panel at the start screen
    bool showTutorialButton = true;
    bool showUpgradeButton = true;
    bool showShopButton = true;
    int numOfBeautyIncrease = 1;      // developer command steps
    int numOfWeightIncrease = 5;
};

struct LevelData {
    std::string source;  // the file, for messages
    int level = 1;       // 1..15
    PlayerSettings player;
    FlowSettings flow;
    RoadData road;
    float deadZoneY = -8;
    std::vector<SlopeData> slopes;
    std::vector<PickupData> pickups;
    std::vector<ObstacleSlotData> obstacleSlots;
    std::vector<RevivePointData> revivePoints;
    FollowerGroupData followers;
    float stopLineZ = 0;
    float successLineZ = 0;
    EndAreaData endArea;

    // From the start to the stop line, world units.
    float RunLength() const { return stopLineZ - player.start.z; }
    int LipstickBeauty() const;
    int Count(PickupKind kind) const;
};

struct LevelFileLimits {
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxPickups = 4000;
    static constexpr int kMaxSections = 256;
    static constexpr int kMaxPieces = 2000;
    static constexpr int kMaxSlopes = 64;
    static constexpr int kMaxPathPoints = 256;
    static constexpr int kMaxSlots = 64;
    static constexpr int kMaxRevivePoints = 128;
    static constexpr int kMaxFollowers = 100;
    static constexpr float kMaxCoordinate = 10000;
    static constexpr float kMaxSideways = 50;
    static constexpr int kMaxRankMarks = 64;
    static constexpr int kMaxWayPoints = 64;
    static constexpr int kMaxStories = 32;
    static constexpr int kMaxStoryMen = 32;
    static constexpr int kMaxSectors = 32;
};

// Reads one level; on a fault nothing, and error is the one message.
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& source, std::string& error);
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, std::string& error);

// The file of a scene level: <dir>/MapLevel<N>.json.
std::filesystem::path LevelFilePath(const std::filesystem::path& dir, int sceneLevel);

// The content rules every shipped level keeps, each broken one a message naming the file:
// a run of 30..50 s at the run speed, lipstick worth at least 39 beauty, 1 or 2 keys, a revive
// point just past every obstacle slot and before the next, at least kMenForTopBeauty men, an
// end area with at least kShippedRankMarks rank marks.
inline constexpr int kMenForTopBeauty = 25;  // beauty 39 brings men 0..24
inline constexpr int kShippedRankMarks = 10;
std::vector<std::string> CheckLevelRules(const LevelData& level);
// The weight puzzle, part of the rules above: from every weight she can meet an obstacle with
// (and, after a wall group, leave one of its walls with), the food rows before the next
// obstacle that asks for a weight (glass, hole, bar, walls, second floor) can bring her inside
// its limit, taking one item a row at most, and with the last row before it to spare. A row can
// be run without eating only where there is room clear of all its food.
std::vector<std::string> CheckWeightPuzzle(const LevelData& level);

// Every MapLevel1..15 file of dir read and checked, and any other *.json there read too:
// every problem, one message each; none for a sound folder.
std::vector<std::string> CheckLevelDirectory(const std::filesystem::path& dir);
