/*
 * Maps an ad error code to its enumerator's name as constant text, which the local SDK writes into
 * its records of failed loads and displays.
 */
#include "platform/services/ad_mediation.h"

namespace rw {

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case AdErrorCode::SdkNotInitialized: return "SdkNotInitialized";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unspecified";
}

}  // namespace rw
