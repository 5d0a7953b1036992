#include "conversion/normalise_run_filters.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "conversion/line_origin_recorder.h"
#include "text/byte_runs.h"
#include "text/byte_search.h"
#include "text/in_place_writer.h"

namespace tw {
namespace {

// The repeated replacements as small streaming filters, each feeding the
// next:
//   the blank and tab filters drop a byte that repeats the last one let
//   through;
//   the blank-line filter holds back a blank right after an LF, and drops it
//   when an LF follows (ReplaceUntilGone only ever joins at the end of what
//   is written, so holding back one blank is enough);
//   the empty-line filter counts the LFs at the end of what is written and
//   drops those past max + 1 (a huge max builds no huge pattern).
// They never write more bytes than they have read.
struct RunFilters {
  InPlaceWriter& out;
  std::int64_t keepLfs;
  LineOriginRecorder lines;
  std::size_t inputLine = 0;  // of the byte being read
  char lastIn = '\0';      // last byte let through the blank and tab filters
  bool afterLf = false;    // the blank-line filter last let through an LF
  bool heldBlank = false;  // a blank right after an LF, not yet let through
  std::int64_t lfRun = 0;  // LFs at the end of what is written

  // Away from line breaks every byte but a repeated blank or tab passes all
  // filters unchanged.
  bool AwayFromLineBreak() const { return !afterLf && !heldBlank; }

  void Feed(char c) {
    if ((c == ' ' || c == '\t') && c == lastIn) return;
    lastIn = c;
    BlankLines(c);
    if (c == '\n') ++inputLine;  // the LF itself belongs to the line it ends
  }

  // Bytes that pass every filter unchanged, none of them an LF.
  void Passed(std::size_t from, std::size_t count) {
    out.Move(from, count);
    lines.Wrote(inputLine);
  }

  void Finish() {
    if (heldBlank) LimitEmptyLines(' ');
  }

 private:
  void BlankLines(char c) {
    if (heldBlank) {
      heldBlank = false;
      if (c == '\n') return;  // LF blank LF: the first LF stands for all three
      LimitEmptyLines(' ');
      afterLf = false;
    }
    if (c == ' ' && afterLf) {
      heldBlank = true;
      return;
    }
    afterLf = c == '\n';
    LimitEmptyLines(c);
  }

  void LimitEmptyLines(char c) {
    if (c == '\n') {
      if (++lfRun > keepLfs) return;
      lines.WroteLf(inputLine);
    } else {
      lfRun = 0;
      lines.Wrote(inputLine);
    }
    out.Put(c);
  }
};

}  // namespace

void TidyRuns(std::string& text, std::int64_t maxEmptyLines, LineMap* origins) {
  InPlaceWriter out(text);
  const std::string_view in(text);  // from the reading place on, as it was
  RunFilters filters{out, std::max<std::int64_t>(maxEmptyLines, 0) + 1, LineOriginRecorder(origins)};
  std::size_t i = 0;
  while (i < in.size()) {
    if (filters.AwayFromLineBreak()) {
      // The bytes before the next LF or repeated blank or tab pass whole.
      const std::size_t stop = FindByteOrRepeat(in, i, '\n', std::array{' ', '\t'}, filters.lastIn);
      if (stop > i) {
        filters.lastIn = in[stop - 1];
        filters.Passed(i, stop - i);
        i = stop;
        if (i == in.size()) break;
      }
    }
    const char c = in[i];
    if ((c == ' ' || c == '\t') && c == filters.lastIn) {
      // A repeated blank or tab changes nothing, whatever the state.
      i = RunEnd(in, i, c);
      continue;
    }
    filters.Feed(c);
    ++i;
  }
  filters.Finish();
  out.Finish();
}

}  // namespace tw
