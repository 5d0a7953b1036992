// The book map of any raw file, with settings drawn from the input (see
// fuzz/book_input.h): the map's links lead to paragraphs or to targets it
// names missing, every finding is put somewhere, and its DOT text is
// well-formed, one tooltip line for each thing it says and the same each time.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/book_map.h"
#include "fuzz/book_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/one_line_check.h"
#include "text/text.h"

namespace tw::fuzz {
namespace {

bool Holds(const std::vector<std::int64_t>& sorted, std::int64_t n) {
  return std::binary_search(sorted.begin(), sorted.end(), n);
}

void CheckGraph(const BookMap& map) {
  std::vector<std::int64_t> numbers;
  std::int64_t links = 0;
  for (const MapParagraph& p : map.paragraphs) {
    Check(p.number >= 1 && p.number <= map.npar, "a paragraph of the map is one of the book's");
    Check(numbers.empty() || numbers.back() < p.number, "the paragraphs come in increasing order");
    numbers.push_back(p.number);
    links += static_cast<std::int64_t>(p.targets.size());
    if (map.noLinksReason.empty()) Check(p.deadEnd == p.targets.empty(), "a dead end is a paragraph without links");
  }
  for (std::size_t i = 1; i < map.paragraphs.size(); ++i) {
    Check(map.paragraphs[i - 1].rawLine <= map.paragraphs[i].rawLine, "paragraphs stand in the order of the raw file");
  }
  Check(links == map.linkCount, "the link count is that of the paragraphs' links");
  Check(std::is_sorted(map.missingTargets.begin(), map.missingTargets.end()) &&
            std::adjacent_find(map.missingTargets.begin(), map.missingTargets.end()) == map.missingTargets.end(),
        "missing targets are increasing, once each");
  std::set<std::int64_t> targets;
  for (const MapParagraph& p : map.paragraphs) {
    for (std::int64_t t : p.targets) {
      Check(Holds(numbers, t) != Holds(map.missingTargets, t),
            "link target " + NumberText(t) + " is a paragraph or missing, never both");
      targets.insert(t);
    }
  }
  for (std::int64_t t : map.missingTargets) Check(targets.count(t) == 1, "a missing target is some link's target");
  CheckOneLine(map.noLinksReason, "the reason for no links");
  if (!map.noLinksReason.empty()) Check(map.linkCount == 0, "a book without links has no links");
}

// The map and the check read the same links: each target the map shows
// missing is one the check reports, and each paragraph's number stands on
// the raw line the map gives it (unless pairs of the input wrote it).
void CheckAgainstTheBook(const BookMap& map, const BookInput& b, const std::vector<Finding>& findings) {
  // A file that is no text gets that one finding and no other.
  const bool notText = std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.code == "not-text"; });
  std::set<std::int64_t> reported;
  for (const Finding& f : findings) {
    if (f.code != "link-out-of-range" && f.code != "link-to-missing") continue;
    std::string_view digits = std::string_view(f.message).substr(std::string_view("link to ").size());
    if (digits.rfind("paragraph ", 0) == 0) digits.remove_prefix(std::string_view("paragraph ").size());
    reported.insert(NumberValue(digits.substr(0, digits.find_first_not_of("0123456789"))));
  }
  for (std::int64_t t : map.missingTargets) {
    Check(notText || reported.count(t) == 1, "the check reports the link to missing " + NumberText(t));
  }
  if (b.ownPairs) return;
  const std::vector<std::string_view> lines = RawLines(b.settings.rawText);
  for (const MapParagraph& p : map.paragraphs) {
    const bool inFile = p.rawLine >= 1 && p.rawLine <= static_cast<std::int64_t>(lines.size());
    Check(inFile && lines[static_cast<std::size_t>(p.rawLine - 1)].find(NumberText(p.number)) != std::string::npos,
          "paragraph " + NumberText(p.number) + " stands on line " + NumberText(p.rawLine));
  }
}

// Each finding goes to the last paragraph that starts at or before its
// line, or to the book.
void CheckAttached(const BookMap& map, const std::vector<Finding>& findings) {
  std::vector<std::size_t> expected(map.paragraphs.size(), 0);
  std::size_t bookWide = 0;
  for (const Finding& f : findings) {
    std::size_t holder = map.paragraphs.size();
    for (std::size_t i = 0; i < map.paragraphs.size() && f.line > 0; ++i) {
      if (map.paragraphs[i].rawLine <= f.line) holder = i;
    }
    if (holder == map.paragraphs.size()) {
      ++bookWide;
    } else {
      ++expected[holder];
    }
  }
  Check(map.bookFindings.size() == bookWide, "the findings about no paragraph go to the book");
  for (std::size_t i = 0; i < map.paragraphs.size(); ++i) {
    Check(map.paragraphs[i].findings.size() == expected[i], "each finding goes to the paragraph of its line");
  }
  for (const std::string& text : map.bookFindings) CheckOneLine(text, "a finding of the map");
  for (const MapParagraph& p : map.paragraphs) {
    for (const std::string& text : p.findings) CheckOneLine(text, "a finding of the map");
  }
}

// What the DOT text holds, read as far as it needs: its node statements
// with their texts, and its edges.
struct Dot {
  std::map<std::string, std::vector<std::string>> nodes;  // name -> its quoted texts, unescaped
  std::vector<std::pair<std::string, std::string>> edges;
  std::vector<std::string> references;                    // nodes named alone, as in "{ rank=source; p1; }"
};

bool IsName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

void ReadStatement(std::string_view statement, std::vector<std::string>& texts, Dot& dot) {
  const std::string_view body = TrimBlanks(statement.substr(0, statement.find('[')));
  const bool attributes = statement.find('[') != std::string_view::npos;
  if (body.find("->") != std::string_view::npos) {
    std::vector<std::string> ends;
    for (std::size_t from = 0;;) {
      const std::size_t arrow = body.find("->", from);
      ends.emplace_back(TrimBlanks(body.substr(from, arrow == std::string_view::npos ? arrow : arrow - from)));
      if (arrow == std::string_view::npos) break;
      from = arrow + 2;
    }
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      Check(IsName(ends[i]) && IsName(ends[i + 1]), "an edge joins two node names: " + std::string(statement));
      dot.edges.emplace_back(ends[i], ends[i + 1]);
    }
  } else if (attributes && IsName(body) && body != "graph" && body != "node" && body != "edge") {
    Check(dot.nodes.count(std::string(body)) == 0, "a node is declared once: " + std::string(body));
    dot.nodes[std::string(body)] = texts;
  } else if (IsName(body) && !attributes) {
    dot.references.emplace_back(body);
  }
  texts.clear();
}

// Braces balance, every quoted text is closed and holds no line break nor
// control character of its own, and statements end with ";" or a brace.
Dot ReadDot(const std::string& text) {
  Dot dot;
  Check(text.rfind("digraph book {\n", 0) == 0, "the DOT text is one directed graph");
  Check(text.size() >= 2 && text.compare(text.size() - 2, 2, "}\n") == 0, "the DOT text ends with the graph");
  int depth = 0;
  std::string statement;
  std::vector<std::string> texts;  // the quoted texts of the statement
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      std::string raw, unescaped;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        raw += text[i];
        if (text[i] == '\\' && i + 1 < text.size()) {
          raw += text[++i];
          unescaped += text[i] == 'n' ? '\n' : text[i];
        } else {
          unescaped += text[i];
        }
      }
      Check(i < text.size(), "a quoted DOT text is closed");
      CheckOneLine(raw, "a quoted DOT text");
      texts.push_back(unescaped);
      statement += "\"\"";
      continue;
    }
    if (c == '{' || c == '}' || c == ';' || c == '\n') {
      ReadStatement(statement, texts, dot);
      statement.clear();
      if (c == '{') ++depth;
      if (c == '}') Check(--depth >= 0, "no DOT brace closes what was not opened");
      continue;
    }
    statement += c;
  }
  Check(depth == 0, "the DOT braces balance");
  Check(TrimBlanks(statement).empty(), "nothing follows the graph");
  return dot;
}

std::size_t TooltipLines(const MapParagraph& p) {
  return 1 + p.fights.size() + p.luck + p.picture + !p.targets.empty() + p.deadEnd + p.unreachable +
         p.findings.size();
}

void CheckDot(const BookMap& map, const std::string& text) {
  const Dot dot = ReadDot(text);
  for (const auto& [from, to] : dot.edges) {
    Check(dot.nodes.count(from) == 1 && dot.nodes.count(to) == 1,
          "an edge joins declared nodes: " + from + " -> " + to);
  }
  for (const std::string& name : dot.references) Check(dot.nodes.count(name) == 1, "a node named is declared: " + name);
  std::int64_t links = 0;
  for (const auto& [from, to] : dot.edges) links += from.rfind("legend_", 0) != 0;
  Check(links == map.linkCount, "one edge per link");
  for (const MapParagraph& p : map.paragraphs) {
    auto node = dot.nodes.find("p" + NumberText(p.number));
    Check(node != dot.nodes.end(), "every paragraph is a node");
    if (node == dot.nodes.end() || node->second.empty()) continue;
    const std::string& tooltip = node->second.back();
    Check(CountByte(tooltip, '\n') + 1 == TooltipLines(p), "a tooltip has one line per thing it says: " + tooltip);
  }
  for (std::int64_t t : map.missingTargets) {
    Check(dot.nodes.count("m" + NumberText(t)) == 1, "every missing target is a node");
  }
}

}  // namespace

int BookMapOne(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  BookInput b = DrawSettings(in);
  // Findings of the input's own, as another caller of AttachFindings might make them.
  std::vector<Finding> extra(in.ConsumeIntegralInRange<std::size_t>(0, 2));
  for (Finding& f : extra) {
    f.line = in.ConsumeIntegralInRange<std::int64_t>(-1, 40);
    f.column = f.line > 0 ? 1 : 0;
    f.message = in.ConsumeRandomLengthString(24);
  }
  DrawBook(in, b);

  BookMap map = BuildBookMap(b.settings);
  CheckGraph(map);
  std::vector<Finding> findings = CheckBook(b.settings, b.textOnly ? nullptr : &b.fileBytes, b.encoding);
  findings.insert(findings.end(), extra.begin(), extra.end());
  CheckAgainstTheBook(map, b, findings);
  AttachFindings(map, findings);
  CheckAttached(map, findings);

  const std::string dot = BookMapDot(map);
  CheckDot(map, dot);
  BookMap again = BuildBookMap(b.settings);
  AttachFindings(again, findings);
  Check(BookMapDot(again) == dot, "the same book gives the same DOT text");
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::BookMapOne)
