karatool_bench(bench_translator SOURCES translator_bench.cpp LIBS translator)
