// The main window's controls: their texts, places, sizes, colours, fonts and
// first states, in creation order, which is also the tab order.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include "text/version.h"
#include "window/focus_ring.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/qt_text.h"
#include "window/toc_list.h"
#include "window/up_down.h"

namespace tw::ui {
namespace {

// The client area is fixed, so every place below is a plain pixel number. The right-hand controls
// end at x = 650, 8 short of this width, and the link and the progress bar end at y = 372, 4 short
// of the height. A control moved or widened has to stay within these two sizes to be seen.
constexpr int kClientWidth = 658;
constexpr int kClientHeight = 376;

// Colours a control through its palette. Labels draw their text with WindowText and item or text
// views with Text, so both roles are set and one call serves either kind. Without a background the
// control keeps the one it has.
void SetColours(QWidget* w, QColor text, std::optional<QColor> background) {
  QPalette p = w->palette();
  // The three groups get the same colours, so a control looks the same when the window loses the
  // focus or the control is disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Text, text);
    if (background) {
      // Base is what the text and list views paint behind their contents, Window what plain
      // widgets use.
      p.setColor(group, QPalette::Base, *background);
      p.setColor(group, QPalette::Window, *background);
    }
  }
  w->setPalette(p);
}

// The new button belongs to its parent and has no place or name yet: the callers pass it on to
// Place. Their 16-pixel icon in a 20-pixel button leaves 2 pixels on each side.
QPushButton* ImageButton(QWidget* parent, const QString& resource, int iconSize) {
  auto* b = new QPushButton(parent);
  b->setIcon(QIcon(resource));
  b->setIconSize(QSize(iconSize, iconSize));
  return b;
}

// A box of fixed height shows part of a line at its bottom unless its text
// area is a whole number of lines high: the rest is left below the text.
class WholeLinesBox : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  // Gives the part of the text area that holds no whole line to the bottom viewport margin. It
  // reads the height, frame, style and font as they are now, so it has to run after the box is
  // placed and its font set, and again if one of them changes.
  void ShowWholeLines() {
    const int frame = frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar());
    const double margin = document()->documentMargin();
    // The horizontal scroll bar is always taken off the height, which is right for a box that
    // always shows one, as the code box does.
    const int area = height() - 2 * frame - bar;
    const double line = QFontMetricsF(font()).lineSpacing();
    const double lines = std::floor((area - margin) / line);
    // Continuing the example, 4 + 4 * 13 = 56 is used and 5 pixels become the margin. A box too
    // low for one line is left as it is, since there is no whole line to show.
    if (lines >= 1) setViewportMargins(0, 0, 0, area - static_cast<int>(std::ceil(margin + lines * line)));
  }
};

}  // namespace

// Names and places a new control and hands the same pointer back, so creation and placing fit in
// one expression. Coordinates are relative to the control's parent, which here is the window, even
// for controls drawn inside a group box. The template is defined in this source file, so it can be
// instantiated from here but not from other files without more work.
template <typename T>
T* MainWindow::Place(T* control, const char* id, int x, int y, int w, int h) {
  control->setObjectName(QString::fromLatin1(id));
  control->setGeometry(x, y, w, h);
  return control;
}

// Makes a fixed text owned by the window. These labels all get the same object name, so one that
// is needed later has to be kept by the returned pointer, as linkLabel is. The text hangs from the
// top left corner, which makes y the top of the text and not its middle.
QLabel* MainWindow::AddLabel(const QString& text, int x, int y, int w, int h) {
  auto* label = Place(new QLabel(text, this), "ID_LINK", x, y, w, h);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void MainWindow::BuildControls() {
  // Comes first because the buttons below load their pictures from ":/icons/" resource paths, and
  // an icon made from a path that cannot be found stays empty.
  RegisterResources();
  setWindowTitle(QStringLiteral("Talewright v") + QString::fromLatin1(kVersion.data(), qsizetype(kVersion.size())));
  // With CustomizeWindowHint the title bar has just the parts named here. There is no maximise
  // button, in keeping with the fixed size set next.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowIcon(ProgramIcon());
  // Children inherit this font unless they set their own, as the result boxes do. It is also
  // needed before the row height of the replacement grid is taken from the window's font metrics.
  setFont(DialogFont());

  // 1-4: the link and the raw gamebook.
  linkLabel = AddLabel(QStringLiteral("Visit %1 for other Arduino-related freeware").arg(env_.webAddress), 8, 354, 376, 18);
  SetColours(linkLabel, QColor(0, 0, 255), std::nullopt);
  linkLabel->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the window sees the label's events through its event
  // filter.
  linkLabel->installEventFilter(this);
  AddLabel(QStringLiteral("Raw gamebook input :"), 8, 8, 112, 16);
  inputPath = Place(new QLabel(QStringLiteral("<no gamebook>"), this), "ID_INPUT_PATH", 119, 7, 242, 17);
  inputPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Left to itself, a QLabel guesses whether its text is rich text. Angle brackets, as in the
  // first text here or in a file name, must be shown as they are.
  inputPath->setTextFormat(Qt::PlainText);
  SetColours(inputPath, QColor(0, 0, 0), std::nullopt);
  browse = Place(new QPushButton(QStringLiteral("..."), this), "ID_BROWSE", 362, 7, 24, 18);

  // 5: the raw text, outside the client area: the loaded book is kept in memory.
  rawTextBox = Place(new QPlainTextEdit(this), "ID_RAW_TEXT", -10, -10, 1, 1);
  // A disabled box takes no focus, so Tab cannot land on a control that lies out of sight.
  rawTextBox->setEnabled(false);

  // 6-16: the book code, the language, SAVE, help and the long title.
  AddLabel(QStringLiteral("Output book"), 8, 32, 60, 16);
  // A first text only: RefreshWindow puts the stored preference in its place, as it does for the
  // long title.
  bookCode = Place(new QLineEdit(FromProgramText(std::string(kDefaultBookCode)), this), "ID_BOOK_CODE", 70, 30, 40, 16);
  AddLabel(QStringLiteral(".LDV"), 110, 32, 32, 16);
  AddLabel(QStringLiteral("Target language :"), 152, 32, 88, 16);
  language = Place(new QComboBox(this), "ID_LANGUAGE", 241, 29, 46, 26 - 4);
  FillLanguageList();
  saveLanguage = Place(ImageButton(this, QStringLiteral(":/icons/SAVE.png"), 16), "ID_SAVE_LANGUAGE", 291, 30, 20, 20);
  saveLanguage->setEnabled(false);
  dirtyMark = Place(new QLabel(QStringLiteral("+"), this), "ID_DIRTY_MARK", 312, 26, 8, 14);
  SetColours(dirtyMark, QColor(255, 0, 0), std::nullopt);
  // A child hidden explicitly stays hidden when the window is shown, until something shows it by
  // name.
  dirtyMark->setVisible(false);
  AddLabel(QStringLiteral("Help"), 335, 32, 28, 14);
  help = Place(ImageButton(this, QStringLiteral(":/icons/HALP.png"), 16), "ID_HELP", 365, 30, 20, 20);
  AddLabel(QStringLiteral("Long title :"), 8, 57, 60, 16);
  longTitle = Place(new QLineEdit(FromProgramText(std::string(kDefaultLongTitle)), this), "ID_LONG_TITLE", 70, 56, 316, 17);

  // 17-26: pre-processing.
  preprocessFrame = Place(new QGroupBox(QStringLiteral("Pre-processing"), this), "ID_PREPROCESS_FRAME", 8, 78, 376, 110);
  ligatures = Place(new QCheckBox(QString::fromUtf8("Decompose ligatures (e.g. \u00e6 > ae)"), this), "ID_LIGATURES", 24, 98, 192, 16);
  accents = Place(new QCheckBox(QString::fromUtf8("Remove accents (e.g. \u00e9 > e ; \u00e7 > c)"), this), "ID_ACCENTS", 24, 120, 192, 16);
  tabs = Place(new QCheckBox(QStringLiteral("Convert tabulations to spaces"), this), "ID_TABS", 24, 142, 192, 16);
  // This label only displays the number. The text itself is in the buddy line edit, which lies
  // outside the client area.
  emptyLines = Place(new QLabel(QStringLiteral("0"), this), "ID_EMPTY_LINES", 24, 161, 18, 20);
  emptyLines->setAlignment(Qt::AlignCenter);
  emptyLines->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  emptyLinesSpin = Place(new UpDown(this), "ID_EMPTY_LINES_SPIN", 42, 159, 19, 24);
  emptyLinesBuddy = Place(new QLineEdit(QStringLiteral("0"), this), "ID_EMPTY_LINES_BUDDY", -10, -10, 1, 1);
  emptyLinesSpin->SetBuddy(emptyLinesBuddy);
  // One digit is the most that the label, 18 pixels wide with its frame, is meant to show.
  emptyLinesSpin->SetRange(0, 9);
  AddLabel(QStringLiteral("max. consecutive empty lines"), 62, 164, 144, 16);
  AddLabel(QStringLiteral("Replace special characters :"), 232, 96, 144, 16);
  // Starts without rows; ShowReplacementTable fills it. The two columns of 56 take 112 of the 136
  // pixels, which leaves 24 for the frame and a vertical scroll bar.
  replaceGrid = Place(new QTableWidget(0, 2, this), "ID_REPLACE_GRID", 232, 112, 136, 64);
  replaceGrid->horizontalHeader()->setVisible(false);
  replaceGrid->verticalHeader()->setVisible(false);
  replaceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  replaceGrid->setShowGrid(true);
  replaceGrid->setColumnWidth(0, 56);
  replaceGrid->setColumnWidth(1, 56);
  replaceGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  for (QCheckBox* box : {ligatures, accents, tabs}) box->setChecked(true);

  // 27-38: post-processing.
  postprocessFrame = Place(new QGroupBox(QStringLiteral("Post-processing"), this), "ID_POSTPROCESS_FRAME", 8, 192, 376, 112);
  AddLabel(QStringLiteral(" SKILL"), 16, 214, 64, 16);
  // The five words and phrases in this group start from a default-constructed LanguagePack.
  // CollectWindowSettings later reads these same fields back into pack_.
  skillWord = Place(new QLineEdit(FromProgramText(LanguagePack{}.skill), this), "ID_SKILL_WORD", 16, 230, 62, 17);
  AddLabel(QStringLiteral(" STAMINA"), 80, 214, 80, 16);
  staminaWord = Place(new QLineEdit(FromProgramText(LanguagePack{}.stamina), this), "ID_STAMINA_WORD", 80, 230, 78, 17);
  AddLabel(QStringLiteral(" LUCK"), 160, 214, 56, 16);
  luckWord = Place(new QLineEdit(FromProgramText(LanguagePack{}.luck), this), "ID_LUCK_WORD", 160, 230, 56, 17);
  AddLabel(QStringLiteral("Paragraph delimiter(s)"), 232, 214, 136, 16);
  delimiters = Place(new QLineEdit(FromProgramText(LanguagePack{}.pardel), this), "ID_DELIMITERS", 232, 230, 136, 17);
  AddLabel(QStringLiteral("\"Test your luck\" passphrase"), 16, 256, 200, 16);
  luckPhrase = Place(new QLineEdit(FromProgramText(LanguagePack{}.tyl), this), "ID_LUCK_PHRASE", 16, 272, 200, 17);
  editStrings = Place(new QPushButton(QStringLiteral("Edit in-game strings"), this), "ID_EDIT_STRINGS", 232, 265, 136, 24);

  // 39-40: the big button, and the progress bar in the link's place.
  create = Place(new QPushButton(QStringLiteral("CREATE GAMEBOOK !"), this), "ID_CREATE", 8, 309, 376, 40);
  // There is nothing to convert yet. RefreshWindow enables the button when the preferences hold an
  // input path.
  create->setEnabled(false);
  progress = Place(new QProgressBar(this), "ID_PROGRESS", 8, 354, 376, 18);
  progress->setTextVisible(false);
  // The bar has exactly the link's rectangle, so it must stay hidden while the link is to be seen
  // and clicked.
  progress->setVisible(false);

  // 41-52: the results.
  const QFont resultFont = ResultFont();
  // The class is local to this file, so a member declared in a header cannot have its type. The
  // local pointer keeps it for the ShowWholeLines call.
  auto* wholeLines = Place(new WholeLinesBox(this), "ID_CODE_BOX", 392, 8, 258, 80);
  codeBox = wholeLines;
  codeBox->setReadOnly(true);
  codeBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  codeBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  codeBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  codeBox->setFont(resultFont);
  // Placed after the geometry, the scroll bar policies and the font, since the margin is worked
  // out from the height and the line spacing.
  wholeLines->ShowWholeLines();
  SetColours(codeBox, QColor(106, 154, 255), QColor(255, 255, 255));
  codeBox->installEventFilter(this);

  tocBox = Place(new TocList(this), "ID_TOC_BOX", 392, 88, 98, 264);
  tocBox->setRootIsDecorated(false);
  // Lets the tree measure one row and use its height for the others, which matters with a long
  // table of contents.
  tocBox->setUniformRowHeights(true);
  tocBox->setColumnCount(1);
  tocBox->setHeaderHidden(true);  // the two columns come with the first table of contents
  tocBox->setSelectionMode(QAbstractItemView::SingleSelection);
  tocBox->setFont(resultFont);
  tocBox->header()->setFont(resultFont);
  tocBox->header()->setStretchLastSection(false);
  // The user cannot drag the columns. ShowTableOfContents gives them 26 and 50 pixels, 76 of the
  // box's 98, and the rest is for the frame and the vertical scroll bar.
  tocBox->header()->setSectionResizeMode(QHeaderView::Fixed);
  // The two columns fit beside the vertical scroll bar; the empty list has
  // nothing to scroll to either.
  tocBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetColours(tocBox, QColor(0, 0, 0), QColor(255, 218, 170));
  // Type-ahead searches the current column: keep it on the paragraph numbers,
  // whichever column was clicked.
  connect(tocBox->selectionModel(), &QItemSelectionModel::currentChanged, tocBox, [this](const QModelIndex& current) {
    // Moving the index back to column 0 raises this signal once more; the column test ends it
    // there.
    if (current.isValid() && current.column() != 0) {
      // NoUpdate moves the current index and leaves the selection alone. A click on row 5, column
      // 1 thus makes row 5, column 0 current with the selection as the click made it.
      tocBox->selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
    }
  });

  struct Nav {
    // The address of the window's member, so that the loop can store the new button in it.
    QPushButton** button;
    const char* id;
    const char* image;
  };
  // The order of the entries is the order on screen from left to right, and the tab order too.
  const Nav nav[] = {{&gotoPrev, "ID_GOTO_PREV", "GOPV"},   {&gotoNext, "ID_GOTO_NEXT", "GONX"},
                     {&fightPrev, "ID_FIGHT_PREV", "FIPV"}, {&fightNext, "ID_FIGHT_NEXT", "FINX"},
                     {&luckPrev, "ID_LUCK_PREV", "LUPV"},   {&luckNext, "ID_LUCK_NEXT", "LUNX"},
                     {&imagePrev, "ID_IMAGE_PREV", "IMPV"}, {&imageNext, "ID_IMAGE_NEXT", "IMNX"}};
  // Eight buttons of 20 pixels run from 490 to 650, exactly the width of the preview box below
  // them. A ninth would leave the client area's margin.
  int x = 490;
  for (const Nav& n : nav) {
    *n.button = Place(ImageButton(this, QStringLiteral(":/icons/%1.bmp").arg(QLatin1String(n.image)), 16), n.id, x, 88, 20, 20);
    x += 20;
  }

  // Read-only, always a vertical scroll bar and never a horizontal one.
  previewBox = Place(new PreviewView(this), "ID_PREVIEW_BOX", 490, 108, 160, 244);
  previewBox->setFont(resultFont);
  SetColours(previewBox, QColor(72, 72, 85), QColor(218, 255, 170));

  status = Place(new QLabel(QStringLiteral("Ready"), this), "ID_STATUS", 387, 356, 258, 16);
  status->setAlignment(Qt::AlignRight | Qt::AlignTop);

  // Over every control: the focus where the style shows little of it.  The
  // empty-lines number has its focus on the number the user sees.
  auto* ring = new FocusRing(this);
  // The list's type is spelled out because the pointers are of different classes, from which no
  // common type can be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{browse, saveLanguage, help, replaceGrid, editStrings, create, codeBox,
                                                    tocBox, gotoPrev, gotoNext, fightPrev, fightNext, luckPrev, luckNext,
                                                    imagePrev, imageNext, previewBox}) {
    ring->Watch(w);
  }
  ring->Watch(emptyLinesBuddy, emptyLines);
}

}  // namespace tw::ui
