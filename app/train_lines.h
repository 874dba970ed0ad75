// Received trains in the main window's log: each train's line keeps the train
// beside it (the block's user data), so that it goes with the line when the
// log is cleared and takes no room of its own once the line is gone.
#pragma once

#include <memory>
#include <vector>

#include "lirc/lirc_train.h"

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace tavik {

class DecodeLineWindow;
class MainWindow;
struct ReceivedTrain;

// Logs the trains' lines on top, in the order given (the last on top), each
// train kept with its line; one insertion for them all, as lines come in
// floods.
void AddTrainLines(MainWindow& window, const std::vector<ReceivedTrain>& trains);

// Lines inserted on top of the log take the place of the first block, and
// with it the first block's user data: this hands that data on to the line it
// belongs to, now `added` lines further down. Called after every insertion on top.
void KeepTrainsWithTheirLines(QTextDocument& log, int added);

// The train kept with a line, nullptr for a line of any other kind.
[[nodiscard]] std::shared_ptr<const LircTrain> TrainOfLine(const QTextBlock& line);
// The train of the line the selection starts on (or the cursor stands on).
[[nodiscard]] std::shared_ptr<const LircTrain> TrainAtCursor(const QTextCursor& cursor);

// Takes a received train to the Decode Line window as its durations text,
// analysed, named and drawn, and brings the window to the front.
void ShowReceivedTrain(DecodeLineWindow& window, const LircTrain& train);

}  // namespace tavik
