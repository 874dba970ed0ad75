// The graph windows of one Decode Line window: made, numbered, found and
// destroyed in one place.
#pragma once

#include <QPointer>
#include <QString>
#include <vector>

#include "windows/graph_window.h"

class QWidget;

namespace tavik {

class Prompts;

class GraphWindows {
 public:
  // `owner` is the window the graph windows belong to (they stay above it);
  // none for windows of their own. Their boxes and dialogs go through
  // `prompts`, which outlives them.
  explicit GraphWindows(Prompts& prompts, QWidget* owner = nullptr)
      : prompts_(prompts), owner_(owner) {}
  // Destroys every graph window still there, the newest first.
  ~GraphWindows();
  GraphWindows(const GraphWindows&) = delete;
  GraphWindows& operator=(const GraphWindows&) = delete;

  // Makes, numbers and shows a graph window of `durations`, captioned
  // "Decoded Line Graph <number> <file_name>". No window is ever refused.
  GraphWindow& Open(const QString& file_name, const QString& durations);

  // How many were made, which is the number of the newest.
  [[nodiscard]] int Count() const { return static_cast<int>(windows_.size()); }
  // The window numbered `number` (from 1), or nullptr once it was destroyed.
  [[nodiscard]] GraphWindow* At(int number) const;

  // Destroys every graph window, the newest first; numbering starts again at 1.
  void DestroyAll();

 private:
  Prompts& prompts_;
  QWidget* owner_;
  std::vector<QPointer<GraphWindow>> windows_;
};

}  // namespace tavik
