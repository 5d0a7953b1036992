#include "conversion/found_paragraphs.h"

#include <algorithm>

namespace tw {

FoundParagraphs::FoundParagraphs(const ParagraphTable& table) : table_(&table) {
  const std::size_t npar = static_cast<std::size_t>(ParagraphCount(table));
  for (std::size_t n = 1; n <= npar; ++n) {
    if (table.found[n]) {
      ++size_;
    } else {
      foundBeforeMissing_.push_back(size_);
    }
  }
}

FoundParagraphs::value_type FoundParagraphs::operator[](std::size_t k) const {
  // The k-th found paragraph comes after the missing numbers that have at
  // most k found ones before them.
  const auto missingBefore = static_cast<std::size_t>(
      std::upper_bound(foundBeforeMissing_.begin(), foundBeforeMissing_.end(), k) - foundBeforeMissing_.begin());
  const std::size_t n = k + 1 + missingBefore;
  return {static_cast<std::size_t>(table_->entries[n]), static_cast<std::int64_t>(n)};
}

}  // namespace tw
