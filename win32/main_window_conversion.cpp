// One conversion as the window runs it: the checks before it starts, the
// processing and ready states, the worker's messages and the summary.
#include <windows.h>
#include <commctrl.h>

#include "conversion/conversion_summary.h"
#include "text/files.h"
#include "text/text.h"
#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "win32/wide_text.h"

namespace tw::win {
namespace {

// The controls that feed a conversion, in the order they are disabled; the
// empty-lines field and the navigation buttons stay usable.
constexpr int kInputs[] = {ID_INPUT_PATH, ID_BROWSE,    ID_BOOK_CODE,    ID_LANGUAGE,     ID_HELP,
                           ID_LONG_TITLE, ID_LIGATURES, ID_ACCENTS,      ID_TABS,         ID_REPLACE_GRID,
                           ID_SKILL_WORD, ID_STAMINA_WORD, ID_LUCK_WORD, ID_DELIMITERS,   ID_LUCK_PHRASE,
                           ID_EDIT_STRINGS, ID_CODE_BOX, ID_TOC_BOX,     ID_PREVIEW_BOX};

void SetInputsEnabled(MainWindow& w, bool enabled) {
  if (!enabled) ::EnableWindow(Control(w, ID_CREATE), FALSE);
  for (int id : kInputs) ::EnableWindow(Control(w, id), enabled);
  ::EnableWindow(Control(w, ID_SAVE_LANGUAGE), enabled && w.languageDirty);
  if (enabled) ::EnableWindow(Control(w, ID_CREATE), TRUE);
}

void ShowSummary(MainWindow& w, const BookJobResults& results) {
  const ConversionResults& conversion = results.conversion;
  std::vector<std::wstring> lines;
  bool warn = true;
  if (results.Refused()) {
    for (const std::string& refusal : results.refusals) lines.push_back(WideFromUtf8(refusal));
  } else {
    ConversionSummary summary = SummarizeConversion(conversion, w.runningBookCode);
    for (const std::string& line : summary.lines) lines.push_back(WideFromProgramText(line));
    // The check's first error follows the headline, before the counts.
    std::vector<std::wstring> errorLines;
    for (const std::string& line : FirstErrorLines(results.check)) errorLines.push_back(WideFromUtf8(line));
    if (!errorLines.empty()) errorLines.emplace_back();
    lines.insert(lines.begin() + (lines.empty() ? 0 : 1), errorLines.begin(), errorLines.end());
    const std::int64_t found = results.check.Count();
    warn = summary.failed || found > 0 || !results.notWritten.empty();
    if (found > 0) {
      const std::string name = results.checkPath.substr(results.checkPath.find_last_of("\\/") + 1);
      lines.push_back(WideFromUtf8(FindingsLine(found, Quoted(name))));
    }
    // The job's own files that could not be written are in the summary already.
    for (const std::string& e : results.notWritten) lines.push_back(WideFromUtf8(e));
  }
  std::wstring text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r" : L"") + lines[i];
  // The summary leaves the window free, so that it can be closed at once.
  w.summaryBox = ShowCentredNotice(w.hwnd, text, kCaption, warn ? MB_ICONWARNING : MB_ICONINFORMATION);
}

}  // namespace

void EnterProcessingState(MainWindow& w) {
  SetInputsEnabled(w, false);
  ::ShowWindow(Control(w, ID_LINK), SW_HIDE);
  HWND progress = Control(w, ID_PROGRESS);
  ::SendMessageW(progress, PBM_SETRANGE32, 0, 65535);
  ::SendMessageW(progress, PBM_SETPOS, 0, 0);
  ::ShowWindow(progress, SW_SHOW);
  ::SetWindowTextW(Control(w, ID_STATUS), L"Processing...");
}

void EnterReadyState(MainWindow& w) {
  ::SetWindowTextW(Control(w, ID_STATUS), L"Ready");
  ::ShowWindow(Control(w, ID_PROGRESS), SW_HIDE);
  ::ShowWindow(Control(w, ID_LINK), SW_SHOW);
  SetInputsEnabled(w, true);
}

void StartConversion(MainWindow& w) {
  if (WorkerRunning(w.worker) || ConfirmLanguageChanges(w) == 2) return;
  BookJob job;
  job.book = BookRequest(w);
  // What can be said at once is said before the job starts; the job reads
  // the raw file itself, on its own thread, as it is when it starts.
  const std::vector<std::string> refusals = BookJobRefusals(job);
  if (!refusals.empty()) {
    std::wstring text;
    for (const std::string& refusal : refusals) text += (text.empty() ? L"" : L"\r") + WideFromUtf8(refusal);
    CentredMessageBox(w.hwnd, text, kCaption, MB_ICONWARNING | MB_OK);
    return;
  }
  w.runningBookCode = w.prefs.output;
  if (w.summaryBox != nullptr && ::IsWindow(w.summaryBox)) ::DestroyWindow(w.summaryBox);  // outdated now
  w.summaryBox = nullptr;
  EnterProcessingState(w);
  if (!StartWorker(w.worker, w.hwnd, Control(w, ID_PROGRESS), std::move(job), w.env.job)) {
    EnterReadyState(w);
    CentredMessageBox(w.hwnd, JoinLines({L"The conversion could not be started:", L"the system has no thread left for it."}),
                      kCaption, MB_ICONERROR | MB_OK);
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
  ShowSummary(w, results);
}

void AbandonConversion(MainWindow& w) {
  ::KillTimer(w.hwnd, kDonePauseTimer);
  AbandonWorker(w.worker);
}

}  // namespace tw::win
