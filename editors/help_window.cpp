#include "editors/help_window.h"

#include <QMoveEvent>
#include <QResizeEvent>
#include <algorithm>

#include "editors/help_document.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

HelpServices& Services() {
  static HelpServices services;
  return services;
}

constexpr int kOkWidth = 62;
constexpr int kOkHeight = 24;

}  // namespace

void SetHelpServices(HelpServices services) { Services() = std::move(services); }

void ShowHelp(QWidget* mainWindow, const std::string& baseName) {
  HelpWindow window(mainWindow, baseName, Services());
  window.exec();
}

HelpWindow::HelpWindow(QWidget* mainWindow, const std::string& baseName, HelpServices services)
    : QDialog(mainWindow),
      services_(std::move(services)),
      mainWindow_(mainWindow),
      text_(new RichTextView(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(FromPath(baseName) + QStringLiteral(" Help"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  // Small enough for any use, large enough that the formulas of LayOut
  // never give a negative size.
  setMinimumSize(120, 100);

  text_->setObjectName(QStringLiteral("ID_HELP_TEXT"));
  text_->setGeometry(8, 2, 468, 290);
  ok_->setObjectName(QStringLiteral("IDOK"));
  ok_->setGeometry(211, 296, kOkWidth, kOkHeight);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(text_, &RichTextView::LinkPressed, this, [this](const QString& address) {
    if (services_.openAddress) services_.openAddress(this, address);
  });

  resize(500, 360);
  text_->ShowRtf(HelpDocumentRtf());
  text_->setFocus();
  if (services_.centre && mainWindow != nullptr) services_.centre(this, mainWindow);
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

// The window manager tells the frame's size only once it has framed the
// window, with a move; the layout and the centring follow it.
void HelpWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  LayOut();
  CentreOnceFramed();
}

void HelpWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  LayOut();
  CentreOnceFramed();
}

// Centring before the window is shown can only count its client area; once
// the frame is known the window is centred again, frame included, once.
void HelpWindow::CentreOnceFramed() {
  if (centredFramed_ || !services_.centre || mainWindow_ == nullptr) return;
  if (frameGeometry().size() == size() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  centredFramed_ = true;
  services_.centre(this, mainWindow_);
}

// The text and the button follow the outer size of the window, frame and
// title bar included; a client area of 500 x 360 without a frame gives back
// the first layout.
void HelpWindow::LayOut() {
  if (isMinimized()) return;
  const QSize outer = frameGeometry().size();
  const int w = outer.width();
  const int h = outer.height();
  text_->setGeometry(8, 2, std::max(0, w - 32), std::max(0, h - 70));
  ok_->move((w - 78) / 2, h - 64);
  update();
}

}  // namespace tw::ui
