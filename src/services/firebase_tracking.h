#pragma once
// Gameplay and monetisation moments as analytics events. TrackingHelper is the one place that
// talks to the analytics service; FirebaseTracking builds each event's parameters in order.
#include <optional>
#include <string>
#include <vector>

#include "services/tracking_name.h"

// A parameter value: decimal text for numbers, or none.
using TrackingValue = std::optional<std::string>;

class TrackingHelper {
public:
    // Logs the event with its parameters ("\nName: KEY, Value: v" per parameter), then sends it.
    static void TrackingEvent(TrackingName name, const std::vector<TrackingParam>& param);
};

class FirebaseTracking {
public:
    static void TrackingFinish3GamePlay();
    static void TrackingFinish5GamePlay();
    static void TrackingFinish10GamePlay();
    static void TrackingFinish15GamePlay();
    static void TrackingFinish20GamePlay();
    static void TrackingLevelLength(const TrackingValue& levelLength, const TrackingValue& levelUp,
                                    const TrackingValue& levelMode, const TrackingValue& levelStatus,
                                    const TrackingValue& levelBeauty, const TrackingValue& levelShape,
                                    const TrackingValue& levelSpin, const TrackingValue& hamburgerCount,
                                    const TrackingValue& cucumberCount, const TrackingValue& lipStickCount,
                                    const TrackingValue& obstacleMudCount, const TrackingValue& upgradeStyleNum,
                                    const TrackingValue& numKey);
    static void TrackingShopButton(const TrackingValue& number);
    // from: "reward", "flip_card" or "shop".
    static void TrackingUnlockSkin(const TrackingValue& clothSet, const TrackingValue& skinId,
                                   const TrackingValue& from);
    static void TrackingMeetHentaiMan();
    // status: "WIN" or "FAILED".
    static void TrackingMeetBed(const TrackingValue& status);
    static void TrackingRewardAdUnlockSkin();
    static void TrackingRewardUpgrade();
    static void TrackingHentaimanInter();
    static void TrackingInterEndGame();
    static void TrackingRewardRevive();
    static void TrackingRewardKey();

    // The finish-count event for a games-played count of 3, 5, 10, 15 or 20; nothing otherwise.
    static void TrackingFinishGamePlayCount(int gamePlayNum);
};
