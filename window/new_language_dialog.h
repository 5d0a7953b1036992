// The "New language" dialog: asks for a two-letter code, checks it and
// creates the language file from the English one.  Accepted with the new
// code, rejected when the user cancels.  Main thread only.
#pragma once

#include <QDialog>
#include <string>

#include "settings/settings_locations.h"

class QLineEdit;

namespace tw::ui {

class NewLanguageDialog : public QDialog {
  Q_OBJECT
 public:
  NewLanguageDialog(const SettingsLocations& locations, QWidget* parent);

  std::string Code() const { return code_; }  // the created language's code, once accepted
  QLineEdit* CodeBox() const { return codeBox_; }

  void Validate();  // the OK button

 private:
  const SettingsLocations& locations_;
  QLineEdit* codeBox_;
  std::string code_;
};

}  // namespace tw::ui
