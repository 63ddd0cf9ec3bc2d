karatool_bench(bench_placement SOURCES placement_bench.cpp LIBS karatool_gl)
