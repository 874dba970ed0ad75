#include "app/train_lines.h"

#include <QPlainTextEdit>
#include <QStringList>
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

void AddTrainLines(MainWindow& window, const std::vector<ReceivedTrain>& trains) {
  if (trains.empty()) return;
  QStringList lines;
  for (auto train = trains.rbegin(); train != trains.rend(); ++train)
    lines << QString::fromStdString(train->line);
  window.AddLog(lines.join(QChar('\n')));
  QTextBlock block = window.Log().document()->firstBlock();
  for (auto train = trains.rbegin(); train != trains.rend() && block.isValid(); ++train) {
    block.setUserData(new TrainData(std::make_shared<const LircTrain>(train->train)));
    block = block.next();
  }
}

void KeepTrainsWithTheirLines(QTextDocument& log, int added) {
  QTextBlock first = log.firstBlock();
  const TrainData* moved = DataOf(first);
  if (moved == nullptr) return;
  QTextBlock owner = first;
  for (int i = 0; i < added && owner.isValid(); ++i) owner = owner.next();
  if (owner.isValid() && owner.userData() == nullptr)
    owner.setUserData(new TrainData(moved->train()));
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
