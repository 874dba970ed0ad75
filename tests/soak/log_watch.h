// The lines the main window's log gained since the last look. The log grows at
// the top, one block per line, so the new lines are the first blocks.
#pragma once

#include <QStringList>

class QPlainTextEdit;

namespace tavik::soak {

class LogWatch {
 public:
  explicit LogWatch(QPlainTextEdit* log) : log_(log) {}

  // The lines added since the last call, oldest first.
  [[nodiscard]] QStringList Take();
  // After the log was cleared: nothing in it counts as new.
  void Reset();

  // Lines and characters the log holds now.
  [[nodiscard]] int Lines() const;
  [[nodiscard]] qsizetype Characters() const;

 private:
  QPlainTextEdit* log_;
  int seen_ = 0;
};

}  // namespace tavik::soak
