#pragma once
// The advert package's reports to the analytics and attribution services.
#include <optional>
#include <string>

namespace Velk::Ad {

class MobileAnalytic {
public:
    // "user_ad_activity": ad_type, user_action, status (no value when none).
    static void SendUserActivity(const std::string& adType, const std::string& userAction,
                                 const std::optional<std::string>& status = std::nullopt);
    // "max_ad_impression": ad_type, country_code, revenue, ad_network_name, placement.
    // The ad unit and creative identifier are not sent.
    static void SendLTV(const std::string& adUnitId, const std::string& adType, const std::string& countryCode,
                        const std::string& adNetwork, const std::string& placement,
                        const std::string& creativeIden, const std::string& revenue);
    // One ad-revenue record (USD) for the attribution service.
    static void SendAdRevenueToSingular(double revenue, const std::string& adUnitId, const std::string& adType,
                                        const std::string& precision, const std::string& networkName,
                                        const std::string& placementName);
};

}  // namespace Velk::Ad
