runway_bench(bench_engine engine_bench.cpp rw_engine)
