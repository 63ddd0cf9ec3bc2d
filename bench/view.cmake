karatool_bench(bench_view SOURCES view_bench.cpp LIBS karatool_view)
