karatool_bench(bench_mesh SOURCES mesh_bench.cpp LIBS engine_mesh)
