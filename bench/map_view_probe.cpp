// How long the map window keeps the window's thread busy with a large map:
// the map window (Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise) over an SVG that Graphviz drew, shown whole, then zoomed in
// and out step by step; each step is painted at once and timed.
//
// Usage: tw_map_view_probe MAP.svg
// (talewright-cli map BOOK.txt -o MAP.svg draws one.)  Prints the time of the
// first paint, of the slowest zoom step and of a scroll step; exit status 1
// when a step blocks the thread over 500 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QThread>
#include <cstdio>
#include <memory>

#include "window/map_view.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tw_map_view_probe MAP.svg\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const QByteArray svg = file.readAll();
  QElapsedTimer clock;
  clock.start();
  tw::ui::PreparedMap map = tw::ui::PrepareSvgMap(svg, QThread::currentThread());
  std::printf("parsed (off the window's thread in the program): %lld ms\n", static_cast<long long>(clock.elapsed()));
  if (!map.problem.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(map.problem));
    return 2;
  }
  tw::ui::MapView view(std::move(map));
  view.show();
  QApplication::processEvents();
  clock.restart();
  view.view->viewport()->grab();
  const qint64 first = clock.elapsed();
  std::printf("first paint, whole map: %lld ms\n", static_cast<long long>(first));
  qint64 slowest = 0;
  for (double factor : {1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8}) {
    clock.restart();
    view.ZoomBy(factor);
    view.view->viewport()->grab();
    const qint64 step = clock.elapsed();
    std::printf("zoom x%.2f to %.3f: %lld ms\n", factor, view.Zoom(), static_cast<long long>(step));
    slowest = std::max(slowest, step);
  }
  view.ZoomBy(8);
  view.view->viewport()->grab();
  clock.restart();
  view.view->verticalScrollBar()->setValue(view.view->verticalScrollBar()->value() + 200);
  view.view->viewport()->grab();
  const qint64 scroll = clock.elapsed();
  std::printf("scroll step at zoom %.3f: %lld ms\n", view.Zoom(), static_cast<long long>(scroll));
  slowest = std::max({slowest, first, scroll});
  std::printf("slowest step: %lld ms (goal 500 ms)\n", static_cast<long long>(slowest));
  return slowest > 500 ? 1 : 0;
}
