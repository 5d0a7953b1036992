// The window's settings: loaded at start-up, shown in the controls, collected
// back from them and saved at the end; and the display of the last results.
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
#include "window/background_task.h"
#include "window/conversion_worker.h"
#include "window/desktop_services.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"
#include "window/tooltips.h"
#include "window/up_down.h"
#include "window/window_placement.h"

namespace tw::ui {

// ---------------------------------------------------------------- settings

void MainWindow::LoadSettings() {
  // Fills the members only and touches no control; RefreshWindow shows them afterwards.
  const SettingsLocations& loc = env_.locations;
  // The preferences come first: their language picks the language file, and the last results are
  // restored from them.
  prefs_ = LoadPreferences(PreferencesFilePath(loc));
  LoadedReplacementTable loaded = LoadReplacementTableFile(ReplacementTableFilePath(loc));
  table_ = std::move(loaded.table);
  // Both facts about the file are kept in members, so the window can still tell of them after
  // loading.
  tableUnreadable_ = loaded.unreadable;
  tableLeftOut_ = std::move(loaded.leftOut);
  pack_ = LoadLanguagePack(LanguageFileToRead(loc, prefs_.language));
  LastResults last = RestoreLastResults(prefs_);
  cppText_ = std::move(last.cppText);
  ldvBytes_ = std::move(last.ldvBytes);
  toc_ = std::move(last.toc);
}

// Tries each file even when an earlier one failed, and reports the failures together in one box.
// It writes the members as they stand, so CollectWindowSettings has to run before it for texts in
// the controls to count.
void MainWindow::SaveSettings() {
  const SettingsLocations& loc = env_.locations;
  std::vector<std::string> failures;
  std::string error;
  EnsureFolder(loc.settingsFolder);
  if (!SavePreferences(PreferencesFilePath(loc), prefs_, &error)) failures.push_back(error);
  if (!SaveReplacementTable(ReplacementTableFilePath(loc), table_, &error)) failures.push_back(error);
  // Words equal to the file's are not written again: an installed program
  // would otherwise copy its language file for the user at every close.
  if (!IsBlankLanguageCode(prefs_.language)) {
    std::string file = LanguageFileToRead(loc, prefs_.language);
    // The file is read only if it exists. A missing file counts as different, so the words are
    // written then.
    bool same = FileExists(file) && LoadLanguagePack(file) == pack_;
    if (!same && !SaveLanguageWords(loc, prefs_.language, pack_, &error)) failures.push_back(error);
  }
  if (!failures.empty()) {
    CentredMessageBox(this, BoxText(SettingsNotSavedBox(failures)), kCaption, QMessageBox::Warning, QMessageBox::Ok);
  }
}

// The way back from RefreshWindow: control texts go into prefs_, pack_ and table_. The number of
// empty lines is not read here, because OnEmptyLinesChanged stores it.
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
  // A grid without rows leaves table_ as it was; it does not empty it.
  if (replaceGrid->rowCount() > 0) {
    ReplacementTable table;
    // ReadCell is given rows and columns counted from 1, unlike the QTableWidget calls in
    // ShowReplacementTable, which count from 0. Hence the <= here and the columns 1 and 2 below.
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
  // Without a path the first text of the label stays and the button that creates the book is not
  // enabled.
  if (!prefs_.input.empty()) {
    ShowInputPath();
    create->setEnabled(true);
  }
  // Empty results leave the box untouched, so this does not clear an earlier text.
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
  // A line edit signals a change only when its text differs, so the label is set directly and does
  // not depend on that signal.
  emptyLines->setText(lines);
}

// Only the label's text is shortened, with the middle left out so that the start of the path and
// the file name stay visible. The full path remains in prefs_.input.
void MainWindow::ShowInputPath() {
  QString path = FromPath(prefs_.input);
  inputPath->setText(inputPath->fontMetrics().elidedText(path, Qt::ElideMiddle, inputPath->contentsRect().width() - 2));
  QPalette p = inputPath->palette();
  p.setColor(QPalette::Window, Qt::white);
  inputPath->setPalette(p);
  // A label does not paint its background by itself; without this the white set above would not
  // show.
  inputPath->setAutoFillBackground(true);
}

// Lists the entries of toc_ except the last, each with its index and value. A toc_ of 401 entries
// gives 400 rows, numbered 0 to 399.
void MainWindow::ShowTableOfContents() {
  tocBox->clear();
  // With one entry or none there is no row to show, and the list stays empty.
  if (toc_.size() <= 1) return;
  // The header is set up once; later tables find two columns and a visible header and skip this.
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
  // Added in one call, so the view is not updated for each row. The tree owns the items from here
  // on.
  tocBox->addTopLevelItems(rows);
}

// Shows the preview at once if preview_ is current, and otherwise builds it in the background and
// shows it when done.
void MainWindow::ShowPreview() {
  // Counts the cached path too, so a build still running from an earlier call is dropped. If call
  // 1 starts a build and call 2 raises the counter to 2, the first result finds 1 != 2 and is
  // ignored.
  const unsigned asked = ++previewShown_;
  if (previewCurrent_) {
    previewBox->SetText(preview_.text);
    return;
  }
  // Rebuilt from the book file on another thread, so a large book does not
  // hold the window up at start-up; the box fills in when it is ready.
  auto ldv = std::make_shared<const std::string>(ldvBytes_);
  auto toc = std::make_shared<const std::vector<std::int64_t>>(toc_);
  RunInBackground(
      this,
      [ldv, toc] { return BuildPreview(*ldv, *toc); },
      [this, asked](Preview built) {
        if (asked != previewShown_) return;  // a newer preview came meanwhile
        preview_ = std::move(built);
        previewCurrent_ = true;
        previewBox->SetText(preview_.text);
      });
}

void MainWindow::ShowReplacementTable() {
  CloseCellEditor(grid_);  // its row is about to go
  replaceGrid->setRowCount(0);
  // Each pair goes in at the top, the last first, so the rows end in table order.
  for (auto pair = table_.rbegin(); pair != table_.rend(); ++pair) {
    replaceGrid->insertRow(0);
    // The grid takes ownership of the items, and setRowCount(0) above deleted the former ones.
    replaceGrid->setItem(0, 0, new QTableWidgetItem(FromProgramText(pair->search)));
    replaceGrid->setItem(0, 1, new QTableWidgetItem(FromProgramText(pair->replacement)));
  }
}

// Stores the number and shows what was stored, not what was typed, so the label and the preference
// agree.
void MainWindow::OnEmptyLinesChanged(const QString& text) {
  prefs_.emptylines = PreferenceInteger(ToProgramText(text));
  emptyLines->setText(FromProgramText(NumberText(prefs_.emptylines)));
}

}  // namespace tw::ui
