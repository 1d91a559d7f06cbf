#pragma once
// The attribution service: ad revenue reports. Thread-safe.
#include <string>

namespace rw {

// One paid impression, as the mediation SDK reported it.
struct AdRevenueData {
    std::string adPlatform;      // which mediation SDK served it (see kAdPlatformMediation)
    std::string currency = "USD";
    double revenue = 0;
    std::string adUnitId;
    std::string adType;          // "INTERSTITIAL", "REWARD", "BANNER", "MREC"
    std::string adPrecision;     // the SDK's revenue precision
    std::string networkName;
    std::string placementName;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;

    // The service's identifier for our advert mediation SDK as ad platform.
    static constexpr const char* kAdPlatformMediation = "MediationSdk";

    virtual void AdRevenue(const AdRevenueData& data) = 0;
};

}  // namespace rw
