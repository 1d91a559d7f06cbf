/*
 * Turns moments of play into named analytics events. Each FirebaseTracking method picks an event
 * name and an ordered list of key and value pairs, then hands both to
 * TrackingHelper::TrackingEvent, which writes one log entry and sends the event. The class keeps
 * no state, so nothing here stops an event from being sent twice; callers decide when a moment
 * counts. Names and keys become text through the functions of tracking_name.
 */
#include "services/firebase_tracking.h"

#include "platform/engine/log.h"
#include "platform/services/services.h"

// Builds the service's parameter list and the log text in one pass, so both follow the caller's
// order. For TrackingFinish3GamePlay the list is the single pair FINISH_3_GAMEPLAY and "1", and
// the log reads "[Tracking] FINISH_3_GAMEPLAY", then on a new line "Name: FINISH_3_GAMEPLAY,
// Value: 1".
void TrackingHelper::TrackingEvent(TrackingName name, const std::vector<TrackingParam>& param) {
    std::vector<rw::AnalyticsParameter> parameters;
    std::string text;
    for (const TrackingParam& p : param) {
        parameters.push_back({TrackingKeyText(p.key), p.value});
        text += "\nName: ";
        text += TrackingKeyText(p.key);
        text += ", Value: ";
        // A missing value prints as empty text in the log, while the list above still carries it
        // to the service as no value. The log alone can't tell a missing value from an empty one.
        text += p.value.value_or("");
    }
    rw::Log::Info(std::string("[Tracking] ") + TrackingNameText(name) + text);
    rw::Services::Analytics().LogEvent(TrackingNameText(name), parameters);
}

// The five finish events share one shape: the key repeats the event's name and the value is the
// constant text "1".
void FirebaseTracking::TrackingFinish3GamePlay() {
    TrackingHelper::TrackingEvent(TrackingName::FINISH_3_GAMEPLAY, {{TrackingKey::FINISH_3_GAMEPLAY, "1"}});
}
void FirebaseTracking::TrackingFinish5GamePlay() {
    TrackingHelper::TrackingEvent(TrackingName::FINISH_5_GAMEPLAY, {{TrackingKey::FINISH_5_GAMEPLAY, "1"}});
}
void FirebaseTracking::TrackingFinish10GamePlay() {
    TrackingHelper::TrackingEvent(TrackingName::FINISH_10_GAMEPLAY, {{TrackingKey::FINISH_10_GAMEPLAY, "1"}});
}
void FirebaseTracking::TrackingFinish15GamePlay() {
    TrackingHelper::TrackingEvent(TrackingName::FINISH_15_GAMEPLAY, {{TrackingKey::FINISH_15_GAMEPLAY, "1"}});
}
void FirebaseTracking::TrackingFinish20GamePlay() {
    TrackingHelper::TrackingEvent(TrackingName::FINISH_20_GAMEPLAY, {{TrackingKey::FINISH_20_GAMEPLAY, "1"}});
}

// Matches exact counts, not thresholds: 5 sends the event for 5 only, while 4, 6 and 21 send
// nothing. A caller that skips a count therefore never sends that event, and one that passes the
// same count twice sends it twice.
void FirebaseTracking::TrackingFinishGamePlayCount(int gamePlayNum) {
    switch (gamePlayNum) {
        case 3: TrackingFinish3GamePlay(); break;
        case 5: TrackingFinish5GamePlay(); break;
        case 10: TrackingFinish10GamePlay(); break;
        case 15: TrackingFinish15GamePlay(); break;
        case 20: TrackingFinish20GamePlay(); break;
        default: break;
    }
}

// All thirteen arguments have the same type, so two swapped at a call still compile and end up
// under each other's key. Keep the order here, in the header and at the callers in step. An
// argument of std::nullopt still sends its key, without a value.
void FirebaseTracking::TrackingLevelLength(const TrackingValue& levelLength, const TrackingValue& levelUp,
                                           const TrackingValue& levelMode, const TrackingValue& levelStatus,
                                           const TrackingValue& levelBeauty, const TrackingValue& levelShape,
                                           const TrackingValue& levelSpin, const TrackingValue& hamburgerCount,
                                           const TrackingValue& cucumberCount, const TrackingValue& lipStickCount,
                                           const TrackingValue& obstacleMudCount,
                                           const TrackingValue& upgradeStyleNum, const TrackingValue& numKey) {
    TrackingHelper::TrackingEvent(TrackingName::LEVEL_LENGTH, {
                                                                  {TrackingKey::LEVEL_LENGTH, levelLength},
                                                                  {TrackingKey::LEVEL_UP, levelUp},
                                                                  {TrackingKey::LEVEL_MODE, levelMode},
                                                                  {TrackingKey::LEVEL_STATUS, levelStatus},
                                                                  {TrackingKey::LEVEL_BEAUTY, levelBeauty},
                                                                  {TrackingKey::LEVEL_SHAPE, levelShape},
                                                                  {TrackingKey::LEVEL_SPIN, levelSpin},
                                                                  {TrackingKey::HAMBURGER, hamburgerCount},
                                                                  {TrackingKey::CUCUMBER, cucumberCount},
                                                                  {TrackingKey::LIPSTICK, lipStickCount},
                                                                  {TrackingKey::OBSTACLE_MUD, obstacleMudCount},
                                                                  {TrackingKey::UPGRADE_STYLE, upgradeStyleNum},
                                                                  {TrackingKey::KEY, numKey},
                                                              });
}

// The number travels under REMOTE_NUMBER, a key whose text doesn't mention the shop.
void FirebaseTracking::TrackingShopButton(const TrackingValue& number) {
    TrackingHelper::TrackingEvent(TrackingName::SHOP_BUTTON, {{TrackingKey::REMOTE_NUMBER, number}});
}

// The origin text goes out unchecked under FROM_ITEM, so the spelling the caller uses is the one
// that reaches the analytics.
void FirebaseTracking::TrackingUnlockSkin(const TrackingValue& clothSet, const TrackingValue& skinId,
                                          const TrackingValue& from) {
    TrackingHelper::TrackingEvent(TrackingName::SKIN_UNLOCK, {{TrackingKey::SKIN_CLOTH_SET, clothSet},
                                                              {TrackingKey::SKIN_ID, skinId},
                                                              {TrackingKey::FROM_ITEM, from}});
}

// Sends one key with no value, unlike the advert events below, whose parameter list is empty.
void FirebaseTracking::TrackingMeetHentaiMan() {
    TrackingHelper::TrackingEvent(TrackingName::HENTAI_MAN, {{TrackingKey::HENTAI_MAN, std::nullopt}});
}

void FirebaseTracking::TrackingMeetBed(const TrackingValue& status) {
    TrackingHelper::TrackingEvent(TrackingName::BED, {{TrackingKey::BED_STATUS, status}});
}

// For these six events the name says everything: with an empty list the loop in TrackingEvent adds
// nothing, and the log entry is just the tag and the name.
void FirebaseTracking::TrackingRewardAdUnlockSkin() { TrackingHelper::TrackingEvent(TrackingName::REWARD_UNLOCKSKIN, {}); }
void FirebaseTracking::TrackingRewardUpgrade() { TrackingHelper::TrackingEvent(TrackingName::REWARD_UPGRADE, {}); }
void FirebaseTracking::TrackingHentaimanInter() { TrackingHelper::TrackingEvent(TrackingName::INTER_HENTAIMAN, {}); }
void FirebaseTracking::TrackingInterEndGame() { TrackingHelper::TrackingEvent(TrackingName::INTER_ENDGAME, {}); }
void FirebaseTracking::TrackingRewardRevive() { TrackingHelper::TrackingEvent(TrackingName::REWARD_REVIVE, {}); }
void FirebaseTracking::TrackingRewardKey() { TrackingHelper::TrackingEvent(TrackingName::REWARD_KEY, {}); }
