// Counts the heap allocations of the program (operator new is replaced in
// alloc_counter.cpp), so a benchmark can report what one run allocated.
#pragma once

long AllocationCount();
