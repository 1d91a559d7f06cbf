// Push messages: each line of the inbox through LocalPushMessaging::ParseMessage.
// links: rw_services
// seeds: fuzz/seeds/push_message/*
// max_len: 8192
// dict: fuzz/json.dict
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/services/local_push.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Split as the inbox reader splits the file.
    std::string_view text = rw::fuzz::Text(data, size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        rw::PushMessage message;
        rw::LocalPushMessaging::ParseMessage(line, message);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
