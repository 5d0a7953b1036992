// Stage 7: where each paragraph starts, which numbers are missing, and where
// the book ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/number_lines.h"

namespace tw {

// Entries 0 to NPAR + 1.  From stage 7 until the book file is built, entry n
// is the 1-based position in the text of the LF before paragraph n's number
// line (0 for paragraph 0, a missing number, and a paragraph whose number
// line opens the text); entry NPAR + 1 is the text's length.  Afterwards the
// entries are file offsets.  `found[n]` tells whether paragraph n exists
// (entries 0 and NPAR + 1 count as found).
struct ParagraphTable {
  std::vector<std::int64_t> entries;
  std::vector<bool> found;
  std::string missing;  // "-150-200", or empty
};

// NPAR: the highest index minus 1.
std::int64_t ParagraphCount(const ParagraphTable& table);

// Searches paragraphs 1, 2, ... each after the one before, until two
// consecutive numbers are absent.  The table grows as far as the book goes.
// The lines at `wrapNumberLines` (as FormatForScreen reports them) hold a
// number only because the wrap broke a line there: they start no paragraph.
ParagraphTable FindParagraphs(std::string_view text, std::span<const std::size_t> wrapNumberLines = {});

// FindParagraphs on the number lines of `text` indexed already (line break LF).
ParagraphTable FindParagraphs(std::string_view text, const NumberLineIndex& numberLines);

// "Found N paragraphs", the missing-paragraph line, "Inserted N Goto-Paragraph marks".
std::vector<std::string> ParagraphLogLines(const ParagraphTable& table, std::string_view text);

// The same lines with the marks (every ">" of the text) counted already.
std::vector<std::string> ParagraphLogLines(const ParagraphTable& table, std::uint64_t gotoMarks);

}  // namespace tw
