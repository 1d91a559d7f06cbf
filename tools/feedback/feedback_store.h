#pragma once
// The feedback service's database: one SQLite file, one row per accepted feedback with the time
// it arrived. Values reach SQL only as bound parameters. Safe to use from several threads.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "feedback_check.h"

struct sqlite3;

namespace feedback {

struct StoredFeedback {
    long long id = 0;
    std::string receivedAt;  // UTC, "2026-12-24T03:14:15Z"
    FeedbackRecord record;
};

class FeedbackStore {
public:
    FeedbackStore() = default;
    ~FeedbackStore();
    FeedbackStore(const FeedbackStore&) = delete;
    FeedbackStore& operator=(const FeedbackStore&) = delete;

    // Opens (or creates) the database and its table; false with a message on failure.
    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    // The new row's id, or nothing (error says why).
    std::optional<long long> Insert(const FeedbackRecord& record, std::string* error = nullptr);
    // Every row, oldest first.
    std::vector<StoredFeedback> All();

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace feedback
