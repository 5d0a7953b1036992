// The main window: every input of a conversion, the three result boxes and
// the status line, in one dialog of fixed size.
//
// The window keeps the program's settings in memory (preferences, the
// replacement table, the current language's detection words) and the last
// results; it reads them at start-up, shows them, collects them back from the
// controls before each use and saves them when it closes.  A conversion runs
// on a worker thread; while it runs, the inputs are disabled.  Every control
// carries its id as its object name (ID_CREATE, ID_PREVIEW_BOX, ...).
// Main thread only.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "conversion/book_job.h"
#include "conversion/conversion_job.h"
#include "conversion/preview.h"
#include "window_core/book_request.h"
#include "editors/editable_grid.h"
#include "settings/language_file.h"
#include "settings/preferences.h"
#include "settings/replacement_table.h"
#include "settings/settings_locations.h"
#include "window_core/language_edits.h"
#include "window_core/preview_search.h"
#include "window/preview_view.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace tw::ui {

class ConversionWorker;
class UpDown;

struct WindowEnvironment {
  SettingsLocations locations;
  std::string currentFolder;   // the open-file dialog's first folder
  JobOptions job = WindowJobOptions();
  int donePauseMs = kWindowDonePauseMs;  // before the results are taken
  QString webAddress;
};

// The environment of the running program: its executable, the process's
// environment variables and current folder.
WindowEnvironment ProgramEnvironment(const std::string& executablePath);

// The replacement grid's event handler: every move and row change allowed,
// every notification ignored; it keeps no state.
int ReplaceGridEvents(QWidget* owner, const QString& listId, GridEvent event, int row, int column);

class MainWindow : public QDialog {
  Q_OBJECT
 public:
  explicit MainWindow(WindowEnvironment environment, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's start-up: loads the settings and the last results, shows
  // them, then checks the language file and the settings folder (a failed
  // check is reported once the event loop runs, and ends the window).  Runs
  // once, from the constructor.
  void Initialise();

  // Operations the window and its tests use.
  void RefreshWindow();
  void CollectWindowSettings();
  int ConfirmLanguageChanges();      // 2 when the user cancels, else 1
  void SwitchLanguage(const QString& selected);
  void SaveLanguageChanges();
  void StartConversion();
  void ChooseRawGamebook();
  void GoToPreviewPosition(std::size_t position);
  void JumpToMarker(const std::string& mark, SearchDirection direction);
  void EditInGameStrings();

  bool LanguageDirty() const { return languageEdits_.dirty; }
  bool Converting() const;
  const Preferences& CurrentPreferences() const { return prefs_; }
  const ReplacementTable& CurrentTable() const { return table_; }
  const LanguagePack& CurrentPack() const { return pack_; }
  // The book and the settings the window holds (after CollectWindowSettings),
  // as a request for the book job: CREATE and Ctrl+M convert and map the same.
  ConversionRequest BookRequest() const;
  // The book file of the last conversion (or the one restored at start-up),
  // empty when there is none: what the preview shows and Play plays.
  const std::string& BookFileBytes() const { return ldvBytes_; }
  const std::vector<std::int64_t>& PreviewOffsets() const { return preview_.offsets; }
  const std::string& PreviewText() const { return preview_.text; }
  // The caret of the preview box as a preview position (CR LF counted as two).
  std::size_t PreviewCaret() const;

 signals:
  void ConversionFinished();  // after the summary box

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;  // Escape never closes the window
  void done(int result) override;  // the closing sequence: stop the worker, collect, save

 private:
  // Construction (the layout of every control).
  void BuildControls();
  QLabel* AddLabel(const QString& text, int x, int y, int w, int h);
  template <typename T>
  T* Place(T* control, const char* id, int x, int y, int w, int h);

  // Settings and languages.
  void LoadSettings();
  void SaveSettings();
  void FillLanguageList();
  void SelectLanguageInList(const QString& code);
  QString SelectedLanguage() const;
  void ShowLanguagePack();
  void MarkLanguageChanged();
  void ClearLanguageDirty();
  bool AskNewLanguage();
  std::string LanguageFile() const;

  // Display.
  void ShowTableOfContents();
  void ShowPreview();
  void ShowReplacementTable();
  void ShowInputPath();
  void EnterProcessingState();
  void EnterReadyState();
  void SetInputsEnabled(bool enabled);
  void OnEmptyLinesChanged(const QString& text);
  void OnConversionStatus(const QString& text);
  void OnConversionDone(std::shared_ptr<BookJobResults> results);
  void TakeResults(const std::shared_ptr<BookJobResults>& results);  // after the pause that follows Done
  // After a conversion whose check found the file would read better the
  // other way: asks, and remembers a yes for this file.  True on a yes.
  bool OfferBetterReading(const CheckReport& check);
  void ShowSummary(const BookJobResults& results, const std::string& bookCode);
  void ReportStartupProblem(const QString& text);
  void SelectAllInCodeBox();
  void OnTocActivated(int row);
  QWidget* Control(ControlId id) const;  // by its object name; the first of ID_LINK's

 public:
  // The controls, by their ids.
  QLabel* linkLabel = nullptr;        // ID_LINK (the first of that id)
  QLabel* inputPath = nullptr;        // ID_INPUT_PATH
  QPushButton* browse = nullptr;      // ID_BROWSE
  QPlainTextEdit* rawTextBox = nullptr;  // ID_RAW_TEXT
  QLineEdit* bookCode = nullptr;      // ID_BOOK_CODE
  QComboBox* language = nullptr;      // ID_LANGUAGE
  QPushButton* saveLanguage = nullptr;  // ID_SAVE_LANGUAGE
  QLabel* dirtyMark = nullptr;        // ID_DIRTY_MARK
  QPushButton* help = nullptr;        // ID_HELP
  QLineEdit* longTitle = nullptr;     // ID_LONG_TITLE
  QGroupBox* preprocessFrame = nullptr;
  QCheckBox* ligatures = nullptr;
  QCheckBox* accents = nullptr;
  QCheckBox* tabs = nullptr;
  QLabel* emptyLines = nullptr;       // ID_EMPTY_LINES
  UpDown* emptyLinesSpin = nullptr;   // ID_EMPTY_LINES_SPIN
  QLineEdit* emptyLinesBuddy = nullptr;  // ID_EMPTY_LINES_BUDDY
  QTableWidget* replaceGrid = nullptr;   // ID_REPLACE_GRID
  QGroupBox* postprocessFrame = nullptr;
  QLineEdit* skillWord = nullptr;
  QLineEdit* staminaWord = nullptr;
  QLineEdit* luckWord = nullptr;
  QLineEdit* delimiters = nullptr;
  QLineEdit* luckPhrase = nullptr;
  QPushButton* editStrings = nullptr;
  QPushButton* create = nullptr;      // ID_CREATE
  QProgressBar* progress = nullptr;   // ID_PROGRESS
  QPlainTextEdit* codeBox = nullptr;  // ID_CODE_BOX
  QTreeWidget* tocBox = nullptr;      // ID_TOC_BOX
  PreviewView* previewBox = nullptr;  // ID_PREVIEW_BOX
  QLabel* status = nullptr;           // ID_STATUS
  QPushButton* gotoPrev = nullptr;
  QPushButton* gotoNext = nullptr;
  QPushButton* fightPrev = nullptr;
  QPushButton* fightNext = nullptr;
  QPushButton* luckPrev = nullptr;
  QPushButton* luckNext = nullptr;
  QPushButton* imagePrev = nullptr;
  QPushButton* imageNext = nullptr;

 private:
  WindowEnvironment env_;
  Preferences prefs_;
  ReplacementTable table_;
  bool tableUnreadable_ = false;
  std::vector<LeftOutPair> tableLeftOut_;  // pairs of the table file that the book file cannot hold
  LanguagePack pack_;

  // The last results shown.
  std::string cppText_;
  std::string ldvBytes_;
  std::vector<std::int64_t> toc_;
  Preview preview_;
  bool previewCurrent_ = false;  // preview_ is built from ldvBytes_ and toc_
  unsigned previewShown_ = 0;    // counts the previews asked for: a late rebuild of an older one is dropped

  LanguageEdits languageEdits_;
  bool initialised_ = false;
  bool closing_ = false;
  std::string runningBookCode_;
  QPointer<QMessageBox> summaryBox_;  // the last summary, while it is up
  ConversionWorker* worker_ = nullptr;
  QPoint lastNormalPosition_;
  EditableGrid grid_;  // ID_REPLACE_GRID's, for the window's whole life
};

}  // namespace tw::ui
