// The Captures window: its controls and menus, the sources that add rows, and
// the learned remote's files.
#include "windows/captures_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStringList>
#include <QTableView>
#include <QTime>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "base/regular_file.h"
#include "decode/capture_row.h"
#include "decode/remote_export.h"
#include "decode/timer_data.h"
#include "ui/accessibility.h"
#include "ui/box_prompter.h"
#include "ui/prompts.h"
#include "ui/window_state.h"
#include "windows/capture_compare_window.h"
#include "windows/capture_edits.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"
#include "windows/press_check_window.h"

namespace tavik {
namespace {

constexpr const char* kGeometryKey = "Captures";
constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 420;
constexpr const char* kDeviceCaptureProblem = "A capture from %1 does not read: %2";
constexpr const char* kNoNamedKeys =
    "No capture has a key name: name the keys in the Key column first";
constexpr const char* kUnableToRead = "Unable to read %1: %2";

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The export dialog's entries: the formats a remote is written in.
struct RemoteFormat {
  ExportFormat format;
  const char* filter;
};
constexpr RemoteFormat kRemoteFormats[] = {
    {ExportFormat::kLirc, "lircd.conf (*.conf)"},
    {ExportFormat::kKeymap, "ir-keytable keymap (*.toml)"},
    {ExportFormat::kPronto, "Pronto hex, a file per key (*.pronto)"},
    {ExportFormat::kModeTwo, "mode2, a file per key (*.mode2)"},
};

QString RemoteFormatFilter() {
  QStringList filters;
  for (const RemoteFormat& format : kRemoteFormats) filters << QString::fromLatin1(format.filter);
  return filters.join(QStringLiteral(";;"));
}

ExportFormat RemoteFormatOfFilter(const QString& filter) {
  for (const RemoteFormat& format : kRemoteFormats) {
    if (filter == QLatin1String(format.filter)) return format.format;
  }
  return kRemoteFormats[0].format;
}

// Keeps the first error for one message after the reading. Timer data from
// the device arrives without anyone to ask: a long silence in front of its
// code is dropped. A file or pasted text is the user's own act: the question
// goes into a box.
class GatheringPrompter : public Prompter {
 public:
  // Asks through `prompts` when `ask`; answers No without asking otherwise.
  GatheringPrompter(Prompts& prompts, bool ask) : prompts_(prompts), ask_(ask) {}
  void ShowError(const std::string& text) override {
    if (error.empty()) error = text;
  }
  bool AskYesNo(const std::string& question) override {
    return !ask_ || BoxPrompter(prompts_).AskYesNo(question);
  }
  std::string error;

 private:
  Prompts& prompts_;
  bool ask_;
};

std::string CurrentTime() {
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

}  // namespace

CapturesWindow::CapturesWindow(DecodeLineWindow& decode_line, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), decode_line_(decode_line), prompts_(prompts) {
  AnnounceWindowsAsWindows();
  setWindowTitle(QStringLiteral("Captures"));
  setAcceptDrops(true);
  CreateControls();
  CreateMenus();
  resize(kInitialWidth, kInitialHeight);
  RestoreGeometry(this, kGeometryKey);
}

CapturesWindow::~CapturesWindow() {
  if (isVisible()) SaveGeometry(this, kGeometryKey);
}

void CapturesWindow::CreateControls() {
  model_ = new CaptureTableModel(this);
  filter_ = new CaptureFilter(this);
  filter_->setSourceModel(model_);
  edits_ = new QUndoStack(this);
  model_->SetRenameHook([this](int row, std::string key) {
    edits_->push(new RenameCaptureCommand(*model_, row, std::move(key)));
  });

  auto* remote_label = new QLabel(QStringLiteral("&Remote:"), this);
  remote_name_ = new QLineEdit(this);
  remote_name_->setAccessibleName(QStringLiteral("Remote name"));
  remote_name_->setPlaceholderText(QStringLiteral("named after its file"));
  remote_label->setBuddy(remote_name_);
  auto* filter_label = new QLabel(QStringLiteral("&Filter:"), this);
  filter_text_ = new QLineEdit(this);
  filter_text_->setAccessibleName(QStringLiteral("Filter"));
  filter_text_->setPlaceholderText(QStringLiteral("key, code or source"));
  filter_text_->setClearButtonEnabled(true);
  filter_label->setBuddy(filter_text_);
  connect(filter_text_, &QLineEdit::textChanged, filter_, &CaptureFilter::SetText);

  view_ = new QTableView(this);
  view_->setAccessibleName(QStringLiteral("Captures"));
  view_->setModel(filter_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  view_->setItemDelegateForColumn(CaptureTableModel::kKey, new KeyNameDelegate(view_));
  view_->setWordWrap(false);
  view_->setTabKeyNavigation(false);
  // Rows of one height need no measuring: a long list scrolls without laying out.
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {70, 120, 70, 70, 55, 150, 220};
  for (int column = 0; column < int(std::size(widths)); ++column)
    view_->setColumnWidth(column, widths[column]);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { prompts_.RunGuarded([this] { ShowCurrentRow(); }); });

  status_ = new QLabel(this);
  status_->setAccessibleName(QStringLiteral("Status"));
  status_->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->addWidget(remote_label);
  top->addWidget(remote_name_, 1);
  top->addWidget(filter_label);
  top->addWidget(filter_text_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(view_, 1);
  layout->addWidget(status_);
  setTabOrder(remote_name_, filter_text_);
  setTabOrder(filter_text_, view_);
}

void CapturesWindow::CreateMenus() {
  auto* bar = new QMenuBar(this);
  bar->setAccessibleName(QStringLiteral("Captures menu bar"));
  static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
  const auto add = [this](QMenu* menu, const QString& caption, const QKeySequence& keys,
                          void (CapturesWindow::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this,
            [this, handler] { prompts_.RunGuarded([&] { (this->*handler)(); }); });
    return item;
  };
  QMenu* captures = bar->addMenu(QStringLiteral("&Capture"));
  add(captures, QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
      &CapturesWindow::OpenClicked);
  add(captures, QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")),
      &CapturesWindow::PasteClicked);
  captures->addSeparator();
  // Delete and F2 belong to the list: in the fields they delete and edit text.
  QAction* remove = add(captures, QStringLiteral("&Delete"), QKeySequence(QKeySequence::Delete),
                        &CapturesWindow::DeleteSelected);
  QAction* rename = add(captures, QStringLiteral("Re&name"), QKeySequence(Qt::Key_F2),
                        &CapturesWindow::RenameClicked);
  captures->addSeparator();
  QAction* compare = add(captures, QStringLiteral("Co&mpare"), {}, &CapturesWindow::CompareClicked);
  QAction* check =
      add(captures, QStringLiteral("Check pre&sses"), {}, &CapturesWindow::CheckPressesClicked);
  for (QAction* item : {remove, rename}) item->setShortcutContext(Qt::WidgetShortcut);
  for (QAction* item : {remove, rename, compare, check}) view_->addAction(item);
  QAction* undo = edits_->createUndoAction(this, QStringLiteral("&Undo"));
  undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  QAction* redo = edits_->createRedoAction(this, QStringLiteral("Re&do"));
  redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  captures->addAction(undo);
  captures->addAction(redo);
  captures->addSeparator();
  QAction* close_item = captures->addAction(QStringLiteral("C&lose"));
  connect(close_item, &QAction::triggered, this, &QWidget::close);

  QMenu* remote = bar->addMenu(QStringLiteral("&Remote"));
  add(remote, QStringLiteral("&Open remote..."), {}, &CapturesWindow::OpenRemoteClicked);
  add(remote, QStringLiteral("&Save remote..."), QKeySequence(QStringLiteral("Ctrl+S")),
      &CapturesWindow::SaveRemoteClicked);
  add(remote, QStringLiteral("&Export remote..."), QKeySequence(QStringLiteral("Ctrl+E")),
      &CapturesWindow::ExportRemoteClicked);
  // The context menu of the list holds the list's own items.
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CapturesWindow::ShowAndRaise() {
  show();
  raise();
  activateWindow();
}

// Escape closes the window when no control used it (an open key editor takes
// its own Escape), as in the Decode Line window.
void CapturesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CapturesWindow::closeEvent(QCloseEvent* event) {
  SaveGeometry(this, kGeometryKey);
  event->accept();
}

QString CapturesWindow::RemoteName() const {
  return remote_name_->text();
}

QString CapturesWindow::Status() const {
  return status_->text();
}

void CapturesWindow::SetStatus(const QString& text) {
  SetLabelText(status_, text);
}

// --- Adding rows -----------------------------------------------------------

void CapturesWindow::AddCapture(const QString& source, std::vector<double> durations_ms,
                                std::optional<int> carrier_hz, const QString& key) {
  if (durations_ms.empty()) return;
  model_->Append(MakeCaptureRow(CurrentTime(), source.toStdString(), std::move(durations_ms),
                                carrier_hz, key.toStdString()));
}

void CapturesWindow::AddTimerData(const QString& source, const std::string& timer_data) {
  GatheringPrompter prompter(prompts_, false);
  const std::string durations = ConvertTimerData(timer_data, decode_line_.TimerPeriod(), prompter);
  std::optional<std::vector<double>> ms;
  if (prompter.error.empty() && !durations.empty()) ms = DurationsOfText(durations, prompter);
  if (!prompter.error.empty() || !ms) {
    SetStatus(QString::fromLatin1(kDeviceCaptureProblem).arg(source, Text(prompter.error)));
    return;
  }
  AddCapture(source, std::move(*ms));
}

void CapturesWindow::AddInputs(const QString& source, const std::vector<CaptureInput>& inputs) {
  for (const CaptureInput& input : inputs)
    AddCapture(source, input.durations_ms, input.carrier_hz, Text(input.key));
  SetStatus(inputs.size() == 1
                ? QStringLiteral("1 capture from %1").arg(source)
                : QStringLiteral("%1 captures from %2").arg(inputs.size()).arg(source));
}

bool CapturesWindow::OpenCaptureFile(const QString& path) {
  const std::string name = QFile::encodeName(path).toStdString();
  FileText file = ReadRegularFile(name);
  if (!file.error.empty()) {
    Complain(QString::fromLatin1(kUnableToRead).arg(path, Text(file.error)));
    return false;
  }
  GatheringPrompter prompter(prompts_, true);
  const std::vector<CaptureInput> inputs =
      ReadCaptures(name, std::move(file.text), decode_line_.TimerPeriod(), prompter);
  if (inputs.empty()) {
    Complain(prompter.error.empty() ? QStringLiteral("No capture in %1").arg(path)
                                    : QStringLiteral("%1: %2").arg(path, Text(prompter.error)));
    return false;
  }
  AddInputs(QFileInfo(path).fileName(), inputs);
  return true;
}

bool CapturesWindow::AddPastedText(const QString& text) {
  GatheringPrompter prompter(prompts_, true);
  const std::vector<CaptureInput> inputs =
      ReadCaptures({}, text.toStdString(), decode_line_.TimerPeriod(), prompter);
  if (inputs.empty()) {
    Complain(prompter.error.empty()
                 ? QStringLiteral("No capture in the pasted text")
                 : QStringLiteral("The pasted text: %1").arg(Text(prompter.error)));
    return false;
  }
  AddInputs(QStringLiteral("pasted"), inputs);
  return true;
}

void CapturesWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void CapturesWindow::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  prompts_.RunGuarded([&] {
    if (data->hasUrls()) {
      for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) OpenCaptureFile(url.toLocalFile());
      }
    } else if (data->hasText()) {
      AddPastedText(data->text());
    }
  });
  event->acceptProposedAction();
}

// --- The selection ---------------------------------------------------------

void CapturesWindow::ShowCurrentRow() {
  const QModelIndex current = filter_->mapToSource(view_->currentIndex());
  if (!current.isValid()) return;
  const CaptureRow& row = model_->Rows()[static_cast<std::size_t>(current.row())];
  const std::string durations = DurationsTextOfMs(row.decoded.durations_ms);
  decode_line_.ShowDurations(durations);
  if (!decode_line_.isVisible()) {
    // Shown beside the list: the keyboard stays where the user is choosing.
    const bool was_active = isActiveWindow();
    decode_line_.setAttribute(Qt::WA_ShowWithoutActivating, true);
    decode_line_.show();
    decode_line_.setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (was_active) activateWindow();
  }
  // A graph of this very capture comes to the front too; the keyboard stays here.
  const GraphWindows& graphs = decode_line_.Graphs();
  for (int number = graphs.Count(); number >= 1; --number) {
    GraphWindow* graph = graphs.At(number);
    if (graph != nullptr && graph->isVisible() && graph->IRTime().Text == durations) {
      graph->raise();
      break;
    }
  }
}

std::vector<SelectedCapture> CapturesWindow::SelectedCaptures() const {
  std::vector<int> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows())
    rows.push_back(filter_->mapToSource(index).row());
  std::sort(rows.begin(), rows.end());
  std::vector<SelectedCapture> selected;
  for (const int r : rows) {
    const CaptureRow& row = model_->Rows()[static_cast<std::size_t>(r)];
    selected.push_back(
        {row.key.empty() ? row.time + " " + row.source : row.key, row.decoded, row.carrier_hz});
  }
  return selected;
}

std::vector<ComparedCapture> CapturesWindow::SelectedForReport() const {
  std::vector<ComparedCapture> captures;
  for (const SelectedCapture& selected : SelectedCaptures())
    captures.push_back({selected.name, AnalyseDurations(selected.decoded.durations_ms),
                        selected.carrier_hz.value_or(0)});
  return captures;
}

void CapturesWindow::CompareClicked() {
  std::vector<ComparedCapture> captures = SelectedForReport();
  if (captures.size() < 2) {
    Tell(QStringLiteral("Select two or more captures to compare."));
    return;
  }
  auto* window = new CaptureCompareWindow(std::move(captures), this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

void CapturesWindow::CheckPressesClicked() {
  std::vector<ComparedCapture> presses = SelectedForReport();
  if (presses.size() < 2) {
    Tell(QStringLiteral("Select two or more presses of one key to check."));
    return;
  }
  auto* window = new PressCheckWindow(std::move(presses), this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

void CapturesWindow::SelectRows(const std::vector<int>& rows) {
  QItemSelection selection;
  for (const int row : rows) {
    const QModelIndex index = filter_->mapFromSource(model_->index(row, 0));
    if (index.isValid()) selection.select(index, index);
  }
  QItemSelectionModel* model = view_->selectionModel();
  if (!rows.empty()) {
    model->setCurrentIndex(filter_->mapFromSource(model_->index(rows.front(), 0)),
                           QItemSelectionModel::NoUpdate);
  }
  model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CapturesWindow::DeleteSelected() {
  std::vector<int> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows())
    rows.push_back(filter_->mapToSource(index).row());
  if (rows.empty()) return;
  edits_->push(new RemoveCapturesCommand(*model_, std::move(rows)));
}

void CapturesWindow::RenameClicked() {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return;
  const QModelIndex key = current.siblingAtColumn(CaptureTableModel::kKey);
  view_->setCurrentIndex(key);
  view_->edit(key);
}

// --- The learned remote ----------------------------------------------------

Remote CapturesWindow::LearnedRemote(int* unnamed) const {
  Remote remote;
  remote.name = remote_name_->text().trimmed().toStdString();
  int without_name = 0;
  for (const CaptureRow& row : model_->Rows()) {
    if (row.key.empty()) {
      ++without_name;
      continue;
    }
    remote.keys.push_back({row.key, row.carrier_hz, row.decoded.durations_ms});
  }
  if (unnamed != nullptr) *unnamed = without_name;
  return remote;
}

bool CapturesWindow::SaveRemote(const QString& path) {
  int unnamed = 0;
  Remote remote = LearnedRemote(&unnamed);
  if (remote.keys.empty()) {
    Complain(QString::fromLatin1(kNoNamedKeys));
    return false;
  }
  if (remote.name.empty()) remote.name = QFileInfo(path).completeBaseName().toStdString();
  const RemoteText text = WriteRemote(remote);
  if (!text.error.empty()) {
    Complain(Text(text.error));
    return false;
  }
  if (const std::string problem =
          ReplaceRegularFile(QFile::encodeName(path).toStdString(), text.text);
      !problem.empty()) {
    Complain(QStringLiteral("Unable to write to %1: %2").arg(path, Text(problem)));
    return false;
  }
  remote_name_->setText(Text(remote.name));
  SetStatus(unnamed == 0 ? QStringLiteral("%1 keys saved to %2").arg(remote.keys.size()).arg(path)
                         : QStringLiteral("%1 keys saved to %2; %3 captures without a key name "
                                          "are no part of the remote")
                               .arg(remote.keys.size())
                               .arg(path)
                               .arg(unnamed));
  return true;
}

bool CapturesWindow::OpenRemote(const QString& path) {
  FileText file = ReadRegularFile(QFile::encodeName(path).toStdString());
  if (!file.error.empty()) {
    Complain(QString::fromLatin1(kUnableToRead).arg(path, Text(file.error)));
    return false;
  }
  const ReadRemote read = ReadRemoteText(file.text);
  if (!read.remote) {
    Complain(QStringLiteral("%1: %2").arg(path, Text(read.error)));
    return false;
  }
  const std::string time = CurrentTime();
  const std::string source = QFileInfo(path).fileName().toStdString();
  std::vector<CaptureRow> rows;
  rows.reserve(read.remote->keys.size());
  for (const RemoteKey& key : read.remote->keys)
    rows.push_back(MakeCaptureRow(time, source, key.durations_ms, key.carrier_hz, key.name));
  // The list becomes the remote: what was undone before belongs to another list.
  edits_->clear();
  model_->Reset(std::move(rows));
  remote_name_->setText(Text(read.remote->name));
  SetStatus(QStringLiteral("%1 keys from %2").arg(read.remote->keys.size()).arg(path));
  return true;
}

bool CapturesWindow::ExportRemoteTo(const QString& path, ExportFormat format) {
  int unnamed = 0;
  Remote remote = LearnedRemote(&unnamed);
  if (remote.keys.empty()) {
    Complain(QString::fromLatin1(kNoNamedKeys));
    return false;
  }
  const QFileInfo target(path);
  if (remote.name.empty()) remote.name = target.completeBaseName().toStdString();
  const RemoteExport result = ExportRemote(remote, format);
  if (!result.error.empty()) {
    Complain(Text(result.error));
    return false;
  }
  // A file per key goes into a folder named as the file chosen, without its ending.
  const QString folder = target.dir().filePath(target.completeBaseName());
  if (ExportsKeyByKey(format) && !QDir().mkpath(folder)) {
    Complain(QStringLiteral("Unable to make the folder %1").arg(folder));
    return false;
  }
  for (const ExportedFile& file : result.files) {
    const QString written = file.name.empty() ? path : QDir(folder).filePath(Text(file.name));
    if (const std::string problem =
            ReplaceRegularFile(QFile::encodeName(written).toStdString(), file.text);
        !problem.empty()) {
      Complain(QStringLiteral("Unable to write to %1: %2").arg(written, Text(problem)));
      return false;
    }
  }
  QStringList notes;
  for (const std::string& note : result.notes) notes << Text(note);
  if (unnamed > 0)
    notes
        << QStringLiteral("%1 captures without a key name are no part of the remote").arg(unnamed);
  SetStatus(QStringLiteral("Exported to %1").arg(ExportsKeyByKey(format) ? folder : path));
  if (!notes.isEmpty()) Tell(notes.join(QChar('\r')));
  return true;
}

// --- The boxes and file dialogs: every one the window shows is here -------------

void CapturesWindow::Complain(const QString& text) {
  prompts_.ErrorBox(text);
}

void CapturesWindow::Tell(const QString& text) {
  prompts_.InfoBox(text);
}

void CapturesWindow::OpenClicked() {
  const QString path = prompts_.ChooseOpenFile(this, QStringLiteral("Open captures"),
                                               QStringLiteral("All files (*)"), kCaptureFolder);
  if (!path.isEmpty()) OpenCaptureFile(path);
}

void CapturesWindow::PasteClicked() {
  const QString text = QApplication::clipboard()->text();
  if (!text.trimmed().isEmpty()) AddPastedText(text);
}

void CapturesWindow::OpenRemoteClicked() {
  const QString path = prompts_.ChooseOpenFile(
      this, QStringLiteral("Open remote"), QStringLiteral("Tavik remote (*.remote);;All files (*)"),
      kRemoteFolder);
  if (!path.isEmpty()) OpenRemote(path);
}

void CapturesWindow::SaveRemoteClicked() {
  const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Save remote"),
                                               QStringLiteral("Tavik remote (*.remote)"),
                                               QString::fromLatin1(kRemoteSuffix), kRemoteFolder);
  if (!path.isEmpty()) SaveRemote(path);
}

void CapturesWindow::ExportRemoteClicked() {
  const FileDialogChoice choice =
      prompts_.ChooseSaveFileAndFilter(this, QStringLiteral("Export remote"), RemoteFormatFilter(),
                                       QStringLiteral("conf"), kRemoteFolder);
  if (!choice.path.isEmpty()) ExportRemoteTo(choice.path, RemoteFormatOfFilter(choice.filter));
}

}  // namespace tavik
