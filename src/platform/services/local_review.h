#pragma once
// The local store review flow: an engine system.
//
// RequestReviewFlow completes on the main thread a frame later with a review information
// (or PlayStoreNotFound while "review.available" is false). LaunchReviewFlow shows a small
// rating dialog on a top canvas, five stars and "Not now", and completes when the user
// answers; the answer goes to "reviews.jsonl" in the data folder, never to the game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/json_lines.h"
#include "platform/services/review.h"

namespace rw {

struct LocalReviewOptions {
    bool available = true;        // "review.available"
    bool showDialog = true;       // "review.showDialog": false answers "Not now" at once
    static LocalReviewOptions FromSettings();
};

class ReviewDialog;

class LocalReviewManager : public ReviewService, public EngineSystem {
public:
    explicit LocalReviewManager(Engine& engine, LocalReviewOptions options = LocalReviewOptions::FromSettings());
    ~LocalReviewManager() override;

    Task<ReviewInfo> RequestReviewFlow() override;
    Task<void> LaunchReviewFlow(const ReviewInfo& info) override;

    void BeginFrame() override;

    // The dialog's buttons; tests call them directly too.
    void ChooseStars(int stars);   // 1 to 5
    void NotNow();
    bool dialogOpen() const { return launched_.has_value(); }
    const ReviewDialog* dialog() const { return dialog_.get(); }
    const std::filesystem::path& recordFile() const { return record_.file(); }

private:
    void Answer(std::optional<int> stars);

    Engine& engine_;
    LocalReviewOptions options_;
    JsonLinesFile record_;
    int64_t nextId_ = 1;
    std::vector<int64_t> issued_;
    std::vector<TaskSource<ReviewInfo>> requests_;   // answered in the next BeginFrame
    std::optional<TaskSource<void>> launched_;
    std::unique_ptr<ReviewDialog> dialog_;
};

}  // namespace rw
