// One conversion as the window runs it: the checks before it starts, the
// processing and ready states, the worker's messages and the summary.
#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "win32/control_ids.h"
#include "win32/editors/wide_text.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "window_core/busy_controls.h"
#include "window_core/reading_offer.h"
#include "window_core/summary_box.h"
#include "window_core/window_texts.h"

namespace tw::win32 {
namespace {

// Enables or disables the controls that feed a conversion, by the window
// core's list; the empty-lines field and the navigation buttons stay usable.
void SetInputsEnabled(MainWindow& w, bool converting) {
  for (ControlId id : ControlsDisabledWhileConverting()) {
    ::EnableWindow(Control(w, static_cast<int>(id)), ControlEnabled(id, converting, w.edits.dirty));
  }
}

void ShowSummary(MainWindow& w, const BookJobResults& results) {
  const SummaryBox box = SummaryBoxFor(results, w.runningBookCode);
  // The summary leaves the window free, so that it can be closed at once.
  w.summaryBox = ShowCentredNotice(w.hwnd, box.lines, box.warning ? MB_ICONWARNING : MB_ICONINFORMATION);
}

}  // namespace

void EnterProcessingState(MainWindow& w) {
  SetInputsEnabled(w, true);
  ::ShowWindow(Control(w, ID_LINK), SW_HIDE);
  HWND progress = Control(w, ID_PROGRESS);
  ::SendMessageW(progress, PBM_SETRANGE32, 0, 65535);
  ::SendMessageW(progress, PBM_SETPOS, 0, 0);
  ::ShowWindow(progress, SW_SHOW);
  ::SetWindowTextW(Control(w, ID_STATUS), WideFromUtf8(kProcessingStatus).c_str());
}

void EnterReadyState(MainWindow& w) {
  ::SetWindowTextW(Control(w, ID_STATUS), WideFromUtf8(kReadyStatus).c_str());
  ::ShowWindow(Control(w, ID_PROGRESS), SW_HIDE);
  ::ShowWindow(Control(w, ID_LINK), SW_SHOW);
  SetInputsEnabled(w, false);
}

void StartConversion(MainWindow& w) {
  if (WorkerRunning(w.worker) || ConfirmLanguageChanges(w) == 2) return;
  BookJob job;
  job.book = BookRequest(w);
  // What can be said at once is said before the job starts; the job reads
  // the raw file itself, on its own thread, as it is when it starts.
  const std::vector<std::string> refusals = BookJobRefusals(job);
  if (!refusals.empty()) {
    ProgramBox(w.hwnd, refusals, MB_ICONWARNING | MB_OK);
    return;
  }
  w.runningBookCode = w.prefs.output;
  if (w.summaryBox != nullptr && ::IsWindow(w.summaryBox)) ::DestroyWindow(w.summaryBox);  // outdated now
  w.summaryBox = nullptr;
  EnterProcessingState(w);
  if (!StartWorker(w.worker, w.hwnd, Control(w, ID_PROGRESS), std::move(job), w.env.job)) {
    EnterReadyState(w);
    ProgramBox(w.hwnd, ConversionNotStartedBox(), MB_ICONERROR | MB_OK);
  }
}
void OnConversionStatus(MainWindow& w) {
  ::SetWindowTextW(Control(w, ID_STATUS), WideFromProgramText(WorkerStatus(w.worker)).c_str());
}

void OnConversionDone(MainWindow& w) {
  // The last step stays in view a moment; the window's thread goes on
  // meanwhile, so that a close is honoured at once.
  ::SetTimer(w.hwnd, kDonePauseTimer, w.env.donePauseMs, nullptr);
}

void TakeConversionResults(MainWindow& w) {
  ::KillTimer(w.hwnd, kDonePauseTimer);
  if (w.closing || !WorkerRunning(w.worker)) return;
  BookJobResults results = ReleaseWorker(w.worker);
  ConversionResults& conversion = results.conversion;
  if (conversion.stopped) return;
  if (!results.Refused()) {
    w.cppText = std::move(conversion.cppText);
    w.ldvBytes = std::move(conversion.ldvBytes);
    w.toc = std::move(conversion.toc);
    // The job built the preview from these very bytes: it is shown as it is.
    Preview preview = std::move(conversion.preview);
    std::string ldv = std::move(w.ldvBytes);
    RefreshWindow(w);  // with no book bytes, so that no rebuild starts
    w.ldvBytes = std::move(ldv);
    if (!w.ldvBytes.empty()) ShowConversionPreview(w, std::move(preview));
  }
  EnterReadyState(w);
  // The file would read better the other way: a yes converts it again,
  // whose own summary follows.
  if (const std::optional<ReadingOffer> offer = ReadingOfferFor(results.check, w.prefs.input)) {
    if (ProgramBox(w.hwnd, offer->lines, MB_ICONQUESTION | MB_YESNO) == IDYES) {
      AcceptReadingOffer(*offer, w.prefs);
      StartConversion(w);
      return;
    }
  }
  ShowSummary(w, results);
}

void AbandonConversion(MainWindow& w) {
  ::KillTimer(w.hwnd, kDonePauseTimer);
  AbandonWorker(w.worker);
}

}  // namespace tw::win32
