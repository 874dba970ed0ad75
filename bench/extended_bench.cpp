// The cost of one operation of the software extended type (beside the x87's
// where there is one), and the decoder computing in it.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/extended_float.h"

namespace tavik {
namespace {

// Operands like the decoder's: durations of a few ms, two decimals.
template <class Real>
std::vector<Real> Operands() {
  std::mt19937_64 random(7);
  std::vector<Real> values;
  for (int i = 0; i < 1024; ++i)
    values.push_back(Real(static_cast<double>(random() % 5000 + 1) / 100));
  return values;
}

template <class Real, class Operation>
void RunOperation(benchmark::State& state, Operation operation) {
  const std::vector<Real> values = Operands<Real>();
  std::size_t i = 0;
  for (auto _ : state) {
    const Real& a = values[i & 1023];
    const Real& b = values[(i + 1) & 1023];
    auto result = operation(a, b);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

template <class Real>
void BM_ExtendedAdd(benchmark::State& state) {
  RunOperation<Real>(state, [](Real a, Real b) { return a + b; });
}
template <class Real>
void BM_ExtendedMultiply(benchmark::State& state) {
  RunOperation<Real>(state, [](Real a, Real b) { return a * b; });
}
template <class Real>
void BM_ExtendedDivide(benchmark::State& state) {
  RunOperation<Real>(state, [](Real a, Real b) { return a / b; });
}
template <class Real>
void BM_ExtendedCompare(benchmark::State& state) {
  RunOperation<Real>(state, [](Real a, Real b) { return a < b; });
}
template <class Real>
void BM_ExtendedToDouble(benchmark::State& state) {
  RunOperation<Real>(state, [](Real a, Real) { return static_cast<double>(a); });
}
template <class Real>
void BM_ExtendedFromDouble(benchmark::State& state) {
  RunOperation<Real>(state, [](Real, Real b) {
    double d = static_cast<double>(b);
    benchmark::DoNotOptimize(d);
    return Real(d);
  });
}

#define TAVIK_EXTENDED_BENCHMARKS(Real)          \
  BENCHMARK_TEMPLATE(BM_ExtendedAdd, Real);      \
  BENCHMARK_TEMPLATE(BM_ExtendedMultiply, Real); \
  BENCHMARK_TEMPLATE(BM_ExtendedDivide, Real);   \
  BENCHMARK_TEMPLATE(BM_ExtendedCompare, Real);  \
  BENCHMARK_TEMPLATE(BM_ExtendedToDouble, Real); \
  BENCHMARK_TEMPLATE(BM_ExtendedFromDouble, Real);

TAVIK_EXTENDED_BENCHMARKS(SoftExtended)
TAVIK_EXTENDED_BENCHMARKS(long double)

}  // namespace
}  // namespace tavik
