#pragma once
// Advert and review tunings from the remote configuration service: defaults registered, remote
// values fetched and activated once per run, then kept as typed fields that the game reads.
// Persistent singleton of the boot scene.
#include <cstdint>

#include "core/singleton.h"
#include "platform/engine/routine.h"
#include "platform/services/remote_config.h"

class FirebaseRemoteConfigController : public Utils::Singleton<FirebaseRemoteConfigController> {
public:
    // Registers the defaults, fetches, then activates and reads the values. The service's
    // completions are awaited on the main thread, so the fields are only written there.
    void FetchData();
    void InitializingRemoteConfig() { FetchData(); }
    // The fetch task: from the server every time in a debug build ("app.debugBuild").
    rw::Task<void> InitRemoteConfig();
    // Activates the last fetched values and reads them once activation ends.
    void ActivateRemoteConfigValues();

    // The nine keys with their registered defaults.
    static rw::ConfigDefaults Defaults();

    int32_t NumInterAdsAfterGameSession() const { return numInterAdsAfterGameSession; }
    int64_t NumToShowInAppReview() const { return numToShowInAppReview; }
    bool HasFocusAd() const { return focusAd; }
    int64_t NumPauseToShowInter() const { return numPauseToShowInter; }
    bool EnableShowPauseInter() const { return enableShowPauseInter; }
    int64_t NumToShowInAppReviewAgain() const { return numToShowInAppReviewAgain; }
    bool InterAdWhenCollisionMud() const { return interAdWhenCollisionMud; }
    bool InterAdWhenMeetHentaiMan() const { return interAdWhenMeetHentaiMan; }
    int64_t ShopTimeToShowInter() const { return shopTimeToShowInter; }
    // True once the first activation has run.
    bool IsInitializing() const { return isInitializing; }

    // Values before activation (note enableShowPauseInter: false here, true by default).
    int32_t numInterAdsAfterGameSession = 2;
    int64_t numToShowInAppReview = 3;
    bool focusAd = false;
    int64_t numPauseToShowInter = 2;
    bool enableShowPauseInter = false;
    int64_t numToShowInAppReviewAgain = 6;
    bool interAdWhenCollisionMud = false;
    bool interAdWhenMeetHentaiMan = false;
    int64_t shopTimeToShowInter = 0;
    bool isInitializing = false;

private:
    rw::Routine FetchRoutine();
    rw::Routine ActivateRoutine();
    void ReadActivatedValues();
};
