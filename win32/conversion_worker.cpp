#include "win32/conversion_worker.h"

#include <windows.h>
#include <commctrl.h>
#include <process.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "conversion/guarded_book_job.h"
#include "win32/control_ids.h"

namespace tw::win32 {

// What the worker thread shares with the window.
struct WorkerLink {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  HWND window = nullptr;       // guarded by mutex; none once the window has let go
  HWND progressBar = nullptr;  // guarded by mutex
  std::string status;          // guarded by mutex
  BookJobResults results;      // complete before MSG_CONVERSION_DONE; read after the thread ends

  void Post(UINT message, WPARAM wParam, bool toBar) {
    std::lock_guard<std::mutex> lock(mutex);
    HWND target = toBar ? progressBar : window;
    if (target != nullptr) ::PostMessageW(target, message, wParam, 0);
  }
};

namespace {

// The bar is 376 pixels wide: a step of 1/512 of its range is less than a pixel.
constexpr int kProgressStep = 65536 / 512;

struct WorkerStart {
  std::shared_ptr<WorkerLink> link;
  BookJob job;
  JobOptions options;
};

unsigned __stdcall RunWorker(void* argument) {
  std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(argument));
  std::shared_ptr<WorkerLink> link = start->link;
  int lastPosted = -kProgressStep;
  ConversionSink sink;
  sink.stop = &link->stop;
  sink.status = [&link](ConversionStage, const std::string& text) {
    {
      std::lock_guard<std::mutex> lock(link->mutex);
      link->status = text;
    }
    link->Post(MSG_STATUS, 0, false);
  };
  sink.progress = [&link, &lastPosted](int position) {
    if (position != 65535 && position >= lastPosted && position - lastPosted < kProgressStep) return;
    lastPosted = position;
    link->Post(PBM_SETPOS, static_cast<WPARAM>(position), true);
  };
  link->results = RunGuardedBookJob(start->job, sink, start->options);
  link->Post(MSG_CONVERSION_DONE, 0, false);
  return 1;
}

std::mutex abandonedMutex;
std::vector<HANDLE> abandoned;  // threads of abandoned jobs

}  // namespace

bool StartWorker(ConversionWorker& worker, HWND window, HWND progressBar, BookJob job, JobOptions options) {
  auto link = std::make_shared<WorkerLink>();
  link->window = window;
  link->progressBar = progressBar;
  auto* start = new WorkerStart{link, std::move(job), options};
  // The stack size is a reservation of 1 MiB, as the job is written for.
  const std::uintptr_t handle =
      _beginthreadex(nullptr, 1u << 20, RunWorker, start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) {
    delete start;
    return false;
  }
  worker.thread = reinterpret_cast<HANDLE>(handle);
  worker.link = std::move(link);
  return true;
}

bool WorkerRunning(const ConversionWorker& worker) { return worker.thread != nullptr; }

std::string WorkerStatus(const ConversionWorker& worker) {
  if (!worker.link) return {};
  std::lock_guard<std::mutex> lock(worker.link->mutex);
  return worker.link->status;
}

BookJobResults ReleaseWorker(ConversionWorker& worker) {
  if (worker.thread == nullptr) return {};
  ::WaitForSingleObject(worker.thread, INFINITE);
  ::CloseHandle(worker.thread);
  worker.thread = nullptr;
  BookJobResults results = std::move(worker.link->results);
  worker.link.reset();
  return results;
}

void AbandonWorker(ConversionWorker& worker) {
  if (worker.thread == nullptr) return;
  worker.link->stop.store(true);
  {
    std::lock_guard<std::mutex> lock(worker.link->mutex);
    worker.link->window = nullptr;
    worker.link->progressBar = nullptr;
  }
  std::lock_guard<std::mutex> lock(abandonedMutex);
  abandoned.push_back(worker.thread);
  worker.thread = nullptr;
  worker.link.reset();
}

void WaitForAbandonedWorkers(DWORD milliseconds) {
  std::vector<HANDLE> threads;
  {
    std::lock_guard<std::mutex> lock(abandonedMutex);
    threads.swap(abandoned);
  }
  for (HANDLE thread : threads) {
    ::WaitForSingleObject(thread, milliseconds);  // one still running after that ends with the process
    ::CloseHandle(thread);
  }
}

}  // namespace tw::win32
