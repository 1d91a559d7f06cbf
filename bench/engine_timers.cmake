runway_bench(bench_engine_timers ${CMAKE_CURRENT_SOURCE_DIR}/engine_timers.cpp rw_engine)
