#include "conversion/normalise_first_pass.h"

#include <array>
#include <string_view>

#include "text/byte_runs.h"
#include "text/byte_search.h"
#include "text/in_place_writer.h"

namespace tw {
namespace {

// One pass that stops only at the bytes in `special`: CR, no-break space
// and, when asked, TAB.
template <std::size_t N>
void RewriteSpecialBytes(std::string& text, const std::array<char, N>& special) {
  InPlaceWriter out(text);
  const std::string_view in(text);  // from the reading place on, as it was
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t next = FindAnyByte(in, i, special);
    out.Move(i, next - i);
    i = next;
    if (i == in.size()) break;
    if (in[i] == '\r' && (i + 1 == in.size() || in[i + 1] != '\n')) {
      out.Put('\r');  // a lone CR stays
      ++i;
    } else if (in[i] == '\r') {
      // CR LF becomes LF.  Most come alone: a run is measured only when a
      // second pair follows.
      const bool run = i + 2 < in.size() && in[i + 2] == '\r';
      const std::size_t end = run ? PairRunEnd(in, i, '\r', '\n') : i + 2;
      out.Fill('\n', (end - i) / 2);
      i = end;
    } else {
      // A no-break space or a tab becomes a blank; likewise.
      const bool run = i + 1 < in.size() && in[i + 1] == in[i];
      const std::size_t end = run ? RunEnd(in, i, in[i]) : i + 1;
      out.Fill(' ', end - i);
      i = end;
    }
  }
  out.Finish();
}

}  // namespace

void PlainLineBreaks(std::string& text, bool tabsToSpaces) {
  if (tabsToSpaces) {
    RewriteSpecialBytes(text, std::array{'\r', '\xA0', '\t'});
  } else {
    RewriteSpecialBytes(text, std::array{'\r', '\xA0'});
  }
}

}  // namespace tw
