// Runs one book job (the raw file read, checked and converted, its files
// written) on a worker thread and hands its status, progress and results to
// the window's thread as signals.
//
// The worker never waits for the window.  Progress is coalesced: however
// often the job reports, at most one progress hand-over is pending at a time
// and it carries the latest position.  Abandon() is for a window that goes
// away mid-conversion: the job is told to stop (it then writes nothing more)
// and nothing more is handed over, while the thread ends by itself;
// WaitForAbandonedWorkers() lets the process wait for such threads before it
// exits.  Create, start and abandon on the window's thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "conversion/book_job.h"

namespace tw::ui {

struct WorkerLink;

class ConversionWorker : public QObject {
  Q_OBJECT
 public:
  explicit ConversionWorker(QObject* parent = nullptr);
  ~ConversionWorker() override;

  // Starts the job on a new thread with a 1 MiB stack; false when no thread
  // could be made.  What the job throws comes back as a refusal.
  bool Start(BookJob job, JobOptions options);
  bool Running() const { return thread_ != nullptr; }

  // After Done: waits for the thread, which ends right after handing over.
  void Release();
  void Abandon();

  static void WaitForAbandonedWorkers(unsigned long milliseconds);

 signals:
  void Status(tw::ConversionStage stage, const QString& text);
  void Progress(int position);
  void Done(std::shared_ptr<tw::BookJobResults> results);

 private:
  std::shared_ptr<WorkerLink> link_;
  QThread* thread_ = nullptr;
};

}  // namespace tw::ui
