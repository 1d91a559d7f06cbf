/*
 * Turns one feedback submission into a JSON body and passes it to the APIRequest singleton looked
 * up at construction. The outcome reaches the caller only through the callback.
 */
#include "services/api_controller.h"

#include "platform/engine/json_text.h"
#include "platform/system/device.h"

std::string ReqFeedback::ToJson() const {
    rw::Json body;
    body["project_id"] = project_id;
    body["ad_id"] = ad_id;
    body["star"] = star;
    body["feedback"] = feedback;
    body["package_name"] = package_name;
    // Text typed on a phone may hold broken UTF-8; it is sent mended, not refused.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

APIController::APIController() : requestAPI(APIRequest::Instance()) {}

void APIController::SendFeedback(const std::string& projectId, const std::string& adId, int star,
                                 const std::string& feedback, APIRequest::Callback callback) {
    // Looked up again through the reference at each send, because the singleton may be absent.
    APIRequest* api = requestAPI.Get();
    if (!api) {
        if (callback) callback("no request service in this scene", std::nullopt);
        return;
    }
    ReqFeedback request{projectId, adId, star, feedback, rw::Device::packageIdentifier()};
    api->Request(APIRequest::APIMethod::Post, kFeedbackPath, request.ToJson(), {contentType}, std::move(callback));
}
