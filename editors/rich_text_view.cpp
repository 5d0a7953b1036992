/*
 * Turns a parsed RTF document into Qt's text document and shows it without letting the reader edit
 * it. ShowRtf sends the bytes through ReadRtf and FillTextDocument, which makes a block from a
 * paragraph and asks RunFormat for the look of every run. The two mouse handlers work as a pair
 * through pressedOnLink_: a press that lands on a link is kept from QTextEdit, and so is the
 * release that belongs to it.
 */
#include "editors/rich_text_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "window/qt_text.h"

namespace tw::ui {
namespace {

Qt::Alignment BlockAlignment(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::kCentre: return Qt::AlignHCenter;
    case RtfAlignment::kRight: return Qt::AlignRight;
    case RtfAlignment::kJustified: return Qt::AlignJustify;
    case RtfAlignment::kLeft: break;
  }
  return Qt::AlignLeft;
}

// What to fall back on when the named font is missing.
QFont::StyleHint FamilyHint(const RtfFont& font) {
  // The pitch goes before the family, so a fixed-pitch font declared as roman still falls back on
  // a monospace one.
  if (font.fixedPitch) return QFont::Monospace;
  switch (font.family) {
    case RtfFontFamily::kRoman: return QFont::Serif;
    case RtfFontFamily::kSwiss: return QFont::SansSerif;
    case RtfFontFamily::kModern: return QFont::Monospace;
    case RtfFontFamily::kScript: return QFont::Cursive;
    case RtfFontFamily::kDecorative: return QFont::Decorative;
    case RtfFontFamily::kTechnical:
    case RtfFontFamily::kAny: break;
  }
  return QFont::AnyStyle;
}

QColor ToColour(const RtfColour& c) { return QColor(c.red, c.green, c.blue); }

QTextCharFormat RunFormat(const RtfRun& run, const QPalette& palette) {
  QTextCharFormat format;
  // A run whose font number was not in the font table has no name; it then keeps the document's
  // default family, with the hint below.
  if (!run.font.name.empty()) format.setFontFamilies(QStringList{FromProgramText(run.font.name)});
  format.setFontStyleHint(FamilyHint(run.font));
  format.setFontFixedPitch(run.font.fixedPitch);
  // RTF counts in half points: 11 becomes 5.5 points, which an integer division would cut to 5.
  format.setFontPointSize(run.halfPoints / 2.0);
  format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.italic);
  format.setFontUnderline(run.underline || run.link);
  if (run.colour) format.setForeground(ToColour(*run.colour));
  if (run.highlight) format.setBackground(ToColour(*run.highlight));
  if (run.link) {
    // Set after the run's own colour, so that the link colour wins.
    format.setForeground(palette.color(QPalette::Link));
    format.setAnchor(true);
    format.setAnchorHref(FromProgramText(run.text));
  }
  return format;
}

}  // namespace

void FillTextDocument(QTextDocument& document, const RtfDocument& rtf, const QPalette& palette) {
  document.clear();
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (std::size_t p = 0; p < rtf.paragraphs.size(); ++p) {
    const RtfParagraph& paragraph = rtf.paragraphs[p];
    QTextBlockFormat block;
    block.setAlignment(BlockAlignment(paragraph.alignment));
    if (paragraph.pageBreakBefore) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // A cleared document still holds one empty block. The first paragraph takes it over; inserting
    // a block for it would leave a blank line at the top.
    if (p == 0) {
      cursor.setBlockFormat(block);
    } else {
      cursor.insertBlock(block);
    }
    for (const RtfRun& run : paragraph.runs) {
      QString text = FromProgramText(run.text);
      // insertText turns a line feed into a new block, which would split the paragraph; a line
      // separator breaks the line within it.
      text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
      cursor.insertText(text, RunFormat(run, palette));
    }
  }
  cursor.endEditBlock();
}

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  // Selectable with the keyboard too, as a read-only text should be; the
  // insertion point that this needs is drawn zero pixels wide.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
  setCursorWidth(0);
  setFrameShape(QFrame::NoFrame);
  setUndoRedoEnabled(false);
  QPalette colours = palette();
  // The three groups are set alike, so the background keeps following the button colour when the
  // window loses the focus or is disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Button));
  }
  setPalette(colours);
}

void RichTextView::ShowRtf(std::string_view rtf) {
  // The link colour is stored in the document here, so a later palette change reaches the links at
  // the next ShowRtf.
  FillTextDocument(*document(), ReadRtf(rtf), palette());
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
}

void RichTextView::mousePressEvent(QMouseEvent* event) {
  pressedOnLink_ = false;
  if (event->button() == Qt::LeftButton) {
    QString address = anchorAt(event->position().toPoint());
    if (!address.isEmpty()) {
      // The press is the link's: it neither moves the selection nor starts one.
      pressedOnLink_ = true;
      event->accept();
      emit LinkPressed(address);
      return;
    }
  }
  QTextEdit::mousePressEvent(event);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event) {
  // QTextEdit never saw this press, so it must not see the release either.
  if (pressedOnLink_ && event->button() == Qt::LeftButton) {
    pressedOnLink_ = false;
    event->accept();
    return;
  }
  QTextEdit::mouseReleaseEvent(event);
}

}  // namespace tw::ui
