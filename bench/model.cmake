karatool_bench(bench_model SOURCES model_bench.cpp LIBS model)
