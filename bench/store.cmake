runway_bench(store_bench store_bench.cpp rw_system)
