/*
 * Drives the language list of the main window: editing a word, saving it, switching with unsaved
 * edits, closing, and adding a language through its dialog. A test queues its answers first, in
 * MessageBoxAnswers or through AnswerNewLanguage, and only then calls Choose or closes the window,
 * because the questions are asked inside those calls. Results are read both from the widgets and
 * from the language files on disk.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "settings/language_file.h"
#include "tests/window/window_fixture.h"
#include "window/new_language_dialog.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

// Compared whole with the text of the box; it names "FR" because that is the language current when
// the edits are made.
const QString kQuestion = QStringLiteral(
    "You made some changes to the language\rstrings in the Post-processing section.\r\r"
    "Do you want to save as language \"FR\" ?");

// Picks an entry as a user would. setCurrentIndex alone does not emit `activated`, which Qt keeps
// for the user's own choices, so it is emitted by hand once the new entry is current.
void Choose(QComboBox* list, const QString& entry) {
  int i = list->findText(entry);
  ASSERT_GE(i, 0) << qPrintable(entry);
  list->setCurrentIndex(i);
  emit list->activated(i);
}

TEST_F(WindowTest, EditingAWordMarksTheLanguageUntilSaved) {
  Open();
  // The X goes after the French word, so HABILETE becomes HABILETEX.
  QTest::keyClicks(Find<QLineEdit>("ID_SKILL_WORD"), "X");
  EXPECT_TRUE(Find<QLabel>("ID_DIRTY_MARK")->isVisible());
  EXPECT_TRUE(Find<QPushButton>("ID_SAVE_LANGUAGE")->isEnabled());
  Click("ID_SAVE_LANGUAGE");
  EXPECT_FALSE(Find<QLabel>("ID_DIRTY_MARK")->isVisible());
  EXPECT_FALSE(Find<QPushButton>("ID_SAVE_LANGUAGE")->isEnabled());
  // Read again from disk, so the check covers the file and not just the box on screen.
  LanguagePack saved = LoadLanguagePack(Program() + "talewright_FR.ini");
  EXPECT_EQ(saved.skill, "HABILETEX");
  // The rest of the file is untouched.
  EXPECT_FALSE(ReadInGameStrings(Program() + "talewright_FR.ini").values.empty());
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
}

TEST_F(WindowTest, SwitchingWithoutEditsAsksNothing) {
  Open();
  auto* list = Find<QComboBox>("ID_LANGUAGE");
  Choose(list, "FR");  // the current one: nothing at all
  Choose(list, "EN");
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
  EXPECT_EQ(Find<QLineEdit>("ID_DELIMITERS")->text(), "to");
  EXPECT_EQ(list->currentText(), "EN");
  EXPECT_FALSE(Find<QLabel>("ID_DIRTY_MARK")->isVisible());
  // "<new>" stays behind the real languages.
  EXPECT_EQ(QStringList({list->itemText(0), list->itemText(1), list->itemText(2)}), QStringList({"EN", "FR", "<new>"}));
}

// One answer to the question and what must follow: the entry the list shows, the word in the skill
// box, whether the dirty mark remains, and the skill word then in the French file.
struct SwitchCase {
  const char* name;
  QMessageBox::StandardButton answer;
  const char* listShows;
  const char* skillBox;
  bool dirtyAfter;
  const char* savedFrenchSkill;
};

class SwitchTest : public WindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, EditedWordsAreAskedAbout) {
  const SwitchCase& c = GetParam();
  Open();
  QTest::keyClicks(Find<QLineEdit>("ID_SKILL_WORD"), "X");
  // Must precede Choose, which brings up the question before it returns.
  MessageBoxAnswers::AnswerNext(c.answer);
  Choose(Find<QComboBox>("ID_LANGUAGE"), "EN");
  ASSERT_EQ(MessageBoxAnswers::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxAnswers::Shown()[0].text, kQuestion);
  EXPECT_EQ(MessageBoxAnswers::Shown()[0].icon, QMessageBox::Question);
  EXPECT_EQ(Find<QComboBox>("ID_LANGUAGE")->currentText(), c.listShows);
  EXPECT_EQ(Find<QLineEdit>("ID_SKILL_WORD")->text(), c.skillBox);
  EXPECT_EQ(Find<QLabel>("ID_DIRTY_MARK")->isVisible(), c.dirtyAfter);
  EXPECT_EQ(LoadLanguagePack(Program() + "talewright_FR.ini").skill, c.savedFrenchSkill);
}

// Yes writes HABILETEX and moves on to English; No moves on and leaves HABILETE in the file;
// Cancel puts the list back on FR with the edit still in the box, marked and unsaved. The names
// become part of the test names, so each must be unique and plain letters or digits.
INSTANTIATE_TEST_SUITE_P(Window, SwitchTest,
                         ::testing::Values(SwitchCase{"Yes", QMessageBox::Yes, "EN", "SKILL", false, "HABILETEX"},
                                           SwitchCase{"No", QMessageBox::No, "EN", "SKILL", false, "HABILETE"},
                                           SwitchCase{"Cancel", QMessageBox::Cancel, "FR", "HABILETEX", true, "HABILETE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, CloseAsksAboutEditsAndCancelKeepsTheWindow) {
  Open();
  QTest::keyClicks(Find<QLineEdit>("ID_SKILL_WORD"), "X");
  MessageBoxAnswers::AnswerNext(QMessageBox::Cancel);
  window->close();
  EXPECT_TRUE(window->isVisible());
  // The edit outlived the Cancel, so the second close asks again and needs an answer of its own.
  MessageBoxAnswers::AnswerNext(QMessageBox::No);
  window->close();
  EXPECT_FALSE(window->isVisible());
  // The window is destroyed before the file is read, so a write made during its destruction would
  // be noticed too.
  window.reset();
  EXPECT_EQ(LoadLanguagePack(Program() + "talewright_FR.ini").skill, "HABILETE");  // the No left the file alone
}

// Answers the New language dialog once it is open: types the letters, then OK
// or Cancel; any error box has been answered in advance.
void AnswerNewLanguage(const QString& letters, bool ok, int attempts = 1) {
  // Runs from the dialog's own event loop, after this function has returned; that is why
  // everything is captured by value and why the call must come before the Choose that opens the
  // dialog.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<NewLanguageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "New language");
    EXPECT_EQ(dialog->size(), QSize(253, 140));
    for (int i = 0; i < attempts; ++i) {
      // Each attempt starts from an empty box, or the letters of the one before would still be
      // there.
      dialog->CodeBox()->clear();
      QTest::keyClicks(dialog->CodeBox(), letters);
      if (ok) QTest::mouseClick(dialog->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    }
    // A refused code leaves the dialog open, and Choose would not return until it closes. An
    // accepted code has already hidden it, and then Cancel is not pressed.
    if (dialog->isVisible()) QTest::mouseClick(dialog->findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
  });
}

// A code as typed and the full text of the error box it must bring.
struct NewCodeCase {
  const char* name;
  const char* typed;
  const char* message;
};

class NewCodeTest : public WindowTest, public ::testing::WithParamInterface<NewCodeCase> {};

TEST_P(NewCodeTest, RefusedCodesSayWhy) {
  Open();
  AnswerNewLanguage(GetParam().typed, true);
  Choose(Find<QComboBox>("ID_LANGUAGE"), "<new>");
  ASSERT_EQ(MessageBoxAnswers::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxAnswers::Shown()[0].caption, "Error");
  EXPECT_EQ(MessageBoxAnswers::Shown()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(MessageBoxAnswers::Shown()[0].text, GetParam().message);
  // The dialog was cancelled afterwards: the previous language stays.
  EXPECT_EQ(Find<QComboBox>("ID_LANGUAGE")->currentText(), "FR");
  EXPECT_EQ(window->CurrentPreferences().language, "FR");
}

// Each code breaks one rule alone: D1 has two characters but one is a digit, D is a letter but too
// short, and FR is well formed but taken.
INSTANTIATE_TEST_SUITE_P(
    Window, NewCodeTest,
    ::testing::Values(NewCodeCase{"Digit", "D1", "Illegal language code.\r\rPlease use only letters A to Z."},
                      NewCodeCase{"OneLetter", "D", "Illegal language code.\r\rPlease use two (2) letters."},
                      NewCodeCase{"Exists", "FR", "This language already exists.\r\rPlease use another code."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ANewLanguageStartsFromEnglish) {
  Open();
  // Typed in small letters on purpose: the file and the list entry are both expected as DE.
  AnswerNewLanguage("de", true);
  Choose(Find<QComboBox>("ID_LANGUAGE"), "<new>");
  EXPECT_TRUE(MessageBoxAnswers::Shown().empty());
  // The new file is an exact copy of the English one, so the delimiter box below shows the English
  // "to".
  EXPECT_EQ(ReadFile(Program() + "talewright_DE.ini"), ReadFile(Program() + "talewright_EN.ini"));
  auto* list = Find<QComboBox>("ID_LANGUAGE");
  EXPECT_EQ(list->currentText(), "DE");
  EXPECT_EQ(list->itemText(list->count() - 1), "<new>");
  EXPECT_EQ(Find<QLineEdit>("ID_DELIMITERS")->text(), "to");
}

TEST_F(WindowTest, CancellingTheNewLanguageKeepsThePrevious) {
  Open();
  // Valid letters are typed before Cancel, so it is the Cancel that keeps the file from being
  // created.
  AnswerNewLanguage("DE", false);
  Choose(Find<QComboBox>("ID_LANGUAGE"), "<new>");
  EXPECT_EQ(Find<QComboBox>("ID_LANGUAGE")->currentText(), "FR");
  EXPECT_FALSE(FileExists(Program() + "talewright_DE.ini"));
}

}  // namespace
}  // namespace tw::ui
