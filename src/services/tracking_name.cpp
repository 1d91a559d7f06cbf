/*
 * Maps the two tracking enums to the text that analytics and the log use. Both functions are plain
 * switches over the members, returning string literals, so the pointers stay valid for the whole
 * run and nobody frees them. TrackingHelper calls them for each event and each parameter.
 */
#include "services/tracking_name.h"

// The text depends on the member and not on its number, so renumbering the enum leaves the sent
// names alone, while changing a literal here starts a new event name in the analytics.
const char* TrackingNameText(TrackingName name) {
    switch (name) {
        case TrackingName::FINISH_3_GAMEPLAY: return "FINISH_3_GAMEPLAY";
        case TrackingName::FINISH_5_GAMEPLAY: return "FINISH_5_GAMEPLAY";
        case TrackingName::FINISH_10_GAMEPLAY: return "FINISH_10_GAMEPLAY";
        case TrackingName::FINISH_15_GAMEPLAY: return "FINISH_15_GAMEPLAY";
        case TrackingName::FINISH_20_GAMEPLAY: return "FINISH_20_GAMEPLAY";
        case TrackingName::LEVEL_LENGTH: return "LEVEL_LENGTH";
        case TrackingName::SHOP_BUTTON: return "SHOP_BUTTON";
        case TrackingName::SKIN_UNLOCK: return "SKIN_UNLOCK";
        case TrackingName::HENTAI_MAN: return "HENTAI_MAN";
        case TrackingName::BED: return "BED";
        case TrackingName::REWARD_UNLOCKSKIN: return "REWARD_UNLOCKSKIN";
        case TrackingName::REWARD_UPGRADE: return "REWARD_UPGRADE";
        case TrackingName::INTER_HENTAIMAN: return "INTER_HENTAIMAN";
        case TrackingName::INTER_ENDGAME: return "INTER_ENDGAME";
        case TrackingName::REWARD_REVIVE: return "REWARD_REVIVE";
        case TrackingName::REWARD_KEY: return "REWARD_KEY";
    }
    // Reached by a value with no case above, such as 16 cast to TrackingName. The switch has no
    // default, which lets compilers warn when a new member is left out.
    return "UNKNOWN";
}

// Some texts also occur as event names, LEVEL_LENGTH and HENTAI_MAN among them; there an event
// carries a parameter of its own name. Others differ: the BED event carries BED_STATUS, and
// SKIN_UNLOCK carries SKIN_ID.
const char* TrackingKeyText(TrackingKey key) {
    switch (key) {
        case TrackingKey::FINISH_3_GAMEPLAY: return "FINISH_3_GAMEPLAY";
        case TrackingKey::FINISH_5_GAMEPLAY: return "FINISH_5_GAMEPLAY";
        case TrackingKey::FINISH_10_GAMEPLAY: return "FINISH_10_GAMEPLAY";
        case TrackingKey::FINISH_15_GAMEPLAY: return "FINISH_15_GAMEPLAY";
        case TrackingKey::FINISH_20_GAMEPLAY: return "FINISH_20_GAMEPLAY";
        case TrackingKey::LEVEL_LENGTH: return "LEVEL_LENGTH";
        case TrackingKey::LEVEL_UP: return "LEVEL_UP";
        case TrackingKey::LEVEL_MODE: return "LEVEL_MODE";
        case TrackingKey::LEVEL_STATUS: return "LEVEL_STATUS";
        case TrackingKey::LEVEL_BEAUTY: return "LEVEL_BEAUTY";
        case TrackingKey::LEVEL_SHAPE: return "LEVEL_SHAPE";
        case TrackingKey::LEVEL_SPIN: return "LEVEL_SPIN";
        case TrackingKey::HAMBURGER: return "HAMBURGER";
        case TrackingKey::CUCUMBER: return "CUCUMBER";
        case TrackingKey::LIPSTICK: return "LIPSTICK";
        case TrackingKey::OBSTACLE_MUD: return "OBSTACLE_MUD";
        case TrackingKey::REMOTE_NUMBER: return "REMOTE_NUMBER";
        case TrackingKey::UPGRADE_STYLE: return "UPGRADE_STYLE";
        case TrackingKey::KEY: return "KEY";
        case TrackingKey::SKIN_CLOTH_SET: return "SKIN_CLOTH_SET";
        case TrackingKey::SKIN_ID: return "SKIN_ID";
        case TrackingKey::FROM_ITEM: return "FROM_ITEM";
        case TrackingKey::HENTAI_MAN: return "HENTAI_MAN";
        case TrackingKey::BED_STATUS: return "BED_STATUS";
    }
    // The same fallback as for events: a key without a case would be sent as "UNKNOWN", and
    // several such keys in one event would share that name.
    return "UNKNOWN";
}
