// The help window: the user manual (editors/help_document.h) in a modal,
// resizable, read-only rich-text window with live links, opened from the
// main window's help button.  Each opening builds the window and the
// document afresh and starts at the top.
//
// Opening links and centring over the main window are the main window's
// services, which this library cannot reach: the main window hands them
// over once with SetHelpServices.  Without them, links do nothing and the
// window is placed as Qt places dialogs.  Main thread only.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>

#include "editors/rich_text_view.h"

namespace tw::ui {

struct HelpServices {
  // Opens a web address in the default browser, and when it cannot, tells
  // the user so over `window`.
  std::function<void(QWidget* window, const QString& address)> openAddress;
  // Gives `window` the program icon and centres it over `reference`.
  std::function<void(QWidget* window, QWidget* reference)> centre;
};

// Kept for every later ShowHelp.
void SetHelpServices(HelpServices services);

// Runs the help window over `mainWindow` and returns once it is closed.
// `baseName` is the executable's base name, which titles the window.
void ShowHelp(QWidget* mainWindow, const std::string& baseName);

// The window itself, built (and centred) but not shown, so that tests can
// show it without a modal loop.  The text is "ID_HELP_TEXT", the button
// "IDOK".
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  HelpWindow(QWidget* mainWindow, const std::string& baseName, HelpServices services);

  RichTextView* Text() const { return text_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void LayOut();
  void CentreOnceFramed();

  HelpServices services_;
  QWidget* mainWindow_;
  bool centredFramed_ = false;
  RichTextView* text_;
  QPushButton* ok_;
};

}  // namespace tw::ui
