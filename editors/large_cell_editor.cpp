// The large cell editor's dialog: its controls and their places in dialog
// units, the keys of its box, saving and the size kept for the next opening.
#include "editors/large_cell_editor.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "editors/book_characters.h"
#include "editors/dialog_units.h"
#include "text/outside_book.h"

namespace tw::ui {
namespace {

constexpr QSize kButtonUnits{42, 14};

class LargeCellDialog final : public QDialog {
 public:
  explicit LargeCellDialog(EditableGrid& grid)
      : QDialog(grid.owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), grid_(grid) {
    setObjectName(QStringLiteral("LargeCellEditor"));
    setWindowTitle(QStringLiteral("F2 - Save"));
    setSizeGripEnabled(false);
    if (grid.owner != nullptr) setFont(grid.owner->font());  // the dialog font
    base_ = BaseUnitsOf(font());

    box_ = new BookTextBox(this);
    box_->setObjectName(grid.largeEditId);
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box_->setTabChangesFocus(false);
    QFont boxFont = LargeEditorFont();
    box_->setFont(boxFont);
    // Units of the box's own font, unrounded, so that the stops fall on its columns.
    qreal letters = QFontMetricsF(boxFont).horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    box_->setTabStopDistance(kLargeEditorTabUnits * (letters / 52) / 4);
    // The selection stays visible while a button has the focus.
    QPalette palette = box_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    box_->setPalette(palette);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(grid.largeOkId);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(grid.largeCancelId);
    for (QPushButton* button : {ok_, cancel_}) {
      button->setAutoDefault(false);
      button->resize(DialogSizeToPixels(kButtonUnits, base_));
    }
    connect(ok_, &QPushButton::clicked, this, &LargeCellDialog::Save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    box_->setPlainText(CellTextToBoxText(ReadCell(grid.owner, grid.listId, grid.row, grid.column)));
    box_->installEventFilter(this);
    grid.largeDialog = this;
    grid.largeEdit = box_;

    resize(DialogSizeToPixels(QSize(grid.largeWidth, grid.largeHeight), base_));
    if (grid.owner != nullptr) {
      QPoint corner(DialogXToPixels(grid.largeX, base_), DialogYToPixels(grid.largeY, base_));
      move(grid.owner->mapToGlobal(corner));
    }
    box_->setFocus(Qt::OtherFocusReason);
  }

  ~LargeCellDialog() override {
    grid_.largeDialog = nullptr;
    grid_.largeEdit = nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    std::optional<std::pair<GridKey, KeyModifiers>> named = GridKeyOf(*static_cast<QKeyEvent*>(event));
    std::optional<LargeEditorAction> action = named ? LargeEditorKeyAction(named->first, named->second) : std::nullopt;
    if (action) {
      switch (*action) {
        case LargeEditorAction::InsertTab: box_->textCursor().insertText(QStringLiteral("\t")); break;  // undoable
        case LargeEditorAction::Save: ok_->click(); break;
        case LargeEditorAction::Cancel: cancel_->click(); break;
        case LargeEditorAction::SelectAll: box_->selectAll(); break;
      }
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }

  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    raise();
    activateWindow();
  }

  void moveEvent(QMoveEvent* event) override {
    QDialog::moveEvent(event);
    ApplySizeLimits();
  }

  // Lays the controls out and keeps the client size for the next opening.
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    QSize units = PixelsToDialogSize(size(), base_);
    grid_.largeWidth = units.width();
    grid_.largeHeight = units.height();
    grid_.largeX = 0;
    grid_.largeY = 0;
    int w = units.width();
    int h = units.height();
    box_->setGeometry(0, 0, width(), std::max(0, DialogYToPixels(h - 22, base_)));
    cancel_->move(DialogXToPixels(w - 46, base_), DialogYToPixels(h - 18, base_));
    ok_->move(DialogXToPixels(w - 92, base_), DialogYToPixels(h - 18, base_));
    ApplySizeLimits();
  }

 private:
  void Save() {
    QString text = BoxTextToCellText(box_->document()->toRawText());
    // The box's guard keeps such characters out; a cell that held one already
    // is not written back with it.
    if (RefuseOutsideBook(box_, box_->rect(), text, QString::fromUtf8(kCellNotSaved.data(), static_cast<qsizetype>(kCellNotSaved.size())))) return;
    WriteCell(grid_.list, grid_.row, grid_.column, text);
    if (grid_.onEvent) grid_.onEvent(grid_.owner, grid_.listId, GridEvent::CellChanged, grid_.row, grid_.column);
    accept();
  }

  // The limits are the frame's, so the client's follow from the frame that
  // the window manager puts around the dialog.  They start once the dialog
  // is on screen: the opening size is the remembered one, as it is where the
  // frame adds to it, even before that frame is known.
  void ApplySizeLimits() {
    if (!isVisible()) return;
    QSize frame = frameGeometry().size() - geometry().size();
    frame = frame.expandedTo(QSize(0, 0));
    QSize smallest = (kLargeEditorSmallestFrame - frame).expandedTo(QSize(0, 0));
    QSize largest = kLargeEditorLargestFrame - frame;
    if (minimumSize() != smallest) setMinimumSize(smallest);
    if (maximumSize() != largest) setMaximumSize(largest);
  }

  EditableGrid& grid_;
  DialogBaseUnits base_;
  QPlainTextEdit* box_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace

QFont LargeEditorFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(12);  // 9 points at 96 dots per inch
  font.setWeight(QFont::Normal);
  if (QFontInfo(font).fixedPitch()) return font;
  QFont fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fallback.setPixelSize(12);
  fallback.setWeight(QFont::Normal);
  return fallback;
}

QString CellTextToBoxText(const QString& cell) {
  QString text = cell;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString BoxTextToCellText(const QString& box) {
  QString text = box;
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void OpenLargeEditor(EditableGrid& grid) {
  CommitAndCloseCellEditor(grid);
  if (grid.list == nullptr) return;
  if (grid.largeWidth == 0) {
    grid.largeX = 0;
    grid.largeY = 0;
    grid.largeWidth = kLargeEditorFirstSize.width();
    grid.largeHeight = kLargeEditorFirstSize.height();
  }
  {
    LargeCellDialog dialog(grid);
    dialog.exec();
  }
  if (grid.list != nullptr) grid.list->setFocus(Qt::OtherFocusReason);
}

}  // namespace tw::ui
