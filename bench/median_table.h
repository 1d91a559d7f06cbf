#pragma once
// One time per benchmark and argument, for a summary printed after the run: the median of the
// repetitions, whether the runs themselves or only their aggregates were reported
// (--benchmark_report_aggregates_only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class MedianTable {
public:
    using Run = benchmark::BenchmarkReporter::Run;

    void Add(const Run& run) {
        if (run.error_occurred) return;
        Entry& e = entries_[{run.run_name.function_name, run.run_name.args}];
        if (run.run_type == Run::RT_Iteration) {
            e.samples.push_back(Microseconds(run));
        } else if (run.aggregate_name == "median") {
            e.median = Microseconds(run);
        }
    }

    // Real time per iteration in microseconds; NAN when the benchmark did not run.
    double Get(const std::string& name, const std::string& args) const {
        auto it = entries_.find({name, args});
        if (it == entries_.end()) return NAN;
        const Entry& e = it->second;
        if (!std::isnan(e.median)) return e.median;
        if (e.samples.empty()) return NAN;
        std::vector<double> s = e.samples;
        std::sort(s.begin(), s.end());
        size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }

private:
    struct Entry {
        std::vector<double> samples;  // one per repetition
        double median = NAN;          // the library's, when it computed one
    };
    static double Microseconds(const Run& run) {
        return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
               benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::map<std::pair<std::string, std::string>, Entry> entries_;
};

}  // namespace bench
