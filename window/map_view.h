// The book map in a window of its own (Ctrl+M in the main window): the map of
// the book the main window converts, drawn by Graphviz as SVG and shown in a
// resizable view that zooms with the wheel, Ctrl++ and Ctrl+- (Ctrl+0 fits
// the whole map).  Pointing at a paragraph shows its tooltip: its links,
// fights, luck test, picture and the book check's findings about it.
//
// Everything here runs on the window's thread; the map is built and drawn
// there too, which takes about a second for the largest books.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <vector>

#include "conversion/conversion_request.h"

class QGraphicsScene;
class QGraphicsView;
class QLabel;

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

// The SVG of the requested book and the summary line shown above it; false,
// with the reason in `problem`, when there is none.
bool MakeBookMap(const ConversionRequest& request, QByteArray& svg, QString& summary, QString& problem);

class MapView : public QDialog {
  Q_OBJECT
 public:
  MapView(const QByteArray& svg, const QString& summary, QWidget* parent = nullptr);

  double Zoom() const { return zoom_; }
  void ZoomBy(double factor);  // kept between 1/50 and 8 times
  void FitMap();

  QGraphicsView* view = nullptr;  // ID_MAP_VIEW
  QLabel* summary = nullptr;      // ID_MAP_SUMMARY

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;  // the whole map at first

 private:
  QGraphicsScene* scene_ = nullptr;
  double zoom_ = 1.0;
  bool fitted_ = false;
};

// Ctrl+M: collects the main window's settings and shows the map of its book
// in a modal MapView, or says in a message box why there is none.  Does
// nothing while a conversion runs.
void ShowBookMap(MainWindow* window);

}  // namespace tw::ui
