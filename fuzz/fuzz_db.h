#pragma once
// DBController as the store harnesses start it.
#include "core/db_controller.h"

namespace rw::fuzz {

// The engine catches a throw out of Awake, logs it and goes on with a half-read store; under the
// fuzzer such a throw ends the run, named by the terminate handler of fuzz_support.h.
class StrictDBController : public DBController {
public:
    void CustomAwake() override { Run(*this); }

private:
    static void Run(DBController& db) noexcept { db.DBController::CustomAwake(); }
};

}  // namespace rw::fuzz
