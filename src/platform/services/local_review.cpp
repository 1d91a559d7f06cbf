/*
 * Plays the store's review flow inside the game and records its steps as JSON lines. Requests wait
 * in a queue until BeginFrame gives each an id or an error. A launch uses up one issued id and
 * parks its task in launched_, which marks the flow as open until Answer ends it, either from the
 * dialog or at once when dialogs are off.
 */
#include "platform/services/local_review.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/services/review_dialog.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

namespace rw {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::ErrorUnknown: return "ErrorUnknown";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::NoActiveFlow: return "NoActiveFlow";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    return "ErrorUnknown";
}

LocalReviewOptions LocalReviewOptions::FromSettings() {
    LocalReviewOptions o;
    o.available = Settings::GetBool("review.available", o.available);
    o.showDialog = Settings::GetBool("review.showDialog", o.showDialog);
    return o;
}

LocalReviewManager::LocalReviewManager(Engine& engine, LocalReviewOptions options)
    : engine_(engine), options_(options), record_(Paths::DataDir() / "reviews.jsonl") {
    // Made now: the dialog's canvas must not create it inside the frame's system loop.
    if (options_.showDialog) engine_.System<UISystem>();
}

LocalReviewManager::~LocalReviewManager() {
    Services::Forget(this);
    // The dialog's callbacks capture this, so it goes while the members they use still exist.
    dialog_.reset();
}

Task<ReviewInfo> LocalReviewManager::RequestReviewFlow() {
    TaskSource<ReviewInfo> source;
    requests_.push_back(source);
    return source.task();
}

Task<void> LocalReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    TaskSource<void> source;
    // ReviewInfo is a plain number that callers can copy, so this list is what enforces one launch
    // per id.
    auto issued = std::find(issued_.begin(), issued_.end(), info.id);
    if (issued == issued_.end()) {
        record_.Append(Json{{"launch", info.id}, {"error", ReviewErrorCodeName(ReviewErrorCode::NoActiveFlow)}});
        source.SetError(static_cast<int>(ReviewErrorCode::NoActiveFlow), "review information not issued or already used");
        return source.task();
    }
    // Removed before the check for an open flow: a launch that shows nothing still uses up its id.
    issued_.erase(issued);
    if (launched_) {
        // One dialog at a time; the store shows nothing for the second flow.
        record_.Append(Json{{"launch", info.id}, {"result", "not_shown"}});
        source.SetResult();
        return source.task();
    }
    record_.Append(Json{{"launch", info.id}});
    // Must be set before Answer, which dereferences it.
    launched_ = source;
    if (!options_.showDialog) {
        Answer(std::nullopt);
    } else {
        dialog_ = std::make_unique<ReviewDialog>(
            engine_, [this](int stars) { ChooseStars(stars); }, [this] { NotNow(); });
    }
    return source.task();
}

void LocalReviewManager::ChooseStars(int stars) {
    if (!launched_) return;
    // Out-of-range counts are pulled to the nearest end: 0 is recorded as 1 and 7 as 5.
    Answer(std::clamp(stars, 1, 5));
}

void LocalReviewManager::NotNow() {
    if (!launched_) return;
    Answer(std::nullopt);
}

// Requires an open flow; the callers check launched_ first. No value stands for "Not now".
void LocalReviewManager::Answer(std::optional<int> stars) {
    Json line = Json::object();
    if (stars) line["stars"] = *stars;
    else line["result"] = "not_now";
    record_.Append(line);
    dialog_.reset();
    // The task is copied out and launched_ cleared before completion, so code that reacts to it by
    // launching again finds no open flow.
    TaskSource<void> source = *launched_;
    launched_.reset();
    source.SetResult();
}

void LocalReviewManager::BeginFrame() {
    std::vector<TaskSource<ReviewInfo>> requests;
    // Taken out of the member first, so a request made while these are being answered waits for
    // the next frame and does not disturb the loop.
    requests.swap(requests_);
    for (auto& source : requests) {
        if (!options_.available) {
            record_.Append(Json{{"request", "error"}, {"error", ReviewErrorCodeName(ReviewErrorCode::PlayStoreNotFound)}});
            source.SetError(static_cast<int>(ReviewErrorCode::PlayStoreNotFound), "store not available");
            continue;
        }
        ReviewInfo info{nextId_++};
        // Listed before the task completes, so the receiver can launch with the id straight away.
        issued_.push_back(info.id);
        record_.Append(Json{{"request", info.id}});
        source.SetResult(info);
    }
}

}  // namespace rw
