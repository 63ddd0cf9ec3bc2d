karatool_bench(bench_wizard SOURCES wizard_bench.cpp LIBS karatool_wizard_passes)
target_compile_definitions(bench_wizard PRIVATE KARATOOL_BENCH_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
