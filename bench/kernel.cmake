karatool_bench(bench_kernel SOURCES kernel_bench.cpp geo_bench.cpp LIBS engine kernel karatool_win)
