// Remote configuration: a fetched source text through LocalRemoteConfig::ParseValues, then
// every value read as the game reads it.
// links: rw_services
// seeds: data/remote_config.json
// max_len: 16384
// dict: fuzz/json.dict
#include <map>
#include <string>

#include "fuzz_support.h"
#include "platform/services/local_remote_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    std::string error;
    if (!rw::LocalRemoteConfig::ParseValues(std::string(rw::fuzz::Text(data, size)), values, error)) return 0;
    for (const auto& [key, text] : values) {
        const rw::ConfigValue value(text, rw::ValueSource::RemoteValue);
        value.BooleanValue();
        value.LongValue();
        value.DoubleValue();
    }
    return 0;
}
