// The tutorial panel: opening, pages turned by swipes, the dots, the OK button of the first show.
#include <gtest/gtest.h>

#include "flow/flow_level.h"

namespace {

// Adds short ways to reach the panel. The waits of 0.55 s, or 33 frames, outlast the half second
// of an opening or a slide.
class TutorialTest : public FlowTest {
protected:
    // Looked up on each call, so it gives the current level's panel after another load.
    TutorialPanel& panel() { return *ui().tutorialGuide; }
    float PageX(int i) { return panel().guides[static_cast<size_t>(i)].guideGUI->anchoredPosition().x; }
    bool Dot(int i) { return panel().guides[static_cast<size_t>(i)].dotPage->activeSelf(); }
    bool Ok() { return panel().okBtn->activeSelf(); }
    void OpenAndWait() {
        panel().Open();
        Seconds(0.55f);
    }
    void SwipeAndWait(float dx) {
        panel().Swipe(dx);
        Seconds(0.55f);
    }
};

TEST_F(TutorialTest, FirstOpeningHidesOkUntilTheLastPage) {
    LoadLevel(1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(panel().guides[i].guideGUI->sceneObject().activeSelf());
    panel().Open();
    EXPECT_FALSE(Ok());
    EXPECT_FALSE(panel().isEnabled);
    panel().Swipe(-30);  // while it opens: ignored
    Seconds(0.55f);
    EXPECT_TRUE(panel().isEnabled);
    // Still page 0 after the opening: the early swipe was dropped, not kept for later.
    EXPECT_EQ(panel().currentGuide, 0);
    EXPECT_TRUE(panel().guides[1].guideGUI->sceneObject().activeSelf());

    SwipeAndWait(-30);
    EXPECT_EQ(panel().currentGuide, 1);
    EXPECT_FALSE(Ok());
    SwipeAndWait(-30);
    EXPECT_EQ(panel().currentGuide, 2);
    EXPECT_TRUE(Ok());
    SwipeAndWait(25);
    EXPECT_EQ(panel().currentGuide, 1);
    EXPECT_TRUE(Ok()) << "stays once the last page was seen";
}

TEST_F(TutorialTest, PagesSlideAndDotsFollow) {
    LoadLevel(1);
    OpenAndWait();
    struct Step {
        float dx;
        int page;
        // The resting places: 0 for the page on show, -1500 for pages already passed and 1500 for
        // those still to come. On page 2 that gives -1500, -1500, 0.
        float x[3];
    };
    // Left swipes go forward (the new page from the right), right swipes back.
    const Step steps[] = {
        {-10, 1, {-1500, 0, 1500}},
        {-10, 2, {-1500, -1500, 0}},
        {-10, 2, {-1500, -1500, 0}},  // past the end: nothing
        {10, 1, {-1500, 0, 1500}},
        {10, 0, {0, 1500, 1500}},
        {10, 0, {0, 1500, 1500}},     // past the start: nothing
        {0, 0, {0, 1500, 1500}},      // no movement: no swipe
    };
    // The steps share one panel, so each starts on the page where the step before it ended; their
    // order matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "dx " << s.dx << " to page " << s.page);
        SwipeAndWait(s.dx);
        EXPECT_EQ(panel().currentGuide, s.page);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(PageX(i), s.x[i]) << "page " << i;
            EXPECT_EQ(Dot(i), i == s.page) << "dot " << i;
        }
    }
}

TEST_F(TutorialTest, SwipesDuringASlideAreIgnored) {
    LoadLevel(1);
    OpenAndWait();
    panel().Swipe(-10);
    Seconds(0.2f);
    // Falls 0.2 s into the slide. At 0.6 s the panel is still on page 1, so this swipe was neither
    // run nor queued.
    panel().Swipe(-10);
    Seconds(0.4f);
    EXPECT_EQ(panel().currentGuide, 1);
    // Shows that swipes count again once the slide is over.
    SwipeAndWait(-10);
    EXPECT_EQ(panel().currentGuide, 2);
}

TEST_F(TutorialTest, CloseShrinksAndALaterOpeningStartsOnPageZeroWithOk) {
    LoadLevel(1);
    OpenAndWait();
    SwipeAndWait(-10);
    SwipeAndWait(-10);
    panel().Close();
    EXPECT_FALSE(panel().isEnabled);
    // The pages go at once, while the body takes half a second to shrink, so isOpen is read only
    // after the wait.
    EXPECT_FALSE(panel().guides[0].guideGUI->sceneObject().activeSelf());
    Seconds(0.55f);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FLOAT_EQ(panel().main->transform().localScale().x, 0);

    LoadLevel(2);  // a later level: the OK button as the scene set it (shown)
    OpenAndWait();
    EXPECT_TRUE(Ok());
    // Closing on page 2 must not carry over: this panel belongs to the new level and starts at 0.
    EXPECT_EQ(panel().currentGuide, 0);
    EXPECT_TRUE(Dot(0));
    EXPECT_FALSE(Dot(1));
    EXPECT_FLOAT_EQ(PageX(0), 0);
    EXPECT_FLOAT_EQ(PageX(2), 1500);
}

TEST_F(TutorialTest, OnePageTutorialShowsOkAtTheFirstSwipe) {
    // Must come before LoadLevel, which builds the pages from this count.
    tutorialPages = 1;
    LoadLevel(1);
    OpenAndWait();
    EXPECT_FALSE(Ok());
    // The only page is also the last, yet OK waits for a swipe. There is no page to turn to, so
    // the index stays 0.
    SwipeAndWait(-10);
    EXPECT_TRUE(Ok());
    EXPECT_EQ(panel().currentGuide, 0);
}

}  // namespace
