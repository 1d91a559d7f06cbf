/*
 * Sets up a world with a store and an advert controller whose two outside services are objects the
 * test can steer and read. SetUp installs those services before it creates the components, then
 * runs a frame, so db and adController are ready when a test body starts. Interface helpers hang
 * their elements under one canvas made on first use. Store helpers write skin progress directly,
 * and Unlocks reads back what the recorded analytics received.
 */
#pragma once
// A small world for the panels between levels: the store, the advert controller with fake
// adverts, recorded analytics, and helpers for interface elements and time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ad/applovin_max_controller.h"
#include "services/ad/fake_ads.h"
#include "services/fake_services.h"
#include "support/world.h"

namespace progression_test {

class ProgressionTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Services::SetAds(ads);
        rw::Services::SetAnalytics(analytics);
        {
            rw::AwakeBatch batch(engine);
            engine.CreateObject("DBController").AddComponent<DBController>();
            adController = &engine.CreateObject("Ads").AddComponent<Velk::Ad::ApplovinMaxController>();
        }
        // Start-up finishes after the batch has closed, when the controller already exists.
        ads->FinishInit();
        ads->rewardedReady = true;
        engine.RunFrames(1);
        db = DBController::Instance();
    }

    // The pointer is kept so that later calls return the same root instead of making a second
    // canvas.
    rw::SceneObject& Canvas() {
        if (!canvas) {
            canvas = &engine.CreateObject("Canvas");
            canvas->AddComponent<rw::RectTransform>();
            canvas->AddComponent<rw::Canvas>();
        }
        return *canvas;
    }
    rw::SceneObject& Rect(const std::string& name, rw::Transform* parent = nullptr, rw::vec2 size = {100, 100}) {
        rw::SceneObject& o = engine.CreateObject(name, parent ? parent : &Canvas().transform());
        o.AddComponent<rw::RectTransform>().sizeDelta = size;
        return o;
    }
    rw::Image& Img(const std::string& name, rw::Transform* parent = nullptr) {
        return Rect(name, parent).AddComponent<rw::Image>();
    }
    rw::Text& Txt(const std::string& name, rw::Transform* parent = nullptr) {
        return Rect(name, parent).AddComponent<rw::Text>();
    }

    // Counts 60 frames to the second and rounds to the nearest: 0.55 s gives 33.5, cut to 33
    // frames. Without the half, a product just under a whole number would lose a frame.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Raises the reward event straight on the controller, then marks an advert as ready again for
    // a further request.
    void EarnReward() {
        adController->OnRewardedAdReceivedRewardEvent("reward", rw::AdReward{}, rw::AdInfo{});
        ads->rewardedReady = true;
    }

    Skin& StoredSkin(int rank, int skin) {
        return db->ShopData().ranks[static_cast<size_t>(rank)].skins[static_cast<size_t>(skin)];
    }
    // The order matters: every skin is first set to 5, then the listed pairs go back to 0. {{2,
    // 3}, {5, 1}} leaves just those two locked.
    void OwnAllBut(std::initializer_list<std::pair<int, int>> locked) {
        for (auto& rank : db->ShopData().ranks) {
            for (auto& s : rank.skins) s.adsWatched = 5;
        }
        for (auto [r, s] : locked) StoredSkin(r, s).adsWatched = 0;
    }
    // The unlock events sent, as "rank/skin/source".
    std::vector<std::string> Unlocks() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            if (e.name != "SKIN_UNLOCK") continue;
            // Parameters are read by position, so an unlock event must carry at least three; a
            // missing value becomes an empty piece.
            out.push_back(e.params[0].second.value_or("") + "/" + e.params[1].second.value_or("") + "/" + e.params[2].second.value_or(""));
        }
        return out;
    }

    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Velk::Ad::ApplovinMaxController* adController = nullptr;
    DBController* db = nullptr;
    rw::SceneObject* canvas = nullptr;
};

}  // namespace progression_test
