// How long the real window keeps its thread busy with a large book: the
// window (Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise) with
// a generated realistic book, converted through CREATE while a 10 ms timer
// records how late it fires, and then started again with that book as the
// last results.
//
// Usage: tw_window_probe [--size 10MB]
// Prints the longest block of the window's thread during the conversion, the
// time from CREATE to the summary, and the times from start-up to the window
// shown and to the preview filled in.  Exit status 1 when a goal is missed
// (a block over 100 ms, a start-up over 0.5 s).
#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "settings/preferences.h"
#include "text/files.h"
#include "window/main_window.h"
#include "window/message_boxes.h"

namespace {

using namespace tw;

constexpr double kBlockGoalMs = 100;
constexpr double kStartGoalMs = 500;

// A timer that should fire every 10 ms: how late it comes is how long the
// window's thread was kept from its events.
class BlockWatch {
 public:
  BlockWatch() {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double since = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
      longest_ = std::max(longest_, since - kTickMs);
      clock_.restart();
    });
    clock_.start();
    timer_.start();
  }
  double LongestMs() const { return longest_; }

 private:
  static constexpr int kTickMs = 10;
  QTimer timer_;
  QElapsedTimer clock_;
  double longest_ = 0;
};

bool Prepare(const std::string& root, const bench::GeneratedBook& book, ui::WindowEnvironment& env) {
  const std::string program = root + "program/", settings = root + "settings/", data = root + "data/";
  for (const std::string& folder : {program, settings, data, root + "cwd/"}) std::filesystem::create_directories(folder);
  for (const char* name : {"talewright_EN.ini", "talewright_FR.ini"}) {
    std::error_code error;
    std::filesystem::copy_file(std::string(TW_SOURCE_DIR) + "/resources/" + name, program + name, error);
    if (error) return false;
  }
  ConversionSettings conversion = bench::BenchSettings(bench::ShapeInfo(bench::BookShape::kRealistic), root);
  if (!bench::WriteBookFile(conversion, book.text)) return false;
  Preferences prefs;
  prefs.input = conversion.inputPath;
  prefs.output = std::string(bench::kBenchBookCode);
  prefs.language = "EN";
  if (!SavePreferences(settings + "talewright.cfg", prefs)) return false;
  env.locations = {"talewright", program, settings, data, data + "talewright/"};
  env.currentFolder = root + "cwd/";
  env.job = JobOptions{};  // no pauses: the work alone
  env.donePauseMs = 0;
  env.webAddress = QStringLiteral("https://talewright.example.org/");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::ToolArguments args;
  args.bytes = 10'000'000;
  args.timeout = 600;  // not used: the waits below have their own limits
  if (!bench::ParseToolArguments(argc, argv, "tw_window_probe [--size 10MB]", args)) return 2;
  QApplication app(argc, argv);
  ui::MessageBoxAnswers::StartAnswering();  // the summary box answers itself

  const bench::GeneratedBook book = bench::GenerateBook(bench::BookShape::kRealistic, args.bytes);
  const std::string root = bench::MakeWorkFolder(book);
  ui::WindowEnvironment env;
  if (root.empty() || !Prepare(root, book, env)) {
    std::fprintf(stderr, "tw_window_probe: cannot prepare the book and the settings\n");
    return 2;
  }
  int status = 0;
  {
    auto window = std::make_unique<ui::MainWindow>(env);
    window->show();
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();

    BlockWatch watch;
    QSignalSpy finished(window.get(), &ui::MainWindow::ConversionFinished);
    QElapsedTimer clock;
    clock.start();
    window->create->click();
    if (!finished.wait(600'000)) {
      std::fprintf(stderr, "tw_window_probe: the conversion did not end\n");
      return 2;
    }
    const double convertMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // What the window does with the results right after the summary counts too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 10);
    const double paragraphs = static_cast<double>(window->PreviewOffsets().size()) - 2;
    std::printf("book: %.1f MB, %.0f paragraphs, %zu preview lines\n", bench::Megabytes(static_cast<double>(args.bytes)),
                paragraphs, window->previewBox->LineCount());
    std::printf("CREATE -> summary:                   %8.0f ms\n", convertMs);
    std::printf("longest block of the window's thread: %7.0f ms  (goal %.0f ms)\n", watch.LongestMs(), kBlockGoalMs);
    if (watch.LongestMs() > kBlockGoalMs) status = 1;
  }
  {
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<ui::MainWindow>(env);
    window->show();
    QApplication::processEvents();  // the first paint
    const double shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    BlockWatch watch;
    while (window->previewBox->Text().empty() && clock.elapsed() < 60'000) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double filledMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("start -> window shown (last results): %7.0f ms  (goal %.0f ms)\n", shownMs, kStartGoalMs);
    std::printf("start -> preview filled in:           %7.0f ms  (longest block meanwhile %.0f ms)\n", filledMs,
                watch.LongestMs());
    if (shownMs > kStartGoalMs) status = 1;
  }
  bench::RemoveWorkFolder(root);
  return status;
}
