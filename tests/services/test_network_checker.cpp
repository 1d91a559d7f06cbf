// The network check and its pop-up: a device gone offline freezes the level within about a
// second behind one pop-up, which comes back while offline and lets the level go on once online.
#include <gtest/gtest.h>

#include "core/event_dispatcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/system/device.h"
#include "services/network_checker.h"
#include "services/network_checker_hub.h"
#include "support/world.h"

namespace {

// Moves forward on game time, as the runner does.
class Mover : public rw::Component {
public:
    void Update() override { transform().SetPosition(transform().position() + rw::vec3(0, 0, rw::Time::deltaTime())); }
    float z() { return transform().position().z; }
};

// Counts how often the pop-up is shown.
class ShowCounter : public rw::Component {
public:
    void OnEnable() override { ++shown; }
    int shown = 0;
};

class NetworkCheckerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        Online(true);
        rw::SceneObject& popup = engine.CreateObject("NetworkCheckerHub");
        hub = &popup.AddComponent<NetworkCheckerHub>();
        counter = &popup.AddComponent<ShowCounter>();
        body = &engine.CreateObject("Main", &popup.transform());
        body->transform().SetLocalScale(rw::vec3(0));
        hub->main = body;
        popup.SetActive(false);
        hub->Register();
        hub->RegisterEvent();  // a second registration changes nothing
        engine.CreateObject("NetworkChecker").AddComponent<NetworkChecker>();
        runner = &engine.CreateObject("Runner").AddComponent<Mover>();
        engine.RunSeconds(2);
        counter->shown = 0;  // the one enable at its creation
    }
    static void Online(bool online) {
        rw::Device::SetReachabilityOverride(online ? rw::NetworkReachability::ReachableViaCarrierDataNetwork
                                                   : rw::NetworkReachability::NotReachable);
    }
    // Frames until the pop-up is open, at most `seconds`; the seconds it took.
    float UntilOpen(float seconds) {
        const float start = engine.time().unscaledTime;
        while (!hub->isOpen && engine.time().unscaledTime - start < seconds) engine.RunFrames(1);
        return engine.time().unscaledTime - start;
    }

    NetworkCheckerHub* hub = nullptr;
    ShowCounter* counter = nullptr;
    rw::SceneObject* body = nullptr;
    Mover* runner = nullptr;
};

TEST_F(NetworkCheckerTest, OnlineNothingHappens) {
    EXPECT_FALSE(hub->isOpen);
    EXPECT_EQ(counter->shown, 0);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    EXPECT_GT(runner->z(), 1.9f);
}

TEST_F(NetworkCheckerTest, GoingOfflineFreezesTheLevelWithinASecondBehindOnePopup) {
    Online(false);
    EXPECT_LE(UntilOpen(1.5f), 1.05f);
    EXPECT_TRUE(hub->isOpen);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
    EXPECT_TRUE(hub->sceneObject().activeSelf());
    const float frozenAt = runner->z();
    engine.RunSeconds(5);  // five more checks
    EXPECT_EQ(counter->shown, 1);
    EXPECT_FLOAT_EQ(runner->z(), frozenAt);
    EXPECT_NEAR(body->transform().localScale().x, 1, 1e-4f) << "scaled in on real time";
}

TEST_F(NetworkCheckerTest, ClosingWhileOfflineLetsTimeRunAndItOpensAgainWithinASecond) {
    Online(false);
    UntilOpen(1.5f);
    hub->Close();
    hub->Close();  // a second press while it scales out
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(hub->isOpen);
    EXPECT_FALSE(hub->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    EXPECT_LE(UntilOpen(1.5f), 1.05f);
    EXPECT_TRUE(hub->isOpen);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
    EXPECT_EQ(counter->shown, 2);
}

TEST_F(NetworkCheckerTest, ReconnectingAndClosingResumesTheLevelWhereItStopped) {
    Online(false);
    UntilOpen(1.5f);
    const float frozenAt = runner->z();
    engine.RunSeconds(3);
    Online(true);
    engine.RunSeconds(2);
    EXPECT_TRUE(hub->isOpen) << "only the player closes it";
    hub->Close();
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(hub->isOpen);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    EXPECT_NEAR(runner->z(), frozenAt, 0.05f);
    engine.RunSeconds(3);
    EXPECT_FALSE(hub->isOpen);
    EXPECT_NEAR(runner->z(), frozenAt + 3, 0.1f);
}

TEST_F(NetworkCheckerTest, NoPopupIsLeftListeningOnceItIsGone) {
    engine.Destroy(hub->sceneObject());
    engine.RunFrames(1);
    Online(false);
    engine.RunSeconds(2);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

}  // namespace
