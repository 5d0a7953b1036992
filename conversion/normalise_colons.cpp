#include "conversion/normalise_colons.h"

#include "text/in_place_writer.h"
#include "text/text.h"

namespace tw {
namespace {

bool EndsWith(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && text.substr(text.size() - word.size()) == word;
}

// When neither word holds a blank or a colon and neither ends the other, the
// occurrences of both never overlap, neither pass makes or breaks one of the
// other's, and each " :" follows at most one of the words: then one walk
// over the colons does both passes.
bool OneWalkDoesBoth(std::string_view first, std::string_view second) {
  auto plain = [](std::string_view word) { return word.find_first_of(" :") == std::string_view::npos; };
  return plain(first) && plain(second) && !EndsWith(first, second) && !EndsWith(second, first);
}

}  // namespace

void CloseUpColons(std::string& text, std::string_view first, std::string_view second) {
  if (!OneWalkDoesBoth(first, second)) {
    ReplaceAllInPlace(text, std::string(first) + " :", std::string(first) + ":");
    ReplaceAllInPlace(text, std::string(second) + " :", std::string(second) + ":");
    return;
  }
  InPlaceWriter out(text);
  // From `kept` on the bytes are still where they were; the word before a
  // blank removed here lies after the last colon, so it is read unmoved.
  const std::string_view in(text);
  std::size_t kept = 0;
  for (std::size_t colon = in.find(':'); colon != std::string_view::npos; colon = in.find(':', colon + 1)) {
    if (colon == 0 || in[colon - 1] != ' ') continue;
    const std::string_view before = in.substr(0, colon - 1);
    if (!EndsWith(before, first) && !EndsWith(before, second)) continue;
    out.Move(kept, colon - 1 - kept);  // and the blank goes
    kept = colon;
  }
  out.Move(kept, in.size() - kept);
  out.Finish();
}

}  // namespace tw
