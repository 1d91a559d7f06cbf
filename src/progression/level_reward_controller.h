#pragma once
// LevelRewardController: the cloth reward after every won level, on the persistent canvas. The
// picture of the first skin not yet owned fills by one step (20 %) per win, with a percentage
// counter, until the skin is owned at 100 %.
#include <functional>
#include <vector>

#include "core/global_canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"
#include "platform/engine/routine.h"
#include "progression/card_data_asset.h"

namespace rw {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace rw

class LevelRewardController : public rw::Component, public ILevelReward {
public:
    // Scene data: one entry per rewardable skin, at cloth::ClothEntryIndex(rank, skin).
    std::vector<CardDataAsset> clothData;
    rw::TransformRef main;
    rw::Ref<rw::Image> bodyImg;
    rw::Ref<rw::Text> percentTxt;
    rw::Ref<rw::SceneObject> effect;
    rw::Ref<rw::SceneObject> notiTxt;
    rw::TransformRef closeBtn;

    // Shows the panel for the next cloth, or runs callback at once when none is left.
    void Open(std::function<void()> callback) override;
    // Bound to the close button: only once the fill has ended, and only once per opening.
    void Close();
    // Developer command.
    void CM_Open();
    void DoAction();

    // The entry of the first rewardable skin not yet owned, or -1.
    int ChooseClothToReward() const;
    void Init();
    void SaveToData();
    rw::Routine DoIncreasePercent();

    int ChooseClothIndex() const { return chooseClothIndex; }
    float CurrentPer() const { return currentPer; }
    bool IsCanClose() const { return isCanClose; }
    bool IsOpen() const { return isOpen; }

    // "{0}%" of a whole percentage.
    static std::string PercentText(float percent);

private:
    const CardDataAsset* Entry() const;

    int chooseClothIndex = -1;
    std::function<void()> callback;
    float currentPer = 0;
    bool isCanClose = false;
    bool isOpen = false;
};
