// The level progress bar: the markers of a group, the step to the next level, the rebuild
// after the end marker, and the displayed numbers of later loops.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/prefab.h"
#include "platform/engine/transform.h"
#include "progression/level_bar_controller.h"
#include "progression/state_level_item.h"
#include "progression_fixture.h"

namespace progression_test {
namespace {

class LevelBarTest : public ProgressionTest {
protected:
    // Stores the level before the bar is created, then wires a bar with two groups, levels 1 to 5
    // and 6 to 10. A level outside both ranges matches no group. Call Show afterwards to get
    // markers.
    void Build(int realLevel) {
        db->REAL_LEVEL(realLevel);
        rw::AwakeBatch batch(engine);
        rw::SceneObject& object = Rect("LevelBar", nullptr, {900, 110});
        bar = &object.AddComponent<LevelBarController>();
        bar->levelBarData.assets = {{"g0_on", "g0_off", {1, 2, 3, 4, 5}, 1}, {"g1_on", "g1_off", {6, 7, 8, 9, 10}, 0}};
        rw::SceneObject& amount = Rect("Amount", &object.transform(), {800, 20});
        bar->amountTran = amount.GetComponent<rw::RectTransform>();
        bar->amountImg = &amount.AddComponent<rw::Image>();
        bar->stateContainer = &Rect("States", &object.transform()).transform();
        // The bar runs this function for each marker it needs, including at a rebuild long after
        // Build has returned. It therefore captures the fixture and none of Build's local
        // variables.
        bar->stateLevelTemplate = rw::Prefab("Marker", [this](rw::Transform* parent) -> rw::SceneObject& {
            rw::SceneObject& marker = Rect("Marker", parent, {60, 60});
            auto& item = marker.AddComponent<StateLevelItem>();
            item.img = &marker.AddComponent<rw::Image>();
            item.levelTxt = &Txt("Number", &marker.transform());
            item.selectSprite = "select";
            item.unlockSprite = "unlock";
            item.lockSprite = "lock";
            return marker;
        });
    }
    // Index 0 is the group's own picture, 1 to 5 are its levels and 6 is the next group's picture.
    // Look the marker up again after a rebuild, since the old ones are replaced.
    StateLevelItem& Item(size_t i) { return *bar->Items()[i].Get(); }
    std::string Sprite(size_t i) { return Item(i).img->sprite; }
    bool NumberShown(size_t i) { return Item(i).levelTxt->sceneObject().activeSelf(); }

    LevelBarController* bar = nullptr;
};

TEST_F(LevelBarTest, AGroupOfFiveAtLevelThree) {
    Build(3);
    bar->Show();
    Seconds(1.1f);
    ASSERT_EQ(bar->Items().size(), 7u);
    EXPECT_TRUE(Item(0).IsParent());
    EXPECT_EQ(Sprite(0), "g0_on");
    EXPECT_FALSE(NumberShown(0));
    // Levels 1 and 2 are already passed, so they keep their numbers visible; the levels after the
    // current one hide theirs.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(Sprite(i), "unlock");
        EXPECT_TRUE(NumberShown(i));
    }
    EXPECT_EQ(bar->CurrentState(), &Item(3));
    EXPECT_EQ(Sprite(3), "select");
    EXPECT_TRUE(Item(3).IsSelected());
    EXPECT_NEAR(Item(3).transform().localScale().x, 1.2f, 1e-3);
    EXPECT_EQ(Item(3).levelTxt->text, "3");
    EXPECT_EQ(Item(3).transform().GetSiblingIndex(), 6u);  // drawn above the others
    for (size_t i : {4u, 5u}) {
        EXPECT_EQ(Sprite(i), "lock");
        EXPECT_FALSE(NumberShown(i));
    }
    EXPECT_EQ(Sprite(6), "g1_off");
    // Seven markers have six gaps between them, and level 3 sits at index 3, so the fill is 3 / 6
    // = 0.5.
    EXPECT_NEAR(bar->amountImg->fillAmount(), 0.5f, 1e-3);
}

TEST_F(LevelBarTest, WinningTheLastLevelOfAGroupRebuildsForTheNext) {
    Build(5);
    bar->Show();
    Seconds(1.1f);
    db->REAL_LEVEL(6);
    // Level 6 is not in the group on show, so the step goes to the end marker, and the bar counts
    // as uninitialised until the next group has been built.
    bar->NextLevel();
    EXPECT_EQ(bar->CurrentState(), &Item(6));
    EXPECT_EQ(Sprite(6), "g1_on");  // a parent selected shows the next group's picture
    EXPECT_FALSE(bar->IsInitialzed());
    // The fill runs to the end marker, 6 / 6 = 1, before the markers are replaced.
    Seconds(0.55f);
    EXPECT_NEAR(bar->amountImg->fillAmount(), 1.0f, 1e-3);
    Seconds(0.3f);
    ASSERT_TRUE(bar->IsInitialzed());
    ASSERT_EQ(bar->Items().size(), 7u);
    EXPECT_EQ(Sprite(0), "g1_on");
    // Level 6 is the first of its group, so the selection moves from the old index 6 to the new
    // index 1.
    EXPECT_EQ(bar->CurrentState(), &Item(1));
    EXPECT_EQ(Item(1).Level(), 6);
    // The second group is the last one, so the end marker wraps round to the first group's
    // picture.
    EXPECT_EQ(Sprite(6), "g0_off");
    // Old markers left in the container would make this 14.
    EXPECT_EQ(bar->stateContainer->childCount(), 7u);  // the old markers are gone
}

// The stored level does not change between the two calls, so the second Show must neither step to
// level 3 nor add another seven markers.
TEST_F(LevelBarTest, ShowingAgainDoesNotMoveTheBar) {
    Build(2);
    bar->Show();
    Seconds(1.1f);
    bar->Hide();
    EXPECT_FALSE(bar->sceneObject().activeSelf());
    bar->Show();  // back from the shop, or a replay
    Seconds(1.1f);
    EXPECT_EQ(bar->CurrentState(), &Item(2));
    EXPECT_EQ(bar->Items().size(), 7u);
}

// Level 12 lies past both groups. Show and NextLevel must cope with having no markers, and the bar
// still reports itself initialised.
TEST_F(LevelBarTest, NoGroupHoldingTheLevelLeavesTheBarEmpty) {
    Build(12);
    bar->Show();
    bar->NextLevel();
    EXPECT_TRUE(bar->Items().empty());
    EXPECT_TRUE(bar->IsInitialzed());
    EXPECT_NE(bar->levelBarData.Problem(), "");
}

// This marker is made directly, without a bar to initialise it, so each state change must throw.
TEST_F(LevelBarTest, AMarkerUsedBeforeInitRaises) {
    rw::SceneObject& o = Rect("Marker");
    auto& item = o.AddComponent<StateLevelItem>();
    EXPECT_THROW(item.Unlock(), std::runtime_error);
    EXPECT_THROW(item.Lock(), std::runtime_error);
    EXPECT_THROW(item.Select(0), std::runtime_error);
}

// The cases fit loops of 15 levels: the completed loops are (fake - 1) / 15 in whole numbers, and
// each adds 15 to the level. For level 3 and fake 17 that is 16 / 15 = 1 loop, so 3 + 15 = 18.
// Level 15 with fake 15 guards the edge: 14 / 15 = 0, so it stays 15 and does not become 30.
TEST(StateLevelItemNumber, CompletedLoopsAreAdded) {
    struct Case { int level, fake, shown; };
    for (const Case& c : {Case{1, 16, 16}, Case{3, 17, 18}, Case{3, 3, 3}, Case{15, 15, 15}, Case{1, 31, 31}}) {
        EXPECT_EQ(StateLevelItem::DisplayedLevel(c.level, c.fake), c.shown) << c.level << " " << c.fake;
    }
}

}  // namespace
}  // namespace progression_test
