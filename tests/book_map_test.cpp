// The book map: the link graph read from the conversion's stages, its DOT
// text, and the pictures Graphviz draws of it.
#include "conversion/book_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/conversion_request.h"
#include "map/render_map.h"
#include "tests/english_book.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

const std::string kSourceDir = TW_SOURCE_DIR;

// Links, a missing target (9), a fight, a luck test, a dead end (4) and a
// paragraph nothing leads to (5).  The introduction's link is not drawn.
const std::string kSmallBook =
    "The story begins. Turn to 1.\n"
    "1\nA crossroads. Turn to 2, turn to 4 or turn to 9.\n"
    "2\nA goblin bars the way.\nGOBLIN SKILL 5 STAMINA 6\nIf you win, turn to 3.\n"
    "3\nTest your Luck. If lucky, turn to 1, else turn to 4.\n"
    "4\nYour adventure ends here.\n"
    "5\nNobody comes here. Turn to 4.\n";

// The search resumes one character after each match, so overlapping matches count too: "aa" is in
// "aaa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Must equal the number of legend nodes in the expected DOT text below; the node counts and the
// arrow counts of the tests rest on it.
constexpr std::size_t kLegendNodes = 8;

// Looks a paragraph up by its number instead of its index. If there is none, the failure is
// recorded and the test goes on with an empty paragraph, which is static because the function
// returns a reference.
const MapParagraph& Paragraph(const BookMap& map, std::int64_t n) {
  for (const MapParagraph& p : map.paragraphs) {
    if (p.number == n) return p;
  }
  static const MapParagraph none;
  ADD_FAILURE() << "no paragraph " << n;
  return none;
}

TEST(BookMap, GraphOfASmallBook) {
  const BookMap map = BuildBookMap(English(kSmallBook));
  ASSERT_EQ(map.paragraphs.size(), 5u);
  EXPECT_EQ(map.npar, 5);
  // Three links from 1, one from 2, two from 3 and one from 5. The link to the missing 9 counts;
  // the introduction's does not.
  EXPECT_EQ(map.linkCount, 7);
  EXPECT_EQ(map.missingTargets, (std::vector<std::int64_t>{9}));
  EXPECT_TRUE(map.noLinksReason.empty());

  struct Expected {
    std::int64_t number, rawLine;
    std::vector<std::int64_t> targets;
    bool luck, deadEnd, unreachable;
  };
  const Expected expected[] = {
      {1, 2, {2, 4, 9}, false, false, false}, {2, 4, {3}, false, false, false},
      {3, 8, {1, 4}, true, false, false},     {4, 10, {}, false, true, false},
      {5, 12, {4}, false, false, true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    const MapParagraph& p = Paragraph(map, e.number);
    EXPECT_EQ(p.rawLine, e.rawLine);
    EXPECT_EQ(p.targets, e.targets);
    EXPECT_EQ(p.luck, e.luck);
    EXPECT_EQ(p.deadEnd, e.deadEnd);
    EXPECT_EQ(p.unreachable, e.unreachable);
    EXPECT_FALSE(p.picture);
  }
  const MapParagraph& fight = Paragraph(map, 2);
  ASSERT_EQ(fight.fights.size(), 1u);
  EXPECT_EQ(fight.fights[0].enemy, "GOBLIN");
  EXPECT_EQ(fight.fights[0].skill, 5);
  EXPECT_EQ(fight.fights[0].stamina, 6);
  EXPECT_TRUE(Paragraph(map, 1).fights.empty());
}

// The link to 2 is written twice and must be listed twice. The two enemies take their values from
// the columns under the SKILL STAMINA heading, and the whole name before the numbers is kept,
// small letters included.
TEST(BookMap, EnemyTablesAndRepeatedLinksKeepTheirOrder) {
  const BookMap map = BuildBookMap(English(
      "Intro\n1\nTurn to 2, then to 2 again.\n2\nSKILL STAMINA\nFirst RAT 5 4\nSecond RAT 6 5\n\nTurn to 1.\n"));
  EXPECT_EQ(Paragraph(map, 1).targets, (std::vector<std::int64_t>{2, 2}));
  const std::vector<MapFight>& fights = Paragraph(map, 2).fights;
  ASSERT_EQ(fights.size(), 2u);
  EXPECT_EQ(fights[0].enemy, "First RAT");
  EXPECT_EQ(fights[1].enemy, "Second RAT");
  EXPECT_EQ(fights[1].skill, 6);
  EXPECT_EQ(fights[1].stamina, 5);
}

TEST(BookMap, BookWithoutLinksGivesLoneNodesAndSaysWhy) {
  const BookMap map = BuildBookMap(English("Intro\n1\nA room.\n2\nAnother room.\n3\nThe end.\n"));
  EXPECT_EQ(map.paragraphs.size(), 3u);
  EXPECT_EQ(map.linkCount, 0);
  EXPECT_EQ(map.noLinksReason, "no link found: no delimiter word \"to\" is followed by a number");
  for (const MapParagraph& p : map.paragraphs) {
    EXPECT_FALSE(p.deadEnd || p.unreachable) << p.number;  // every one would be: not worth saying
  }
  // Eight legend nodes in one chain have seven arrows between them, so a single arrow more would
  // mean a link drawn for a book that has none.
  EXPECT_EQ(Count(BookMapDot(map), " -> "), kLegendNodes - 1);  // the legend's chain only
}

TEST(BookMap, PictureFromTheBitmapFolder) {
  TestFolder folder;
  std::filesystem::create_directory(folder.path + "BK01");
  // The file name decides the paragraph: the sample's 1.bmp, copied as 2.bmp, becomes the picture
  // of paragraph 2.
  std::filesystem::copy_file(kSourceDir + "/samples/TW01/1.bmp", folder.path + "BK01/2.bmp");
  WriteFileAtomically(folder.path + "BK01/3.bmp", "not a bitmap");
  ConversionSettings s = English(kSmallBook);
  // No book.txt is written, as the text is already in the settings. The path serves to find the
  // BK01 folder beside it.
  s.inputPath = folder.path + "book.txt";
  const BookMap map = BuildBookMap(s);
  EXPECT_TRUE(Paragraph(map, 2).picture);
  EXPECT_FALSE(Paragraph(map, 3).picture);  // refused by the conversion, so not in the book
}

TEST(BookMap, FindingsGoToTheParagraphThatHoldsTheirLine) {
  BookMap map = BuildBookMap(English(kSmallBook));
  Finding book, intro, inFirst, inFifth;
  book.message = "about the book";
  intro.line = 1;
  intro.message = "in the introduction";
  inFirst.line = 3;
  inFirst.severity = Severity::Error;
  inFirst.message = "link to 9";
  inFifth.line = 13;
  inFifth.message = "last line";
  AttachFindings(map, {book, intro, inFirst, inFifth});
  EXPECT_EQ(map.bookFindings, (std::vector<std::string>{"warning: about the book", "warning: in the introduction"}));
  EXPECT_EQ(Paragraph(map, 1).findings, (std::vector<std::string>{"error: link to 9"}));
  EXPECT_EQ(Paragraph(map, 5).findings, (std::vector<std::string>{"warning: last line"}));
  EXPECT_TRUE(Paragraph(map, 4).findings.empty());
}

// The map's texts are one line each, whatever the words, the book and the
// findings hold: the window splits a tooltip at its line breaks.
TEST(BookMap, UserTextStaysOnItsLine) {
  ConversionSettings s = English("Intro\n1\nA room.\nGOB\tLIN SKILL 5 STAMINA 6\n2\nThe end.\n");
  s.delimiters = "to\nzap";
  // With this option off, the tab in the enemy's name reaches the map and has to be escaped there.
  s.tabsToSpaces = false;
  BookMap map = BuildBookMap(s);
  EXPECT_EQ(map.noLinksReason, "no link found: no delimiter word \"to\\nzap\" is followed by a number");
  Finding f;
  f.line = 3;
  f.message = "two\nlines";
  // The map stores the break as two characters, a backslash and an n. BookMapDot then doubles that
  // backslash, while the breaks it puts between a tooltip's own lines keep a single one, so the
  // two stay distinct.
  AttachFindings(map, {f});
  EXPECT_EQ(Paragraph(map, 1).findings, (std::vector<std::string>{"warning: two\\nlines"}));
  // In DOT, a backslash is written twice and a line break is "\n".
  EXPECT_NE(BookMapDot(map).find("tooltip=\"Paragraph 1 (start)\\nFight: GOB\\\\tLIN, skill 5, stamina 6\\n"
                                 "warning: two\\\\nlines\""),
            std::string::npos)
      << BookMapDot(map);
}

// The whole text is compared, so spaces, order and the last line feed all count. In a raw string
// the "\n" of a tooltip is a backslash and an n, as DOT wants it. The dot delimiter is needed
// because the label "missing (23?)" contains a bracket followed by a quote, which would end a
// plain raw string.
const char* const kExpectedDot = R"dot(digraph book {
  graph [layout=dot, rankdir=TB, nodesep=0.25, ranksep=0.4, fontname="Liberation Sans"];
  node [fontname="Liberation Sans", fontsize=11, width=0.4, height=0.3, margin="0.05,0.02"];
  edge [color="#404040", arrowsize=0.6];
  p1 [label="1", shape=box, style="filled,bold", fillcolor="#ffffff", fontcolor="#000000", penwidth=3, tooltip="Paragraph 1 (start)\nLinks to 2, 7\nerror: link to 7"];
  p2 [label="2", shape=box, style="filled", fillcolor="#bdbdbd", fontcolor="#000000", peripheries=2, tooltip="Paragraph 2\nNo way on"];
  subgraph cluster_unreachable {
    label="No link leads here";
    style=dashed;
    p3 [label="3", shape=box, style="filled,dashed", fillcolor="#ffffff", fontcolor="#000000", tooltip="Paragraph 3\nLinks to 2\nNo link leads here"];
  }
  m7 [label="7?", shape=ellipse, style="filled,dashed", fillcolor="#e41a1c", fontcolor="#ffffff", tooltip="Paragraph 7 does not exist"];
  { rank=source; p1; }
  p1 -> p2;
  p1 -> m7;
  p3 -> p2;
  subgraph cluster_legend {
    label="Legend";
    style=solid;
    color="#808080";
    legend_start [label="start", shape=box, style="filled,bold", fillcolor="#ffffff", fontcolor="#000000", penwidth=3, tooltip="start"];
    legend_plain [label="paragraph", shape=box, style="filled", fillcolor="#ffffff", fontcolor="#000000", tooltip="paragraph"];
    legend_fight [label="fight", shape=octagon, style="filled", fillcolor="#b2182b", fontcolor="#ffffff", tooltip="fight"];
    legend_luck [label="test of luck", shape=diamond, style="filled", fillcolor="#fddc5c", fontcolor="#000000", tooltip="test of luck"];
    legend_picture [label="picture", shape=box, style="filled,rounded", fillcolor="#4393c3", fontcolor="#ffffff", tooltip="picture"];
    legend_end [label="no way on", shape=box, style="filled", fillcolor="#bdbdbd", fontcolor="#000000", peripheries=2, tooltip="no way on"];
    legend_unreachable [label="unreachable", shape=box, style="filled,dashed", fillcolor="#ffffff", fontcolor="#000000", tooltip="unreachable"];
    legend_missing [label="missing (23?)", shape=ellipse, style="filled,dashed", fillcolor="#e41a1c", fontcolor="#ffffff", tooltip="missing (23?)"];
    legend_start -> legend_plain -> legend_fight -> legend_luck -> legend_picture -> legend_end -> legend_unreachable -> legend_missing [style=invis];
  }
}
)dot";

TEST(BookMap, DotTextOfASmallBook) {
  // Small enough to show the main cases at once: 1 is the start, 2 has no way on, 3 is reached by
  // no link and goes into its own cluster, and 7 does not exist but still gets a node for the
  // arrow to end at.
  BookMap map = BuildBookMap(English("Intro\n1\nTurn to 2 or to 7.\n2\nThe end.\n3\nTurn to 2.\n"));
  Finding f;
  f.line = 2;
  f.severity = Severity::Error;
  f.message = "link to 7";
  AttachFindings(map, {f});
  EXPECT_EQ(BookMapDot(map), kExpectedDot);
}

TEST(BookMap, LargeBooksAreLaidOutForceDirected) {
  std::string raw = "Intro\n";
  // One paragraph more than the limit, the smallest book that must switch to sfdp. Each links to
  // the next, and the last one to a number that does not exist.
  for (int n = 1; n <= kLayeredLayoutLimit + 1; ++n) raw += std::to_string(n) + "\nTurn to " + std::to_string(n + 1) + ".\n";
  EXPECT_NE(BookMapDot(BuildBookMap(English(raw))).find("layout=sfdp"), std::string::npos);
  EXPECT_NE(BookMapDot(BuildBookMap(English(kSmallBook))).find("layout=dot"), std::string::npos);
}

TEST(MapPicture, SvgHasOneNodePerParagraphAndMissingTarget) {
  // MapRenderingAvailable tells whether the build can draw; without Graphviz the test is skipped,
  // not failed.
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  BookMap map = BuildBookMap(English(kSmallBook));
  AttachFindings(map, {Finding{3, 1, Severity::Error, "link-out-of-range", "link to 9", ""}});
  std::string svg, error;
  ASSERT_TRUE(RenderDot(BookMapDot(map), MapFormat::Svg, svg, &error)) << error;
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // Five paragraphs, one missing target and the eight nodes of the legend.
  EXPECT_EQ(Count(svg, "class=\"node\""), 5 + 1 + kLegendNodes);
  for (const char* title : {"<title>p1</title>", "<title>p5</title>", "<title>m9</title>"}) {
    EXPECT_NE(svg.find(title), std::string::npos) << title;
  }
  EXPECT_NE(svg.find(">9?</text>"), std::string::npos);
  // The tooltip's line breaks must arrive in the SVG as the character reference &#10;, so that the
  // lines stay apart inside the attribute.
  EXPECT_NE(svg.find("xlink:title=\"Paragraph 1 (start)&#10;Links to 2, 4, 9&#10;error: link to 9\""),
            std::string::npos);
  EXPECT_EQ(Count(svg, "class=\"edge\""), 7u);  // the legend's chain is invisible
}

// PNG stores its integers with the most significant byte first. The cast matters: a negative char
// would set all the higher bits in the OR. Four bytes must exist from the given position.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// "335pt" of the SVG's width attribute.
double SvgSize(const std::string& svg, const std::string& attribute) {
  // Starting at "<svg" keeps anything in the lines before that tag from matching. The + 2 skips
  // the equals sign and the quote, and stod stops by itself at the unit, so "335pt" gives 335.
  const std::size_t at = svg.find(attribute + "=\"", svg.find("<svg"));
  return std::stod(svg.substr(at + attribute.size() + 2));
}

TEST(MapPicture, PngHeaderAndSizeMatchTheLayout) {
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  const std::string dot = BookMapDot(BuildBookMap(English(kSmallBook)));
  std::string png, svg, error;
  ASSERT_TRUE(RenderDot(dot, MapFormat::Png, png, &error)) << error;
  ASSERT_TRUE(RenderDot(dot, MapFormat::Svg, svg, &error)) << error;
  // Width and height are read from bytes 16 to 23, so the file must be at least that long before
  // they are.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // After the 8-byte signature come the 4 bytes of the chunk's length, then its name at 12 and the
  // width and height at 16 and 20.
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The PNG is drawn at 96 dots per inch, the SVG measured in points (72 per inch).
  EXPECT_NEAR(BigEndian(png, 16), SvgSize(svg, "width") * 96 / 72, 2);
  EXPECT_NEAR(BigEndian(png, 20), SvgSize(svg, "height") * 96 / 72, 2);
}

TEST(MapPicture, FormatsAndRefusals) {
  if (!MapRenderingAvailable()) GTEST_SKIP() << "this build has no Graphviz: it writes DOT only";
  // Starts as Svg so that the check for Png shows the call really set it.
  MapFormat f = MapFormat::Svg;
  EXPECT_TRUE(MapFormatFromName("PNG", f));
  EXPECT_EQ(f, MapFormat::Png);
  EXPECT_FALSE(MapFormatFromName("jpeg", f));
  // The last extension decides, so the ".map" in the middle has no effect. In the third path the
  // only dot belongs to the folder, and a file without an extension gives Svg.
  EXPECT_EQ(MapFormatOfPath("out/TW01.map.png"), MapFormat::Png);
  EXPECT_EQ(MapFormatOfPath("out/TW01.map.dot"), MapFormat::Dot);
  EXPECT_EQ(MapFormatOfPath("out.d/map"), MapFormat::Svg);
  std::string bytes, error;
  // DOT output is the input text unchanged, and the error argument may be left out.
  EXPECT_TRUE(RenderDot("digraph{a}", MapFormat::Dot, bytes));
  EXPECT_EQ(bytes, "digraph{a}");
  // The text breaks off in the middle of an edge, so the call must return false and pass on a
  // message that names a syntax error.
  EXPECT_FALSE(RenderDot("digraph { a -> ", MapFormat::Svg, bytes, &error));
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
