// Benchmark entry point for the benchmarks that need windows (see window_benchmarks.h).
#include "bench/window_benchmarks.h"

int main(int argc, char* argv[]) {
  return tavik::RunWindowBenchmarks(argc, argv);
}
