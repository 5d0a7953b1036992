// The main window's behaviour: start-up, the commands of its controls, the
// conversion's worker, the summary and the closing sequence.
#include "window/main_window.h"

#include <QAction>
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
#include <QShortcut>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "conversion/conversion_request.h"
#include "conversion/conversion_summary.h"
#include "conversion/marks.h"
#include "settings/language_selection.h"
#include "text/files.h"
#include "text/text.h"
#include "editors/book_characters.h"
#include "editors/help_window.h"
#include "window/conversion_worker.h"
#include "window/desktop_services.h"
#include "window/map_view.h"
#include "window/message_boxes.h"
#include "window/play_window.h"
#include "window/qt_text.h"
#include "window/tooltips.h"
#include "window/up_down.h"
#include "window/window_placement.h"
#include "window_core/settings_write_test.h"
#include "window_core/toc_navigation.h"

#ifndef TALEWRIGHT_SITE_URL
// Used when the build does not define the address itself; ProgramEnvironment passes it on as
// webAddress.
#define TALEWRIGHT_SITE_URL "https://talewright.example.org/"
#endif

namespace tw::ui {

WindowEnvironment ProgramEnvironment(const std::string& executablePath) {
  WindowEnvironment env;
  env.locations = LocationsFromEnvironment(executablePath);
  env.currentFolder = ToPath(QDir::currentPath());
  // A folder that already ends in the separator, such as a root, gets no second one. The empty
  // test comes first because back() on an empty string is undefined.
  if (env.currentFolder.empty() || env.currentFolder.back() != kPathSeparator) env.currentFolder += kPathSeparator;
  env.webAddress = QStringLiteral(TALEWRIGHT_SITE_URL);
  return env;
}

int ReplaceGridEvents(QWidget*, const QString&, GridEvent event, int, int) {
  return event == GridEvent::QueryMove || event == GridEvent::QueryRowChange ? 1 : 0;
}

// The order matters: the controls must exist before the grid is attached and the signals are
// connected, and Initialise runs last because it fills those controls. The environment is moved
// into env_, so the body reads env_ and not the parameter.
MainWindow::MainWindow(WindowEnvironment environment, QWidget* parent)
    : QDialog(parent), env_(std::move(environment)), worker_(new ConversionWorker(this)) {
  BuildControls();
  AttachGrid(grid_, this, QStringLiteral("ID_REPLACE_GRID"), ReplaceGridEvents);

  // Centred on the work area of the primary screen, then where it was left.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919 a window 800
    // wide goes to (0 + 1919 + 1 - 800) / 2 = 560. The lower bound of 0 keeps the top left corner
    // reachable when the window is larger than the area.
    QRect area = screen->availableGeometry();
    move(std::max(0, (area.left() + area.right() + 1 - width()) / 2),
         std::max(0, (area.top() + area.bottom() + 1 - height()) / 2));
  }
  RestoreWindowPlacement(*this, PlacementFilePath(env_.locations));
  // moveEvent records nothing while the window is hidden, so this gives the closing and minimising
  // code a position to save even if the window is never moved.
  lastNormalPosition_ = pos();

  connect(browse, &QPushButton::clicked, this, &MainWindow::ChooseRawGamebook);
  SetHelpServices({OpenWebAddressOrSay, [](QWidget* w, QWidget* reference) { CentreOnWindow(w, reference); }});
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this, env_.locations.baseName); });
  connect(create, &QPushButton::clicked, this, &MainWindow::StartConversion);
  connect(editStrings, &QPushButton::clicked, this, &MainWindow::EditInGameStrings);
  connect(saveLanguage, &QPushButton::clicked, this, &MainWindow::SaveLanguageChanges);
  // activated is emitted for the user's choices and not for setCurrentIndex, so the selections
  // SwitchLanguage makes itself do not call it again.
  connect(language, &QComboBox::activated, this, [this](int) { SwitchLanguage(SelectedLanguage()); });
  // textChanged also fires for setText. ShowLanguagePack therefore raises languageEdits_.filling
  // around its own changes, and MarkLanguageChanged hands that state to NoteWordEdited.
  for (QLineEdit* word : {skillWord, staminaWord, luckWord, delimiters, luckPhrase}) {
    connect(word, &QLineEdit::textChanged, this, &MainWindow::MarkLanguageChanged);
  }
  connect(emptyLinesBuddy, &QLineEdit::textChanged, this, &MainWindow::OnEmptyLinesChanged);
  connect(tocBox, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0 && item != nullptr) OnTocActivated(tocBox->indexOfTopLevelItem(item));
  });
  for (const MarkButton& b : MarkButtons()) {
    // The lambda outlives the loop, so it captures copies of the mark and the direction rather
    // than the reference b.
    const std::string mark(b.mark);
    const SearchDirection direction = b.direction;
    connect(static_cast<QPushButton*>(Control(b.id)), &QPushButton::clicked, this,
            [this, mark, direction] { JumpToMarker(mark, direction); });
  }
  connect(worker_, &ConversionWorker::Status, this,
          [this](ConversionStage, const QString& text) { OnConversionStatus(text); });
  // The bar takes the worker's values unscaled, in the range of 0 to 65535 that
  // EnterProcessingState sets.
  connect(worker_, &ConversionWorker::Progress, progress, &QProgressBar::setValue);
  connect(worker_, &ConversionWorker::Done, this, &MainWindow::OnConversionDone);

  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
          [this] { ShowBookMap(this); });
  // Play has no room among the fixed controls: Ctrl+P, and the preview's menu.
  auto* play = new QAction(QStringLiteral("Play"), this);
  play->setObjectName(QStringLiteral("ID_PLAY"));
  play->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(play, &QAction::triggered, this, [this] { ShowPlayWindow(this); });
  // A QAction's shortcut works once the action belongs to a widget: the window's copy of the entry
  // serves Ctrl+P, the preview box's serves its menu.
  addAction(play);
  previewBox->addAction(play);

  // Ctrl+A is the window's, not each text box's: see eventFilter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  Initialise();
}

MainWindow::~MainWindow() {
  // A window destroyed without having been closed still stops its worker and saves its settings
  // here; after a normal close closing_ is set and nothing is saved twice.
  if (!closing_) done(0);
  delete replaceGrid;  // while grid_, which its editors reach, still exists
  // eventFilter tests this pointer before it asks the grid for its viewport.
  replaceGrid = nullptr;
}

void MainWindow::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  LoadSettings();
  RefreshWindow();

  // Checked after the window is filled, so the problem is reported over a complete window. The
  // return skips the later checks, since the report ends the window.
  if (!LanguageFileExists(env_.locations, prefs_.language)) {
    ReportStartupProblem(BoxText(MissingLanguageFilesBox(env_.locations.baseName, ToPath(env_.webAddress))));
    return;
  }

  for (const MarkButton& b : MarkButtons()) SetTooltip(Control(b.id), FromPath(NavigationTooltip(b.id)));
  if (!prefs_.input.empty()) SetTooltip(inputPath, FromPath(prefs_.input));
  if (!cppText_.empty()) {
    SetTooltip(codeBox, FromPath(CodeBoxTooltip()));
  }
  // A table of contents with one entry or none gets no tooltip.
  if (toc_.size() > 1) {
    SetTooltip(tocBox, FromPath(TocBoxTooltip()));
  }
  if (!ldvBytes_.empty()) {
    SetTooltip(previewBox, FromPath(PreviewBoxTooltip()));
  }
  bookCode->setFocus();

  // The settings are saved at the close: a folder that cannot take them is
  // said now, before the user's work would be lost.  The current folder is
  // not written to, so it is not tested.
  if (!PassesWriteTest(env_.locations.settingsFolder)) {
    ReportStartupProblem(BoxText(SettingsFolderNotWritableBox(env_.locations.settingsFolder)));
    return;
  }
  // Unlike the two problems above, an unreadable table and left-out pairs are warnings: the window
  // stays open after them.
  if (tableUnreadable_) {
    QTimer::singleShot(0, this, [this] {
      CentredMessageBox(this, BoxText(ReplacementTableUnreadableBox(ReplacementTableFilePath(env_.locations))), kCaption,
                        QMessageBox::Warning, QMessageBox::Ok);
    });
  }
  // Pairs of a hand-edited table file that the book file cannot hold.
  const std::string tablePath = ReplacementTableFilePath(env_.locations);
  const std::vector<LeftOutPair>& leftOut = tableLeftOut_;
  if (!leftOut.empty()) {
    std::vector<LeftOutPairText> pairs;
    for (const LeftOutPair& p : leftOut) {
      pairs.push_back({p.number, p.search, p.replacement, ToPath(OutsideBookMessage(p.missing))});
    }
    // The text is built now and captured by value, because pairs and tablePath are gone when the
    // timer fires.
    QTimer::singleShot(0, this, [this, text = BoxText(LeftOutPairsBox(tablePath, pairs))] {
      CentredMessageBox(this, text, kCaption, QMessageBox::Warning, QMessageBox::Ok);
    });
  }
}

// The constructor calls this before exec() runs, when done() would have no event loop to end. The
// zero timer postpones box and close until the loop is running, and is dropped if the window is
// destroyed first.
void MainWindow::ReportStartupProblem(const QString& text) {
  QTimer::singleShot(0, this, [this, text] {
    QCoreApplication::processEvents();  // drawn before the box
    CentredMessageBox(this, text, kCaption, QMessageBox::Critical, QMessageBox::Ok);
    done(0);
  });
}

// -------------------------------------------------------------- commands

void MainWindow::ChooseRawGamebook() {
  // The qualified name is needed: inside the class the plain name finds this method, not the free
  // function that shows the dialog.
  QString path = tw::ui::ChooseRawGamebook(this, FromPath(env_.currentFolder));
  if (path.isEmpty()) return;
  // RefreshWindow puts every setting back into its control: what the user
  // typed since the settings were last taken would be lost.
  CollectWindowSettings();
  prefs_.input = ToPath(path);
  RefreshWindow();
  SetTooltip(inputPath, path);
}

void MainWindow::EditInGameStrings() {
  // Edited words are saved or dropped before the file is opened elsewhere; a cancel, or a save
  // that fails, opens nothing.
  if (ConfirmLanguageChanges() == 2) return;
  std::string error;
  std::string path = LanguageFileToWrite(env_.locations, prefs_.language, &error);
  // With no file to write to, the editor shows the file the program reads for this language.
  if (path.empty()) path = LanguageFileToRead(env_.locations, prefs_.language);
  if (!OpenInTextEditor(FromPath(path))) {
    CentredMessageBox(this, BoxText(TextEditorFailedBox(path)), kCaption, QMessageBox::Warning, QMessageBox::Ok);
  }
}

void MainWindow::SelectAllInCodeBox() { codeBox->selectAll(); }

void MainWindow::OnTocActivated(int row) {
  if (std::optional<std::size_t> position = TocRowPosition(preview_.offsets, row)) GoToPreviewPosition(*position);
}

// The length is passed along because a string_view need not end in a zero. The result is null when
// no direct child has the name, which SetInputsEnabled tests for.
QWidget* MainWindow::Control(ControlId id) const {
  const std::string_view name = ControlName(id);
  return findChild<QWidget*>(QString::fromLatin1(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
}

// ------------------------------------------------------------------ events

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();  // never closes the window
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Accepted whatever has the focus, so that QDialog does not press a default button.
      event->accept();
      if (!tocBox->hasFocus()) return;
      QList<QTreeWidgetItem*> selected = tocBox->selectedItems();
      if (selected.isEmpty()) return;
      // Starts one past the last row, so the smallest selected row wins: with 9 rows and 4, 2 and
      // 7 selected, first goes 9, 4, 2, 2.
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
  // Qt offers a key as ShortcutOverride before it sends the KeyPress. Both are swallowed, but the
  // selection waits for the KeyPress so that it is made once.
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
    // ChildAdded can arrive while the child is still being constructed, so nothing beyond its
    // widget flag is asked of it here.
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  if (watched == linkLabel && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenWebAddressOrSay(this, env_.webAddress);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog's own closeEvent also goes through reject(), so with this empty the override below has
// to call done() itself.
void MainWindow::reject() {}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) return event->accept();
  // Asked before anything is saved, so a cancel leaves the window running as it was.
  if (ConfirmLanguageChanges() == 2) return event->ignore();
  // A minimised window has no useful position; the last one moveEvent recorded is kept instead.
  if (!isMinimized()) lastNormalPosition_ = frameGeometry().topLeft();
  SaveWindowPlacement(lastNormalPosition_, PlacementFilePath(env_.locations));
  event->accept();
  done(0);
}

void MainWindow::done(int result) {
  if (!closing_) {
    // Set before the work below, so that a nested call does not repeat it and a TakeResults still
    // waiting on its timer returns at once.
    closing_ = true;
    worker_->Abandon();
    // Collected before saving, because what was typed since the last collection is still in the
    // controls alone.
    CollectWindowSettings();
    SaveSettings();
  }
  QDialog::done(result);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    SaveWindowPlacement(lastNormalPosition_, PlacementFilePath(env_.locations));
  }
  QDialog::changeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  if (!isMinimized() && isVisible()) lastNormalPosition_ = frameGeometry().topLeft();
  QDialog::moveEvent(event);
}

}  // namespace tw::ui
