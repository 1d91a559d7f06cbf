// PlayerController: the win and fail sequences at the end of a level, the review rule and the
// level analytics.
#include <cmath>
#include <string>

#include "core/db_controller.h"
#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "core/sound_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "player/player_controller.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_remote_config_controller.h"
#include "services/firebase_tracking.h"
#include "services/in_app_review_controller.h"

namespace {

// Gives null both without a GameHelper and when its hubs reference is empty, so the routines below
// test the result before using it.
ILevelHubs* Hubs() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->hubs.Get() : nullptr;
}

void AskInterstitial() {
    // The end-of-game event goes out even when there is no ad controller, so its count is not a
    // count of ads shown.
    if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->ShowInterstitial();
    FirebaseTracking::TrackingInterEndGame();
}

std::string Text(int value) { return std::to_string(value); }

}  // namespace

// Chooses between the key cards and the win hub. The cards need at least three keys and a skin
// still locked; without a database the key count is 0, which leads to the hub. The cards come back
// through here with isSkipKeySys true, and without that flag a player still holding three keys
// would be sent to them again.
void PlayerController::ShowWinPopup(float delay, bool isSkipKeySys) {
    DBController* db = DBController::Instance();
    if (db) db->IS_FIRST_TIME_PLAY(false);
    const int keys = db ? db->NUM_OF_KEY() : 0;
    if (isSkipKeySys || keys < 3 || GameHelper::CheckIsAllSkinUnlocked()) {
        StartRoutine(ShowWinHub(delay));
    } else {
        StartRoutine(OpenKeySystem(delay));
    }
}

rw::Routine PlayerController::OpenKeySystem(float delay) {
    co_await rw::WaitForSeconds(delay);
    ILevelHubs* hubs = Hubs();
    if (hubs && hubs->OpenKeySystem()) co_return;  // the cards call ShowWinPopup(1, true) when they close
    // A level without key cards would never reach its win hub: go on without them.
    rw::Log::Warning("No key cards in this level: going on to the win hub");
    // The delay has already been waited out above, so the hub starts with 0.
    StartRoutine(ShowWinHub(0));
}

void PlayerController::ShowFailPopup(float delay, bool isDead) { StartRoutine(ShowFailHub(delay, isDead)); }

rw::Routine PlayerController::ShowWinHub(float delay) {
    // The flag below is shared between this routine and the panel's callback, so it stays valid
    // whichever of them is released first.
    co_await rw::WaitForSeconds(delay);
    // The level reward panel, when there is one, closes before the sequence goes on.
    auto rewardDone = std::make_shared<bool>(false);
    ILevelHubs* hubs = Hubs();
    if (hubs && hubs->OpenLevelReward([rewardDone] { *rewardDone = true; })) {
        rw::WaitUntil closed([rewardDone] { return *rewardDone; });
        // The panel may have called back before OpenLevelReward returned, in which case there is
        // nothing to wait for.
        if (!*rewardDone) co_await closed;
    }
    AskInterstitial();
    if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundName::Sound_WinGame, false);
    // The play must be counted before the next two calls: TrackingFirebase compares the stored
    // count with its milestones and CheckReview tests the other counter. Counted later, both would
    // work with the number of the previous play.
    CountPlay();
    TrackingFirebase(true, "");
    CheckReview();
    if (GameHelper* helper = GameHelper::Instance()) helper->ShowWinHub();
}

// Follows the same order as the win sequence from the interstitial on, so a lost level also counts
// as a play and can bring up the review request.
rw::Routine PlayerController::ShowFailHub(float delay, bool isDead) {
    co_await rw::WaitForSeconds(delay);
    AskInterstitial();
    if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundName::Sound_FailGame, false);
    CountPlay();
    // The failing reason is passed on only for a death; another failure is reported as plain
    // FAILED.
    TrackingFirebase(false, isDead ? GameControllerState::failingReason : "FAILED");
    CheckReview();
    if (GameHelper* helper = GameHelper::Instance()) helper->ShowFailHub(0);
}

// Raises two separate counters: the one in GameControllerState drives the review rule, the one in
// the database drives the milestone events. The second is skipped without a database.
void PlayerController::CountPlay() {
    ++GameControllerState::gamePlayNum;
    if (DBController* db = DBController::Instance()) db->GAMEPLAY_NUM(db->GAMEPLAY_NUM() + 1);
}

// Tells whether this play is one for the review request. With first 3 and again 6, plays 3, 9 and
// 15 give d = 0, 6 and 12 and are due, while play 5 gives 2 and is not. An again of 0 leaves only
// the play equal to first, and -1 makes every play due. Handling 0 apart also keeps it out of the
// modulo, where it would be a division by zero.
bool PlayerController::ReviewDue(int64_t gamePlayNum, int64_t first, int64_t again) {
    const int64_t d = gamePlayNum - first;
    int64_t r = 0;
    if (again == 0) r = d;
    else if (again == -1) r = 0;
    else r = d % again;  // truncated toward zero: the sign of d
    return r == 0;
}

void PlayerController::CheckReview() {
    DBController* db = DBController::Instance();
    // A count of 0 or 1 passes, so at most two requests are made under one stored count.
    if (!db || db->IS_REVIEW() || db->NUM_OF_SHOW_REVIEW() > 1) return;
    // These values hold only when there is no remote config controller.
    int64_t first = 3, again = 6;
    if (FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::Instance()) {
        first = remote->NumToShowInAppReview();
        again = remote->NumToShowInAppReviewAgain();
    }
    if (!ReviewDue(GameControllerState::gamePlayNum, first, again)) return;
    // The try is counted before the request and also when no review controller exists, so it uses
    // up one of the two.
    db->NUM_OF_SHOW_REVIEW(db->NUM_OF_SHOW_REVIEW() + 1);
    if (InAppReviewController* review = InAppReviewController::Instance()) review->ReviewRequest();
}

void PlayerController::TrackingFirebase(bool isFinish, const std::string& failStatus) {
    // Rounded half to even, as the flow's startTime is.
    const int now = static_cast<int>(std::nearbyint(rw::Time::time()));
    // On a win failStatus is ignored. The status is kept in GameControllerState as well as sent
    // with the event below.
    GameControllerState::levelStatus = isFinish ? std::string("FINISH") : failStatus;
    // The length is a difference of two whole numbers: a start at 4 and an end at 31 are sent as
    // "27".
    FirebaseTracking::TrackingLevelLength(
        Text(now - GameControllerState::startTime), Text(LevelGame::LEVEL), std::nullopt,
        GameControllerState::levelStatus, Text(info.beauty), Text(info.weight), std::nullopt,
        Text(GameControllerState::hamburger), Text(GameControllerState::cucumber), Text(GameControllerState::lipStick),
        Text(GameControllerState::mud), Text(GameControllerState::upgradeStyle), Text(GameControllerState::key));
    DBController* db = DBController::Instance();
    // Each milestone needs an exact match, so it depends on CountPlay adding one per level end.
    // Wins and losses both arrive here, and without a database the 0 matches no case.
    switch (db ? db->GAMEPLAY_NUM() : 0) {
        case 3: FirebaseTracking::TrackingFinish3GamePlay(); break;
        case 5: FirebaseTracking::TrackingFinish5GamePlay(); break;
        case 10: FirebaseTracking::TrackingFinish10GamePlay(); break;
        case 15: FirebaseTracking::TrackingFinish15GamePlay(); break;
        case 20: FirebaseTracking::TrackingFinish20GamePlay(); break;
        default: break;
    }
}
