/*
 * Makes a map of the requested book and shows it in a window that can be zoomed, dragged and
 * hovered over. ShowBookMap takes the settings on the window's thread and starts PrepareBookMap in
 * the background; there the book becomes an SVG, and the SVG a renderer, a picture and a list of
 * hover boxes. They travel in a PreparedMap, which holds a problem text when a step failed and is
 * then shown as a message. Otherwise a MapView takes the PreparedMap over. The renderer is handed
 * to the window's thread before the result is returned, as it is drawn with there.
 */
#include "window/map_view.h"

#include <QGraphicsRectItem>
#include <QHelpEvent>
#include <QProgressDialog>
#include <QThread>
#include <QToolTip>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <algorithm>

#include "conversion/book_check.h"
#include "conversion/book_job.h"
#include "map/render_map.h"
#include "text/files.h"
#include "window/background_task.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"

namespace tw::ui {
namespace {

constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 8.0;
// Three steps nearly double the size: 1.25 * 1.25 * 1.25 is about 1.95.
constexpr double kWheelStep = 1.25;

// Builds the line above the map. Missing targets and the reason for having no links appear only if
// there are some; the other counts are given even when 0.
QString SummaryLine(const BookMap& map, std::int64_t findings) {
  QString line = QStringLiteral("%1 paragraphs, %2 links").arg(map.paragraphs.size()).arg(map.linkCount);
  if (!map.missingTargets.empty()) line += QStringLiteral(", %1 missing targets").arg(map.missingTargets.size());
  const auto count = [&](auto flag) { return std::count_if(map.paragraphs.begin(), map.paragraphs.end(), flag); };
  line += QStringLiteral(", %1 with no link to them, %2 with no way on")
              .arg(count([](const MapParagraph& p) { return p.unreachable; }))
              .arg(count([](const MapParagraph& p) { return p.deadEnd; }));
  line += findings == 1 ? QStringLiteral("; 1 finding of the book check")
                        : QStringLiteral("; %1 findings of the book check").arg(findings);
  if (!map.noLinksReason.empty()) line += QStringLiteral(" (%1)").arg(QString::fromStdString(map.noLinksReason));
  return line;
}

}  // namespace

// Reads each node's id, name and tooltip from the SVG in one pass. Titles and links found before
// the first node, such as the graph's own title, are skipped because there is no node to give them
// to.
std::vector<SvgMapNode> SvgMapNodes(const QByteArray& svg) {
  std::vector<SvgMapNode> nodes;
  QXmlStreamReader xml(svg);
  bool inTitle = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QStringView name = xml.name();
      if (name == QLatin1String("g") && xml.attributes().value(QLatin1String("class")) == QLatin1String("node")) {
        nodes.push_back({xml.attributes().value(QLatin1String("id")).toString(), {}, {}});
      } else if (!nodes.empty() && name == QLatin1String("title") && nodes.back().name.isEmpty()) {
        // Only the first title after a node's start is taken. Once the name is filled, the titles
        // of the edges that follow do not change it.
        inTitle = true;
      } else if (!nodes.empty() && name == QLatin1String("a") && nodes.back().tooltip.isEmpty()) {
        nodes.back().tooltip =
            xml.attributes().value(QStringLiteral("http://www.w3.org/1999/xlink"), QLatin1String("title")).toString();
      }
    } else if (xml.isCharacters() && inTitle) {
      // Appended, because the reader may deliver one text in several parts.
      nodes.back().name += xml.text();
    } else if (xml.isEndElement() && inTitle) {
      inTitle = false;
    }
  }
  // After a read error no node is given, rather than the part read so far.
  if (xml.hasError()) nodes.clear();
  return nodes;
}

// Returns false with `problem` set, and then leaves `svg` and `summary` as they were. On true both
// are filled.
bool MakeBookMap(const ConversionRequest& request, QByteArray& svg, QString& summary, QString& problem) {
  if (request.rawPath.empty() && !request.rawText) {
    problem = QStringLiteral("There is no book to map yet: choose a raw gamebook first.");
    return false;
  }
  const MappedBook mapped = MapRequestedBook(request);
  // Any refusal stops the map; they are put together in one text so the user sees them at once.
  if (!mapped.refusals.empty()) {
    QStringList lines;
    for (const std::string& refusal : mapped.refusals) lines.push_back(FromPath(refusal));
    problem = lines.join(QLatin1Char('\r'));
    return false;
  }
  std::string bytes, error;
  if (!RenderDot(BookMapDot(mapped.map), MapFormat::Svg, bytes, &error)) {
    problem = QStringLiteral("The map could not be drawn: %1").arg(QString::fromStdString(error));
    return false;
  }
  svg = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  summary = SummaryLine(mapped.map, mapped.check.Count());
  // A book too large to convert is still mapped, so this is a notice put before the summary and
  // not a failure.
  if (mapped.map.npar > kMaxParagraphs) {
    summary.prepend(QStringLiteral("This book cannot be converted: it has %1 paragraphs and a book file holds at most "
                                   "%2. The whole book is mapped.\n")
                        .arg(mapped.map.npar)
                        .arg(kMaxParagraphs));
  }
  return true;
}

PreparedMap PrepareBookMap(const ConversionRequest& request, QThread* owner) {
  PreparedMap map;
  QByteArray svg;
  if (!MakeBookMap(request, svg, map.summary, map.problem)) return map;
  // Taken out first, since the next line replaces the whole of `map`. PrepareSvgMap knows nothing
  // of the summary and leaves it empty.
  QString summary = std::move(map.summary);
  map = PrepareSvgMap(svg, owner);
  map.summary = std::move(summary);
  return map;
}

// Does the slow work with a renderer that belongs to the calling thread, then passes the renderer
// to `owner`. On failure only `problem` is set, and the renderer is destroyed here.
PreparedMap PrepareSvgMap(const QByteArray& svg, QThread* owner) {
  PreparedMap map;
  auto renderer = std::make_unique<QSvgRenderer>(svg);
  if (!renderer->isValid()) {
    map.problem = QStringLiteral("The map could not be drawn: Graphviz gave a picture that cannot be read.");
    return map;
  }
  // Qt draws no SVG tooltips: each node's box carries its own.
  for (const SvgMapNode& node : SvgMapNodes(svg)) {
    // A node without a tooltip, or one the renderer does not know by its id, gets no hover box.
    if (node.tooltip.isEmpty() || !renderer->elementExists(node.elementId)) continue;
    const QRectF box = renderer->transformForElement(node.elementId).mapRect(renderer->boundsOnElement(node.elementId));
    map.hovers.push_back({box, node.name, node.tooltip});
  }
  map.picture = std::make_shared<const MapPictureData>(PrepareMapPicture(svg, *renderer));
  // Has to come after the last use of the renderer here. A QObject can only be moved away by the
  // thread it lives in, and from then on it is the owner's to use.
  renderer->moveToThread(owner);
  // Let go on the owner's thread, wherever the last holder drops it.
  map.renderer = std::shared_ptr<QSvgRenderer>(renderer.release(), [](QSvgRenderer* r) { r->deleteLater(); });
  return map;
}

MapView::MapView(PreparedMap map, QWidget* parent)
    : QDialog(parent), renderer_(std::move(map.renderer)), hovers_(std::move(map.hovers)) {
  setObjectName(QStringLiteral("ID_MAP_WINDOW"));
  setWindowTitle(QStringLiteral("Book map"));
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(true);
  setFont(DialogFont());

  summary = new QLabel(map.summary, this);
  summary->setObjectName(QStringLiteral("ID_MAP_SUMMARY"));
  summary->setWordWrap(true);
  scene_ = new QGraphicsScene(this);
  view = new QGraphicsView(scene_, this);
  view->setObjectName(QStringLiteral("ID_MAP_VIEW"));
  view->setDragMode(QGraphicsView::ScrollHandDrag);
  // Zooming keeps the point under the mouse in its place.
  view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  view->setRenderHint(QPainter::Antialiasing);
  view->setBackgroundBrush(Qt::white);
  // Wheel and tooltip events reach the viewport, not the view around it, so the filter sits there.
  view->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(view, 1);

  // The scene has the SVG's own coordinates, as the hover boxes do.
  picture_ = new MapPicture(renderer_, map.picture ? map.picture : std::make_shared<const MapPictureData>());
  // No cache: a cache of the whole map at the zoom in use would draw it all.
  scene_->addItem(picture_);
  scene_->setSceneRect(picture_->boundingRect());

  for (const auto& [keys, factor] : {std::pair{QKeySequence::ZoomIn, kWheelStep}, std::pair{QKeySequence::ZoomOut, 1 / kWheelStep}}) {
    // A plain copy for the lambda to capture instead of the structured binding.
    const double by = factor;
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, by] { ZoomBy(by); });
  }
  // Zooms in without Shift on keyboards where plus shares the key of the equals sign.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this), &QShortcut::activated, this,
          [this] { ZoomBy(kWheelStep); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this, &MapView::FitMap);
  resize(900, 700);
}

// Scales the view by the ratio of the new zoom to the old, so zoom_ stays equal to the view's real
// scale. At 7, a factor of 1.25 asks for 8.75, is held to 8, and the view is scaled by 8 / 7.
void MapView::ZoomBy(double factor) {
  const double next = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  view->scale(next / zoom_, next / zoom_);
  zoom_ = next;
}

void MapView::FitMap() {
  view->fitInView(scene_->sceneRect(), Qt::KeepAspectRatio);
  // The aspect ratio is kept, so the horizontal scale stands for both. It is read back because
  // ZoomBy works from it. A fit is not held to the zoom limits, which a very large map may need.
  zoom_ = view->transform().m11();
}

void MapView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first fit waits for the first show, when the view has been laid out and has its real size.
  // Later shows keep the zoom the user chose.
  if (!fitted_) FitMap();
  fitted_ = true;
}

// Gives the tooltip of the first box that holds the point, or an empty text between the nodes.
QString MapView::TooltipAt(QPointF scenePoint) const {
  for (const MapHover& hover : hovers_) {
    if (hover.box.contains(scenePoint)) return hover.tooltip;
  }
  return {};
}

bool MapView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TooltipAt(view->mapToScene(help->pos()));
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, view->viewport());
    // Handled in either case, so the view does not look for a tooltip of its own.
    return true;
  }
  if (watched == view->viewport() && event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A purely sideways turn goes on to the view, which can scroll with it. An upright one zooms
    // by one step, however far the wheel was turned.
    if (wheel->angleDelta().y() != 0) {
      ZoomBy(wheel->angleDelta().y() > 0 ? kWheelStep : 1 / kWheelStep);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowBookMap(MainWindow* window) {
  if (window->Converting()) return;  // the settings are the running job's until it ends
  for (auto* drawing : window->findChildren<QProgressDialog*>(QStringLiteral("ID_MAP_PROGRESS"))) {
    // A cancelled dialog is hidden at once but deleted later, so it can still be found among the
    // children. Only a visible one means that a map is being drawn.
    if (drawing->isVisible()) return;
  }
  // Has to come before BookRequest, so that the settings hold what the controls show now.
  window->CollectWindowSettings();
  ConversionRequest request = window->BookRequest();
  auto* waiting = new QProgressDialog(QStringLiteral("Drawing the map..."), QStringLiteral("Cancel"), 0, 0, window);
  waiting->setObjectName(QStringLiteral("ID_MAP_PROGRESS"));
  waiting->setWindowTitle(kCaption);
  // Not modal: the main window stays usable and can be closed while a large
  // book is laid out, which may take minutes.
  waiting->setWindowModality(Qt::NonModal);
  waiting->setMinimumDuration(0);
  // The dialog is closed by the code below, when the map arrives or on Cancel, and not by its own
  // progress.
  waiting->setAutoClose(false);
  waiting->setAutoReset(false);
  // The map comes back to `ticket`: deleting it, at once on Cancel or with
  // the main window, drops the map that is still being drawn.
  auto* ticket = new QObject(waiting);
  QObject::connect(waiting, &QProgressDialog::canceled, waiting, [waiting, ticket] {
    // Deleted at once and not later: a map that finished in between could otherwise still be
    // delivered after Cancel.
    delete ticket;
    waiting->hide();
    waiting->deleteLater();
  });
  // Read here, on the window's side; the worker needs it as the thread to give the renderer to.
  QThread* windowThread = window->thread();
  RunInBackground(
      ticket, [request, windowThread] { return PrepareBookMap(request, windowThread); },
      [waiting, window](PreparedMap map) {
        waiting->hide();
        // Not deleted directly, because `ticket`, for which this function is being called, is a
        // child of the dialog.
        waiting->deleteLater();
        if (!map.problem.isEmpty()) {
          CentredMessageBox(window, map.problem, kCaption, QMessageBox::Warning, QMessageBox::Ok);
          return;
        }
        auto* view = new MapView(std::move(map), window);
        // Closing the map window frees it with its scene and picture. A map left open is deleted
        // with the main window, its parent.
        view->setAttribute(Qt::WA_DeleteOnClose);
        // Not modal either: the main window can still be closed, and the
        // map goes with it.
        view->setWindowModality(Qt::NonModal);
        CentreOnWindow(view, window);
        view->show();
      });
  CentreOnWindow(waiting, window);
  waiting->show();
}

}  // namespace tw::ui
