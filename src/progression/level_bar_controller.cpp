/*
 * Draws progress through a group of levels as a row of markers over a fill image. Show runs Init,
 * which clears old markers, measures the bar and has SpawnStateLevel place a start picture, one
 * marker per level and an end picture. NextLevel then moves currentState one entry along items and
 * stretches the fill to it. On reaching the end picture it clears isInitialzed_, and a delayed
 * Init builds the bar again from the stored level. Measuring must come before spawning, because
 * marker positions and fill amounts both derive from amountWidth.
 */
#include "progression/level_bar_controller.h"

#include <algorithm>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "progression/state_level_item.h"

// Checks links first, then that each level from 1 to MAX_LEVEL is listed, and returns the first
// problem met. With three groups, a nextDataIndex of 3 is rejected.
std::string LevelBarData::Problem() const {
    for (size_t i = 0; i < assets.size(); ++i) {
        const int next = assets[i].nextDataIndex;
        if (next < 0 || next >= static_cast<int>(assets.size())) {
            return "group " + std::to_string(i) + ": nextDataIndex " + std::to_string(next) + " is out of range";
        }
    }
    for (int level = 1; level <= GameConfig::MAX_LEVEL; ++level) {
        const bool found = std::any_of(assets.begin(), assets.end(), [level](const LevelBarAsset& a) {
            return std::find(a.levels.begin(), a.levels.end(), level) != a.levels.end();
        });
        if (!found) return "level " + std::to_string(level) + " is in no group";
    }
    return "";
}

void LevelBarController::Show() {
    sceneObject().SetActive(true);
    Init();
}

void LevelBarController::Hide() { sceneObject().SetActive(false); }

void LevelBarController::Init() {
    // Repeated Show calls keep the existing markers; a rebuild needs the flag cleared, as
    // NextLevel does at the end of a group.
    if (isInitialzed_) return;
    if (rw::Image* fill = amountImg.Get()) {
        rw::Tweens::Kill(fill);
        fill->SetFillAmount(0);
    }
    isInitialzed_ = true;
    ResetData();
    if (rw::RectTransform* bar = amountTran.Get()) {
        const rw::Rect r = bar->rect();
        minXAmount = r.xMin();
        maxXAmount = r.xMax();
        amountWidth = r.width;
    }
    SpawnStateLevel();
}

void LevelBarController::ResetData() {
    rw::Transform* container = stateContainer.Get();
    if (!container) return;
    rw::Engine& engine = rw::Engine::Current();
    // Off the container at once, so the new markers' sibling indices count only themselves.
    const std::vector<rw::Transform*> children = container->children();
    // Walks a copy, because SetParent takes each child out of the container's own list.
    for (rw::Transform* child : children) {
        child->SetParent(nullptr, true);
        child->sceneObject().SetActive(false);
        engine.Destroy(child->sceneObject());
    }
}

StateLevelItem* LevelBarController::Spawn(rw::vec3 worldPosition) {
    if (!stateLevelTemplate || !stateContainer) return nullptr;
    rw::SceneObject& object = stateLevelTemplate.Instantiate(stateContainer.Get());
    object.transform().SetPosition(worldPosition);
    return object.GetComponent<StateLevelItem>();
}

void LevelBarController::SpawnStateLevel() {
    items.clear();
    currentState = nullptr;
    DBController* db = DBController::Instance();
    const int realLevel = db ? db->REAL_LEVEL() : 1;
    const auto group = std::find_if(levelBarData.assets.begin(), levelBarData.assets.end(), [&](const LevelBarAsset& a) {
        return std::find(a.levels.begin(), a.levels.end(), realLevel) != a.levels.end();
    });
    rw::RectTransform* bar = amountTran.Get();
    if (group == levelBarData.assets.end() || !bar) return;

    const int n = static_cast<int>(group->levels.size());
    const float w = amountWidth;
    const rw::vec2 anchored = bar->anchoredPosition();
    // Along the bar's width, in the space the anchored position is given in (the bar's parent).
    rw::Transform* space = bar->transform().parent();
    // The n levels split the width into n + 1 equal gaps, k = 0 and k = n + 1 being the ends. With
    // n = 4 and w = 500 the offsets from anchored.x are -250, -150, -50, 50, 150 and 250.
    auto at = [&](int k) {
        const rw::vec3 local{anchored.x - w / 2 + static_cast<float>(k) * w / static_cast<float>(n + 1), anchored.y, 0};
        return space ? space->TransformPoint(local) : local;
    };

    if (StateLevelItem* start = Spawn(at(0))) {
        start->Init(-1, group->spriteOn, group->spriteOff, true);
        start->Unlock();
        items.emplace_back(start);
    }
    for (int j = 0; j < n; ++j) {
        StateLevelItem* item = Spawn(at(j + 1));
        if (!item) continue;
        const int level = group->levels[static_cast<size_t>(j)];
        item->Init(level, "", "", false);
        // With realLevel 7 in a group of 6, 7 and 8, levels 6 and 7 are unlocked, 7 becomes
        // current and 8 is locked.
        if (realLevel < level) {
            item->Lock();
        } else {
            if (realLevel == level) currentState = item;
            item->Unlock();
        }
        items.emplace_back(item);
    }
    StateLevelItem* end = Spawn(at(n + 1));
    if (end) {
        const int next = group->nextDataIndex;
        // A link out of range falls back to this group's own pictures.
        const bool valid = next >= 0 && next < static_cast<int>(levelBarData.assets.size());
        const LevelBarAsset& following = valid ? levelBarData.assets[static_cast<size_t>(next)] : *group;
        end->Init(-1, following.spriteOn, following.spriteOff, true);
        end->Lock();
    }
    if (StateLevelItem* current = currentState.Get()) {
        current->Select(static_cast<int>(stateContainer->childCount()) - 1);
        UpdateLine(current->transform().position());
    }
    if (end) items.emplace_back(end);
}

void LevelBarController::NextLevel() {
    if (items.empty() || !isInitialzed_) return;
    const auto it = std::find(items.begin(), items.end(), currentState);
    if (it == items.end()) return;
    const int p = static_cast<int>(it - items.begin());
    (*it)->Unlock();
    if (p + 1 >= static_cast<int>(items.size())) return;
    StateLevelItem* next = items[static_cast<size_t>(p + 1)].Get();
    currentState = next;
    if (next) next->Select(p + 1);
    UpdateLine(p + 1);
    // Five levels give seven entries, so p = 5 is the last level and this step lands on the end
    // picture. Clearing the flag makes further NextLevel calls return until Init runs, and 0.8
    // seconds lets the 0.5 second fill finish first.
    if (p >= static_cast<int>(items.size()) - 2) {
        isInitialzed_ = false;
        Invoke("Init", 0.8f, [this] { Init(); });
    }
}

void LevelBarController::UpdateLine(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (StateLevelItem* item = items[static_cast<size_t>(index)].Get()) TweenFill(item->transform().position(), 0.5f);
}

void LevelBarController::UpdateLine(rw::vec3 position) { TweenFill(position, 1.0f); }

void LevelBarController::TweenFill(rw::vec3 worldPosition, float duration) {
    rw::Image* fill = amountImg.Get();
    rw::RectTransform* bar = amountTran.Get();
    if (!fill || !bar || amountWidth <= 0) return;
    const float x = bar->transform().InverseTransformPoint(worldPosition).x;
    // Stops the running fill, so that two tweens do not pull the same image.
    rw::Tweens::Kill(fill);
    // With minXAmount -250 and width 500, a marker at local x 50 gives (50 + 250) / 500 = 0.6.
    rw::Tweens::FillAmount(*fill, (x - minXAmount) / amountWidth, duration);
}
