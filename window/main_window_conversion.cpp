// One conversion as the window runs it: the checks before it starts, the
// processing and ready states, the worker's hand-overs and the summary.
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
#include "conversion/book_job.h"
#include "conversion/conversion_summary.h"
#include "window_core/book_request.h"
#include "window_core/reading_offer.h"
#include "settings/language_selection.h"
#include "text/files.h"
#include "text/text.h"
#include "editors/help_window.h"
#include "window/conversion_worker.h"
#include "window/desktop_services.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"
#include "window/tooltips.h"
#include "window/up_down.h"
#include "window/window_placement.h"
#include "window_core/busy_controls.h"
#include "window_core/summary_box.h"

namespace tw::ui {

// -------------------------------------------------------------- conversion

bool MainWindow::Converting() const { return worker_->Running(); }

void MainWindow::SetInputsEnabled(bool enabled) {
  for (ControlId id : ControlsDisabledWhileConverting()) {
    if (QWidget* w = Control(id)) w->setEnabled(ControlEnabled(id, !enabled, languageEdits_.dirty));
  }
}

void MainWindow::EnterProcessingState() {
  SetInputsEnabled(false);
  linkLabel->setVisible(false);
  progress->setRange(0, 65535);
  progress->setValue(0);
  progress->setVisible(true);
  status->setText(FromPath(kProcessingStatus));
}

void MainWindow::EnterReadyState() {
  status->setText(FromPath(kReadyStatus));
  progress->setVisible(false);
  linkLabel->setVisible(true);
  SetInputsEnabled(true);
}

ConversionRequest MainWindow::BookRequest() const {
  return WindowBookRequest(prefs_, pack_, table_, env_.locations);
}

void MainWindow::StartConversion() {
  if (Converting() || ConfirmLanguageChanges() == 2) return;
  BookJob job;
  job.book = BookRequest();
  // What can be said at once is said before the job starts; the job reads
  // the raw file itself, on its own thread, as it is when it starts.
  std::vector<std::string> refusals = BookJobRefusals(job);
  if (!refusals.empty()) {
    QStringList lines;
    for (const std::string& refusal : refusals) lines.push_back(FromPath(refusal));
    CentredMessageBox(this, lines.join(QLatin1Char('\r')), kCaption, QMessageBox::Warning, QMessageBox::Ok);
    return;
  }
  runningBookCode_ = prefs_.output;
  if (summaryBox_) summaryBox_->close();  // the last summary is outdated now
  EnterProcessingState();
  if (!worker_->Start(std::move(job), env_.job)) {
    EnterReadyState();
    CentredMessageBox(this, BoxText(ConversionNotStartedBox()), kCaption, QMessageBox::Critical, QMessageBox::Ok);
  }
}

void MainWindow::OnConversionStatus(const QString& text) { status->setText(text); }

void MainWindow::OnConversionDone(std::shared_ptr<BookJobResults> results) {
  // The last step stays in view a moment; the window's thread goes on
  // meanwhile, so that a close is honoured at once.
  QTimer::singleShot(std::max(0, env_.donePauseMs), this, [this, results] { TakeResults(results); });
}

void MainWindow::TakeResults(const std::shared_ptr<BookJobResults>& results) {
  if (closing_) return;
  worker_->Release();
  ConversionResults& conversion = results->conversion;
  if (conversion.stopped) return;
  if (!results->Refused()) {
    cppText_ = std::move(conversion.cppText);
    ldvBytes_ = std::move(conversion.ldvBytes);
    preview_ = std::move(conversion.preview);  // the job built it from these very bytes
    previewCurrent_ = true;
    toc_ = std::move(conversion.toc);
    RefreshWindow();
  }
  EnterReadyState();
  if (OfferBetterReading(results->check)) {
    StartConversion();  // its own summary follows
    return;
  }
  ShowSummary(*results, runningBookCode_);
  emit ConversionFinished();
}

bool MainWindow::OfferBetterReading(const CheckReport& check) {
  const std::optional<ReadingOffer> offer = ReadingOfferFor(check, prefs_.input);
  if (!offer) return false;
  if (CentredMessageBox(this, BoxText(offer->lines), kCaption, QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  AcceptReadingOffer(*offer, prefs_);
  return true;
}

void MainWindow::ShowSummary(const BookJobResults& results, const std::string& code) {
  const SummaryBox box = SummaryBoxFor(results, code);
  // The summary leaves the window free, so that it can be closed at once.
  summaryBox_ = ShowCentredNotice(this, BoxText(box.lines), kCaption,
                                  box.warning ? QMessageBox::Warning : QMessageBox::Information);
}

}  // namespace tw::ui
