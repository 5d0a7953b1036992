// One book job (the raw file read, checked and converted, its files
// written) on a thread of its own with a 1 MiB stack.
//
// The thread talks to the window only by posting: MSG_STATUS when the
// status text changes (read with WorkerStatus, under a lock), the progress
// bar's set-position message straight to the bar (only when the bar would
// move by a visible step, so the queue never fills), and
// MSG_CONVERSION_DONE as its very last action, once the results are
// complete.  It never waits for the window.  AbandonWorker is for a window
// that goes away mid-conversion: the job is told to stop (it then writes
// nothing more) and nothing more is posted; the process waits for such
// threads with WaitForAbandonedWorkers before it ends.  Call every function
// from the window's thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "conversion/book_job.h"

namespace tw::win32 {

struct WorkerLink;

struct ConversionWorker {
  HANDLE thread = nullptr;
  std::shared_ptr<WorkerLink> link;
};

// False when no thread could be made; the job is then not run.  What the job
// throws comes back as a refusal.
bool StartWorker(ConversionWorker& worker, HWND window, HWND progressBar, BookJob job, JobOptions options);

bool WorkerRunning(const ConversionWorker& worker);

// The status text of the last MSG_STATUS (Windows-1252).
std::string WorkerStatus(const ConversionWorker& worker);

// After MSG_CONVERSION_DONE: waits for the thread, which ends right after
// posting it, and hands over the results.  Doing it twice, or with no
// worker, gives empty results.
BookJobResults ReleaseWorker(ConversionWorker& worker);

void AbandonWorker(ConversionWorker& worker);

void WaitForAbandonedWorkers(DWORD milliseconds);

}  // namespace tw::win32
