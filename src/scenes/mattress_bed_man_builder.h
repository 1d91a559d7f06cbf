#pragma once
// Builds the mattress series, second floors, beds and hentai men of a level's obstacle slots into
// the active scene, after its track and player: their objects, the open water under a mattress
// series, the bed's tap panel on the HUD, wired into the level context.
#include <vector>

#include "platform/engine/ref.h"
#include "scenes/level_file.h"
#include "scenes/track_builder.h"

namespace rw {
class Transform;
}  // namespace rw
class GameHelper;
class JumpMattressController;
class SecondFloorMattress;
class BedController;
class BedTapTapController;
class HentaiManController;

struct MattressBedManBuild {
    std::vector<rw::Ref<JumpMattressController>> mattressSeries;
    std::vector<rw::Ref<SecondFloorMattress>> secondFloors;
    std::vector<rw::Ref<BedController>> beds;
    std::vector<rw::Ref<HentaiManController>> hentaiMen;
    rw::Ref<BedTapTapController> tapPanel;  // when the level has a bed
};

// hudRoot: where the tap panel goes (the HUD canvas); without one a level's bed has no panel.
MattressBedManBuild BuildMattressBedAndMan(const LevelData& level, const TrackBuild& track, GameHelper& helper,
                                           rw::Transform* hudRoot);
