/*
 * Passes requests for a file, an editor or a browser to Qt, or answers them from a prepared state.
 * Every request looks at the one Answers object behind State(): while `answering` is set, file
 * names come from its queue and opens are only recorded. DesktopAnswers fills and resets that
 * object.
 */
#include "window/desktop_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <deque>

#include "window/message_boxes.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

struct Answers {
  bool answering = false;
  std::deque<QString> fileNames;
  bool opensSucceed = true;
  QStringList opened;
};

Answers& State() {
  static Answers answers;
  return answers;
}

// `what` is the path or address as the caller gave it, which is what gets recorded; `url` is used
// only when the desktop is really asked.
bool Open(const QUrl& url, const QString& what) {
  if (State().answering) {
    State().opened.push_back(what);
    return State().opensSucceed;
  }
  return QDesktopServices::openUrl(url);
}

}  // namespace

QString ChooseRawGamebook(QWidget* owner, const QString& startFolder) {
  if (State().answering) {
    // An exhausted queue looks like a cancelled dialog.
    if (State().fileNames.empty()) return {};
    QString name = State().fileNames.front();
    State().fileNames.pop_front();
    return name;
  }
  // The dialog never changes the process's current folder; existence is
  // required by the open mode.
  return QFileDialog::getOpenFileName(owner, QStringLiteral("Select raw gamebook"), startFolder,
                                      QStringLiteral("Text file (*.txt)"));
}

bool OpenInTextEditor(const QString& path) { return Open(QUrl::fromLocalFile(path), path); }

// StrictMode leaves a malformed address as an invalid URL instead of repairing it.
bool OpenWebAddress(const QString& address) { return Open(QUrl(address, QUrl::StrictMode), address); }

void OpenWebAddressOrSay(QWidget* owner, const QString& address) {
  if (OpenWebAddress(address)) return;
  CentredMessageBox(owner, BoxText(WebAddressFailedBox(ToPath(address))), kCaption,
                    QMessageBox::Warning, QMessageBox::Ok);
}

void DesktopAnswers::StartAnswering() {
  // Drops leftover file names and the record of earlier opens, and makes opens succeed again, so
  // call this before NextFileName and OpensSucceed.
  State() = Answers{};
  State().answering = true;
}
void DesktopAnswers::StopAnswering() { State() = Answers{}; }
void DesktopAnswers::NextFileName(const QString& path) { State().fileNames.push_back(path); }
void DesktopAnswers::OpensSucceed(bool succeed) { State().opensSucceed = succeed; }
const QStringList& DesktopAnswers::Opened() { return State().opened; }

}  // namespace tw::ui
