#include "conversion/paragraphs.h"

#include <algorithm>

#include "conversion/marks.h"
#include "conversion/number_lines.h"
#include "text/byte_words.h"
#include "text/text.h"

namespace tw {

std::int64_t ParagraphCount(const ParagraphTable& table) {
  return table.entries.size() < 2 ? 0 : static_cast<std::int64_t>(table.entries.size()) - 2;
}

ParagraphTable FindParagraphs(std::string_view text, std::span<const std::size_t> wrapNumberLines) {
  return FindParagraphs(text, IndexNumberLines(text, "\n", wrapNumberLines));
}

ParagraphTable FindParagraphs(std::string_view text, const NumberLineIndex& index) {
  // The index reads the text as if an LF stood before its first byte, so a
  // number line that opens the text is found, with position 0.  The digit
  // index of a number line equals the 1-based position of the LF before it.
  ParagraphTable table;
  // Each found paragraph has a number line of its own, at most the highest
  // number, and no two missing ones follow each other: the table is sized
  // once, not doubled as it grows.
  const std::uint64_t mostParagraphs = std::min<std::uint64_t>(HighestLineNumber(index), 2 * NumberLineCount(index) + 1);
  table.entries.reserve(static_cast<std::size_t>(mostParagraphs) + 2);
  table.found.reserve(static_cast<std::size_t>(mostParagraphs) + 2);
  table.entries.push_back(0);
  table.found.push_back(true);
  std::vector<std::int64_t> missing;
  std::int64_t start = 0;
  for (std::int64_t n = 1;; ++n) {
    const std::int64_t position = FindNumberLine(index, static_cast<std::uint64_t>(n), start);
    if (position >= 0) {
      table.entries.push_back(position);
      table.found.push_back(true);
      start = position + 1;
      continue;
    }
    if (!table.found[static_cast<std::size_t>(n - 1)]) {
      // Two absent numbers in a row: the book ends before the first of them.
      table.entries[static_cast<std::size_t>(n - 1)] = static_cast<std::int64_t>(text.size());
      table.found[static_cast<std::size_t>(n - 1)] = true;
      missing.pop_back();
      break;
    }
    table.entries.push_back(0);
    table.found.push_back(false);
    missing.push_back(n);
  }
  for (std::int64_t n : missing) table.missing += "-" + NumberText(n);
  return table;
}

std::vector<std::string> ParagraphLogLines(const ParagraphTable& table, std::string_view text) {
  return ParagraphLogLines(table, CountBytesWide(text, kGotoMark));
}

std::vector<std::string> ParagraphLogLines(const ParagraphTable& table, std::uint64_t gotoMarks) {
  std::vector<std::string> lines;
  lines.push_back("Found " + NumberText(ParagraphCount(table)) + " paragraphs");
  lines.push_back(table.missing.empty() ? "All paragraphs complete" : "[!] Empty paragraphs found: " + table.missing);
  lines.push_back("Inserted " + NumberText(static_cast<std::int64_t>(gotoMarks)) + " Goto-Paragraph marks");
  return lines;
}

}  // namespace tw
