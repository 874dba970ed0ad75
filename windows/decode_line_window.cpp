// The Decode Line window: its controls, their layout, and the commands that
// run the Qt-free analysis, the graph windows and the timing files.
#include "windows/decode_line_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "decode/code_fields.h"
#include "decode/durations.h"
#include "decode/input_formats.h"
#include "decode/ir_export.h"
#include "decode/mode2.h"
#include "decode/protocol_recogniser.h"
#include "decode/summary.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"
#include "ui/accessibility.h"
#include "ui/box_prompter.h"
#include "ui/file_dialogs.h"
#include "ui/prompts.h"
#include "ui/window_state.h"
#include "windows/durations_rows.h"
#include "windows/graph_window.h"
#include "windows/new_from_code_dialog.h"
#include "windows/timer_data_rows.h"

namespace tavik {

namespace {

// The window system's frame around the client area (as for the main window).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 31;
constexpr int kMinOuterWidth = 610;
constexpr int kMinOuterHeight = 360;
constexpr const char* kGeometryKey = "DecodeLine";
// Both memos are this wide at the design size, and never narrower.
constexpr int kMemoWidth = 447;
constexpr const char* kTimingFileFilter = "*.ird (*.ird);;*.* (*)";
constexpr const char* kTimingFileSuffix = "ird";
// The file dialogs keep a folder of their own for each kind of file.
constexpr const char* kExportFolder = "Exports";
constexpr const char* kNotFoundPattern = "\"%s\" not found!";

// The dialog's entry for a format: "Pronto hex (*.pronto)".
QString ExportFilterOf(const ExportFormatInfo& format) {
  return QStringLiteral("%1 (*.%2)")
      .arg(QString::fromLatin1(format.title), QString::fromLatin1(format.suffix));
}

// "lircd.conf (*.conf);;Pronto hex (*.pronto);;..." from the table of formats.
QString ExportFilter() {
  QStringList filters;
  for (const ExportFormatInfo& format : kExportFormats) filters << ExportFilterOf(format);
  return filters.join(QStringLiteral(";;"));
}

// The filter chosen in the dialog decides the format; a dialog starts with the first.
ExportFormat ExportFormatOfFilter(const QString& filter) {
  for (const ExportFormatInfo& format : kExportFormats) {
    if (filter == ExportFilterOf(format)) return format.format;
  }
  return kExportFormats[0].format;
}

QFont FixedFont(int pixels) {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

QFont SansFont(int pixels, bool bold = false) {
  QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  font.setStyleHint(QFont::SansSerif);
  font.setBold(bold);
  font.setPixelSize(pixels);
  return font;
}

// The "Graph" button's picture: a striped pulse train, as no standard icon shows one.
QIcon PulseIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::darkBlue, 1));
  const int xs[] = {1, 3, 5, 8, 10, 13, 15};
  int y_high = 3;
  int y_low = 12;
  bool high = false;
  for (int i = 0; i + 1 < int(std::size(xs)); ++i) {
    const int y = high ? y_high : y_low;
    painter.drawLine(xs[i], y, xs[i + 1], y);
    painter.drawLine(xs[i + 1], y_high, xs[i + 1], y_low);
    if (high)
      painter.fillRect(xs[i] + 1, y_high + 1, xs[i + 1] - xs[i] - 1, y_low - y_high - 1, Qt::cyan);
    high = !high;
  }
  return QIcon(pixmap);
}

}  // namespace

QString TimingFileUnreadable(const QString& path, const std::string& reason) {
  return QStringLiteral("The timing file \"%1\" cannot be read: %2")
      .arg(path, QString::fromStdString(reason));
}

DecodeLineWindow::DecodeLineWindow(Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), prompts_(prompts), graphs_(prompts, this) {
  AnnounceWindowsAsWindows();
  setWindowTitle(QStringLiteral("Decode Line"));
  setFont(SansFont(11));
  CreateControls();
  WireControls();
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinOuterWidth - kFrameWidth, kMinOuterHeight - kFrameHeight);
  PlaceControls();
  RestoreGeometry(this, kGeometryKey);
}

DecodeLineWindow::~DecodeLineWindow() {
  if (isVisible()) SaveGeometry(this, kGeometryKey);
}

void DecodeLineWindow::CreateControls() {
  const auto make_memo = [this](RowMemo::Split split, RowMemo::Join join, const char* name) {
    auto* memo = new RowMemo(split, join, kMemoWidth, this);
    memo->setFont(FixedFont(16));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows fit the memo, so this only breaks what is typed past its edge;
    // looking for word boundaries in one long typed line would cost far more.
    memo->setWordWrapMode(QTextOption::WrapAnywhere);
    // Tab and Shift+Tab move the focus, as in the other fields, and never
    // replace a selection of data with a tab.
    memo->setTabChangesFocus(true);
    memo->setAccessibleName(QString::fromLatin1(name));
    return memo;
  };
  const auto make_display = [this](const char* name) {
    auto* line = new QLineEdit(this);
    line->setReadOnly(true);
    line->setFrame(false);
    line->setFont(FixedFont(16));
    line->setBackgroundRole(QPalette::Window);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    line->setPalette(palette);
    line->setAccessibleName(QString::fromLatin1(name));
    return line;
  };
  const auto make_button = [this](const QString& caption, QStyle::StandardPixmap picture,
                                  const char* name) {
    auto* button = new QPushButton(style()->standardIcon(picture), caption, this);
    button->setAccessibleName(QString::fromLatin1(name));
    return button;
  };

  timer_data_label_ = new QLabel(QStringLiteral("Timer data"), this);
  timer_data_ = make_memo(SplitTimerDataRows, JoinTimerDataRows, "Timer data");
  durations_ = make_memo(SplitDurationsRows, JoinDurationsRows, "Durations");
  summary_ = new QLabel(this);
  summary_->setFont(FixedFont(13));
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summary_->setAccessibleName(QStringLiteral("Summary"));
  graph_list_ = new QComboBox(this);
  graph_list_->setEditable(false);
  graph_list_->setFont(SansFont(13));
  graph_list_->setAccessibleName(QStringLiteral("Graph windows"));
  logic_hex_ = make_display("LogicHex");
  logic_ = make_display("Logic");
  code_ = make_display("Code");
  code_->setFont(SansFont(11));
  // Each caption's underlined letter presses it with Alt (the texts shown stay
  // as they are); the two picture buttons have no caption, so Alt+S and Alt+O.
  calc_button_ = make_button(QStringLiteral("&Calc"), QStyle::SP_DialogApplyButton, "Calc");
  close_button_ = make_button(QStringLiteral("C&lose"), QStyle::SP_DialogCancelButton, "Close");
  graph_button_ = make_button(QStringLiteral("&Graph"), QStyle::SP_CustomBase, "Graph");
  graph_button_->setIcon(PulseIcon());
  save_button_ = make_button(QString(), QStyle::SP_DialogSaveButton, "Save");
  save_button_->setToolTip(QStringLiteral("Save (Alt+S)"));
  save_button_->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
  open_button_ = make_button(QString(), QStyle::SP_DialogOpenButton, "Open");
  open_button_->setToolTip(QStringLiteral("Open (Alt+O)"));
  open_button_->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
  export_button_ = new QPushButton(QStringLiteral("&Export..."), this);
  export_button_->setAccessibleName(QStringLiteral("Export"));
  send_button_ = new QPushButton(QStringLiteral("Se&nd"), this);
  send_button_->setAccessibleName(QStringLiteral("Send"));
  SetSendAvailable(false, QStringLiteral("No transmitter is chosen (Device > Transmitter)"));
  timer_label_ = new QLabel(QStringLiteral("Timer"), this);
  timer_label_->setFont(SansFont(16, true));
  timer_period_ = new QLineEdit(QString::fromStdString(FormatFixed(kDefaultTimerPeriod, 10)), this);
  timer_period_->setFont(FixedFont(16));
  timer_period_->setAccessibleName(QStringLiteral("Timer period"));
  timer_label_->setBuddy(timer_period_);
  timer_data_label_->setBuddy(timer_data_);
  clear_button_ = new QToolButton(this);
  clear_button_->setText(QStringLiteral("Clear &Timer data"));
  clear_button_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  clear_button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  clear_button_->setAccessibleName(QStringLiteral("Clear Timer data"));

  // The keyboard order reads the window as a page: row by row from the top,
  // each row from the left (see PlaceControls).
  QWidget* order[] = {timer_data_,   durations_,   export_button_, send_button_,  graph_list_,
                      code_,         logic_hex_,   logic_,         calc_button_,  close_button_,
                      graph_button_, save_button_, open_button_,   timer_period_, clear_button_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  for (QWidget* control : order) {
    if (control != graph_list_) control->setFocusPolicy(Qt::StrongFocus);
  }
}

void DecodeLineWindow::WireControls() {
  const auto wire = [this](QPushButton* button, void (DecodeLineWindow::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { prompts_.RunGuarded([&] { (this->*handler)(); }); });
  };
  wire(calc_button_, &DecodeLineWindow::CalcClicked);
  wire(close_button_, &DecodeLineWindow::CloseClicked);
  wire(graph_button_, &DecodeLineWindow::GraphClicked);
  wire(save_button_, &DecodeLineWindow::SaveClicked);
  wire(open_button_, &DecodeLineWindow::OpenChosenTimingFile);
  wire(export_button_, &DecodeLineWindow::ExportClicked);
  connect(send_button_, &QPushButton::clicked, this, &DecodeLineWindow::SendRequested);
  connect(clear_button_, &QToolButton::clicked, this,
          [this] { prompts_.RunGuarded([this] { ClearTimerDataClicked(); }); });
  connect(graph_list_, &QComboBox::activated, this,
          [this] { prompts_.RunGuarded([this] { GraphListActivated(); }); });
  connect(timer_data_, &QPlainTextEdit::textChanged, this, [this] { TimerDataChanged(); });

  // "New from code...": the train of a code, analysed as if its durations had
  // been pasted in place of what was on show.
  auto* new_from_code = new QAction(QStringLiteral("&New from code..."), this);
  new_from_code->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  new_from_code->setShortcutContext(Qt::WindowShortcut);
  addAction(new_from_code);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(new_from_code, &QAction::triggered, this, [this] {
    OpenNewFromCodeDialog(this, [this](const std::string& durations) { ShowDurations(durations); });
  });
}

// Escape presses "Close" wherever the focus is in the window, as in a dialog:
// the key comes here only when no control used it, so the graph list's open
// drop-down takes its own Escape (a window shortcut would also close the window).
void DecodeLineWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close_button_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Positions in the 606 x 356 client area the window opens with; each control
// follows the edges it is anchored to as the window grows.
void DecodeLineWindow::PlaceControls() {
  const int dx = width() - kClientWidth;
  const int dy = height() - kClientHeight;
  timer_data_label_->setGeometry(11, 5, timer_data_label_->sizeHint().width(), 13);
  timer_data_->setGeometry(9, 19, kMemoWidth + dx, 92);
  durations_->setGeometry(9, 120, kMemoWidth + dx, 91 + dy);
  summary_->move(468 + dx, 17);
  summary_->adjustSize();
  export_button_->setGeometry(468 + dx, 193 + dy, 64, 25);
  send_button_->setGeometry(534 + dx, 193 + dy, 64, 25);
  code_->setGeometry(468 + dx, 224 + dy, 136, 22);
  graph_list_->setGeometry(9, 222 + dy, 450 + dx, 24);
  logic_hex_->setGeometry(10, 254 + dy, 588 + dx, 26);
  logic_->setGeometry(10, 284 + dy, 588 + dx, 26);
  calc_button_->setGeometry(12, 320 + dy, 64, 25);
  close_button_->setGeometry(79, 320 + dy, 64, 25);
  graph_button_->setGeometry(146, 320 + dy, 64, 25);
  save_button_->setGeometry(213, 320 + dy, 30, 25);
  open_button_->setGeometry(246, 320 + dy, 30, 25);
  timer_label_->move(288, 324 + dy);
  timer_label_->adjustSize();
  timer_period_->setGeometry(340, 320 + dy, 131, 26);
  clear_button_->setGeometry(477, 320 + dy, 114, 25);
}

void DecodeLineWindow::resizeEvent(QResizeEvent*) {
  PlaceControls();
}

void DecodeLineWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: contents, record and graph windows stay.
  SaveGeometry(this, kGeometryKey);
  event->accept();
}

void DecodeLineWindow::ShowAndRaise() {
  show();
  raise();
  activateWindow();
}

void DecodeLineWindow::SetTimerData(const QString& text) {
  const std::string given = text.toStdString();
  if (TimerData() != JoinTimerDataRows(given)) timer_data_->SetText(given);
}

void DecodeLineWindow::ShowDurations(const std::string& durations) {
  timer_data_->clear();
  durations_->SetText(durations);
  AnalyseDurationsOnShow();
}

double DecodeLineWindow::TimerPeriod() const {
  return ParseReal(Trim(timer_period_->text().toStdString())).value_or(kDefaultTimerPeriod);
}

void DecodeLineWindow::TimerDataChanged() {
  file_name_.clear();
}

void DecodeLineWindow::TimerToDurations(const QString& timer_data, double period_seconds) {
  BoxPrompter prompter(prompts_);
  const std::string line = InputToDurations(timer_data.toStdString(), period_seconds, prompter);
  if (!line.empty()) durations_->AppendText(line);
}

std::string DecodeLineWindow::Durations() const {
  return durations_->Text();
}

std::string DecodeLineWindow::TimerData() const {
  return timer_data_->Text();
}

void DecodeLineWindow::CalcClicked() {
  const QString timer_data = QString::fromStdString(Trim(TimerData()));
  if (timer_data.isEmpty()) return;
  ClearIRTime(record_);  // a period that is no number ends the command here
  durations_->clear();
  const double period = StrToFloat(Trim(timer_period_->text().toStdString()));
  TimerToDurations(timer_data, period);
  SetLabelText(summary_, QString());
  logic_->clear();
  logic_hex_->clear();
  code_->clear();
  AnalyseDurationsOnShow();
}

void DecodeLineWindow::AnalyseDurationsOnShow() {
  ClearIRTime(record_);
  if (durations_->document()->isEmpty()) return;
  BoxPrompter prompter(prompts_);
  ParseDurations(Durations(), record_, prompter);
  ShowSummary(record_);
}

void DecodeLineWindow::CloseClicked() {
  close();
}

void DecodeLineWindow::GraphClicked() {
  const std::string durations = Durations();
  if (TrimView(durations).empty()) return;
  GraphWindow& graph = graphs_.Open(file_name_, QString::fromStdString(durations));
  // The list's choice stays as it was: a list without one would otherwise
  // choose its first item by itself.
  const int choice = graph_list_->currentIndex();
  graph_list_->addItem(graph.windowTitle(), QVariant::fromValue(QPointer<GraphWindow>(&graph)));
  graph_list_->setCurrentIndex(choice);
  ShowSummary(graph.IRTime());
}

void DecodeLineWindow::GraphListActivated() {
  // The item holds its window, which may have gone since (with a deleted owner).
  const auto graph = graph_list_->currentData().value<QPointer<GraphWindow>>();
  if (graph) {
    graph->show();
    graph->raise();
    graph->activateWindow();
  } else {
    prompts_.ErrorBox(QString::fromStdString(
        FillPattern(kNotFoundPattern, {graph_list_->currentText().toStdString()})));
  }
}

void DecodeLineWindow::SaveClicked() {
  TStoreData store;
  const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Save"), kTimingFileFilter,
                                               kTimingFileSuffix, kTimingFileFolder);
  if (path.isEmpty()) return;
  store.TimerText = Trim(TimerData());
  store.ResultText = Trim(Durations());
  store.TimerPeriod = StrToFloat(Trim(timer_period_->text().toStdString()));
  SaveTimingFile(path.toStdString(), store, record_);
}

void DecodeLineWindow::OpenChosenTimingFile() {
  const QString path =
      prompts_.ChooseOpenFile(this, QStringLiteral("Open"), kTimingFileFilter, kTimingFileFolder);
  if (path.isEmpty()) return;
  OpenTimingFile(path);
}

void DecodeLineWindow::OpenTimingFile(const QString& path) {
  OpenTimingFile(QFile::encodeName(path).toStdString());
}

void DecodeLineWindow::OpenTimingFile(const std::string& path) {
  TStoreData store;
  // Loaded beside the record: an unreadable file would otherwise replace the
  // analysis and the timer data with empty defaults.
  TIRTime loaded = record_;
  const std::string problem = LoadInputFile(path, store, loaded);
  if (!problem.empty()) {
    prompts_.ErrorBox(TimingFileUnreadable(QFile::decodeName(path.c_str()), problem));
    return;
  }
  record_ = std::move(loaded);
  SetTimerData(QString::fromStdString(store.TimerText));
  durations_->SetText(Trim(store.ResultText));
  timer_period_->setText(QString::fromStdString(FormatFixed(store.TimerPeriod, 10)));
  // After the timer data, whose change empties the name.
  file_name_ = QFile::decodeName(store.FileName.c_str());
  if (!durations_->document()->isEmpty()) GraphClicked();
}

void DecodeLineWindow::ClearTimerDataClicked() {
  if (prompts_.QuestionBox(QStringLiteral("Are you sure?")) == IDYES) timer_data_->clear();
}

void DecodeLineWindow::ShowSummary(const TIRTime& record) {
  // The summary breaks its lines with carriage returns; the label breaks at "\n".
  SetLabelText(summary_,
               QString::fromStdString(SummaryText(record)).replace(QChar('\r'), QChar('\n')));
  summary_->adjustSize();
  // setText leaves the cursor, and so the view, at the end: a long train would
  // show its last bytes cut mid-word instead of its first.
  logic_->setText(QString::fromStdString(record.Logic));
  logic_->setCursorPosition(0);
  logic_hex_->setText(QString::fromStdString(record.LogicHex));
  logic_hex_->setCursorPosition(0);
  // The whole list in the tip, each code with its protocol's fields: a few
  // codes are wider than the field.
  const std::vector<IrCode> codes = RecogniseCodes(record);
  code_->setText(QString::fromStdString(CodesSummary(codes)));
  code_->setCursorPosition(0);
  code_->setToolTip(QString::fromStdString(CodesDetails(codes)));
}

void DecodeLineWindow::ShowReceivedDurations(const std::string& durations,
                                             std::optional<std::uint32_t> carrier_hz) {
  ShowDurations(durations);
  received_durations_ = Durations();
  received_carrier_hz_ = carrier_hz;
  GraphClicked();
}

std::optional<std::uint32_t> DecodeLineWindow::InputCarrierHz() const {
  if (!received_carrier_hz_ || Durations() != received_durations_) return std::nullopt;
  return received_carrier_hz_;
}

void DecodeLineWindow::SetSendAvailable(bool available, const QString& reason) {
  send_button_->setEnabled(available);
  const QString tip = available ? QStringLiteral("Send the durations on show (Alt+N)") : reason;
  send_button_->setToolTip(tip);
  send_button_->setAccessibleDescription(tip);
}

void DecodeLineWindow::ExportClicked() {
  const FileDialogChoice choice = prompts_.ChooseSaveFileAndFilter(
      this, QStringLiteral("Export"), ExportFilter(), QString::fromLatin1(kExportFormats[0].suffix),
      kExportFolder);
  if (choice.path.isEmpty()) return;
  const QString& path = choice.path;
  // The durations on show, not the last "Calc": an opened file or an edit by
  // hand replaces them without one.
  TIRTime shown;
  BoxPrompter prompter(prompts_);
  // The part before a parse error is no export: the file stays as it was.
  if (!ParseDurations(Durations(), shown, prompter)) return;
  ExportOptions options;
  options.carrier_khz = carrier_khz_;
  // Named after the timing file on show, or without one after the export's
  // own file (KEY_POWER.toml, KEY_POWER.conf).
  NameAfterFile(options, (file_name_.isEmpty() ? path : file_name_).toStdString());
  const ExportResult result = Export(ExportFormatOfFilter(choice.filter), shown, options);
  if (!result.error.empty()) {
    prompts_.ErrorBox(QString::fromStdString(result.error));
    return;
  }
  if (!ReplaceRegularFile(path.toStdString(), result.text).empty()) {
    throw CommandError(FillPattern(kUnableToWritePattern, {path.toStdString()}));
  }
  for (const std::string& note : result.notes) prompts_.InfoBox(QString::fromStdString(note));
}

}  // namespace tavik
