runway_bench(bench_store store_bench.cpp rw_system)
