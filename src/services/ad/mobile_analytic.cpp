/*
 * Passes advert activity and revenue on to the outside services, keeping no state between calls.
 * User actions and impressions become analytics events, while revenue also goes to the attribution
 * service as a filled record. Callers choose the advert type names, which may differ between the
 * two services.
 */
#include "services/ad/mobile_analytic.h"

#include "platform/engine/log.h"
#include "platform/services/services.h"

namespace Velk::Ad {

void MobileAnalytic::SendUserActivity(const std::string& adType, const std::string& userAction,
                                      const std::optional<std::string>& status) {
    // The status key is passed even when the optional is empty, so the event has the same three
    // keys for a click as for a closed rewarded advert.
    rw::Services::Analytics().LogEvent(
        "user_ad_activity", {{"ad_type", adType}, {"user_action", userAction}, {"status", status}});
}

void MobileAnalytic::SendLTV(const std::string& adUnitId, const std::string& adType, const std::string& countryCode,
                             const std::string& adNetwork, const std::string& placement,
                             const std::string& creativeIden, const std::string& revenue) {
    rw::Log::Info("Starting tracking ad value...");
    // The revenue arrives already formatted as decimal text and is passed on unchanged.
    rw::Services::Analytics().LogEvent("max_ad_impression", {{"ad_type", adType},
                                                             {"country_code", countryCode},
                                                             {"revenue", revenue},
                                                             {"ad_network_name", adNetwork},
                                                             {"placement", placement}});
}

void MobileAnalytic::SendAdRevenueToSingular(double revenue, const std::string& adUnitId, const std::string& adType,
                                             const std::string& precision, const std::string& networkName,
                                             const std::string& placementName) {
    rw::AdRevenueData data;
    data.adPlatform = rw::AttributionService::kAdPlatformMediation;
    // The currency is fixed and nothing is converted, so the revenue handed in has to be in US
    // dollars already.
    data.currency = "USD";
    data.revenue = revenue;
    data.adUnitId = adUnitId;
    data.adType = adType;
    data.adPrecision = precision;
    data.networkName = networkName;
    data.placementName = placementName;
    rw::Services::Attribution().AdRevenue(data);
}

}  // namespace Velk::Ad
