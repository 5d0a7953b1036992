// The map's picture in the map window, drawn so that a map of tens of
// thousands of paragraphs stays quick to zoom and scroll: seen whole or far
// off, an overview image made once off the window's thread stands in for it;
// nearer, only the paragraphs, links and frames in view are drawn.  Both
// show the SVG at its own coordinates (its view box).
#pragma once

#include <QByteArray>
#include <QGraphicsItem>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QSvgRenderer;

namespace tw::ui {

// A part of the SVG that is drawn by itself: a paragraph, a link or a frame.
struct MapPiece {
  QString elementId;
  QRectF box;  // in the view box's coordinates
};

struct MapPictureData {
  QRectF viewBox;
  std::vector<MapPiece> pieces;  // in document order, which is drawing order
  // Each cell of a grid over the view box lists the pieces that touch it.
  int columns = 0, rows = 0;
  std::vector<std::vector<std::uint32_t>> cells;
  QImage overview;  // the whole map at a reduced scale; null when the map is small

  // The pieces that touch `area`, in drawing order.
  std::vector<std::uint32_t> PiecesIn(const QRectF& area) const;
};

// The pieces of Graphviz's SVG, their boxes and the overview, from the
// renderer of that SVG.  Any thread, with a renderer no other thread uses.
MapPictureData PrepareMapPicture(const QByteArray& svg, QSvgRenderer& renderer);

class MapPicture final : public QGraphicsItem {
 public:
  MapPicture(std::shared_ptr<QSvgRenderer> renderer, std::shared_ptr<const MapPictureData> data);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // Whether a paint at `scale` (device pixels per unit of the map) uses the
  // overview.
  bool UsesOverview(double scale) const;

 private:
  std::shared_ptr<QSvgRenderer> renderer_;
  std::shared_ptr<const MapPictureData> data_;
};

}  // namespace tw::ui
