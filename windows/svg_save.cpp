// Stepping an SVG save from the event loop, with its progress and Cancel.
#include "windows/svg_save.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <new>

#include "base/errors.h"
#include "base/message_pattern.h"
#include "ui/prompts.h"

namespace tavik {
namespace {

// At first: long enough that a train of a few thousand durations is written
// at once, short enough that nobody waits without seeing why.
constexpr int kFirstBudgetMs = 150;
// Per pass of the event loop afterwards: the window stays responsive.
constexpr int kStepBudgetMs = 30;
constexpr int kProgressSteps = 1000;

}  // namespace

SvgSave::SvgSave(QWidget* window, Prompts& prompts, std::unique_ptr<TrainSvgWriter> writer,
                 QString path, std::function<void(bool written)> done)
    : QObject(window),
      window_(window),
      prompts_(prompts),
      writer_(std::move(writer)),
      path_(std::move(path)),
      done_(std::move(done)) {}

SvgSave::~SvgSave() {
  // The writer removes its unfinished file.
  delete progress_;
}

bool SvgSave::Start() {
  if (!RunFor(kFirstBudgetMs)) return false;
  progress_ = new QProgressDialog(window_);
  progress_->setWindowTitle(QStringLiteral("Save picture"));
  progress_->setLabelText(QStringLiteral("Saving %1...").arg(QFileInfo(path_).fileName()));
  progress_->setAccessibleName(QStringLiteral("Saving picture"));
  progress_->setRange(0, kProgressSteps);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  // Not modal: a modal one would run the event loop inside setValue.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(0);
  connect(progress_, &QProgressDialog::canceled, this, [this] { Cancel(); });
  progress_->show();
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (RunFor(kStepBudgetMs) && progress_ != nullptr) {
      progress_->setValue(static_cast<int>(writer_->Progress() * kProgressSteps));
    }
  });
  timer_->start(0);
  return true;
}

bool SvgSave::RunFor(int budget_ms) {
  QElapsedTimer clock;
  clock.start();
  std::string why;
  try {
    while (!writer_->Done() && why.empty() && clock.elapsed() < budget_ms) why = writer_->Step();
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  if (!why.empty()) {
    Stop(false, true);
    return false;
  }
  if (writer_->Done()) {
    Stop(true, false);
    return false;
  }
  return true;
}

void SvgSave::Cancel() {
  if (Running()) Stop(false, false);
}

void SvgSave::Stop(bool written, bool failed) {
  if (timer_ != nullptr) timer_->stop();
  writer_.reset();  // an unfinished file goes with it
  if (progress_ != nullptr) {
    progress_->hide();
    progress_->deleteLater();
  }
  if (failed) {
    prompts_.ShowStandardError(
        QString::fromStdString(FillPattern(kUnableToWritePattern, {path_.toStdString()})));
  }
  if (done_) done_(written);
}

}  // namespace tavik
