// The hentai man in a built level: he notices her and steps into her way; a heavy runner knocks
// him over without stopping, a lighter one stops to kick him; each man acts once.
#include <cmath>

#include "obstacle_level.h"
#include "platform/engine/animation.h"
#include "platform/physics/collider.h"
#include "player/player_animation.h"
#include "track/hentai_man.h"

namespace {

// The slot covers z 40 to 64. The man stands at z 58 and x 2, beside her line at x 0, and the
// tests put the revive point at z 70, past the slot's end.
const char* kMan = R"({"kind": "HentaiMan", "z": 40, "length": 24, "hentaiMan": {"x": 2, "z": 58}})";

class HentaiManLevelTest : public ObstacleLevelTest {
protected:
    // Returns the first man found, or null when there is none. HisState() uses the result
    // unchecked, so a level with a man has to be built first.
    HentaiManController* Man() {
        for (const auto& o : engine.objects()) {
            if (auto* m = o->GetComponent<HentaiManController>()) return m;
        }
        return nullptr;
    }
    std::string HisState() { return Man()->animation->animator()->currentState(); }
};

TEST_F(HentaiManLevelTest, HeNoticesHerAndStepsIntoHerWay) {
    Build(Level(kMan, R"({"z": 70})"));
    Play();
    EXPECT_EQ(HisState(), "HentaiIdle");
    ASSERT_TRUE(Until([&] { return Man()->isFaceRotate; }, 5));
    EXPECT_EQ(HisState(), "HentaiShowSuck");
    const float x = Man()->transform().position().x;
    Seconds(0.25f);
    EXPECT_LT(Man()->transform().position().x, x);  // towards her at x 0
}

TEST_F(HentaiManLevelTest, Weight70KnocksHimOverAnd69StopsToKickHim) {
    struct Case {
        int weight;
        bool stops;
    };
    for (const Case c : {Case{70, false}, Case{69, true}}) {
        SCOPED_TRACE(c.weight);
        Build(Level(kMan, R"({"z": 70})"));
        Play(c.weight);
        // His second collider being switched off marks the meeting. Her z is taken right then, to
        // tell later whether she ran on or stood still.
        ASSERT_TRUE(Until([&] { return !Man()->colliders[1]->enabled(); }, 6));  // they met
        const float metAt = Her().z;
        EXPECT_FALSE(Man()->colliders[0]->enabled());
        engine.RunFrames(2);
        if (!c.stops) {
            EXPECT_EQ(HisState(), "HentaiWasHit");
            EXPECT_EQ(player->State(), PlayerState::Walking);
            EXPECT_GT(Her().z, metAt);
        } else {
            EXPECT_EQ(player->State(), PlayerState::KickHentaiMan);
            EXPECT_EQ(player->Animation()->animator()->currentState(), "PlayerKickHentaiMan");
            // The two waits bracket the kick: after 1.7 s he is still up, after 1.9 s he is down.
            Seconds(1.7f);
            EXPECT_EQ(HisState(), "HentaiShowSuck");
            Seconds(0.2f);
            EXPECT_EQ(HisState(), "HentaiWasHit");
            EXPECT_NEAR(Her().z, metAt, 0.01f);
            Seconds(1.0f);
            EXPECT_EQ(player->State(), PlayerState::Walking);  // 2.8 s after the meeting
        }
        // Man() takes the first man it finds, so the objects of this level must be gone before the
        // next weight is built.
        for (const auto& o : engine.objects()) engine.Destroy(*o);
        engine.RunFrames(1);
    }
}

TEST_F(HentaiManLevelTest, AReviveAfterTheManPutsHerPastHisRoomAndHeActsNoMore) {
    Build(Level(kMan, R"({"z": 70})"));
    Play(30);
    // At weight 30 she stops to kick him. She is Walking before the meeting as well, so it is z
    // beyond 62, past the man at 58, that shows it is over.
    ASSERT_TRUE(Until([&] { return player->State() == PlayerState::Walking && Her().z > 62; }, 8));
    player->DoDead(0);
    engine.RunFrames(2);
    ReviveAndPlay();
    EXPECT_NEAR(Her().z, 70, 0.5f);
    Seconds(2);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_EQ(HisState(), "HentaiWasHit");
    EXPECT_FALSE(Man()->isFaceRotate);
}

}  // namespace
