/*
 * Runs the remote configuration in two chained routines: FetchRoutine registers the defaults and
 * fetches, then starts ActivateRoutine, which activates and copies the values into the public
 * fields. Each stage awaits the one before, so the defaults are in place before the fetch begins.
 * No stage checks whether its task succeeded; the chain goes on to the reading either way. Until
 * then the fields hold their initialisers from the header.
 */
#include "services/firebase_remote_config_controller.h"

#include "platform/services/services.h"
#include "platform/system/settings.h"
#include "services/ad/applovin_max_controller.h"
#include "services/task_wait.h"

rw::ConfigDefaults FirebaseRemoteConfigController::Defaults() {
    return {
        {"inter_ads_after_session", int64_t{2}},
        {"show_in_app_review", int64_t{3}},
        {"focus_ad", false},
        {"pause_time_to_show_inter", int64_t{2}},
        {"enable_show_pause_inter", true},
        {"num_show_in_app_review_again", int64_t{6}},
        {"inter_ad_when_collision_mud", false},
        {"inter_ad_when_met_hentai_man", false},
        {"shop_time_to_show_inter", int64_t{0}},
    };
}

void FirebaseRemoteConfigController::FetchData() { StartRoutine(FetchRoutine()); }

rw::Task<void> FirebaseRemoteConfigController::InitRemoteConfig() {
    auto& config = rw::Services::RemoteConfig();
    if (rw::Settings::GetBool("app.debugBuild", false)) return config.FetchAsync(0);
    return config.FetchAsync();
}

rw::Routine FirebaseRemoteConfigController::FetchRoutine() {
    TaskWait<void> defaults(rw::Services::RemoteConfig().SetDefaultsAsync(Defaults()));
    // Awaited first so that every key read later has a registered default behind it.
    co_await defaults;
    // Activation follows the fetch whether it succeeded or not.
    TaskWait<void> fetched(InitRemoteConfig());
    co_await fetched;
    ActivateRemoteConfigValues();
}

void FirebaseRemoteConfigController::ActivateRemoteConfigValues() { StartRoutine(ActivateRoutine()); }

rw::Routine FirebaseRemoteConfigController::ActivateRoutine() {
    TaskWait<bool> activated(rw::Services::RemoteConfig().ActivateAsync());
    // The bool result is not looked at: the fields are read again even when activation brought
    // nothing new.
    co_await activated;
    ReadActivatedValues();
}

void FirebaseRemoteConfigController::ReadActivatedValues() {
    const auto& config = rw::Services::RemoteConfig();
    isInitializing = true;
    // The one count kept in 32 bits, hence the cast; the other counts stay 64-bit as the service
    // gives them.
    numInterAdsAfterGameSession = static_cast<int32_t>(config.GetValue("inter_ads_after_session").LongValue());
    numToShowInAppReview = config.GetValue("show_in_app_review").LongValue();
    focusAd = config.GetValue("focus_ad").BooleanValue();
    numPauseToShowInter = config.GetValue("pause_time_to_show_inter").LongValue();
    enableShowPauseInter = config.GetValue("enable_show_pause_inter").BooleanValue();
    numToShowInAppReviewAgain = config.GetValue("num_show_in_app_review_again").LongValue();
    interAdWhenCollisionMud = config.GetValue("inter_ad_when_collision_mud").BooleanValue();
    // The advert controller is handed its own setting here; with no instance yet, only the field
    // records it.
    if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->SetFocusAd(focusAd);
    shopTimeToShowInter = config.GetValue("shop_time_to_show_inter").LongValue();
    interAdWhenMeetHentaiMan = config.GetValue("inter_ad_when_met_hentai_man").BooleanValue();
}
