karatool_bench(bench_pocket SOURCES pocket_bench.cpp LIBS engine)
