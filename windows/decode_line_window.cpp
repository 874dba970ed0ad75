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
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/program_paths.h"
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
#include "ui/dialogs.h"
#include "ui/file_dialogs.h"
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

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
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

TForm3::~TForm3() {
  FormDestroy();
}

void TForm3::CreateControls() {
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

  Label2 = new QLabel(QStringLiteral("Timer data"), this);
  data = make_memo(SplitTimerDataRows, JoinTimerDataRows, "Timer data");
  res = make_memo(SplitDurationsRows, JoinDurationsRows, "Durations");
  datax = new QLabel(this);
  datax->setFont(FixedFont(13));
  datax->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  datax->setAccessibleName(QStringLiteral("Summary"));
  cb = new QComboBox(this);
  cb->setEditable(false);
  cb->setFont(SansFont(13));
  cb->setAccessibleName(QStringLiteral("Graph windows"));
  logichex = make_display("LogicHex");
  logic = make_display("Logic");
  code = make_display("Code");
  code->setFont(SansFont(11));
  // Each caption's underlined letter presses it with Alt (the texts shown stay
  // as they are); the two picture buttons have no caption, so Alt+S and Alt+O.
  BitBtn1 = make_button(QStringLiteral("&Calc"), QStyle::SP_DialogApplyButton, "Calc");
  BitBtn2 = make_button(QStringLiteral("C&lose"), QStyle::SP_DialogCancelButton, "Close");
  BitBtn3 = make_button(QStringLiteral("&Graph"), QStyle::SP_CustomBase, "Graph");
  BitBtn3->setIcon(PulseIcon());
  BitBtn4 = make_button(QString(), QStyle::SP_DialogSaveButton, "Save");
  BitBtn4->setToolTip(QStringLiteral("Save (Alt+S)"));
  BitBtn4->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
  BitBtn5 = make_button(QString(), QStyle::SP_DialogOpenButton, "Open");
  BitBtn5->setToolTip(QStringLiteral("Open (Alt+O)"));
  BitBtn5->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
  ExportButton = new QPushButton(QStringLiteral("&Export..."), this);
  ExportButton->setAccessibleName(QStringLiteral("Export"));
  Label1 = new QLabel(QStringLiteral("Timer"), this);
  Label1->setFont(SansFont(16, true));
  irtimer = new QLineEdit(QString::fromStdString(FormatFixed(kDefaultTimerPeriod, 10)), this);
  irtimer->setFont(FixedFont(16));
  irtimer->setAccessibleName(QStringLiteral("Timer period"));
  Label1->setBuddy(irtimer);
  Label2->setBuddy(data);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setText(QStringLiteral("Clear &Timer data"));
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SpeedButton1->setAccessibleName(QStringLiteral("Clear Timer data"));

  // The keyboard order reads the window as a page: row by row from the top,
  // each row from the left (see PlaceControls).
  QWidget* order[] = {data,    res,     ExportButton, cb,      code,    logichex, logic,
                      BitBtn1, BitBtn2, BitBtn3,      BitBtn4, BitBtn5, irtimer,  SpeedButton1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  for (QWidget* control : order) {
    if (control != cb) control->setFocusPolicy(Qt::StrongFocus);
  }
}

void TForm3::WireControls() {
  const auto wire = [this](QPushButton* button, void (TForm3::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
  };
  wire(BitBtn1, &TForm3::BitBtn1Click);
  wire(BitBtn2, &TForm3::BitBtn2Click);
  wire(BitBtn3, &TForm3::BitBtn3Click);
  wire(BitBtn4, &TForm3::BitBtn4Click);
  wire(BitBtn5, &TForm3::BitBtn5Click);
  wire(ExportButton, &TForm3::ExportClick);
  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { SpeedButton1Click(); }); });
  connect(cb, &QComboBox::activated, this, [this] { RunGuarded([this] { cbClick(); }); });
  connect(data, &QPlainTextEdit::textChanged, this, [this] { dataChange(); });

  // "New from code...": the train of a code, analysed as if its durations had
  // been pasted in place of what was on show.
  auto* new_from_code = new QAction(QStringLiteral("&New from code..."), this);
  new_from_code->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  new_from_code->setShortcutContext(Qt::WindowShortcut);
  addAction(new_from_code);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(new_from_code, &QAction::triggered, this, [this] {
    OpenNewFromCodeDialog(this, [this](const std::string& durations) {
      data->clear();
      res->SetText(durations);
      ClearIRTime(record_);
      BoxPrompter prompter;
      ParseDurations(Durations(), record_, prompter);
      ShowSummary(record_);
    });
  });
}

// Escape presses "Close" wherever the focus is in the window, as in a dialog:
// the key comes here only when no control used it, so the graph list's open
// drop-down takes its own Escape (a window shortcut would also close the window).
void TForm3::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    BitBtn2->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Positions in the 606 x 356 client area the window opens with; each control
// follows the edges it is anchored to as the window grows.
void TForm3::PlaceControls() {
  const int dx = width() - kClientWidth;
  const int dy = height() - kClientHeight;
  Label2->setGeometry(11, 5, Label2->sizeHint().width(), 13);
  data->setGeometry(9, 19, kMemoWidth + dx, 92);
  res->setGeometry(9, 120, kMemoWidth + dx, 91 + dy);
  datax->move(468 + dx, 17);
  datax->adjustSize();
  ExportButton->setGeometry(468 + dx, 193 + dy, 130, 25);
  code->setGeometry(468 + dx, 224 + dy, 136, 22);
  cb->setGeometry(9, 222 + dy, 450 + dx, 24);
  logichex->setGeometry(10, 254 + dy, 588 + dx, 26);
  logic->setGeometry(10, 284 + dy, 588 + dx, 26);
  BitBtn1->setGeometry(12, 320 + dy, 64, 25);
  BitBtn2->setGeometry(79, 320 + dy, 64, 25);
  BitBtn3->setGeometry(146, 320 + dy, 64, 25);
  BitBtn4->setGeometry(213, 320 + dy, 30, 25);
  BitBtn5->setGeometry(246, 320 + dy, 30, 25);
  Label1->move(288, 324 + dy);
  Label1->adjustSize();
  irtimer->setGeometry(340, 320 + dy, 131, 26);
  SpeedButton1->setGeometry(477, 320 + dy, 114, 25);
}

void TForm3::resizeEvent(QResizeEvent*) {
  PlaceControls();
}

void TForm3::closeEvent(QCloseEvent* event) {
  // Closing only hides: contents, record and graph windows stay.
  SaveGeometry(this, kGeometryKey);
  event->accept();
}

void TForm3::ShowAndRaise() {
  show();
  raise();
  activateWindow();
}

void TForm3::FormDestroy() {
  if (isVisible()) SaveGeometry(this, kGeometryKey);
  FreeGraphs();
}

void TForm3::SetTimerData(const QString& text) {
  const std::string given = text.toStdString();
  if (TimerData() != JoinTimerDataRows(given)) data->SetText(given);
}

void TForm3::dataChange() {
  file_name_.clear();
}

void TForm3::TimerToDurations(const QString& timer_data, double period_seconds) {
  BoxPrompter prompter;
  const std::string line = InputToDurations(timer_data.toStdString(), period_seconds, prompter);
  if (!line.empty()) res->AppendText(line);
}

std::string TForm3::Durations() const {
  return res->Text();
}

std::string TForm3::TimerData() const {
  return data->Text();
}

void TForm3::BitBtn1Click() {
  const QString timer_data = QString::fromStdString(Trim(TimerData()));
  if (timer_data.isEmpty()) return;
  ClearIRTime(record_);
  res->clear();
  const double period = StrToFloat(Trim(irtimer->text().toStdString()));
  TimerToDurations(timer_data, period);
  SetLabelText(datax, QString());
  logic->clear();
  logichex->clear();
  code->clear();
  if (!res->document()->isEmpty()) {
    BoxPrompter prompter;
    ParseDurations(Durations(), record_, prompter);
    ShowSummary(record_);
  }
}

void TForm3::BitBtn2Click() {
  close();
}

void TForm3::BitBtn3Click() {
  const std::string durations = Durations();
  if (TrimView(durations).empty()) return;
  TForm4* graph = NewGraph(file_name_, QString::fromStdString(durations), this);
  // The list's choice stays as it was: a list without one would otherwise
  // choose its first item by itself.
  const int choice = cb->currentIndex();
  cb->addItem(graph->windowTitle());
  cb->setCurrentIndex(choice);
  ShowSummary(graph->IRTime());
}

void TForm3::cbClick() {
  const QString caption = cb->currentText();
  if (TForm4* graph = FindGraph(caption)) {
    graph->show();
    graph->raise();
    graph->activateWindow();
  } else {
    ErrorBox(QString::fromStdString(FillPattern(kNotFoundPattern, {caption.toStdString()})));
  }
}

void TForm3::BitBtn4Click() {
  TStoreData store;
  const QString path =
      ChooseSaveFile(this, QStringLiteral("Save"), kTimingFileFilter, kTimingFileSuffix,
                     QString::fromStdString(ProgramDir), kTimingFileFolder);
  if (path.isEmpty()) return;
  store.TimerText = Trim(TimerData());
  store.ResultText = Trim(Durations());
  store.TimerPeriod = StrToFloat(Trim(irtimer->text().toStdString()));
  SaveTimingFile(path.toStdString(), store, record_);
}

void TForm3::BitBtn5Click() {
  const QString path = ChooseOpenFile(this, QStringLiteral("Open"), kTimingFileFilter,
                                      QString::fromStdString(ProgramDir), kTimingFileFolder);
  if (path.isEmpty()) return;
  OpenTimingFile(path);
}

void TForm3::OpenTimingFile(const QString& path) {
  OpenTimingFile(QFile::encodeName(path).toStdString());
}

void TForm3::OpenTimingFile(const std::string& path) {
  TStoreData store;
  // Loaded beside the record: an unreadable file would otherwise replace the
  // analysis and the timer data with empty defaults.
  TIRTime loaded = record_;
  const std::string problem = LoadInputFile(path, store, loaded);
  if (!problem.empty()) {
    ErrorBox(TimingFileUnreadable(QFile::decodeName(path.c_str()), problem));
    return;
  }
  record_ = std::move(loaded);
  SetTimerData(QString::fromStdString(store.TimerText));
  res->SetText(Trim(store.ResultText));
  irtimer->setText(QString::fromStdString(FormatFixed(store.TimerPeriod, 10)));
  // After the timer data, whose change empties the name.
  file_name_ = QFile::decodeName(store.FileName.c_str());
  if (!res->document()->isEmpty()) BitBtn3Click();
}

void TForm3::SpeedButton1Click() {
  if (QuestionBox(QStringLiteral("Are you sure?")) == IDYES) data->clear();
}

void TForm3::ShowSummary(const TIRTime& record) {
  // The summary breaks its lines with carriage returns; the label breaks at "\n".
  SetLabelText(datax,
               QString::fromStdString(SummaryText(record)).replace(QChar('\r'), QChar('\n')));
  datax->adjustSize();
  // setText leaves the cursor, and so the view, at the end: a long train would
  // show its last bytes cut mid-word instead of its first.
  logic->setText(QString::fromStdString(record.Logic));
  logic->setCursorPosition(0);
  logichex->setText(QString::fromStdString(record.LogicHex));
  logichex->setCursorPosition(0);
  // The whole list in the tip, each code with its protocol's fields: a few
  // codes are wider than the field.
  const std::vector<IrCode> codes = RecogniseCodes(record);
  code->setText(QString::fromStdString(CodesSummary(codes)));
  code->setCursorPosition(0);
  code->setToolTip(QString::fromStdString(CodesDetails(codes)));
}

void TForm3::ExportClick() {
  const FileDialogChoice choice = ChooseSaveFileAndFilter(
      this, QStringLiteral("Export"), ExportFilter(), QString::fromLatin1(kExportFormats[0].suffix),
      QString::fromStdString(ProgramDir), kExportFolder);
  if (choice.path.isEmpty()) return;
  const QString& path = choice.path;
  // The durations on show, not the last "Calc": an opened file or an edit by
  // hand replaces them without one.
  TIRTime shown;
  BoxPrompter prompter;
  // The part before a parse error is no export: the file stays as it was.
  if (!ParseDurations(Durations(), shown, prompter)) return;
  ExportOptions options;
  options.carrier_khz = carrier_khz_;
  // Named after the timing file on show, or without one after the export's
  // own file (KEY_POWER.toml, KEY_POWER.conf).
  NameAfterFile(options, (file_name_.isEmpty() ? path : file_name_).toStdString());
  const ExportResult result = Export(ExportFormatOfFilter(choice.filter), shown, options);
  if (!result.error.empty()) {
    ErrorBox(QString::fromStdString(result.error));
    return;
  }
  if (!ReplaceRegularFile(path.toStdString(), result.text).empty()) {
    throw CommandError(FillPattern(kUnableToWritePattern, {path.toStdString()}));
  }
  for (const std::string& note : result.notes) InfoBox(QString::fromStdString(note));
}

}  // namespace tavik
