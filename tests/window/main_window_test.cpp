#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "conversion/conversion_request.h"
#include "text/text.h"
#include "settings/language_file.h"
#include "tests/window/background_wait.h"
#include "tests/window/window_fixture.h"
#include "window/conversion_worker.h"
#include "window/qt_text.h"
#include "window/up_down.h"

namespace tw::ui {
namespace {

// An introduction and three numbered paragraphs, with links, one fight line and a luck phrase. The
// introduction counts as paragraph 0 in the table of contents, so three numbers give four rows
// there. Tests below depend on these counts and on the byte offset that follows from them;
// changing the text means updating them too.
const char kSmallBook[] =
    "The introduction.\n1\nYou stand at a door. To go in, turn to 2.\n2\nA RAT SKILL 5 STAMINA 4\n"
    "Test your Luck. Turn to 3.\n3\nThe end.\n";

TEST_F(WindowTest, FirstStartShowsTheDefaults) {
  Open();
  EXPECT_EQ(window->windowTitle(), "Talewright v0.3");
  EXPECT_EQ(window->size(), QSize(658, 376));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Find<QLabel>("ID_INPUT_PATH")->text(), "<no gamebook>");
  EXPECT_FALSE(Find<QPushButton>("ID_CREATE")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>("ID_BOOK_CODE")->text(), "DF01");
  EXPECT_EQ(Find<QComboBox>("ID_LANGUAGE")->currentText(), "FR");
  EXPECT_EQ(Find<QLineEdit>("ID_SKILL_WORD")->text(), "HABILETE");
  EXPECT_EQ(Find<QLineEdit>("ID_DELIMITERS")->text(), "au");
  EXPECT_TRUE(Find<QCheckBox>("ID_LIGATURES")->isChecked());
  EXPECT_EQ(Find<QLabel>("ID_EMPTY_LINES")->text(), "0");
  EXPECT_EQ(Find<QLabel>("ID_STATUS")->text(), "Ready");
  EXPECT_FALSE(Find<QPushButton>("ID_SAVE_LANGUAGE")->isEnabled());
  EXPECT_FALSE(Find<QLabel>("ID_DIRTY_MARK")->isVisibleTo(window.get()));
  EXPECT_FALSE(Find<QProgressBar>("ID_PROGRESS")->isVisibleTo(window.get()));
  // The keyboard starts in the book code field, not on the first control of the dialog. The tab
  // order test relies on the same starting point.
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("ID_BOOK_CODE"));
  auto* grid = Find<QTableWidget>("ID_REPLACE_GRID");
  // Fatal on a mismatch, because `item()` returns null for a cell outside the table and the next
  // lines dereference it. The third row's search text is the opening guillemet together with the
  // space after it, so that space has to survive loading and display.
  ASSERT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(grid->item(0, 0)->text(), QString::fromUtf8("\u2019"));
  EXPECT_EQ(grid->item(2, 0)->text(), QString::fromUtf8("\u00ab "));
  EXPECT_EQ(grid->item(5, 1)->text(), "\"");
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
  for (const char* id : {"ID_SAVE_LANGUAGE", "ID_HELP", "ID_GOTO_PREV", "ID_GOTO_NEXT", "ID_FIGHT_PREV", "ID_FIGHT_NEXT",
                         "ID_LUCK_PREV", "ID_LUCK_NEXT", "ID_IMAGE_PREV", "ID_IMAGE_NEXT"}) {
    EXPECT_FALSE(Find<QPushButton>(id)->icon().isNull()) << id;
  }
  EXPECT_FALSE(window->windowIcon().availableSizes().isEmpty());
}

TEST_F(WindowTest, EveryControlHasItsPlace) {
  Open();
  struct Place {
    const char* id;
    QRect rect;
  };
  // Rectangles are x, y, width and height in the window's own coordinates. The two controls at
  // (-10, -10, 1, 1) end at x = -10, outside the visible area: they exist and can be used by code
  // or take keys, but are not seen.
  const Place places[] = {
      {"ID_INPUT_PATH", {119, 7, 242, 17}},      {"ID_BROWSE", {362, 7, 24, 18}},
      {"ID_RAW_TEXT", {-10, -10, 1, 1}},         {"ID_BOOK_CODE", {70, 30, 40, 16}},
      {"ID_LANGUAGE", {241, 29, 46, 22}},        {"ID_SAVE_LANGUAGE", {291, 30, 20, 20}},
      {"ID_DIRTY_MARK", {312, 26, 8, 14}},       {"ID_HELP", {365, 30, 20, 20}},
      {"ID_LONG_TITLE", {70, 56, 316, 17}},      {"ID_PREPROCESS_FRAME", {8, 78, 376, 110}},
      {"ID_LIGATURES", {24, 98, 192, 16}},       {"ID_ACCENTS", {24, 120, 192, 16}},
      {"ID_TABS", {24, 142, 192, 16}},           {"ID_EMPTY_LINES", {24, 161, 18, 20}},
      {"ID_EMPTY_LINES_SPIN", {42, 159, 19, 24}}, {"ID_EMPTY_LINES_BUDDY", {-10, -10, 1, 1}},
      {"ID_REPLACE_GRID", {232, 112, 136, 64}},  {"ID_POSTPROCESS_FRAME", {8, 192, 376, 112}},
      {"ID_SKILL_WORD", {16, 230, 62, 17}},      {"ID_STAMINA_WORD", {80, 230, 78, 17}},
      {"ID_LUCK_WORD", {160, 230, 56, 17}},      {"ID_DELIMITERS", {232, 230, 136, 17}},
      {"ID_LUCK_PHRASE", {16, 272, 200, 17}},    {"ID_EDIT_STRINGS", {232, 265, 136, 24}},
      {"ID_CREATE", {8, 309, 376, 40}},          {"ID_PROGRESS", {8, 354, 376, 18}},
      {"ID_CODE_BOX", {392, 8, 258, 80}},        {"ID_TOC_BOX", {392, 88, 98, 264}},
      {"ID_GOTO_PREV", {490, 88, 20, 20}},       {"ID_GOTO_NEXT", {510, 88, 20, 20}},
      {"ID_FIGHT_PREV", {530, 88, 20, 20}},      {"ID_FIGHT_NEXT", {550, 88, 20, 20}},
      {"ID_LUCK_PREV", {570, 88, 20, 20}},       {"ID_LUCK_NEXT", {590, 88, 20, 20}},
      {"ID_IMAGE_PREV", {610, 88, 20, 20}},      {"ID_IMAGE_NEXT", {630, 88, 20, 20}},
      {"ID_PREVIEW_BOX", {490, 108, 160, 244}},  {"ID_STATUS", {387, 356, 258, 16}},
  };
  for (const Place& p : places) {
    QWidget* w = Find<QWidget>(p.id);
    // A control that is not found is skipped rather than dereferenced, so the remaining places are
    // still compared in the same run.
    if (w != nullptr) {
      EXPECT_EQ(w->geometry(), p.rect) << p.id;
    }
  }
  // The labels, in creation order; the first is the link.
  QList<QLabel*> labels = window->findChildren<QLabel*>("ID_LINK", Qt::FindDirectChildrenOnly);
  // Must be fatal: the loop below uses the label's index in `labelPlaces`, which has exactly 14
  // entries, and a fifteenth label would read past its end. Only direct children of the window are
  // collected, so labels nested in other widgets don't shift the indexes.
  ASSERT_EQ(labels.size(), 14);
  // The first rectangle equals that of ID_PROGRESS in the table above. The link and the progress
  // bar share one spot, and only one of them is visible at a time.
  const QRect labelPlaces[] = {{8, 354, 376, 18}, {8, 8, 112, 16},    {8, 32, 60, 16},    {110, 32, 32, 16},
                               {152, 32, 88, 16}, {335, 32, 28, 14},  {8, 57, 60, 16},    {62, 164, 144, 16},
                               {232, 96, 144, 16}, {16, 214, 64, 16}, {80, 214, 80, 16},  {160, 214, 56, 16},
                               {232, 214, 136, 16}, {16, 256, 200, 16}};
  for (int i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->geometry(), labelPlaces[i]) << qPrintable(labels[i]->text());
  EXPECT_EQ(labels[0]->text(), "Visit https://talewright.example.org/ for other Arduino-related freeware");
  EXPECT_EQ(labels[1]->text(), "Raw gamebook input :");
  EXPECT_EQ(labels[13]->text(), "\"Test your luck\" passphrase");
  // Every label's text fits its place in the dialog font.
  for (QLabel* l : labels.mid(1)) {
    // The link at index 0 is left out; the others are plain captions that would be cut off if a
    // font or a wording made them wider than their fixed place.
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
  }
  // A 21-column screen line fits the preview box without a horizontal scroll bar.
  auto* preview = Find<PreviewView>("ID_PREVIEW_BOX");
  // W stands in for the widest letter, so a line of 21 of them is the worst case. The 8 pixels
  // taken off the viewport's width are kept spare on top of the text itself.
  EXPECT_LE(preview->fontMetrics().horizontalAdvance(QString(21, QLatin1Char('W'))), preview->viewport()->width() - 8);
}

// Walks four steps along the focus chain from the book code field. Inserting a control between
// existing ones changes the expected names.
TEST_F(WindowTest, TabOrderFollowsCreation) {
  Open();
  QWidget* w = Find<QLineEdit>("ID_BOOK_CODE");
  std::vector<QString> names;
  for (int i = 0; i < 4; ++i) {
    // Qt's focus chain is a ring of all the window's widgets, including those Tab would not stop
    // at. The inner loop passes over widgets that refuse Tab focus, are disabled or are hidden, as
    // the Tab key does. That is why ID_SAVE_LANGUAGE, disabled at a first start, is missing
    // between ID_LANGUAGE and ID_HELP.
    w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window.get())) w = w->nextInFocusChain();
    names.push_back(w->objectName());
  }
  EXPECT_EQ(names, (std::vector<QString>{"ID_LANGUAGE", "ID_HELP", "ID_LONG_TITLE", "ID_LIGATURES"}));
}

TEST_F(WindowTest, EmptyLinesWrapAndFollowAtOnce) {
  Open();
  auto* spin = Find<UpDown>("ID_EMPTY_LINES_SPIN");
  auto* shown = Find<QLabel>("ID_EMPTY_LINES");
  // The range is 0 to 9 and wraps at both ends: one step down from 0 gives 9, one step up from 9
  // gives 0 again, and three more steps up give 3.
  QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
  EXPECT_EQ(shown->text(), "9");
  QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
  EXPECT_EQ(shown->text(), "0");
  for (int i = 0; i < 3; ++i) QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
  EXPECT_EQ(shown->text(), "3");
  EXPECT_EQ(window->CurrentPreferences().emptylines, 3);
  auto* buddy = Find<QLineEdit>("ID_EMPTY_LINES_BUDDY");
  // The arrow keys go to the invisible text box but must change the same number: from 3, one up
  // and two down pass through 4 and 3 to 2, and a last up returns to 3.
  QTest::keyClick(buddy, Qt::Key_Up);
  QTest::keyClick(buddy, Qt::Key_Down);
  QTest::keyClick(buddy, Qt::Key_Down);
  EXPECT_EQ(shown->text(), "2");
  QTest::keyClick(buddy, Qt::Key_Up);
  EXPECT_EQ(shown->text(), "3");
  // The value reaches the settings file on closing, so it can only be read back from there after
  // this call.
  Close();
  EXPECT_EQ(LoadPreferences(Settings() + "talewright.cfg").emptylines, 3);
}

// A plain QDialog rejects itself on Escape and presses its default button on Return. Here both
// keys must leave the window open, even when they are sent to a one-line field that doesn't use
// them itself.
TEST_F(WindowTest, EscapeAndEnterNeverClose) {
  Open();
  QTest::keyClick(Find<QLineEdit>("ID_BOOK_CODE"), Qt::Key_Escape);
  QTest::keyClick(Find<QLineEdit>("ID_BOOK_CODE"), Qt::Key_Return);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, SelectAllOnlyInTheCodeBox) {
  Remember({});
  Open();
  auto* code = Find<QPlainTextEdit>("ID_CODE_BOX");
  code->setPlainText("int a;\nint b;");
  code->setFocus();
  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
  // Six characters, one line separator and six more make 13; in a selection the line break counts
  // as a single character.
  EXPECT_EQ(code->textCursor().selectedText().size(), 13);
  auto* bookCode = Find<QLineEdit>("ID_BOOK_CODE");
  bookCode->setFocus();
  // Setting the cursor position also drops a selection that gaining the focus may have made.
  // Without it, the check below could fail for a reason other than Ctrl+A.
  bookCode->setCursorPosition(0);
  QTest::keyClick(bookCode, Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(bookCode->hasSelectedText());
}

TEST_F(WindowTest, RememberedInputThatVanishedIsCleared) {
  Preferences prefs;
  // The file is deliberately not written, so the remembered path points to nothing when the window
  // opens. The stale path must not be shown and must not enable CREATE.
  prefs.input = Books() + "gone.txt";
  Remember(prefs);
  Open();
  EXPECT_EQ(Find<QLabel>("ID_INPUT_PATH")->text(), "<no gamebook>");
  EXPECT_FALSE(Find<QPushButton>("ID_CREATE")->isEnabled());
}

TEST_F(WindowTest, ChoosingABookEnablesCreate) {
  std::string path = WriteBook("book.txt", kSmallBook);
  Open();
  // An empty name is what a cancelled file chooser yields. Since no book was chosen before, CREATE
  // has to stay disabled.
  DesktopAnswers::NextFileName("");  // cancelled: nothing changes
  Click("ID_BROWSE");
  EXPECT_FALSE(Find<QPushButton>("ID_CREATE")->isEnabled());
  DesktopAnswers::NextFileName(FromPath(path));
  Click("ID_BROWSE");
  EXPECT_TRUE(Find<QPushButton>("ID_CREATE")->isEnabled());
  // A long path makes the tooltip rich text, which wraps it.
  EXPECT_TRUE(Find<QLabel>("ID_INPUT_PATH")->toolTip().contains(FromPath(path).toHtmlEscaped()));
  // The preferences hold the path in the program's own string form, not the escaped form shown in
  // the tooltip.
  EXPECT_EQ(window->CurrentPreferences().input, path);
  // What was typed before a book is chosen stays as typed.
  Find<QLineEdit>("ID_BOOK_CODE")->setText("ZZ99");
  Find<QLineEdit>("ID_SKILL_WORD")->setText("SKILLX");
  Find<QCheckBox>("ID_LIGATURES")->setChecked(false);
  DesktopAnswers::NextFileName(FromPath(path));
  Click("ID_BROWSE");
  EXPECT_EQ(Find<QLineEdit>("ID_BOOK_CODE")->text(), "ZZ99");
  EXPECT_EQ(Find<QLineEdit>("ID_SKILL_WORD")->text(), "SKILLX");
  EXPECT_FALSE(Find<QCheckBox>("ID_LIGATURES")->isChecked());
}

// The window converts exactly as the command line does.
TEST_F(WindowTest, ConversionMatchesTheCommandLine) {
  // Both routes get their own copy of the samples, since they write files of the same names beside
  // the book and would otherwise overwrite each other. Copying the whole folder keeps anything
  // stored next to the book at the same relative place.
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/samples", Books() + "window", std::filesystem::copy_options::recursive);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/samples", Books() + "cli", std::filesystem::copy_options::recursive);
  Preferences prefs;
  prefs.input = Books() + "window/sample_book.txt";
  prefs.output = "TW01";
  prefs.language = "EN";
  prefs.title = "The Lamp at Gull Point";
  Remember(prefs);
  Open();
  ASSERT_TRUE(Convert());
  const ShownBox* box = LastBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->caption, "Talewright");
  EXPECT_EQ(box->icon, QMessageBox::Information);
  // Lines in message texts are separated by a carriage return alone, so expected texts use \r and
  // not \n. Only the beginning is compared, which leaves the rest of the instructions free to
  // change.
  EXPECT_TRUE(box->text.startsWith("Gamebook \"TW01.LDV\" has been created !\r- 40 paragraphs\r- 9 fights\r- 2 images\r"
                                   "See more details in \"TW01.log\"\r\rCopy the .LDV"))
      << qPrintable(box->text);

  // The second route prepares and converts without a window, on the calling thread. Options not
  // set here keep the request's defaults, so equal files also show that the window's default
  // preferences lead to the same output.
  ConversionRequest request;
  request.rawPath = Books() + "cli/sample_book.txt";
  request.bookCode = "TW01";
  request.longTitle = "The Lamp at Gull Point";
  request.languageFile = Program() + "talewright_EN.ini";
  PreparedConversion prepared = PrepareConversion(request);
  ASSERT_TRUE(prepared.ok());
  // The settings are moved out of `prepared`, which must not be used for another conversion
  // afterwards.
  ConversionResults cli = ConvertBook(std::move(prepared.settings));
  ASSERT_TRUE(cli.ldvWritten && cli.cppWritten);
  EXPECT_EQ(ReadFile(Books() + "window/TW01.LDV"), ReadFile(Books() + "cli/TW01.LDV"));
  EXPECT_EQ(ReadFile(Books() + "window/TW01.cpp"), ReadFile(Books() + "cli/TW01.cpp"));
  // The text box stores lines as blocks and returns them joined by \n, while the converter's text
  // has \r\n. The line ends are made equal first, or the comparison would fail on every line.
  EXPECT_EQ(ToProgramText(Find<QPlainTextEdit>("ID_CODE_BOX")->toPlainText()), ReplaceAll(cli.cppText, "\r\n", "\n"));
}

TEST_F(WindowTest, ControlsAreDisabledWhileConverting) {
  Preferences prefs;
  prefs.input = WriteBook("book.txt", kSmallBook);
  Remember(prefs);
  // Slows the job down so that the disabled controls and the passing status texts can be observed.
  // It is set before `Open()`, like the other `env` options in these tests.
  env.job.stepPauseMs = 50;
  Open();
  // Attached before the click, so that even a conversion that ends quickly cannot finish unnoticed
  // and leave the loop below waiting.
  QSignalSpy finished(window.get(), &MainWindow::ConversionFinished);
  Click("ID_CREATE");
  for (const char* id : {"ID_CREATE", "ID_INPUT_PATH", "ID_BROWSE", "ID_BOOK_CODE", "ID_LANGUAGE", "ID_SAVE_LANGUAGE",
                         "ID_HELP", "ID_LONG_TITLE", "ID_LIGATURES", "ID_ACCENTS", "ID_TABS", "ID_REPLACE_GRID",
                         "ID_SKILL_WORD", "ID_STAMINA_WORD", "ID_LUCK_WORD", "ID_DELIMITERS", "ID_LUCK_PHRASE",
                         "ID_EDIT_STRINGS", "ID_CODE_BOX", "ID_TOC_BOX", "ID_PREVIEW_BOX"}) {
    EXPECT_FALSE(Find<QWidget>(id)->isEnabled()) << id;
  }
  // The browsing arrows and the empty-lines spinner are the exception: they stay usable while the
  // job runs.
  for (const char* id : {"ID_GOTO_NEXT", "ID_IMAGE_PREV", "ID_EMPTY_LINES_SPIN"}) EXPECT_TRUE(Find<QWidget>(id)->isEnabled()) << id;
  EXPECT_TRUE(Find<QProgressBar>("ID_PROGRESS")->isVisible());
  EXPECT_FALSE(window->findChild<QLabel*>("ID_LINK")->isVisible());
  EXPECT_EQ(Find<QLabel>("ID_STATUS")->text(), "Processing...");
  QStringList statuses;
  // Waiting with `qWait` keeps the event loop running, which is what lets status changes from the
  // worker reach the label. Sampling each 5 ms against a pause of 50 ms per step makes a step's
  // text hard to miss, and a text that repeats in successive samples is stored once.
  while (finished.count() == 0) {
    QString s = Find<QLabel>("ID_STATUS")->text();
    if (statuses.isEmpty() || statuses.back() != s) statuses.push_back(s);
    QTest::qWait(5);
  }
  EXPECT_TRUE(statuses.contains("Insert Fight marks...")) << qPrintable(statuses.join('|'));
  EXPECT_TRUE(Find<QPushButton>("ID_CREATE")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("ID_SAVE_LANGUAGE")->isEnabled());  // not marked as changed
  EXPECT_TRUE(window->findChild<QLabel*>("ID_LINK")->isVisible());
  EXPECT_FALSE(Find<QProgressBar>("ID_PROGRESS")->isVisible());
  EXPECT_EQ(Find<QLabel>("ID_STATUS")->text(), "Ready");
}

// Converts twice without reopening the window. The second run has to replace the rows of the
// first: four rows are expected, not eight.
TEST_F(WindowTest, TableOfContentsAfterSeveralConversions) {
  OpenWithBook(kSmallBook, "EN");
  ASSERT_TRUE(Convert());
  ASSERT_TRUE(Convert());
  auto* toc = Find<QTreeWidget>("ID_TOC_BOX");
  EXPECT_EQ(toc->columnCount(), 2);
  EXPECT_EQ(toc->headerItem()->text(0), QString::fromUtf8("\u00a7"));
  EXPECT_EQ(toc->headerItem()->text(1), "@");
  ASSERT_EQ(toc->topLevelItemCount(), 4);  // paragraphs 0 to 3
  EXPECT_EQ(toc->topLevelItem(2)->text(0), "2");
  // With NPAR = 3 the table has 3 + 3 = 6 entries of 3 bytes, so the introduction starts at byte
  // 18. Adding a paragraph to the small book moves this offset by 3.
  EXPECT_EQ(toc->topLevelItem(0)->text(1), "18");  // after the table of NPAR + 3 entries of 3 bytes
}

TEST_F(WindowTest, LastResultsComeBackAtTheNextStart) {
  OpenWithBook(kSmallBook, "EN");
  ASSERT_TRUE(Convert());
  // Taken before closing, because the widgets are gone afterwards and only these copies can be
  // compared with what the next start shows.
  std::string preview = Find<PreviewView>("ID_PREVIEW_BOX")->Text();
  QString code = Find<QPlainTextEdit>("ID_CODE_BOX")->toPlainText();
  Close();
  Open();
  FinishBackgroundWork();  // the preview is rebuilt from the book file off the window's thread
  EXPECT_EQ(Find<PreviewView>("ID_PREVIEW_BOX")->Text(), preview);
  EXPECT_EQ(Find<QPlainTextEdit>("ID_CODE_BOX")->toPlainText(), code);
  EXPECT_EQ(Find<QTreeWidget>("ID_TOC_BOX")->topLevelItemCount(), 4);
  EXPECT_FALSE(Find<PreviewView>("ID_PREVIEW_BOX")->toolTip().isEmpty());
}

TEST_F(WindowTest, AFileThatCouldNotBeWrittenIsNeverReportedAsCreated) {
  Preferences prefs;
  prefs.input = WriteBook("book.txt", kSmallBook);
  Remember(prefs);
  // A file can't be created where a folder has the same name, so the write fails whatever rights
  // the user running the test has.
  std::filesystem::create_directory(Books() + "DF01.LDV");  // a folder where the book file must go
  Open();
  // A true result means that the conversion ran to its end, not that its files were written: here
  // it is true although the book file could not be made.
  ASSERT_TRUE(Convert());
  const ShownBox* box = LastBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->icon, QMessageBox::Warning);
  // Only DF01.LDV is blocked, yet DF01.cpp is named too: the pair is reported together when one of
  // them fails.
  EXPECT_TRUE(box->text.startsWith("[!] Could not write \"DF01.LDV\" and \"DF01.cpp\" in ")) << qPrintable(box->text);
  EXPECT_FALSE(box->text.contains("has been created"));
}

TEST_F(WindowTest, TheBookCheckFindingsAreNamedInTheSummary) {
  const std::string broken = "1\nGo on: turn to 2.\n2\nTurn to 7.\n";
  OpenWithBook(broken, "EN");
  ASSERT_TRUE(Convert());
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_EQ(LastBox()->icon, QMessageBox::Warning);
  // The first error comes right after the headline, before the counts.
  EXPECT_TRUE(LastBox()->text.startsWith("Gamebook \"DF01.LDV\" has been created !\r"
                                         "[!] The book check found an error on line 4:\r"
                                         "link to 7, but the paragraphs run from 1 to 2\r\r- 2 paragraphs\r"))
      << qPrintable(LastBox()->text);
  EXPECT_TRUE(LastBox()->text.endsWith("\rThe book check found 1 finding: \"DF01.check.txt\"")) << qPrintable(LastBox()->text);
  // The message box gives the finding in words, while the check file carries its bracketed
  // identifier.
  EXPECT_NE(ReadFile(Books() + "DF01.check.txt").find("[link-out-of-range]"), std::string::npos);

  // Mended, the book converts without findings, and the old check file goes.
  WriteBook("book.txt", "1\nGo on: turn to 2.\n2\nThe end.\n");
  window->RefreshWindow();
  ASSERT_TRUE(Convert());
  EXPECT_EQ(LastBox()->icon, QMessageBox::Information);
  EXPECT_FALSE(LastBox()->text.contains("book check"));
  EXPECT_FALSE(FileExists(Books() + "DF01.check.txt"));
}

// What gets converted is the file as it is when CREATE is pressed, not as it
// was when it was chosen; a file that is gone is said so, and the book made
// before stays.
TEST_F(WindowTest, TheBookIsReadWhenCreateIsPressed) {
  // One paragraph when the book is chosen, two when CREATE is pressed. Reading the file at the
  // earlier moment would give two rows in the table of contents instead of three.
  OpenWithBook("1\nThe only paragraph.\n", "EN");
  WriteBook("book.txt", "1\nTurn to 2.\n2\nThe end.\n");
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Find<QTreeWidget>("ID_TOC_BOX")->topLevelItemCount(), 3);  // paragraphs 0 to 2
  const std::string made = ReadFile(Books() + "DF01.LDV");

  std::filesystem::remove(Books() + "book.txt");
  // A bare click is used in place of `Convert()`, because no conversion is expected to start. The
  // refusal is decided within the click itself, so the state can be checked right after it.
  Click("ID_CREATE");
  EXPECT_FALSE(window->Converting());
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.startsWith("cannot read the raw gamebook")) << qPrintable(LastBox()->text);
  EXPECT_TRUE(LastBox()->text.endsWith(": there is no such file")) << qPrintable(LastBox()->text);
  EXPECT_EQ(ReadFile(Books() + "DF01.LDV"), made);

  // A folder in its place is no book either.
  std::filesystem::create_directory(Books() + "book.txt");
  // The path exists this time, so a test for mere existence would let it through. The answer must
  // again be a warning, with the earlier book file untouched.
  Click("ID_CREATE");
  EXPECT_FALSE(window->Converting());
  EXPECT_EQ(LastBox()->icon, QMessageBox::Warning);
  EXPECT_TRUE(LastBox()->text.contains(FromPath(Books() + "book.txt"))) << qPrintable(LastBox()->text);
  EXPECT_FALSE(LastBox()->text.contains("has been created"));
  EXPECT_EQ(ReadFile(Books() + "DF01.LDV"), made);
}

// A book that is not UTF-8 but reads as Windows-1252: the window offers to
// read it so, converts it again on a yes and remembers that for the file.
TEST_F(WindowTest, AWindows1252BookIsOfferedItsReading) {
  // The byte E9 is an e with an acute accent in Windows-1252, but followed by a comma it is not
  // valid UTF-8. A hex escape takes in all hex digits that follow it, so the character after \xE9
  // must not be one when this text is edited.
  OpenWithBook("1\nAu caf\xE9, turn to 2.\n2\nThe end.\n", "EN");
  MessageBoxAnswers::AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Convert());
  const auto& shown = MessageBoxAnswers::Shown();
  // The question comes first and the summary second. A single summary for the two readings is
  // expected, so the attempt that led to the question must not show one of its own.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Question);
  EXPECT_TRUE(shown[0].text.contains("reads as Windows-1252 text")) << qPrintable(shown[0].text);
  EXPECT_EQ(shown[1].icon, QMessageBox::Information) << qPrintable(shown[1].text);  // no finding left
  // The choice is stored as the path of the book it was made for, not as a general switch; an
  // empty string means that no book is read this way.
  EXPECT_EQ(window->CurrentPreferences().windows1252Input, window->CurrentPreferences().input);
  // The preview shows the accented letter as a plain e. A wrong reading of the byte would not give
  // "cafe", so this proves the encoding as well.
  EXPECT_NE(window->PreviewText().find("Au cafe, turn to"), std::string::npos);

  // Saved as UTF-8 meanwhile, it is offered its UTF-8 reading back.
  WriteBook("book.txt", "1\nAu caf\xC3\xA9, turn to 2.\n2\nThe end.\n");
  // Starts the list of shown boxes afresh, so that the indexes below count only those of the next
  // conversion.
  MessageBoxAnswers::ClearShown();
  MessageBoxAnswers::AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Convert());
  ASSERT_EQ(MessageBoxAnswers::Shown().size(), 2u);
  EXPECT_TRUE(MessageBoxAnswers::Shown()[0].text.contains("is UTF-8 text")) << qPrintable(MessageBoxAnswers::Shown()[0].text);
  EXPECT_EQ(window->CurrentPreferences().windows1252Input, "");
  EXPECT_NE(window->PreviewText().find("Au cafe, turn to"), std::string::npos);
}

// A close while a conversion runs is honoured at once; the job stops and
// leaves the files of the conversion before, its log included, byte for byte.
TEST_F(WindowTest, ACloseDuringAConversionLeavesTheEarlierFiles) {
  OpenWithBook(kSmallBook, "EN");
  ASSERT_TRUE(Convert());
  const std::vector<std::string> names = {"DF01.LDV", "DF01.cpp", "DF01.log"};
  std::vector<std::string> before;
  for (const std::string& name : names) before.push_back(ReadFile(Books() + name));
  Close();

  env.job = WindowJobOptions();  // the pauses give the close its moment
  // The text differs from the small book on purpose: if the stopped job wrote any of its output,
  // the files would no longer equal the copies taken before.
  OpenWithBook("1\nAn edited book: turn to 2.\n2\nThe end.\n", "EN");
  Click("ID_CREATE");
  ASSERT_TRUE(window->Converting());
  // Lets the worker get under way, so that the close falls into a running job and not before its
  // start.
  QTest::qWait(300);
  window->close();
  EXPECT_FALSE(window->isVisible());
  window.reset();
  // Closing does not wait for the worker. The files may only be compared once it has ended, as a
  // late write would otherwise slip past the check; the limit is in milliseconds.
  ConversionWorker::WaitForAbandonedWorkers(10000);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ReadFile(Books() + names[i]), before[i]) << names[i];
}

// The pause after the job does not hold the window's thread: a close in it
// is honoured, and the results that come after are not shown.
TEST_F(WindowTest, ACloseInThePauseAfterTheJobIsHonoured) {
  env.donePauseMs = 400;
  OpenWithBook(kSmallBook, "EN");
  QSignalSpy finished(window.get(), &MainWindow::ConversionFinished);
  Click("ID_CREATE");
  // The log file is the sign that the job has got as far as writing its results, which puts the
  // close below into the 400 ms pause that follows.
  QTRY_VERIFY_WITH_TIMEOUT(FileExists(Books() + "DF01.log"), 10000);
  window->close();
  EXPECT_FALSE(window->isVisible());
  // Longer than the pause of 400 ms, so the results would have arrived by now if the close had not
  // held them back. The window object is kept alive meanwhile, so a late signal would still be
  // counted.
  QTest::qWait(500);
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(WindowTest, AnOutputThatWouldReplaceTheBookIsRefused) {
  Preferences prefs;
  // The default book code is DF01, so the conversion's log would be DF01.log, which is the very
  // file chosen as input. The click must be refused before anything is written, the book file
  // included.
  prefs.input = WriteBook("DF01.log", "1\nThe only paragraph.\n");
  Remember(prefs);
  Open();
  Click("ID_CREATE");
  EXPECT_FALSE(window->Converting());
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.contains(FromPath(prefs.input))) << qPrintable(LastBox()->text);
  EXPECT_EQ(ReadFile(prefs.input), "1\nThe only paragraph.\n");
  EXPECT_FALSE(FileExists(Books() + "DF01.LDV"));
}

TEST_F(WindowTest, ABookCodeThatCannotNameAFileIsRefusedBeforeConverting) {
  OpenWithBook(kSmallBook);
  // A slash would make the code a path into another folder instead of a file name. The message has
  // to show the offending character, and CREATE stays enabled so that the code can be corrected
  // and tried again.
  Find<QLineEdit>("ID_BOOK_CODE")->setText("a/b");
  Click("ID_CREATE");
  EXPECT_FALSE(window->Converting());
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.contains("/"));
  EXPECT_TRUE(Find<QPushButton>("ID_CREATE")->isEnabled());
}

// Closing in the middle of a large book stops the worker: nothing more is
// written, and the window is gone at once.
TEST_F(WindowTest, CloseStopsARunningConversion) {
  std::string book;
  // A paragraph takes about 240 bytes, so ten million bytes come to roughly 42,000 paragraphs. The
  // last one links to a number that does not exist, which is of no account here because the
  // conversion is not meant to finish.
  for (int n = 1; book.size() < 10'000'000; ++n) {
    book += std::to_string(n) + "\nA long corridor. Turn to " + std::to_string(n + 1) + ".\n" + std::string(200, 'x') + "\n";
  }
  Preferences prefs;
  prefs.input = WriteBook("big.txt", book);
  Remember(prefs);
  env.job.stepPauseMs = 200;
  Open();
  Click("ID_CREATE");
  ASSERT_TRUE(window->Converting());
  QTest::qWait(300);
  Close();
  // The output files are looked for only after the worker has ended; checked earlier, their
  // absence would prove nothing.
  ConversionWorker::WaitForAbandonedWorkers(30000);
  EXPECT_FALSE(FileExists(Books() + "DF01.LDV"));
  EXPECT_FALSE(FileExists(Books() + "DF01.cpp"));
  // Stopping the job must not cost the settings, which are saved on this close as on an ordinary
  // one.
  EXPECT_TRUE(FileExists(Settings() + "talewright.cfg"));
}

TEST_F(WindowTest, ClosingSavesEverySetting) {
  Open();
  Find<QLineEdit>("ID_BOOK_CODE")->setText("XY12");
  Find<QLineEdit>("ID_LONG_TITLE")->setText(QString::fromUtf8("L\u2019\u00eele"));
  Find<QCheckBox>("ID_TABS")->setChecked(false);
  Close();
  Preferences prefs = LoadPreferences(Settings() + "talewright.cfg");
  EXPECT_EQ(prefs.output, "XY12");
  // The settings hold Windows-1252 bytes: the curly apostrophe U+2019 becomes 92 and the i with
  // circumflex becomes EE, one byte for each.
  EXPECT_EQ(prefs.title, "L\x92\xEEle");
  EXPECT_EQ(prefs.tabs, 0);
  // Values that were not touched are saved as well: the language and the replacement table come
  // back as their defaults.
  EXPECT_EQ(prefs.language, "FR");
  EXPECT_EQ(LoadReplacementTable(Settings() + "talewright.rpl"), DefaultReplacementTable());
}

TEST_F(WindowTest, AnUnreadableTableFileIsReportedAndKept) {
  // A folder with the table's name makes reading fail while the name is still taken. It also
  // reveals whether closing tries to replace what could not be read.
  std::filesystem::create_directory(Settings() + "talewright.rpl");
  Open();
  // Runs the event loop briefly, so that a message posted to appear after opening has been shown
  // before the check.
  QTest::qWait(1);
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.contains("cannot be read"));
  Close();
  EXPECT_TRUE(std::filesystem::is_directory(Settings() + "talewright.rpl"));
}

// One way the surroundings can be at startup, and the message expected from it. The flags are
// applied before the window opens.
struct StartupCase {
  const char* name;
  bool removeFrench;
  bool unwritableSettings;
  bool unwritableCurrent;  // nothing is written there, so it is not tested
  bool dummyFolder;        // in the settings folder
  const char* message;     // its first lines; null: no message
};

// Joins the window fixture with gtest's parameters, so the cases have the same folders and helpers
// as the other tests.
class StartupTest : public WindowTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, ChecksTheLanguageFileAndTheSettingsFolder) {
  const StartupCase& c = GetParam();
  if (c.removeFrench) std::filesystem::remove(Program() + "talewright_FR.ini");
  // Nothing can be created below a path whose parent is a regular file. Unlike removed write
  // permissions, this also holds for a user with administrator rights.
  const std::string aFile = Program() + "talewright_EN.ini/";  // a file, not a folder
  if (c.unwritableSettings) env.locations.settingsFolder = aFile;
  if (c.unwritableCurrent) env.currentFolder = aFile;
  if (c.dummyFolder) std::filesystem::create_directories(env.locations.settingsFolder + "dummy");
  Open();
  QTest::qWait(1);
  if (c.message == nullptr) {
    EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
    EXPECT_TRUE(window->isVisible());
    return;
  }
  ASSERT_FALSE(MessageBoxAnswers::Shown().empty());
  // The first box is examined, not the last: a fatal message has to come before any others.
  const ShownBox& box = MessageBoxAnswers::Shown().front();
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.text.startsWith(c.message)) << qPrintable(box.text);
  EXPECT_FALSE(window->isVisible());
  // With a usable settings folder the preferences are saved even though the start was refused. In
  // the other case there is nowhere to save them, so the file is not looked for.
  if (!c.unwritableSettings) {
    EXPECT_TRUE(FileExists(Settings() + "talewright.cfg"));  // destroyed as usual
  }
}

// Removing the French file alone is enough for the first case, because FR is the language of a
// first start; the English file is still there. The function at the end turns a case's name into
// the last part of the test's name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, StartupTest,
    ::testing::Values(StartupCase{"MissingLanguage", true, false, false, false,
                                  "Fatal error - Talewright misses\rits language files :\rtalewright_*.ini\r\r"},
                      StartupCase{"UnwritableSettings", false, true, false, false,
                                  "Talewright doesn't have the rights to\rwrite in its settings folder...\r"},
                      StartupCase{"UnwritableCurrentFolder", false, false, true, false, nullptr},
                      StartupCase{"DummyFolder", false, false, false, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheHelpButtonOpensTheManual) {
  Open();
  QString title;
  // The click blocks in the help dialog's own event loop, so code placed after it would run too
  // late. The timer is set first and fires inside that loop, where it reads the title and closes
  // the dialog. If no dialog opens, the title stays empty and the check fails.
  QTimer::singleShot(0, [&title] {
    if (QWidget* help = QApplication::activeModalWidget()) {
      title = help->windowTitle();
      help->close();
    }
  });
  Click("ID_HELP");
  EXPECT_EQ(title, "talewright Help");
}

TEST_F(WindowTest, TheLinkAndTheEditorOpenThroughTheDesktop) {
  Open();
  QTest::mouseClick(window->findChild<QLabel*>("ID_LINK"), Qt::LeftButton);
  Click("ID_EDIT_STRINGS");
  ASSERT_EQ(DesktopAnswers::Opened().size(), 2);
  EXPECT_EQ(DesktopAnswers::Opened()[0], "https://talewright.example.org/");
  // The language file of the selected language is opened, here FR as the default.
  EXPECT_EQ(DesktopAnswers::Opened()[1], FromPath(Program() + "talewright_FR.ini"));
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
  // From here on the desktop refuses to open anything, so the same click must now lead to a
  // message in place of silence.
  DesktopAnswers::OpensSucceed(false);
  Click("ID_EDIT_STRINGS");
  ASSERT_NE(LastBox(), nullptr);
  EXPECT_TRUE(LastBox()->text.startsWith("Talewright could not open a text editor on\r"));
}

// The closed list shows its whole entry: the widest one fits where the style
// draws the text, in the list's fixed size.
TEST_F(WindowTest, TheLanguageListShowsItsEntriesWhole) {
  Open();
  auto* list = Find<QComboBox>("ID_LANGUAGE");
  EXPECT_EQ(list->geometry(), QRect(241, 29, 46, 22));
  // WW is the widest pair of capital letters and stands for the worst two-letter language code.
  // The field's width comes from the style in use, since borders and arrow take up different
  // amounts of the 46 pixels from one style to another.
  for (const QString& entry : {QStringLiteral("<new>"), QStringLiteral("FR"), QStringLiteral("WW")}) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.currentText = entry;
    const QRect text = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    EXPECT_LE(list->fontMetrics().horizontalAdvance(entry), text.width() - 2) << entry.toStdString();
  }
}

// Tabbing to a control shows a ring on its edge, in the highlight colour,
// also where the control's own look shows little of the focus; the empty-lines
// field shows it on the number, not on its text box outside the window.
TEST_F(WindowTest, TheFocusIsRingedOnEveryKindOfControl) {
  Open();
  window->activateWindow();
  // Focus events and the active colour group depend on the window really being active, so the test
  // can't go on without it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* ring = Find<QWidget>("ID_FOCUS_RING");
  const QColor highlight = window->palette().color(QPalette::Active, QPalette::Highlight);
  struct Case {
    const char* control;
    const char* shownAt;
  };
  // The control that takes the focus and the one that has to wear the ring. They differ for the
  // empty-lines field, whose text box lies at (-10, -10), where a ring would not be seen.
  for (const Case& c : {Case{"ID_CODE_BOX", "ID_CODE_BOX"}, Case{"ID_GOTO_NEXT", "ID_GOTO_NEXT"},
                        Case{"ID_IMAGE_PREV", "ID_IMAGE_PREV"}, Case{"ID_TOC_BOX", "ID_TOC_BOX"},
                        Case{"ID_PREVIEW_BOX", "ID_PREVIEW_BOX"}, Case{"ID_HELP", "ID_HELP"},
                        Case{"ID_EMPTY_LINES_BUDDY", "ID_EMPTY_LINES"}}) {
    SCOPED_TRACE(c.control);
    Find<QWidget>(c.control)->setFocus(Qt::TabFocusReason);
    // Handles pending events first, so that the ring has moved to its new place before it is
    // measured.
    QApplication::processEvents();
    const QRect at = Find<QWidget>(c.shownAt)->geometry();
    ASSERT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), at);
    const QImage shot = window->grab().toImage();
    // The third point lies one pixel below the top edge, so the ring must be at least two pixels
    // thick there. For ID_HELP at (365, 30, 20, 20) the points are (365, 30), (384, 49) and (374,
    // 31). They are multiplied by the pixel ratio because the grabbed image is in device pixels.
    for (QPoint edge : {at.topLeft(), at.bottomRight(), QPoint(at.center().x(), at.top() + 1)}) {
      EXPECT_EQ(shot.pixelColor(edge * shot.devicePixelRatio()), highlight) << edge.x() << "," << edge.y();
    }
    // The middle must keep another colour; a filled rectangle would pass the edge checks but cover
    // the control.
    const QPoint inside = at.center();
    EXPECT_NE(shot.pixelColor(inside * shot.devicePixelRatio()), highlight);
  }
  // The controls whose own look shows the focus plainly keep it.
  Find<QWidget>("ID_BOOK_CODE")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_FALSE(ring->isVisible());
}

}  // namespace
}  // namespace tw::ui
