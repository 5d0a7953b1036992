/*
 * Splits an SVG map into separately drawable pieces and paints the ones in view. PrepareMapPicture
 * finds the pieces' ids and boxes, sorts them into a grid over the view box and, for a large map,
 * renders an overview image. The result is shared as constant data with a MapPicture, whose paint
 * chooses between the overview, the whole SVG and the pieces that PiecesIn finds for the exposed
 * area. Pieces are referred to by their index, and as that follows document order, sorting indexes
 * gives the drawing order.
 */
#include "window/map_picture.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace tw::ui {
namespace {

// A map with fewer pieces draws whole quickly enough.
constexpr std::size_t kPiecesForOverview = 2000;
// The overview's longer side; about 35 MB of image at most.
constexpr int kOverviewSide = 3072;
// The grid has 128 by 128 cells whatever the map's shape, so cells are as wide or as flat as the
// view box makes them.
constexpr int kGridSide = 128;
// Strokes and arrow heads may stand a little outside a piece's box.
constexpr double kBoxMargin = 4.0;

// Collects the ids of the groups classed as node, edge or cluster, in document order. Other
// groups, such as the one around the whole graph, are passed over.
std::vector<QString> PieceIds(const QByteArray& svg) {
  std::vector<QString> ids;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("g")) continue;
    const QStringView kind = xml.attributes().value(QLatin1String("class"));
    if (kind == QLatin1String("node") || kind == QLatin1String("edge") || kind == QLatin1String("cluster")) {
      ids.push_back(xml.attributes().value(QLatin1String("id")).toString());
    }
  }
  // A partly read document gives no ids at all, and paint then draws the SVG whole.
  if (xml.hasError()) ids.clear();
  return ids;
}

}  // namespace

// Looks through the cells under the area, then tests each piece's own box, since a cell also lists
// pieces that touch it outside the area.
std::vector<std::uint32_t> MapPictureData::PiecesIn(const QRectF& area) const {
  std::vector<std::uint32_t> found;
  if (columns == 0 || rows == 0 || !area.intersects(viewBox)) return found;
  const double cellWidth = viewBox.width() / columns, cellHeight = viewBox.height() / rows;
  // Keeps indexes inside the grid when the area reaches past the view box. With cells 10 wide, x =
  // -5 gives -1 and becomes 0, and x = 1280 gives 128 and becomes 127.
  const auto clampTo = [](double v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
  const int left = clampTo((area.left() - viewBox.left()) / cellWidth, columns);
  const int right = clampTo((area.right() - viewBox.left()) / cellWidth, columns);
  const int top = clampTo((area.top() - viewBox.top()) / cellHeight, rows);
  const int bottom = clampTo((area.bottom() - viewBox.top()) / cellHeight, rows);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      for (std::uint32_t i : cells[static_cast<std::size_t>(r) * columns + c]) {
        if (pieces[i].box.intersects(area)) found.push_back(i);
      }
    }
  }
  // A piece that spans several cells is found once in each. Sorting restores the drawing order and
  // brings the repeats together, which unique needs.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

MapPictureData PrepareMapPicture(const QByteArray& svg, QSvgRenderer& renderer) {
  MapPictureData data;
  data.viewBox = renderer.viewBoxF();
  for (QString& id : PieceIds(svg)) {
    if (id.isEmpty() || !renderer.elementExists(id)) continue;
    // The renderer gives the bounds in the element's own coordinates; the transform takes them to
    // those of the view box.
    const QRectF box = renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
    data.pieces.push_back({std::move(id), box.adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin)});
  }
  // The grid stays at 0 columns here, for which PiecesIn finds nothing. Dividing an empty view box
  // into cells would make no sense.
  if (data.viewBox.isEmpty() || data.pieces.empty()) return data;
  data.columns = data.rows = kGridSide;
  data.cells.resize(static_cast<std::size_t>(kGridSide) * kGridSide);
  const double cellWidth = data.viewBox.width() / kGridSide, cellHeight = data.viewBox.height() / kGridSide;
  // Rounds and clamps as PiecesIn does. Both have to agree, or a piece at the border would be
  // filed in one cell and looked for in another.
  const auto cell = [](double v, double size) { return std::clamp(static_cast<int>(std::floor(v / size)), 0, kGridSide - 1); };
  for (std::uint32_t i = 0; i < data.pieces.size(); ++i) {
    const QRectF& b = data.pieces[i].box;
    const int left = cell(b.left() - data.viewBox.left(), cellWidth), right = cell(b.right() - data.viewBox.left(), cellWidth);
    const int top = cell(b.top() - data.viewBox.top(), cellHeight), bottom = cell(b.bottom() - data.viewBox.top(), cellHeight);
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) data.cells[static_cast<std::size_t>(r) * kGridSide + c].push_back(i);
    }
  }
  if (data.pieces.size() >= kPiecesForOverview) {
    // The longer side becomes 3072 pixels: a view box of 6144 by 1536 gives a scale of 0.5 and an
    // image of 3072 by 768. The lower limit of 1 keeps a very flat map from getting an empty
    // image.
    const double scale = kOverviewSide / std::max(data.viewBox.width(), data.viewBox.height());
    const QSize size(std::max(1, static_cast<int>(data.viewBox.width() * scale)),
                     std::max(1, static_cast<int>(data.viewBox.height() * scale)));
    QImage overview(size, QImage::Format_RGB32);
    if (!overview.isNull()) {  // too little memory: the map is drawn piece by piece
      overview.fill(Qt::white);
      QPainter painter(&overview);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
      // The painter has to let go of the image before the image is moved away.
      painter.end();
      data.overview = std::move(overview);
    }
  }
  return data;
}

MapPicture::MapPicture(std::shared_ptr<QSvgRenderer> renderer, std::shared_ptr<const MapPictureData> data)
    : renderer_(std::move(renderer)), data_(std::move(data)) {
  setFlag(ItemUsesExtendedStyleOption);  // the exposed area, to draw only what is in view
}

QRectF MapPicture::boundingRect() const { return data_->viewBox; }

// True while the map is drawn no wider than the overview, so the image is never enlarged. With an
// overview 3072 wide and a view box 12288 wide, that is up to a scale of 0.25.
bool MapPicture::UsesOverview(double scale) const {
  return !data_->overview.isNull() && scale * data_->viewBox.width() <= data_->overview.width();
}

void MapPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  if (!renderer_) return;
  const double scale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
  if (UsesOverview(scale)) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(data_->viewBox, data_->overview);
    return;
  }
  if (data_->pieces.empty()) {
    renderer_->render(painter, data_->viewBox);
    return;
  }
  // The item's coordinates are those of the view box, so the exposed area can be looked up as it
  // is.
  for (std::uint32_t i : data_->PiecesIn(option->exposedRect)) {
    const MapPiece& piece = data_->pieces[i];
    // The renderer fits the element into the rectangle it is given, so the margin added for the
    // lookup is taken off again; otherwise each piece would be stretched.
    renderer_->render(painter, piece.elementId,
                      piece.box.adjusted(kBoxMargin, kBoxMargin, -kBoxMargin, -kBoxMargin));
  }
}

}  // namespace tw::ui
