/*
 * Asks for the code of a new language in a small fixed-size dialog and creates the language from
 * it. The constructor lays out the controls and ties OK to Validate, which has the code checked
 * and then either reports the problem and leaves the dialog open, or creates the language and
 * accepts. Code() stays empty until that succeeds, and so after a cancel.
 */
#include "window/new_language_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "settings/language_selection.h"
#include "window/fonts.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"

namespace tw::ui {

// `locations` is kept by reference and read again in Validate, so it has to outlive the dialog.
NewLanguageDialog::NewLanguageDialog(const SettingsLocations& locations, QWidget* parent)
    : QDialog(parent), locations_(locations), codeBox_(new QLineEdit(QStringLiteral("EN"), this)) {
  setWindowTitle(QStringLiteral("New language"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(253, 140);
  setFont(DialogFont());

  const BoxLines information = NewLanguageInformation();
  QStringList lines;
  for (const std::string& line : information) lines.push_back(FromPath(line));
  auto* info = new QLabel(lines.join(QLatin1Char('\n')), this);
  info->setObjectName(QStringLiteral("ID_LINK"));
  info->setGeometry(8, 8, 240, 64);
  info->setWordWrap(true);
  info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* prompt = new QLabel(QStringLiteral("2-letter code for new language :"), this);
  prompt->setObjectName(QStringLiteral("ID_LINK"));
  prompt->setGeometry(8, 80, 160, 16);

  codeBox_->setObjectName(QStringLiteral("ID_NEW_CODE"));
  codeBox_->setGeometry(168, 80, 24, 16);
  // This only sets an upper limit; a shorter code can still reach Validate.
  codeBox_->setMaxLength(2);
  // Typed letters become capitals, as the box shows them.
  connect(codeBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString upper = text.toUpper();
    if (upper == text) return;
    // setText moves the cursor to the end, so its place is kept: after a letter typed in front of
    // another it goes back to 1, not 2. setText does not emit textEdited, so this handler does not
    // call itself.
    int cursor = codeBox_->cursorPosition();
    codeBox_->setText(upper);
    codeBox_->setCursorPosition(cursor);
  });

  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("IDCANCEL"));
  cancel->setGeometry(104, 110, 72, 22);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setGeometry(192, 110, 56, 22);
  // Enter in the code box presses this button and so runs Validate.
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &NewLanguageDialog::Validate);

  if (parent != nullptr) {
    adjustSize();
    CentreOnWindow(this, parent);
  }
}

void NewLanguageDialog::Validate() {
  std::string code = ToProgramText(codeBox_->text());
  if (std::optional<NewLanguageProblem> problem = CheckNewLanguageCode(locations_, code)) {
    CentredMessageBox(this,
                      BoxText(NewLanguageProblemBox(Windows1252ToUtf8(problem->first), Windows1252ToUtf8(problem->second))),
                      FromPath(kErrorCaption), QMessageBox::Warning, QMessageBox::Ok);
    // The dialog stays open with an empty box, ready for another code.
    codeBox_->clear();
    codeBox_->setFocus();
    return;
  }
  // Without an English file nothing is created; the code is taken all the same.
  CreateLanguage(locations_, code);
  // Stored before accept, whose signals may lead a listener to call Code().
  code_ = code;
  accept();
}

}  // namespace tw::ui
