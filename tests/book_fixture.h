// A formatted book with paragraphs 1..npar (those in `absent` left out) and
// its table of positions, as paragraph detection leaves them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/paragraphs.h"
#include "text/text.h"

namespace tw {

struct Book {
  std::string text;
  ParagraphTable table;
};

inline std::string PlainParagraphLine(int n) { return "Text " + NumberText(n) + "."; }

template <typename LineOf = std::string (*)(int)>
Book MakeBook(int npar, const std::vector<int>& absent = {}, LineOf lineOf = PlainParagraphLine) {
  Book b;
  b.text = "Intro\n";
  b.table.entries.assign(static_cast<std::size_t>(npar) + 2, 0);
  b.table.found.assign(static_cast<std::size_t>(npar) + 2, true);
  for (int n = 1; n <= npar; ++n) {
    if (std::find(absent.begin(), absent.end(), n) != absent.end()) {
      b.table.found[static_cast<std::size_t>(n)] = false;
      continue;
    }
    // The 1-based position of the LF before the number line.
    b.table.entries[static_cast<std::size_t>(n)] = static_cast<std::int64_t>(b.text.size());
    b.text += NumberText(n) + "\n" + lineOf(n) + "\n";
  }
  b.text += "\n";
  b.table.entries.back() = static_cast<std::int64_t>(b.text.size());
  return b;
}

}  // namespace tw
