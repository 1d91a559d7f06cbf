#pragma once
// LevelBarController: the strip at the top of the persistent canvas that shows where the player
// stands in the current group of levels: a fill bar, one marker per level of the group and the
// group's pictures at both ends. The level flow advances it at each new level scene.
#include <string>
#include <vector>

#include "core/global_canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/prefab.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"

namespace rw {
class Image;
class RectTransform;
class Transform;
}  // namespace rw
class StateLevelItem;

struct LevelBarAsset {
    std::string spriteOn;   // the group's picture once reached
    std::string spriteOff;  // before
    std::vector<int> levels;  // scene levels (1..MAX_LEVEL) in display order
    int nextDataIndex = 0;    // the group that follows, in LevelBarData::assets
};

struct LevelBarData {
    std::vector<LevelBarAsset> assets;

    // Why the groups cannot serve (a scene level in no group, a link out of range); nothing
    // when they are good.
    std::string Problem() const;
};

class LevelBarController : public rw::Component, public ILevelBar {
public:
    // Scene data.
    LevelBarData levelBarData;
    rw::Ref<rw::RectTransform> amountTran;
    rw::Ref<rw::Image> amountImg;
    rw::Prefab stateLevelTemplate;  // builds an object carrying a StateLevelItem
    rw::TransformRef stateContainer;

    // ILevelBar.
    bool isInitialzed() const override { return isInitialzed_; }
    void NextLevel() override;
    void Show() override;
    void Hide() override;

    void Init();
    void SpawnStateLevel();
    void ResetData();
    void UpdateLine(int index);
    void UpdateLine(rw::vec3 position);

    bool IsInitialzed() const { return isInitialzed_; }
    StateLevelItem* CurrentState() const { return currentState.Get(); }
    const std::vector<rw::Ref<StateLevelItem>>& Items() const { return items; }
    float AmountWidth() const { return amountWidth; }

private:
    StateLevelItem* Spawn(rw::vec3 worldPosition);
    void TweenFill(rw::vec3 worldPosition, float duration);

    float amountWidth = 0;
    float minXAmount = 0;
    float maxXAmount = 0;
    bool isInitialzed_ = false;
    rw::Ref<StateLevelItem> currentState;
    std::vector<rw::Ref<StateLevelItem>> items;
};
