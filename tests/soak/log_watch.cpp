// LogWatch.
#include "soak/log_watch.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace tavik::soak {

int LogWatch::Lines() const {
  // Every line ends in a break, so the last block is always the empty one behind it.
  return log_->document()->blockCount() - 1;
}

qsizetype LogWatch::Characters() const {
  return log_->document()->characterCount();
}

QStringList LogWatch::Take() {
  const int lines = Lines();
  const int fresh = lines - seen_;
  QStringList taken;
  QTextBlock block = log_->document()->begin();
  for (int i = 0; i < fresh && block.isValid(); ++i, block = block.next()) {
    taken.prepend(block.text());
  }
  seen_ = lines;
  return taken;
}

void LogWatch::Reset() {
  seen_ = Lines();
}

}  // namespace tavik::soak
