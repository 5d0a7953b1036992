/*
 * Turns the plain report into preformatted rich text with links and shows it in a dialog that
 * deletes itself on close. Each line is escaped before its links go in, so text from the report
 * cannot act as markup. A click on a link leaves the dialog as a signal with the paragraph number.
 */
#include "window/playtest_view.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "window/message_boxes.h"

namespace tw::ui {
namespace {

QString Link(const QString& number) { return QStringLiteral("<a href=\"#p%1\">%1</a>").arg(number); }

// The numbers of `line` that name paragraphs: those after "paragraph(s)",
// the steps of a route ("1 -> 5 -> 9") and the visit counts ("12:430").
QString LinkedLine(const QString& line) {
  static const QRegularExpression named(QStringLiteral("(paragraphs? )(\\d+)"));
  // The lookarounds take in no text: in "12:430" the 12 alone is replaced, and the colon and the
  // count stay as they are.
  static const QRegularExpression visit(QStringLiteral("(?<=^|\\s)(\\d+)(?=:\\d)"));
  QString html = line.toHtmlEscaped();
  html.replace(named, QStringLiteral("\\1<a href=\"#p\\2\">\\2</a>"));
  if (line.startsWith(QStringLiteral("Shortest route"))) {
    // Linking starts after the heading's "): ", so numbers inside its brackets stay plain. The
    // escaped arrows between the steps hold no digits.
    const qsizetype colon = html.indexOf(QStringLiteral("): "));
    if (colon >= 0) {
      QString route = html.mid(colon + 3);
      route.replace(QRegularExpression(QStringLiteral("(\\d+)")), Link(QStringLiteral("\\1")));
      html = html.left(colon + 3) + route;
    }
  }
  html.replace(visit, Link(QStringLiteral("\\1")));
  return html;
}

}  // namespace

QString LinkedPlaytestText(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines << LinkedLine(line);
  return QStringLiteral("<pre>") + lines.join(QLatin1Char('\n')) + QStringLiteral("</pre>");
}

PlaytestView::PlaytestView(const QString& reportText, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ID_PLAYTEST_WINDOW"));
  setWindowTitle(kCaption + QStringLiteral(" - Playtest"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
  text = new QTextBrowser(this);
  text->setObjectName(QStringLiteral("ID_PLAYTEST_TEXT"));
  // With this off the browser does not follow "#p12" itself and just reports the click.
  text->setOpenLinks(false);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setHtml(LinkedPlaytestText(reportText));
  connect(text, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const QString fragment = url.fragment();
    // "p12" gives 12.
    if (fragment.startsWith(QLatin1Char('p'))) emit ParagraphChosen(fragment.mid(1).toLongLong());
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  resize(720, 560);
}

}  // namespace tw::ui
