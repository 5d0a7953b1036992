// The editable grid: the cell editor's life, the keys of the table and of the
// cell editor, and the actions they trigger.
//
// One event filter (GridTakeOver, a child of the table) watches the table,
// its viewport and the cell editor; it sees every event before the widget
// does and consumes only the keys and clicks that the grid acts on.
#include "editors/editable_grid.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <limits>
#include <optional>
#include <utility>

#include "editors/book_characters.h"
#include "editors/large_cell_editor.h"
#include "window_core/grid_moves.h"

namespace tw::ui {
namespace {

// The dynamic property that carries the record's address.
constexpr char kGridProperty[] = "talewrightEditableGrid";

EditableGrid* RecordOf(const QObject* object) {
  if (object == nullptr) return nullptr;
  QVariant value = object->property(kGridProperty);
  if (!value.isValid()) return nullptr;
  auto* grid = reinterpret_cast<EditableGrid*>(value.value<quintptr>());
  return grid != nullptr && grid->signature == kGridSignature ? grid : nullptr;
}

void MarkWithRecord(QObject* object, EditableGrid& grid) {
  object->setProperty(kGridProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&grid)));
}

int Send(EditableGrid& grid, GridEvent event, int row, int column) {
  return grid.onEvent ? grid.onEvent(grid.owner, grid.listId, event, row, column) : 0;
}

bool Allowed(EditableGrid& grid, GridEvent query, int row, int column) {
  return Send(grid, query, row, column) != 0;
}

// The cell editor takes no character that the book file cannot hold, and it
// forgets itself in the record before it is torn down, so no event of its
// destruction reaches the grid as one of a live editor.
class CellEditor final : public QLineEdit {
 public:
  explicit CellEditor(QWidget* parent) : QLineEdit(parent) { setValidator(new BookCharactersValidator(this)); }
  ~CellEditor() override {
    if (EditableGrid* grid = RecordOf(this); grid != nullptr && grid->edit == this) {
      grid->editing = false;
      grid->edit = nullptr;
    }
  }
};

void ScrollHorizontally(QTableWidget* list, int pixels) {
  QScrollBar* bar = list->horizontalScrollBar();
  bar->setValue(bar->value() + pixels);
}

// Scrolls the current cell into view (whole rows vertically, pixels
// horizontally) and returns its bounds afterwards.
QRect BringCellIntoView(EditableGrid& grid) {
  QTableWidget* list = grid.list;
  QModelIndex index = list->model()->index(grid.row - 1, grid.column - 1);
  int across = list->horizontalScrollBar()->value();
  list->scrollTo(index, QAbstractItemView::EnsureVisible);
  list->horizontalScrollBar()->setValue(across);  // only the rows scroll here

  QRect bounds = list->visualRect(index);
  int clientRight = list->viewport()->width();
  int right = bounds.left() + bounds.width();
  if (bounds.left() < 0) {
    ScrollHorizontally(list, bounds.left() - 1);
  } else if (grid.column >= 2 && right > clientRight) {
    ScrollHorizontally(list, right - clientRight + 1);
  }
  return list->visualRect(index);
}

// The rows that fit entirely in the viewport (all rows are equally high).
int RowsPerPage(const QTableWidget* list) {
  int rowHeight = list->rowCount() > 0 ? list->rowHeight(0) : list->verticalHeader()->defaultSectionSize();
  return rowHeight > 0 ? list->viewport()->height() / rowHeight : 0;
}

void GridClicked(EditableGrid& grid, QPoint position) {
  CommitAndCloseCellEditor(grid);
  QModelIndex index = grid.list->indexAt(position);
  int row = index.isValid() ? index.row() + 1 : 0;
  int column = grid.list->columnAt(position.x()) + 1;
  Send(grid, GridEvent::CellClicked, row, column);
  if (!Allowed(grid, GridEvent::QueryMove, row, column)) return;
  grid.row = row;
  grid.column = column;
  OpenCellEditor(grid);
}

// The table's keys while it has the focus itself (no cell editor open), and
// the cell editor's; what is not consumed reaches the widget.
bool RunKey(EditableGrid& grid, const QKeyEvent& key, GridKeyEffect (*effectOf)(GridKey, KeyModifiers)) {
  std::optional<std::pair<GridKey, KeyModifiers>> named = GridKeyOf(key);
  if (!named) return false;
  GridKeyEffect effect = effectOf(named->first, named->second);
  if (effect.action) GridAction(grid, *effect.action);
  return effect.consumed;
}

bool ListKey(EditableGrid& grid, const QKeyEvent& key) { return RunKey(grid, key, TableKeyEffect); }
bool EditKey(EditableGrid& grid, const QKeyEvent& key) { return RunKey(grid, key, CellEditorKeyEffect); }

// A cell whose text is cut off shows it whole in a tooltip.
bool ShowCutText(EditableGrid& grid, const QHelpEvent& help) {
  QModelIndex index = grid.list->indexAt(help.pos());
  QString text = index.isValid() ? index.data().toString() : QString();
  QRect bounds = grid.list->visualRect(index);
  if (text.isEmpty() || grid.list->fontMetrics().horizontalAdvance(text) + 6 <= bounds.width()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help.globalPos(), text, grid.list->viewport(), bounds);
  }
  return true;
}

class GridTakeOver final : public QObject {
 public:
  explicit GridTakeOver(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    EditableGrid* grid = RecordOf(watched);
    if (grid == nullptr || grid->list == nullptr) return false;
    bool onList = watched == grid->list;
    bool onViewport = watched == grid->list->viewport();
    bool onEdit = grid->edit != nullptr && watched == grid->edit;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (onList) return ListKey(*grid, static_cast<QKeyEvent&>(*event));
        if (onEdit) return EditKey(*grid, static_cast<QKeyEvent&>(*event));
        return false;
      case QEvent::FocusIn:
        if (onList) CommitAndCloseCellEditor(*grid);
        return false;
      case QEvent::FocusOut:
        // A context menu of the cell editor is not a way of leaving it.
        if (onEdit && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
          CommitAndCloseCellEditor(*grid);
        }
        return false;
      case QEvent::MouseButtonRelease:
        if (onViewport && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          GridClicked(*grid, static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return false;
      case QEvent::Wheel:
        if (onViewport) CommitAndCloseCellEditor(*grid);  // the editor does not follow the rows
        return false;
      case QEvent::ToolTip:
        return onViewport && ShowCutText(*grid, static_cast<QHelpEvent&>(*event));
      default:
        return false;
    }
  }
};

}  // namespace

void AttachGrid(EditableGrid& grid, QWidget* owner, const QString& listId, GridEventHandler onEvent) {
  if (owner == nullptr || listId.isEmpty() || !onEvent) return;
  auto* list = owner->findChild<QTableWidget*>(listId);
  if (list == nullptr) return;

  grid.signature = kGridSignature;
  grid.owner = owner;
  grid.listId = listId;
  grid.onEvent = std::move(onEvent);
  grid.list = list;
  grid.listTakeOver = new GridTakeOver(list);
  grid.editing = false;
  grid.editParent = list->viewport();
  grid.editId = QString::fromLatin1(kCellEditId);
  grid.edit = nullptr;
  grid.row = 0;
  grid.column = 0;
  grid.largeDialog = nullptr;
  grid.largeEditId = QString::fromLatin1(kLargeEditId);
  grid.largeEdit = nullptr;
  grid.largeOkId = QString::fromLatin1(kLargeOkId);
  grid.largeCancelId = QString::fromLatin1(kLargeCancelId);
  grid.largeX = grid.largeY = grid.largeWidth = grid.largeHeight = 0;

  MarkWithRecord(list, grid);
  MarkWithRecord(list->viewport(), grid);
  list->installEventFilter(grid.listTakeOver);
  list->viewport()->installEventFilter(grid.listTakeOver);

  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setShowGrid(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the grid edits, not the table
  list->setTabKeyNavigation(false);                           // Tab leaves the table
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

  auto commitAndClose = [list](int) {
    if (EditableGrid* g = RecordOf(list)) CommitAndCloseCellEditor(*g);
  };
  QObject::connect(list->verticalScrollBar(), &QAbstractSlider::actionTriggered, grid.listTakeOver, commitAndClose);
  QObject::connect(list->horizontalScrollBar(), &QAbstractSlider::actionTriggered, grid.listTakeOver, commitAndClose);
  list->horizontalHeader()->setSectionsClickable(true);
  QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, grid.listTakeOver, [list](int section) {
    EditableGrid* g = RecordOf(list);
    if (g == nullptr) return;
    CommitAndCloseCellEditor(*g);
    Send(*g, GridEvent::ColumnClicked, 0, section + 1);
  });
  // The record outlives the table: it forgets the widgets that go with it.
  QObject::connect(list, &QObject::destroyed, [](QObject* gone) {
    EditableGrid* g = RecordOf(gone);
    if (g == nullptr) return;
    g->editing = false;
    g->edit = nullptr;
    g->list = nullptr;
    g->editParent = nullptr;
    g->listTakeOver = nullptr;
  });
}

EditableGrid* GridOf(const QWidget* widget) { return RecordOf(widget); }

QString ReadCell(QWidget* owner, const QString& listId, int row, int column) {
  if (owner == nullptr) return {};
  auto* list = owner->findChild<QTableWidget*>(listId);
  if (list == nullptr || row < 1 || column < 1) return {};
  QTableWidgetItem* item = list->item(row - 1, column - 1);
  return item != nullptr ? item->text() : QString();
}

void WriteCell(QTableWidget* list, int row, int column, const QString& text) {
  if (list == nullptr || row < 1 || row > list->rowCount() || column < 1 || column > list->columnCount()) return;
  if (QTableWidgetItem* item = list->item(row - 1, column - 1)) {
    item->setText(text);
  } else {
    list->setItem(row - 1, column - 1, new QTableWidgetItem(text));
  }
}

void OpenCellEditor(EditableGrid& grid) {
  QTableWidget* list = grid.list;
  if (list == nullptr) return;
  if (grid.row < 1 || grid.row > list->rowCount() || grid.column < 1 || grid.column > list->columnCount()) return;
  grid.editing = true;
  list->selectionModel()->select(list->model()->index(grid.row - 1, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid.cellRect = BringCellIntoView(grid);

  auto* edit = new CellEditor(grid.editParent);
  edit->setObjectName(grid.editId);
  edit->setFrame(false);
  edit->setMaxLength(std::numeric_limits<int>::max());
  edit->setText(ReadCell(grid.owner, grid.listId, grid.row, grid.column));
  grid.edit = edit;
  MarkWithRecord(edit, grid);
  edit->installEventFilter(grid.listTakeOver);
  edit->setGeometry(grid.cellRect);
  edit->setFont(list->font());
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
}

void CommitCellEditor(EditableGrid& grid) {
  if (!grid.editing || grid.edit == nullptr || !grid.edit->isModified()) return;
  WriteCell(grid.list, grid.row, grid.column, grid.edit->text());
  grid.edit->setModified(false);
  Send(grid, GridEvent::CellChanged, grid.row, grid.column);
}

void CloseCellEditor(EditableGrid& grid) {
  if (!grid.editing) return;
  grid.editing = false;
  QLineEdit* edit = std::exchange(grid.edit, nullptr);
  if (edit == nullptr) return;
  // Keys typed next go to the table, also when the focus comes back later to
  // a window that lost it while the editor was open.
  if (edit->window()->focusWidget() == edit && grid.list != nullptr) grid.list->setFocus(Qt::OtherFocusReason);
  edit->hide();
  edit->deleteLater();
}

void CommitAndCloseCellEditor(EditableGrid& grid) {
  if (!grid.editing) return;
  CommitCellEditor(grid);
  CloseCellEditor(grid);
}

std::optional<std::pair<GridKey, KeyModifiers>> GridKeyOf(const QKeyEvent& key) {
  KeyModifiers modifiers{(key.modifiers() & Qt::ControlModifier) != 0, (key.modifiers() & Qt::ShiftModifier) != 0};
  auto named = [&](GridKey k) { return std::optional(std::pair(k, modifiers)); };
  switch (key.key()) {
    case Qt::Key_F2: return named(GridKey::F2);
    case Qt::Key_Escape: return named(GridKey::Escape);
    case Qt::Key_Return:
    case Qt::Key_Enter: return named(GridKey::Enter);
    case Qt::Key_Tab: return named(GridKey::Tab);
    case Qt::Key_Backtab: modifiers.shift = true; return named(GridKey::Tab);
    case Qt::Key_Up: return named(GridKey::Up);
    case Qt::Key_Down: return named(GridKey::Down);
    case Qt::Key_PageUp: return named(GridKey::PageUp);
    case Qt::Key_PageDown: return named(GridKey::PageDown);
    case Qt::Key_Home: return named(GridKey::Home);
    case Qt::Key_End: return named(GridKey::End);
    case Qt::Key_Insert: return named(GridKey::Insert);
    case Qt::Key_Delete: return named(GridKey::Delete);
    case Qt::Key_Left: return named(GridKey::Left);
    case Qt::Key_Right: return named(GridKey::Right);
    case Qt::Key_A: return named(GridKey::A);
    case Qt::Key_S: return named(GridKey::S);
    default: return std::nullopt;
  }
}

void GridAction(EditableGrid& grid, GridActionKind action) {
  QTableWidget* list = grid.list;
  if (list == nullptr) return;
  int r = grid.row;
  int c = grid.column;
  int rows = list->rowCount();
  int columns = list->columnCount();
  if (columns == 0) return;

  if (std::optional<GridCell> target = MoveTarget(action, {r, c}, rows, columns, RowsPerPage(list))) {
    r = target->row;
    c = target->column;
  }
  switch (action) {
    case GridActionKind::Cancel:
      CloseCellEditor(grid);
      return;
    case GridActionKind::LargeEditor:
      CommitAndCloseCellEditor(grid);
      OpenLargeEditor(grid);
      return;
    case GridActionKind::InsertRow: {
      CommitAndCloseCellEditor(grid);
      const RowInsertion insertion = PlanRowInsertion(r, rows);
      r = insertion.row;
      if (!Allowed(grid, GridEvent::QueryRowChange, r, 0)) return;
      if (insertion.inserts) {
        list->insertRow(r - 1);
        Send(grid, GridEvent::RowInserted, r, 0);
      }
      c = 1;
      if (!Allowed(grid, GridEvent::QueryMove, r, 1)) return;
      break;
    }
    case GridActionKind::DeleteRow: {
      if (rows == 0) return;
      CloseCellEditor(grid);
      if (!Allowed(grid, GridEvent::QueryRowChange, r, 0)) return;
      const RowDeletion deletion = PlanRowDeletion(r, rows);
      if (deletion.deletes) list->removeRow(r - 1);
      r = deletion.rowAfter;
      if (r == 0) return;
      break;
    }
    default:  // a move, made above
      break;
  }

  // The move, also when the cell stays the same.
  CommitAndCloseCellEditor(grid);
  if (!Allowed(grid, GridEvent::QueryMove, r, c)) return;
  grid.row = r;
  grid.column = c;
  OpenCellEditor(grid);
}

}  // namespace tw::ui
