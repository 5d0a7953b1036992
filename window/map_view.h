// The book map in a window of its own (Ctrl+M in the main window): the map of
// the book the main window converts, drawn by Graphviz as SVG and shown in a
// resizable view that zooms with the wheel, Ctrl++ and Ctrl+- (Ctrl+0 fits
// the whole map).  Pointing at a paragraph shows its tooltip: its links,
// fights, luck test, picture and the book check's findings about it.
//
// The map is built, laid out and parsed on another thread (PrepareBookMap)
// while the main window shows "Drawing the map..." with a Cancel button; the
// map window opens when it is ready.  The rest runs on the window's thread.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "conversion/conversion_request.h"
#include "window/map_picture.h"

class QThread;

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSvgRenderer;

namespace tw::ui {

class MainWindow;

// A node of Graphviz's SVG: its element id ("node3"), its DOT name ("p12",
// "m23?" targets are "m23", legend entries "legend_...") and its tooltip.
struct SvgMapNode {
  QString elementId;
  QString name;
  QString tooltip;
};

// The nodes of an SVG map, in document order; empty when it is not XML.
std::vector<SvgMapNode> SvgMapNodes(const QByteArray& svg);

// The SVG of the requested book and the summary shown above it (which
// first says so when the book has more paragraphs than a book file holds);
// false, with the reason in `problem`, when there is none.  Any thread.
bool MakeBookMap(const ConversionRequest& request, QByteArray& svg, QString& summary, QString& problem);

// A paragraph's place on the map and what pointing at it shows.
struct MapHover {
  QRectF box;  // in the map's coordinates
  QString name;
  QString tooltip;
};

// The map ready to be shown: drawn, parsed, its hover boxes found.  The
// renderer belongs to the thread of `owner` given to PrepareBookMap.
struct PreparedMap {
  QString problem;  // set when there is no map
  QString summary;
  std::shared_ptr<QSvgRenderer> renderer;
  std::shared_ptr<const MapPictureData> picture;
  std::vector<MapHover> hovers;
};

// MakeBookMap and the parsing of its SVG, for another thread; the renderer
// is handed to `owner`'s thread at the end.
PreparedMap PrepareBookMap(const ConversionRequest& request, QThread* owner);

// The parsing part of PrepareBookMap, for a map already drawn (no summary).
PreparedMap PrepareSvgMap(const QByteArray& svg, QThread* owner);

class MapView : public QDialog {
  Q_OBJECT
 public:
  explicit MapView(PreparedMap map, QWidget* parent = nullptr);

  // The tooltip of the paragraph at `scenePoint`, empty where there is none.
  QString TooltipAt(QPointF scenePoint) const;
  const std::vector<MapHover>& Hovers() const { return hovers_; }

  double Zoom() const { return zoom_; }
  const MapPicture* Picture() const { return picture_; }
  void ZoomBy(double factor);  // kept between 1/50 and 8 times
  void FitMap();

  QGraphicsView* view = nullptr;  // ID_MAP_VIEW
  QLabel* summary = nullptr;      // ID_MAP_SUMMARY

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;  // the whole map at first

 private:
  QGraphicsScene* scene_ = nullptr;
  std::shared_ptr<QSvgRenderer> renderer_;
  MapPicture* picture_ = nullptr;
  std::vector<MapHover> hovers_;
  double zoom_ = 1.0;
  bool fitted_ = false;
};

// Ctrl+M: collects the main window's settings, shows "Drawing the map..."
// (object name ID_MAP_PROGRESS) while the map of its book is prepared, then
// opens it in a MapView, or says in a message box why there is none.  Cancel,
// or closing the main window, drops the map; its thread ends by itself.
// Does nothing while a conversion runs or a map is being drawn.
void ShowBookMap(MainWindow* window);

}  // namespace tw::ui
