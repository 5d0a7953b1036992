// The found paragraphs of a table from stage 7, as the sorted sequence of
// (digit offset of the number line, number) that they make: found
// paragraphs rise through the text with their numbers.  The pairs are read
// from the table when asked for; only the missing numbers are kept, to count
// the found ones off, so a book of very many paragraphs costs next to
// nothing more.  The table must outlive the sequence and stay as it is.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "conversion/paragraphs.h"

namespace tw {

class FoundParagraphs {
 public:
  using value_type = std::pair<std::size_t, std::int64_t>;  // (digit offset, number)

  // What -> reaches: a pair made on the spot, as none is stored.
  struct Arrow {
    value_type pair;
    const value_type* operator->() const { return &pair; }
  };

  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = FoundParagraphs::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;
    using pointer = Arrow;

    iterator() = default;
    iterator(const FoundParagraphs* found, std::size_t k) : found_(found), k_(static_cast<difference_type>(k)) {}

    value_type operator*() const { return (*found_)[static_cast<std::size_t>(k_)]; }
    Arrow operator->() const { return {**this}; }
    value_type operator[](difference_type d) const { return *(*this + d); }

    iterator& operator++() { return *this += 1; }
    iterator& operator--() { return *this -= 1; }
    iterator operator++(int) { return std::exchange(*this, *this + 1); }
    iterator operator--(int) { return std::exchange(*this, *this - 1); }
    iterator& operator+=(difference_type d) {
      k_ += d;
      return *this;
    }
    iterator& operator-=(difference_type d) { return *this += -d; }
    friend iterator operator+(iterator it, difference_type d) { return it += d; }
    friend iterator operator+(difference_type d, iterator it) { return it += d; }
    friend iterator operator-(iterator it, difference_type d) { return it -= d; }
    friend difference_type operator-(const iterator& a, const iterator& b) { return a.k_ - b.k_; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.k_ == b.k_; }
    friend std::strong_ordering operator<=>(const iterator& a, const iterator& b) { return a.k_ <=> b.k_; }

   private:
    const FoundParagraphs* found_ = nullptr;
    difference_type k_ = 0;
  };

  FoundParagraphs() = default;
  explicit FoundParagraphs(const ParagraphTable& table);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The k-th found paragraph (from 0), k below size().
  value_type operator[](std::size_t k) const;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size_}; }

 private:
  const ParagraphTable* table_ = nullptr;
  std::size_t size_ = 0;
  // For each missing number, rising, how many found paragraphs come before it.
  std::vector<std::size_t> foundBeforeMissing_;
};

}  // namespace tw
