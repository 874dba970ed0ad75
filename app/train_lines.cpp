#include "app/train_lines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

#include "app/lirc_source.h"
#include "app/main_window.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

// Shared, so that handing it from block to block copies no durations.
class TrainData final : public QTextBlockUserData {
 public:
  explicit TrainData(std::shared_ptr<const LircTrain> train) : train_(std::move(train)) {}
  [[nodiscard]] const std::shared_ptr<const LircTrain>& train() const { return train_; }

 private:
  std::shared_ptr<const LircTrain> train_;
};

const TrainData* DataOf(const QTextBlock& block) {
  return block.isValid() ? dynamic_cast<const TrainData*>(block.userData()) : nullptr;
}

}  // namespace

void AddTrainLine(MainWindow& window, const ReceivedTrain& received) {
  window.AddLog(received.line);
  window.Log().document()->firstBlock().setUserData(
      new TrainData(std::make_shared<const LircTrain>(received.train)));
}

void KeepTrainsWithTheirLines(QTextDocument& log) {
  QTextBlock first = log.firstBlock();
  QTextBlock second = first.next();
  const TrainData* moved = DataOf(first);
  if (moved == nullptr || !second.isValid() || second.userData() != nullptr) return;
  second.setUserData(new TrainData(moved->train()));
  first.setUserData(nullptr);
}

std::shared_ptr<const LircTrain> TrainOfLine(const QTextBlock& line) {
  const TrainData* data = DataOf(line);
  return data != nullptr ? data->train() : nullptr;
}

std::shared_ptr<const LircTrain> TrainAtCursor(const QTextCursor& cursor) {
  const QTextDocument* document = cursor.document();
  if (document == nullptr) return nullptr;
  return TrainOfLine(document->findBlock(cursor.selectionStart()));
}

void ShowReceivedTrain(DecodeLineWindow& window, const LircTrain& train) {
  window.ShowReceivedDurations(DurationsText(train), train.carrier_hz);
  window.ShowAndRaise();
}

}  // namespace tavik
