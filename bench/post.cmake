karatool_bench(bench_post SOURCES post_bench.cpp alloc_counter.cpp LIBS post_writer)
