#include "conversion/normalise_hyphens.h"

#include <algorithm>
#include <bit>

#include "text/byte_runs.h"
#include "text/in_place_writer.h"
#include "text/text.h"

namespace tw {
namespace {

// Exactly as the rule says, pass after pass.
void RepairPassByPass(std::string& text, const HyphenForms& h) {
  for (const BrokenForm& form : h.forms) {
    if (text.find('-') == std::string::npos) return;
    ReplaceAllInPlace(text, form.broken, form.word);
  }
}

// Whether an occurrence around one of the hyphens at `a` < `b` may reach
// the other: all bytes between them are letters of one word, and fewer
// than its length.  Two hyphens side by side stay for good (each would
// need the other gone first), so they act on nothing.
bool Linked(const HyphenForms& h, std::string_view text, std::size_t a, std::size_t b) {
  const std::size_t gap = b - a - 1;
  if (gap == 0 || gap >= h.reach) return false;
  for (std::size_t w = 0; w < 2; ++w) {
    if (gap >= h.words[w].size()) continue;
    std::size_t i = a + 1;
    while (i < b && h.letters[w][static_cast<unsigned char>(text[i])]) ++i;
    if (i == b) return true;
  }
  return false;
}

// Whether a broken form occurs around the hyphen.  Only the forms whose
// letters next to the hyphen match are compared whole; most hyphens leave
// none.
bool RepairedAlone(const HyphenForms& h, std::string_view text, std::size_t hyphen) {
  if (hyphen == 0 || hyphen + 1 >= text.size()) return false;
  for (std::uint64_t forms = h.endsBefore[static_cast<unsigned char>(text[hyphen - 1])] &
                             h.startsAfter[static_cast<unsigned char>(text[hyphen + 1])];
       forms != 0; forms &= forms - 1) {
    const BrokenForm& form = h.forms[static_cast<std::size_t>(std::countr_zero(forms))];
    if (hyphen >= form.split && form.before.At(text, hyphen - form.split) && form.after.At(text, hyphen + 1)) {
      return true;
    }
  }
  return false;
}

// The passes done from the text's hyphens, for words without a hyphen of
// their own.  Then every broken form holds exactly one hyphen, and the bytes
// that one of its occurrences covers are that hyphen and letters of its word.
// So two hyphens can only act on each other (an occurrence around one
// covering the other once it is gone, or occurrences around both overlapping
// in one pass) when fewer than the word's length of its letters separate
// them.  Hyphens linked that way form a group; every other hyphen stands
// alone, and the first pass whose broken form occurs around it removes it,
// judged on the text as it is.  A group is run through the passes exactly on
// a copy of its stretch of text, bounded by its neighbours.
void RepairFromHyphens(std::string& text, const HyphenForms& h) {
  InPlaceWriter out(text);
  // From `kept` on the bytes are still where they were, and a decision reads
  // only those (the letters of a form never reach back past a hyphen).
  const std::string_view in(text);
  std::size_t kept = 0;
  auto keepUpTo = [&](std::size_t end) {
    out.Move(kept, end - kept);
    kept = end;
  };
  std::string piece;
  std::size_t floor = 0;  // one past the last hyphen seen
  for (std::size_t first = in.find('-'); first != std::string_view::npos;) {
    if (first + 1 < in.size() && in[first + 1] == '-') {
      // Hyphens side by side stay for good, and no occurrence around
      // another hyphen can cover one of them: passed over as they are.
      floor = RunEnd(in, first, '-');
      first = in.find('-', floor);
      continue;
    }
    std::size_t last = first;
    bool formAround = RepairedAlone(h, in, first);
    std::size_t next = in.find('-', first + 1);
    while (next != std::string_view::npos && Linked(h, in, last, next)) {
      formAround = formAround || RepairedAlone(h, in, next);
      last = next;
      next = in.find('-', next + 1);
    }
    if (!formAround) {
      // No broken form occurs around any hyphen of the group, so no pass
      // changes it: its bytes wait to be kept with those after it.
      floor = last + 1;
      first = next;
      continue;
    }
    if (last == first) {
      keepUpTo(first);  // and the hyphen goes
    } else {
      // The stretch from the hyphen before to the one after, at most a
      // word's length either side: every occurrence around the group lies
      // inside it, and it holds no other hyphen.  It is read before the
      // bytes before the group move over its start.
      const std::size_t from = std::max(floor, first - std::min(first, h.reach));
      const std::size_t end = next == std::string_view::npos ? in.size() : next;
      const std::size_t to = std::min(end, last + 1 + h.reach);
      piece.assign(in.substr(from, to - from));
      RepairPassByPass(piece, h);
      // Only hyphens go: the bytes around the group come out as they went in.
      const std::size_t lead = first - from;
      const std::size_t trail = to - last - 1;
      keepUpTo(first);
      out.Append(std::string_view(piece).substr(lead, piece.size() - lead - trail));
    }
    kept = last + 1;
    floor = last + 1;
    first = next;
  }
  keepUpTo(in.size());
  out.Finish();
}

}  // namespace

HyphenForms MakeHyphenForms(std::string_view first, std::string_view second) {
  HyphenForms h;
  h.words[0] = first;
  h.words[1] = second;
  for (std::size_t w = 0; w < 2; ++w) {
    const std::string_view word(h.words[w]);
    // A hyphen after the 1st to the last-but-two letter.
    for (std::size_t split = 1; split + 2 <= word.size(); ++split) {
      h.forms.push_back({std::string(word.substr(0, split)) + "-" + std::string(word.substr(split)), std::string(word),
                         split, ShortPattern(word.substr(0, split)), ShortPattern(word.substr(split))});
    }
    for (char c : word) h.letters[w][static_cast<unsigned char>(c)] = true;
    h.reach = std::max(h.reach, word.size());
  }
  h.fromHyphens = !h.forms.empty() && h.forms.size() <= 64 && first.find('-') == std::string_view::npos &&
                  second.find('-') == std::string_view::npos;
  for (std::size_t f = 0; f < h.forms.size() && h.fromHyphens; ++f) {
    const BrokenForm& form = h.forms[f];
    h.endsBefore[static_cast<unsigned char>(form.word[form.split - 1])] |= std::uint64_t{1} << f;
    h.startsAfter[static_cast<unsigned char>(form.word[form.split])] |= std::uint64_t{1} << f;
  }
  return h;
}

void RepairHyphens(std::string& text, const HyphenForms& forms) {
  if (forms.fromHyphens) {
    RepairFromHyphens(text, forms);
  } else {
    RepairPassByPass(text, forms);
  }
}

}  // namespace tw
