// The summary takes the median of the repetitions, from the runs or from the aggregates alone.
#include "median_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using BenchRun = bench::MedianTable::Run;

// Google Benchmark divides the accumulated seconds by the iterations: Timed(7) stores 7e-5 s over
// 10, so 7e-6 s each. The unit changes only how the library reports the time, not its length, so
// 1500 in milliseconds is reported as 1.5 and must come back as 1500.
BenchRun Timed(double microseconds, benchmark::TimeUnit unit = benchmark::kMicrosecond) {
    BenchRun r;
    r.run_name.function_name = "Variant";
    r.run_name.args = "1000";
    r.time_unit = unit;
    r.iterations = 10;
    r.real_accumulated_time = microseconds * 1e-6 * 10;  // seconds, over the iterations
    return r;
}

BenchRun Aggregate(const char* name, double microseconds) {
    BenchRun r = Timed(microseconds);
    r.run_type = BenchRun::RT_Aggregate;
    r.aggregate_name = name;
    return r;
}

TEST(MedianTableTest, GivesTheMedianOfWhatWasReported) {
    struct Case {
        const char* what;
        std::vector<BenchRun> runs;
        double expected;
    };
    // Add drops a failed run before it makes an entry, so Get finds no key and returns NAN.
    BenchRun failed = Timed(1);
    failed.error_occurred = true;
    // The even count sorts to 1, 2, 4, 9, whose middle pair averages to 3.
    const Case cases[] = {
        {"one run", {Timed(7)}, 7},
        {"repetitions, the last not the median", {Timed(1), Timed(2), Timed(9)}, 2},
        {"an even count", {Timed(4), Timed(1), Timed(2), Timed(9)}, 3},
        {"another time unit", {Timed(1500, benchmark::kMillisecond)}, 1500},
        {"aggregates only", {Aggregate("mean", 4), Aggregate("median", 2), Aggregate("stddev", 3)}, 2},
        {"runs and aggregates", {Timed(1), Timed(3), Timed(8), Aggregate("median", 3), Aggregate("mean", 4)}, 3},
        {"a failed run", {failed}, NAN},
    };
    // A new table for each case, since the runs share one name and argument and would otherwise
    // pool their samples.
    for (const Case& c : cases) {
        bench::MedianTable table;
        for (const BenchRun& r : c.runs) table.Add(r);
        double got = table.Get("Variant", "1000");
        // NAN equals nothing, itself included, so it needs its own check.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.what;
        } else {
            EXPECT_NEAR(got, c.expected, 1e-9 * c.expected) << c.what;
        }
    }
    EXPECT_TRUE(std::isnan(bench::MedianTable().Get("Variant", "1000"))) << "nothing ran";
}

}  // namespace
