#include "window/conversion_worker.h"

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <mutex>
#include <vector>

#include "conversion/guarded_book_job.h"
#include "window/qt_text.h"

namespace tw::ui {

// What the worker thread shares with the window: the stop flag, the window's
// end of the link (cleared when it goes away) and the latest progress.
struct WorkerLink {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  ConversionWorker* receiver = nullptr;  // guarded by mutex
  std::atomic<int> progress{0};
  std::atomic<bool> progressPending{false};

  // Runs `call` on the window's thread, unless the window has gone.
  template <typename F>
  void Post(F&& call) {
    std::lock_guard<std::mutex> lock(mutex);
    if (receiver != nullptr) QMetaObject::invokeMethod(receiver, std::forward<F>(call), Qt::QueuedConnection);
  }
};

namespace {

std::mutex abandonedMutex;
std::vector<QThread*> abandoned;  // threads of abandoned jobs, still running or done

}  // namespace

ConversionWorker::ConversionWorker(QObject* parent) : QObject(parent) {}

ConversionWorker::~ConversionWorker() { Abandon(); }

bool ConversionWorker::Start(BookJob job, JobOptions options) {
  link_ = std::make_shared<WorkerLink>();
  link_->receiver = this;
  std::shared_ptr<WorkerLink> link = link_;
  auto run = [link, job = std::move(job), options]() {
    ConversionSink sink;
    sink.stop = &link->stop;
    sink.status = [link](ConversionStage stage, const std::string& text) {
      QString shown = FromProgramText(text);
      link->Post([link, stage, shown] {
        if (link->receiver) emit link->receiver->Status(stage, shown);
      });
    };
    sink.progress = [link](int position) {
      link->progress.store(position);
      if (link->progressPending.exchange(true)) return;
      link->Post([link] {
        link->progressPending.store(false);
        if (link->receiver) emit link->receiver->Progress(link->progress.load());
      });
    };
    auto results = std::make_shared<BookJobResults>(RunGuardedBookJob(job, sink, options));
    link->Post([link, results] {
      if (link->receiver) emit link->receiver->Done(results);
    });
  };
  thread_ = QThread::create(std::move(run));
  thread_->setStackSize(1u << 20);
  thread_->start();
  // A thread that could not be made is neither running nor finished.
  if (thread_->isRunning() || thread_->isFinished()) return true;
  delete thread_;
  thread_ = nullptr;
  link_.reset();
  return false;
}

void ConversionWorker::Release() {
  if (thread_ == nullptr) return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  link_.reset();
}

void ConversionWorker::Abandon() {
  if (thread_ == nullptr) return;
  link_->stop.store(true);
  {
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->receiver = nullptr;
  }
  std::lock_guard<std::mutex> lock(abandonedMutex);
  abandoned.push_back(thread_);
  thread_ = nullptr;
  link_.reset();
}

void ConversionWorker::WaitForAbandonedWorkers(unsigned long milliseconds) {
  std::vector<QThread*> threads;
  {
    std::lock_guard<std::mutex> lock(abandonedMutex);
    threads.swap(abandoned);
  }
  for (QThread* t : threads) {
    if (t->wait(milliseconds)) delete t;  // one still running after that is left to the process's end
  }
}

}  // namespace tw::ui
