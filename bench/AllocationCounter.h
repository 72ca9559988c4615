#pragma once
// Every allocation of the benchmark process through operator new, counted, so a benchmark can
// tell what a frame allocates (the replacement lives in AllocationCounter.cpp).
namespace truck::bench {
long long AllocationCount();
}  // namespace truck::bench
