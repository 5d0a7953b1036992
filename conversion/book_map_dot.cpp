// The map as DOT text.  Every kind of paragraph has its own shape as well as
// its own fill, and the fills differ in lightness, so the map reads in grey
// scale too.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "conversion/book_map.h"
#include "conversion/one_line_text.h"
#include "text/codepage.h"
#include "text/text.h"

namespace tw {
namespace {

// A DOT string: quotes and backslashes escaped, line ends as "\n".
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash goes in ahead of the character, so a backslash in the text comes out doubled
    // and cannot join the letter after it into a DOT escape.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

struct Look {
  std::string_view shape, fill, font = "#000000", style = "filled";
};

constexpr Look kPlain{"box", "#ffffff"};
constexpr Look kFight{"octagon", "#b2182b", "#ffffff"};
constexpr Look kLuck{"diamond", "#fddc5c"};
constexpr Look kPicture{"box", "#4393c3", "#ffffff", "filled,rounded"};
constexpr Look kEnd{"box", "#bdbdbd"};
constexpr Look kMissing{"ellipse", "#e41a1c", "#ffffff", "filled,dashed"};

// The order of the tests ranks the kinds: a paragraph with both a fight and a luck mark gets the
// fight's octagon, and the luck mark shows only in its tooltip. A dead end outranked this way
// still gets its double outline, which Attributes takes from a flag of its own.
const Look& LookOf(const MapParagraph& p) {
  if (!p.fights.empty()) return kFight;
  if (p.luck) return kLuck;
  if (p.picture) return kPicture;
  if (p.deadEnd) return kEnd;
  return kPlain;
}

std::string Attributes(const Look& look, std::string_view label, bool start, bool end, bool unreachable,
                       std::string_view tooltip) {
  // The flags add to the look's style instead of replacing it, so an unreachable picture paragraph
  // becomes "filled,rounded,dashed".
  std::string style(look.style);
  if (unreachable) style += ",dashed";
  if (start) style += ",bold";
  std::string a = "[label=" + Quoted(label) + ", shape=" + std::string(look.shape) + ", style=" + Quoted(style) +
                  ", fillcolor=" + Quoted(look.fill) + ", fontcolor=" + Quoted(look.font);
  if (start) a += ", penwidth=3";
  if (end) a += ", peripheries=2";
  return a + ", tooltip=" + Quoted(tooltip) + "]";
}

// Builds the text with real line feeds, which Quoted later turns into DOT escapes. Enemy names are
// converted from Windows-1252 while the findings are UTF-8 already, so the tooltip holds one
// encoding.
std::string Tooltip(const MapParagraph& p) {
  std::string t = "Paragraph " + NumberText(p.number);
  if (p.number == 1) t += " (start)";
  for (const MapFight& f : p.fights) {
    t += "\nFight: " + OneLineText(Windows1252ToUtf8(f.enemy)) + ", skill " + NumberText(f.skill) + ", stamina " +
         NumberText(f.stamina);
  }
  if (p.luck) t += "\nTest of luck";
  if (p.picture) t += "\nPicture";
  if (!p.targets.empty()) {
    t += "\nLinks to";
    for (std::size_t i = 0; i < p.targets.size(); ++i) t += (i == 0 ? " " : ", ") + NumberText(p.targets[i]);
  }
  if (p.deadEnd) t += "\nNo way on";
  if (p.unreachable) t += "\nNo link leads here";
  for (const std::string& f : p.findings) t += "\n" + f;
  return t;
}

// The edges and the rank line in BookMapDot spell the same "p" and number by hand, so a change
// here must be made there too.
std::string NodeName(const MapParagraph& p) { return "p" + NumberText(p.number); }

void AppendLegend(std::string& dot) {
  struct Entry {
    std::string_view name, label;
    const Look& look;
    bool start, end, unreachable;
  };
  const Entry entries[] = {
      {"legend_start", "start", kPlain, true, false, false},
      {"legend_plain", "paragraph", kPlain, false, false, false},
      {"legend_fight", "fight", kFight, false, false, false},
      {"legend_luck", "test of luck", kLuck, false, false, false},
      {"legend_picture", "picture", kPicture, false, false, false},
      {"legend_end", "no way on", kEnd, false, true, false},
      {"legend_unreachable", "unreachable", kPlain, false, false, true},
      {"legend_missing", "missing (23?)", kMissing, false, false, false},
  };
  dot += "  subgraph cluster_legend {\n    label=\"Legend\";\n    style=solid;\n    color=\"#808080\";\n";
  for (const Entry& e : entries) {
    dot += "    " + std::string(e.name) + " " +
           Attributes(e.look, e.label, e.start, e.end, e.unreachable, e.label) + ";\n";
  }
  // An invisible chain of edges ties the entries together, so that a layered layout ranks them in
  // the order of the array.
  dot += "    ";
  for (std::size_t i = 0; i < std::size(entries); ++i) dot += (i == 0 ? "" : " -> ") + std::string(entries[i].name);
  dot += " [style=invis];\n  }\n";
}

}  // namespace

std::string BookMapDot(const BookMap& map) {
  const auto size = static_cast<std::int64_t>(map.paragraphs.size());
  const bool layered = size <= kLayeredLayoutLimit;
  std::string dot = "digraph book {\n";
  // Both limits are inclusive: 100 paragraphs still get the full layered layout, 101 to 200 the
  // one with less effort, and 201 the force-directed one.
  if (!layered) {
    dot += "  graph [layout=sfdp, overlap=prism, outputorder=edgesfirst, fontname=\"Liberation Sans\"];\n";
  } else if (size > kQuickLayeredLimit) {
    dot += "  graph [layout=dot, rankdir=TB, nodesep=0.25, ranksep=0.4, mclimit=0.1, nslimit=1, nslimit1=1, "
           "fontname=\"Liberation Sans\"];\n";
  } else {
    dot += "  graph [layout=dot, rankdir=TB, nodesep=0.25, ranksep=0.4, fontname=\"Liberation Sans\"];\n";
  }
  dot += "  node [fontname=\"Liberation Sans\", fontsize=11, width=0.4, height=0.3, margin=\"0.05,0.02\"];\n";
  dot += "  edge [color=\"#404040\", arrowsize=0.6];\n";
  for (const MapParagraph& p : map.paragraphs) {
    // Held back for the dashed cluster below; each paragraph is declared in exactly one of the two
    // loops.
    if (p.unreachable) continue;
    dot += "  " + NodeName(p) + " " +
           Attributes(LookOf(p), NumberText(p.number), p.number == 1, p.deadEnd, false, Tooltip(p)) + ";\n";
  }
  bool anyUnreachable = false;
  for (const MapParagraph& p : map.paragraphs) anyUnreachable = anyUnreachable || p.unreachable;
  if (anyUnreachable) {
    dot += "  subgraph cluster_unreachable {\n    label=\"No link leads here\";\n    style=dashed;\n";
    for (const MapParagraph& p : map.paragraphs) {
      if (!p.unreachable) continue;
      dot += "    " + NodeName(p) + " " +
             Attributes(LookOf(p), NumberText(p.number), false, p.deadEnd, true, Tooltip(p)) + ";\n";
    }
    dot += "  }\n";
  }
  // Missing targets get names of their own, so a missing 23 is node m23, and the edges below must
  // lead to that name.
  for (std::int64_t target : map.missingTargets) {
    const std::string label = NumberText(target) + "?";
    dot += "  m" + NumberText(target) + " " +
           Attributes(kMissing, label, false, false, false, "Paragraph " + NumberText(target) + " does not exist") +
           ";\n";
  }
  // Mentioning a node in DOT creates it, so p1 is named only when the book has it. The front is
  // the one to look at because the paragraphs stand in increasing order.
  if (layered && !map.paragraphs.empty() && map.paragraphs.front().number == 1) dot += "  { rank=source; p1; }\n";
  for (const MapParagraph& p : map.paragraphs) {
    for (std::int64_t target : p.targets) {
      // The search relies on missingTargets being in increasing order. A missing target it failed
      // to find would be drawn to a "p" node declared nowhere above, which Graphviz would add with
      // the default look.
      const bool exists = !std::binary_search(map.missingTargets.begin(), map.missingTargets.end(), target);
      dot += "  " + NodeName(p) + " -> " +
             (exists ? "p" : "m") + NumberText(target) +
             ";\n";
    }
  }
  AppendLegend(dot);
  return dot + "}\n";
}

}  // namespace tw
