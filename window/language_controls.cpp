// The language list, the five detection words and their unsaved-changes
// mark: which language is current, when the words count as edited, and the
// question asked before edited words are used or left.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>

#include "settings/language_selection.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/new_language_dialog.h"
#include "window/qt_text.h"

namespace tw::ui {

namespace {
const QString kNewEntry = FromPath(kNewLanguageEntry);

// The list is 46 pixels wide, and the style's arrow leaves too little of it
// for "<new>": this arrow is narrower and the text starts nearer the edge.
class NarrowArrowStyle final : public QProxyStyle {
 public:
  static constexpr int kArrowWidth = 11;
  static constexpr int kTextLeft = 3;

  explicit NarrowArrowStyle(QStyle* base) : QProxyStyle(base->name()) {}

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    if (control == CC_ComboBox && (part == SC_ComboBoxArrow || part == SC_ComboBoxEditField)) {
      const QRect box = option->rect;
      const QRect arrow(box.right() - kArrowWidth, box.top() + 1, kArrowWidth, box.height() - 2);
      if (part == SC_ComboBoxArrow) return visualRect(option->direction, box, arrow);
      const QRect text(box.left() + kTextLeft, box.top() + 2, arrow.left() - box.left() - kTextLeft, box.height() - 4);
      return visualRect(option->direction, box, text);
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
  }
};

// One style for every list, kept as long as the application.
QStyle* LanguageListStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new NarrowArrowStyle(QApplication::style());
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// The closed list draws its entry whole: when the widest entry is wider than
// the room for it, the font is condensed just enough.
void FitEntries(QComboBox* list) {
  if (list->style() != LanguageListStyle()) list->setStyle(LanguageListStyle());
  QFont font = list->parentWidget() != nullptr ? list->parentWidget()->font() : list->font();
  QStyleOptionComboBox option;
  option.initFrom(list);
  const int room =
      list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width() - 2;
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) widest = std::max(widest, QFontMetrics(font).horizontalAdvance(list->itemText(i)));
  if (widest > room && room > 0) font.setStretch(std::max(50, room * 100 / widest));
  list->setFont(font);
}
}  // namespace

void MainWindow::FillLanguageList() {
  std::vector<std::string> codes = AvailableLanguageCodes(env_.locations);
  if (codes.empty()) return;  // the start-up check reports it
  // Refilled in place, so the list keeps its place in the tab order.
  QSignalBlocker block(language);
  language->clear();
  for (const std::string& code : codes) language->addItem(FromProgramText(code));
  language->addItem(kNewEntry);
  language->setCurrentIndex(-1);
  FitEntries(language);
}

void MainWindow::SelectLanguageInList(const QString& code) {
  int found = -1;
  for (int i = 0; i < language->count() && found < 0; ++i) {
    if (language->itemText(i).compare(code, Qt::CaseInsensitive) == 0) found = i;
  }
  language->setCurrentIndex(found);
}

QString MainWindow::SelectedLanguage() const { return language->currentIndex() < 0 ? QString() : language->currentText(); }

std::string MainWindow::LanguageFile() const { return LanguageFileToRead(env_.locations, prefs_.language); }

void MainWindow::ShowLanguagePack() {
  languageEdits_.filling = true;
  skillWord->setText(FromProgramText(pack_.skill));
  staminaWord->setText(FromProgramText(pack_.stamina));
  luckWord->setText(FromProgramText(pack_.luck));
  delimiters->setText(FromProgramText(pack_.pardel));
  luckPhrase->setText(FromProgramText(pack_.tyl));
  languageEdits_.filling = false;
}

void MainWindow::MarkLanguageChanged() {
  if (!NoteWordEdited(languageEdits_)) return;
  dirtyMark->setVisible(true);
  saveLanguage->setEnabled(true);
}

void MainWindow::ClearLanguageDirty() {
  ClearWordEdits(languageEdits_);
  dirtyMark->setVisible(false);
  saveLanguage->setEnabled(false);
}

void MainWindow::SaveLanguageChanges() {
  CollectWindowSettings();
  std::string error;
  if (!SaveLanguageWords(env_.locations, prefs_.language, pack_, &error)) {
    CentredMessageBox(this, BoxText(LanguageNotSavedBox(error)), kCaption,
                      QMessageBox::Warning, QMessageBox::Ok);
    return;  // the edits stay marked, so they are not lost
  }
  ClearLanguageDirty();
}

int MainWindow::ConfirmLanguageChanges() {
  CollectWindowSettings();
  if (!MustAskAboutLanguage(languageEdits_)) return 1;
  auto answer = CentredMessageBox(this, BoxText(LanguageQuestion(prefs_.language)), kCaption, QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton) return 2;
  if (answer == QMessageBox::Yes) {
    std::string error;
    if (!SaveLanguageWords(env_.locations, prefs_.language, pack_, &error)) {
      CentredMessageBox(this, BoxText(LanguageNotSavedBox(error)), kCaption,
                        QMessageBox::Warning, QMessageBox::Ok);
      return 2;
    }
  } else {
    pack_ = LoadLanguagePack(LanguageFile());
    ShowLanguagePack();
  }
  ClearLanguageDirty();
  return 1;
}

void MainWindow::SwitchLanguage(const QString& selected) {
  std::string chosen = ToProgramText(selected);
  if (chosen == prefs_.language) return;
  SelectLanguageInList(FromProgramText(prefs_.language));
  if (ConfirmLanguageChanges() == 2) return;
  if (selected != kNewEntry) {
    prefs_.language = LanguageCodeField(chosen);
  } else {
    SelectLanguageInList(kNewEntry);
    std::string previous = prefs_.language;
    if (!AskNewLanguage()) prefs_.language = previous;
  }
  FillLanguageList();
  SelectLanguageInList(FromProgramText(prefs_.language));
  pack_ = LoadLanguagePack(LanguageFile());
  ShowLanguagePack();
}

bool MainWindow::AskNewLanguage() {
  prefs_.language = "--";
  NewLanguageDialog dialog(env_.locations, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  prefs_.language = LanguageCodeField(dialog.Code());
  return true;
}

}  // namespace tw::ui
