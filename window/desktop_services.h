// What the window asks of the desktop: the open-file dialog, a text editor on
// a file and the browser on a web address.
//
// The editor and the browser are started by the desktop's own handler with
// the path or address as one argument, never through a shell, so no file
// name can become a command.  Each returns false when the desktop could not
// start it, so the caller can say so.  For tests, every call can be answered
// in advance instead.  Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace tw::ui {

// The "Select raw gamebook" dialog: one "Text file" filter (*.txt), the chosen
// file must exist.  Empty when cancelled.
QString ChooseRawGamebook(QWidget* owner, const QString& startFolder);

bool OpenInTextEditor(const QString& path);
bool OpenWebAddress(const QString& address);

// Opens the address; when the desktop cannot, says so in a box over `owner`.
// Every link of the program, the main window's and the help text's, fails
// this one way.
void OpenWebAddressOrSay(QWidget* owner, const QString& address);

struct DesktopAnswers {
  static void StartAnswering();                  // nothing is started or shown from now on
  static void StopAnswering();
  static void NextFileName(const QString& path);  // the dialog's next answer ("" cancels)
  static void OpensSucceed(bool succeed);         // what OpenInTextEditor and OpenWebAddress answer
  static const QStringList& Opened();             // every path and address asked for
};

}  // namespace tw::ui
