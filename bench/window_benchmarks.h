// Runs the benchmarks that need windows: an offscreen QApplication, and a
// settings file that keeps any shown main window from opening the machine's
// serial port.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "support/isolated_settings.h"

namespace tavik {

inline int RunWindowBenchmarks(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  (void)testing::TestPaths();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tavik
