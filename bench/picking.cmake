karatool_bench(bench_picking SOURCES picking_bench.cpp LIBS karatool_view)
