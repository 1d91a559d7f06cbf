runway_bench(bench_render render_bench.cpp rw_backend)
target_compile_definitions(bench_render PRIVATE RUNWAY_DATA_DIR="${RUNWAY_SOURCE_DATA_DIR}")
