runway_bench(bench_audio audio_bench.cpp rw_audio)
