// talewright: the desktop program.  One window, which holds every input of a
// conversion and shows its results; the process ends with it.
#include <QApplication>
#include <QStyleFactory>
#include <QThreadPool>
#include <cstdlib>

#include "text/memory_use.h"
#include "window/conversion_worker.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"

int main(int argc, char** argv) {
  tw::HandLargeBuffersBack();
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(tw::ui::ProgramIcon());
  {
    // The executable's own file (links resolved) names the settings files.
    tw::ui::MainWindow window(tw::ui::ProgramEnvironment(tw::ui::ToPath(QCoreApplication::applicationFilePath())));
    window.exec();
  }
  // A conversion cut short by the close stops at its next step.
  tw::ui::ConversionWorker::WaitForAbandonedWorkers(10000);
  // A map layout that the user abandoned cannot be stopped, and the
  // application would wait for it on its way out; the settings are saved, so
  // the process ends at once instead.
  if (QThreadPool::globalInstance()->activeThreadCount() > 0) std::_Exit(0);
  return 0;
}
