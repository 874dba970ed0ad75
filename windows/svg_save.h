// A whole train saved as SVG from the event loop: a few steps at once, and
// when that does not finish it, one step per pass of the loop with a
// progress dialog whose Cancel stops it. A failure, a lack of memory
// included, shows "Unable to write to <path>" and leaves no part of a file;
// the window and the session go on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <functional>
#include <memory>

#include "graph/train_svg_writer.h"

class QTimer;
class QWidget;

namespace tavik {

class Prompts;

class SvgSave : public QObject {
 public:
  // `done` hears whether the file was written (not when cancelled or failed).
  // A failure is reported through `prompts`, which outlives the save.
  SvgSave(QWidget* window, Prompts& prompts, std::unique_ptr<TrainSvgWriter> writer, QString path,
          std::function<void(bool written)> done);
  ~SvgSave() override;

  // Runs steps for a moment; returns whether the save is still going on (it
  // then shows its progress and goes on from the event loop).
  bool Start();
  [[nodiscard]] bool Running() const { return writer_ != nullptr; }
  [[nodiscard]] QProgressDialog* Progress() const { return progress_; }
  // What Cancel does: stops, and removes what was written.
  void Cancel();

 private:
  // Steps until done, failed or `budget_ms` passed; false once it stopped.
  bool RunFor(int budget_ms);
  void Stop(bool written, bool failed);

  QWidget* window_;
  Prompts& prompts_;
  std::unique_ptr<TrainSvgWriter> writer_;
  QString path_;
  std::function<void(bool)> done_;
  QPointer<QProgressDialog> progress_;
  QTimer* timer_ = nullptr;
};

}  // namespace tavik
