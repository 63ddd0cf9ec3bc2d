karatool_bench(bench_engine2d SOURCES engine2d_bench.cpp LIBS engine)
