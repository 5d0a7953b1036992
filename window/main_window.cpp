// The main window's behaviour: start-up, the commands of its controls, the
// conversion's worker, the summary and the closing sequence.
#include "window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "conversion/conversion_request.h"
#include "conversion/conversion_summary.h"
#include "settings/language_selection.h"
#include "text/files.h"
#include "text/text.h"
#include "editors/help_window.h"
#include "window/conversion_worker.h"
#include "window/desktop_services.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"
#include "window/startup_checks.h"
#include "window/tooltips.h"
#include "window/up_down.h"
#include "window/window_placement.h"

#ifndef TALEWRIGHT_SITE_URL
#define TALEWRIGHT_SITE_URL "https://talewright.example.org/"
#endif

namespace tw::ui {
namespace {

QString Lines(std::initializer_list<QString> lines) {
  QStringList list(lines);
  return list.join(QLatin1Char('\r'));
}

std::int32_t ToInt32(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

WindowEnvironment ProgramEnvironment(const std::string& executablePath) {
  WindowEnvironment env;
  env.locations = LocationsFromEnvironment(executablePath);
  env.currentFolder = ToPath(QDir::currentPath());
  if (env.currentFolder.empty() || env.currentFolder.back() != kPathSeparator) env.currentFolder += kPathSeparator;
  env.webAddress = QStringLiteral(TALEWRIGHT_SITE_URL);
  return env;
}

int ReplaceGridEvents(QWidget*, const QString&, GridEvent event, int, int) {
  return event == GridEvent::QueryMove || event == GridEvent::QueryRowChange ? 1 : 0;
}

MainWindow::MainWindow(WindowEnvironment environment, QWidget* parent)
    : QDialog(parent), env_(std::move(environment)), worker_(new ConversionWorker(this)) {
  BuildControls();
  AttachGrid(grid_, this, QStringLiteral("ID_REPLACE_GRID"), ReplaceGridEvents);

  // Centred on the work area of the primary screen, then where it was left.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(std::max(0, (area.left() + area.right() + 1 - width()) / 2),
         std::max(0, (area.top() + area.bottom() + 1 - height()) / 2));
  }
  RestoreWindowPlacement(*this, PlacementFilePath(env_.locations));
  lastNormalPosition_ = pos();

  connect(browse, &QPushButton::clicked, this, &MainWindow::ChooseRawGamebook);
  connect(help, &QPushButton::clicked, this, [this] {
    SetHelpServices({OpenWebAddress, [](QWidget* w, QWidget* reference) { CentreOnWindow(w, reference); }});
    ShowHelp(this, env_.locations.baseName);
  });
  connect(create, &QPushButton::clicked, this, &MainWindow::StartConversion);
  connect(editStrings, &QPushButton::clicked, this, &MainWindow::EditInGameStrings);
  connect(saveLanguage, &QPushButton::clicked, this, &MainWindow::SaveLanguageChanges);
  connect(language, &QComboBox::activated, this, [this](int) { SwitchLanguage(SelectedLanguage()); });
  for (QLineEdit* word : {skillWord, staminaWord, luckWord, delimiters, luckPhrase}) {
    connect(word, &QLineEdit::textChanged, this, &MainWindow::MarkLanguageChanged);
  }
  connect(emptyLinesBuddy, &QLineEdit::textChanged, this, &MainWindow::OnEmptyLinesChanged);
  connect(tocBox, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0 && item != nullptr) OnTocActivated(tocBox->indexOfTopLevelItem(item));
  });
  struct Jump {
    QPushButton* button;
    const char* mark;
    SearchDirection direction;
  };
  for (const Jump& j : {Jump{gotoPrev, ">", SearchDirection::Previous}, Jump{gotoNext, ">", SearchDirection::Next},
                        Jump{fightPrev, "^", SearchDirection::Previous}, Jump{fightNext, "^", SearchDirection::Next},
                        Jump{luckPrev, "<", SearchDirection::Previous}, Jump{luckNext, "<", SearchDirection::Next},
                        Jump{imagePrev, "[IMAGE]", SearchDirection::Previous},
                        Jump{imageNext, "[IMAGE]", SearchDirection::Next}}) {
    std::string mark = j.mark;
    SearchDirection direction = j.direction;
    connect(j.button, &QPushButton::clicked, this, [this, mark, direction] { JumpToMarker(mark, direction); });
  }
  connect(worker_, &ConversionWorker::Status, this,
          [this](ConversionStage, const QString& text) { OnConversionStatus(text); });
  connect(worker_, &ConversionWorker::Progress, progress, &QProgressBar::setValue);
  connect(worker_, &ConversionWorker::Done, this, &MainWindow::OnConversionDone);

  // Ctrl+A is the window's, not each text box's: see eventFilter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  Initialise();
}

MainWindow::~MainWindow() {
  if (!closing_) done(0);
  delete replaceGrid;  // while grid_, which its editors reach, still exists
  replaceGrid = nullptr;
}

void MainWindow::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  LoadSettings();
  RefreshWindow();

  if (!LanguageFileExists(env_.locations, prefs_.language)) {
    QString base = FromPath(env_.locations.baseName);
    ReportStartupProblem(Lines({QStringLiteral("Fatal error - Talewright misses"), QStringLiteral("its language files :"),
                                base + QStringLiteral("_*.ini"), QString(), QStringLiteral("Please reinstall program from"),
                                env_.webAddress}));
    return;
  }

  SetTooltip(gotoPrev, QStringLiteral("Previous \">\" Turn to"));
  SetTooltip(gotoNext, QStringLiteral("Next \">\" Turn to"));
  SetTooltip(fightPrev, QStringLiteral("Previous \"^\" Fight"));
  SetTooltip(fightNext, QStringLiteral("Next \"^\" Fight"));
  SetTooltip(luckPrev, QStringLiteral("Previous \"<\" Test your Luck"));
  SetTooltip(luckNext, QStringLiteral("Next \"<\" Test your Luck"));
  SetTooltip(imagePrev, QStringLiteral("Previous [IMAGE]"));
  SetTooltip(imageNext, QStringLiteral("Next [IMAGE]"));
  if (!prefs_.input.empty()) SetTooltip(inputPath, FromPath(prefs_.input));
  if (!cppText_.empty()) {
    SetTooltip(codeBox, QStringLiteral("This is the C++ code : use Ctl+A - Ctl+C to copy it, then paste it with Ctl+V "
                                       "in your Arduino sketch"));
  }
  if (toc_.size() > 1) {
    SetTooltip(tocBox, QStringLiteral("This is the table-of-content, double-click a paragraph number to navigate in "
                                      "the book -->"));
  }
  if (!ldvBytes_.empty()) {
    SetTooltip(previewBox, QStringLiteral("This is the output LDV, as rendered on your Gamebuino (with the '>^<' "
                                          "markers apparent)"));
  }
  bookCode->setFocus();

  if (!CurrentFolderWritable(env_.currentFolder)) {
    ReportStartupProblem(Lines({QStringLiteral("Talewright doesn't have the rights to"),
                                QStringLiteral("write in its current folder..."), QString(),
                                QStringLiteral("Please either move the program to another"),
                                QStringLiteral("folder, or run it with admin rights"),
                                QStringLiteral("(right-clic > run as admin).")}));
    return;
  }
  if (tableUnreadable_) {
    QTimer::singleShot(0, this, [this] {
      CentredMessageBox(this,
                        Lines({QStringLiteral("The replacement table file"),
                               FromPath(ReplacementTableFilePath(env_.locations)),
                               QStringLiteral("exists but cannot be read. The built-in pairs are shown;"),
                               QStringLiteral("the file will not be replaced when Talewright closes.")}),
                        kCaption, QMessageBox::Warning, QMessageBox::Ok);
    });
  }
}

void MainWindow::ReportStartupProblem(const QString& text) {
  QTimer::singleShot(0, this, [this, text] {
    QCoreApplication::processEvents();  // drawn before the box
    CentredMessageBox(this, text, kCaption, QMessageBox::Critical, QMessageBox::Ok);
    done(0);
  });
}

// ---------------------------------------------------------------- settings

void MainWindow::LoadSettings() {
  const SettingsLocations& loc = env_.locations;
  prefs_ = LoadPreferences(PreferencesFilePath(loc));
  LoadedReplacementTable loaded = LoadReplacementTableFile(ReplacementTableFilePath(loc));
  table_ = std::move(loaded.table);
  tableUnreadable_ = loaded.unreadable;
  pack_ = LoadLanguagePack(LanguageFileToRead(loc, prefs_.language));
  LastResults last = RestoreLastResults(prefs_);
  cppText_ = std::move(last.cppText);
  ldvBytes_ = std::move(last.ldvBytes);
  toc_ = std::move(last.toc);
}

void MainWindow::SaveSettings() {
  const SettingsLocations& loc = env_.locations;
  QStringList failures;
  std::string error;
  EnsureFolder(loc.settingsFolder);
  if (!SavePreferences(PreferencesFilePath(loc), prefs_, &error)) failures.push_back(FromPath(error));
  if (!SaveReplacementTable(ReplacementTableFilePath(loc), table_, &error)) failures.push_back(FromPath(error));
  // Words equal to the file's are not written again: an installed program
  // would otherwise copy its language file for the user at every close.
  if (!IsBlankLanguageCode(prefs_.language)) {
    std::string file = LanguageFileToRead(loc, prefs_.language);
    bool same = FileExists(file) && LoadLanguagePack(file) == pack_;
    if (!same && !SaveLanguageWords(loc, prefs_.language, pack_, &error)) failures.push_back(FromPath(error));
  }
  if (!failures.isEmpty()) {
    failures.prepend(QStringLiteral("Talewright could not save its settings:"));
    CentredMessageBox(this, failures.join(QLatin1Char('\r')), kCaption, QMessageBox::Warning, QMessageBox::Ok);
  }
}

void MainWindow::CollectWindowSettings() {
  prefs_.output = ToProgramText(bookCode->text());
  prefs_.title = ToProgramText(longTitle->text());
  pack_.skill = ToProgramText(skillWord->text());
  pack_.stamina = ToProgramText(staminaWord->text());
  pack_.luck = ToProgramText(luckWord->text());
  pack_.pardel = ToProgramText(delimiters->text());
  pack_.tyl = ToProgramText(luckPhrase->text());
  prefs_.language = LanguageCodeField(ToProgramText(SelectedLanguage()));
  CommitCellEditor(grid_);  // a text still being typed counts
  if (replaceGrid->rowCount() > 0) {
    ReplacementTable table;
    for (int r = 1; r <= replaceGrid->rowCount(); ++r) {
      auto cell = [&](int c) { return ToProgramText(ReadCell(this, grid_.listId, r, c)); };
      table.push_back({cell(1), cell(2)});
    }
    table_ = std::move(table);
  }
  prefs_.ligatures = ligatures->isChecked() ? 1 : 0;
  prefs_.accents = accents->isChecked() ? 1 : 0;
  prefs_.tabs = tabs->isChecked() ? 1 : 0;
}

// ------------------------------------------------------------------ display

void MainWindow::RefreshWindow() {
  if (!prefs_.input.empty()) {
    ShowInputPath();
    LoadRawText();
    create->setEnabled(true);
  }
  if (!cppText_.empty()) codeBox->setPlainText(FromProgramText(cppText_));
  ShowTableOfContents();
  if (!ldvBytes_.empty()) ShowPreview();
  bookCode->setText(FromProgramText(prefs_.output));
  longTitle->setText(FromProgramText(prefs_.title));
  SelectLanguageInList(FromProgramText(prefs_.language));
  ShowLanguagePack();
  ShowReplacementTable();
  ligatures->setChecked(prefs_.ligatures != 0);
  accents->setChecked(prefs_.accents != 0);
  tabs->setChecked(prefs_.tabs != 0);
  QString lines = FromProgramText(NumberText(prefs_.emptylines));
  emptyLinesBuddy->setText(lines);
  emptyLines->setText(lines);
}

void MainWindow::ShowInputPath() {
  QString path = FromPath(prefs_.input);
  inputPath->setText(inputPath->fontMetrics().elidedText(path, Qt::ElideMiddle, inputPath->contentsRect().width() - 2));
  QPalette p = inputPath->palette();
  p.setColor(QPalette::Window, Qt::white);
  inputPath->setPalette(p);
  inputPath->setAutoFillBackground(true);
}

void MainWindow::LoadRawText() {
  std::string bytes;
  ReadWholeFile(prefs_.input, bytes);  // a vanished file gives an empty book
  rawText_ = DecodeRawText(bytes);
}

void MainWindow::ShowTableOfContents() {
  tocBox->clear();
  if (toc_.size() <= 1) return;
  if (tocBox->columnCount() != 2 || tocBox->isHeaderHidden()) {
    tocBox->setColumnCount(2);
    tocBox->setHeaderLabels({QString::fromUtf8("\u00a7"), QStringLiteral("@")});
    tocBox->setHeaderHidden(false);
    tocBox->header()->resizeSection(0, 26);
    tocBox->header()->resizeSection(1, 50);
    tocBox->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    tocBox->headerItem()->setTextAlignment(1, Qt::AlignLeft);
  }
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(toc_.size() - 1));
  for (std::size_t i = 0; i + 1 < toc_.size(); ++i) {
    rows.push_back(new QTreeWidgetItem(
        QStringList{QString::number(static_cast<qlonglong>(i)), QString::number(static_cast<qlonglong>(toc_[i]))}));
  }
  tocBox->addTopLevelItems(rows);
}

void MainWindow::ShowPreview() {
  preview_ = BuildPreview(ldvBytes_, toc_);
  previewIndex_ = IndexPreview(preview_.text);
  previewBox->setPlainText(FromProgramText(DisplayText(preview_.text)));
}

void MainWindow::ShowReplacementTable() {
  CloseCellEditor(grid_);  // its row is about to go
  replaceGrid->setRowCount(0);
  // Each pair goes in at the top, the last first, so the rows end in table order.
  for (auto pair = table_.rbegin(); pair != table_.rend(); ++pair) {
    replaceGrid->insertRow(0);
    replaceGrid->setItem(0, 0, new QTableWidgetItem(FromProgramText(pair->search)));
    replaceGrid->setItem(0, 1, new QTableWidgetItem(FromProgramText(pair->replacement)));
  }
}

void MainWindow::OnEmptyLinesChanged(const QString& text) {
  prefs_.emptylines = ToInt32(NumberValue(ToProgramText(text)));
  emptyLines->setText(FromProgramText(NumberText(prefs_.emptylines)));
}

// -------------------------------------------------------------- conversion

bool MainWindow::Converting() const { return worker_->Running(); }

void MainWindow::SetInputsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{inputPath, browse, bookCode, language, help, longTitle, ligatures,
                                                    accents, tabs, replaceGrid, skillWord, staminaWord, luckWord,
                                                    delimiters, luckPhrase, editStrings, codeBox, tocBox, previewBox}) {
    w->setEnabled(enabled);
  }
  saveLanguage->setEnabled(enabled && languageDirty_);
  create->setEnabled(enabled);
}

void MainWindow::EnterProcessingState() {
  SetInputsEnabled(false);
  linkLabel->setVisible(false);
  progress->setRange(0, 65535);
  progress->setValue(0);
  progress->setVisible(true);
  status->setText(QStringLiteral("Processing..."));
}

void MainWindow::EnterReadyState() {
  status->setText(QStringLiteral("Ready"));
  progress->setVisible(false);
  linkLabel->setVisible(true);
  SetInputsEnabled(true);
}

void MainWindow::StartConversion() {
  if (Converting() || ConfirmLanguageChanges() == 2) return;
  std::string problem = BookCodeProblem(prefs_.output);
  if (!problem.empty()) {
    CentredMessageBox(this, FromProgramText(problem), kCaption, QMessageBox::Warning, QMessageBox::Ok);
    return;
  }
  ConversionRequest request;
  request.rawPath = prefs_.input;
  request.rawText = rawText_;
  request.bookCode = prefs_.output;
  request.longTitle = prefs_.title;
  request.languageFile = LanguageFileToRead(env_.locations, prefs_.language);
  request.skill = pack_.skill;
  request.stamina = pack_.stamina;
  request.luck = pack_.luck;
  request.delimiters = pack_.pardel;
  request.luckPhrase = pack_.tyl;
  request.replacements = table_;
  request.decomposeLigatures = prefs_.ligatures != 0;
  request.removeAccents = prefs_.accents != 0;
  request.tabsToSpaces = prefs_.tabs != 0;
  request.maxEmptyLines = prefs_.emptylines;
  PreparedConversion prepared = PrepareConversion(request);
  if (!prepared.ok()) {
    QStringList lines;
    for (const RequestProblem& p : prepared.problems) lines.push_back(QString::fromStdString(p.message));
    CentredMessageBox(this, lines.join(QLatin1Char('\r')), kCaption, QMessageBox::Warning, QMessageBox::Ok);
    return;
  }
  runningBookCode_ = prefs_.output;
  EnterProcessingState();
  worker_->Start(std::move(prepared.settings), env_.job);
}

void MainWindow::OnConversionStatus(const QString& text) { status->setText(text); }

void MainWindow::OnConversionDone(std::shared_ptr<ConversionResults> results) {
  QThread::msleep(static_cast<unsigned long>(std::max(0, env_.donePauseMs)));
  worker_->Release();
  if (results->stopped) return;
  cppText_ = std::move(results->cppText);
  ldvBytes_ = std::move(results->ldvBytes);
  toc_ = std::move(results->toc);
  RefreshWindow();
  EnterReadyState();
  ShowSummary(*results, runningBookCode_);
  emit ConversionFinished();
}

void MainWindow::ShowSummary(const ConversionResults& results, const std::string& code) {
  ConversionSummary summary = SummarizeConversion(results, code);
  QStringList lines;
  for (const std::string& line : summary.lines) lines.push_back(FromProgramText(line));
  CentredMessageBox(this, lines.join(QLatin1Char('\r')), kCaption,
                    summary.failed ? QMessageBox::Warning : QMessageBox::Information, QMessageBox::Ok);
}

// -------------------------------------------------------------- commands

void MainWindow::ChooseRawGamebook() {
  QString path = tw::ui::ChooseRawGamebook(this, FromPath(env_.currentFolder));
  if (path.isEmpty()) return;
  prefs_.input = ToPath(path);
  RefreshWindow();
  SetTooltip(inputPath, path);
}

void MainWindow::EditInGameStrings() {
  if (ConfirmLanguageChanges() == 2) return;
  std::string error;
  std::string path = LanguageFileToWrite(env_.locations, prefs_.language, &error);
  if (path.empty()) path = LanguageFileToRead(env_.locations, prefs_.language);
  if (!OpenInTextEditor(FromPath(path))) {
    CentredMessageBox(this, Lines({QStringLiteral("Talewright could not open a text editor on"), FromPath(path)}),
                      kCaption, QMessageBox::Warning, QMessageBox::Ok);
  }
}

void MainWindow::SelectAllInCodeBox() { codeBox->selectAll(); }

void MainWindow::OnTocActivated(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= preview_.offsets.size()) return;
  GoToPreviewPosition(static_cast<std::size_t>(preview_.offsets[static_cast<std::size_t>(row)]));
}

// ------------------------------------------------------------------ events

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();  // never closes the window
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      event->accept();
      if (!tocBox->hasFocus()) return;
      QList<QTreeWidgetItem*> selected = tocBox->selectedItems();
      if (selected.isEmpty()) return;
      int first = tocBox->topLevelItemCount();
      for (QTreeWidgetItem* item : selected) first = std::min(first, tocBox->indexOfTopLevelItem(item));
      OnTocActivated(first);
      return;
    }
    default:
      QDialog::keyPressEvent(event);
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  auto type = event->type();
  if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::SelectAll)) {
      if (type == QEvent::KeyPress && codeBox->hasFocus()) SelectAllInCodeBox();
      event->accept();
      return true;  // Ctrl+A selects nothing anywhere else
    }
  }
  // The grid's cell editors come and go: the rule above holds in them too.
  if (type == QEvent::ChildAdded && replaceGrid != nullptr && watched == replaceGrid->viewport()) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  if (watched == linkLabel && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (!OpenWebAddress(env_.webAddress)) {
      CentredMessageBox(this, Lines({QStringLiteral("Talewright could not open"), env_.webAddress}), kCaption,
                        QMessageBox::Warning, QMessageBox::Ok);
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void MainWindow::reject() {}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) return event->accept();
  if (ConfirmLanguageChanges() == 2) return event->ignore();
  if (!isMinimized()) lastNormalPosition_ = frameGeometry().topLeft();
  if (PlacementSupported()) {
    EnsureFolder(env_.locations.dataFolder);
    WriteFileAtomically(PlacementFilePath(env_.locations), PlacementFileBytes(lastNormalPosition_));
  }
  event->accept();
  done(0);
}

void MainWindow::done(int result) {
  if (!closing_) {
    closing_ = true;
    worker_->Abandon();
    CollectWindowSettings();
    SaveSettings();
  }
  QDialog::done(result);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isMinimized() && PlacementSupported()) {
    EnsureFolder(env_.locations.dataFolder);
    WriteFileAtomically(PlacementFilePath(env_.locations), PlacementFileBytes(lastNormalPosition_));
  }
  QDialog::changeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  if (!isMinimized() && isVisible()) lastNormalPosition_ = frameGeometry().topLeft();
  QDialog::moveEvent(event);
}

}  // namespace tw::ui
