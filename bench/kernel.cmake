karatool_bench(bench_kernel SOURCES kernel_bench.cpp LIBS kernel karatool_win)
