// The book check of any raw file, with settings drawn from the input (see
// fuzz/book_input.h), and the invariants its readers rely on: every finding
// points into the raw file as an editor counts it, the findings come sorted
// and the same each time, each is one line of valid UTF-8, and a report
// within limits (drawn from the input too) lists and counts them as it says.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/book_check.h"
#include "fuzz/book_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/one_line_check.h"
#include "text/text.h"

namespace tw::fuzz {
namespace {

// The findings about a number that stands in the raw file, which they point at.
bool PointsAtItsNumber(const std::string& code) {
  for (const char* c : {"link-out-of-range", "link-to-missing", "unreachable", "dead-end", "paragraph-duplicate",
                        "paragraph-out-of-order"}) {
    if (code == c) return true;
  }
  return false;
}

std::string Place(const Finding& f) {
  return f.code + " at " + NumberText(f.line) + ":" + NumberText(f.column) + ": " + f.message;
}

bool SameFindings(const std::vector<Finding>& a, const std::vector<Finding>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].column != b[i].column || a[i].severity != b[i].severity ||
        a[i].code != b[i].code || a[i].message != b[i].message || a[i].hint != b[i].hint) {
      return false;
    }
  }
  return true;
}

// The report within limits lists, for each code, the first findings of
// that code among all of them, in the same order, and counts the rest.
void CheckLimited(const std::vector<Finding>& all, const FindingLimits& limits, const CheckReport& report) {
  std::vector<Finding> listed;
  std::map<std::string, std::int64_t> seen, unlisted;
  for (const Finding& f : all) {
    if (f.severity == Severity::Note && !limits.notes) continue;
    if (limits.perCode == 0 || ++seen[f.code] <= limits.perCode) {
      listed.push_back(f);
    } else {
      ++unlisted[f.code];
    }
  }
  Check(SameFindings(listed, report.findings), "the report lists the first findings of each code");
  std::int64_t count = static_cast<std::int64_t>(listed.size());
  std::vector<std::string> codes;
  for (const UnlistedFindings& u : report.unlisted) {
    Check(u.count > 0 && unlisted[u.code] == u.count, "the report counts the findings it does not list: " + u.code);
    codes.push_back(u.code);
    count += u.count;
  }
  Check(codes.size() == unlisted.size() && std::is_sorted(codes.begin(), codes.end()),
        "each code with findings left out is counted once, in the order of the codes");
  Check(report.Count() == count, "the report's count is that of every finding");
}

}  // namespace

int BookCheckOne(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  BookInput b = DrawSettings(in);
  const int limit = in.ConsumeIntegralInRange<int>(0, 9);
  const FindingLimits limits{limit % 5, limit >= 5};
  DrawBook(in, b);
  const std::string* file = b.textOnly ? nullptr : &b.fileBytes;
  const std::vector<Finding> findings = CheckBook(b.settings, file, b.encoding);
  CheckLimited(findings, limits, CheckBook(b.settings, file, b.encoding, limits));

  const std::vector<std::string_view> rawLines = RawLines(b.settings.rawText);
  const auto lines = static_cast<std::int64_t>(rawLines.size());
  const Finding* previous = nullptr;
  for (const Finding& f : findings) {
    Check(!f.code.empty() && !f.message.empty(), "a finding has a code and a message: " + Place(f));
    if (f.line == 0) {
      Check(f.column == 0, "a book-wide finding has no column: " + Place(f));
    } else {
      Check(f.line >= 1 && f.line <= lines, "a finding's line is a line of the raw file: " + Place(f));
      const std::string_view line = f.line >= 1 && f.line <= lines ? rawLines[static_cast<std::size_t>(f.line - 1)] : "";
      const auto at = static_cast<std::size_t>(f.column - 1);
      Check(f.column >= 1 && at <= line.size(), "a finding's column is in its line: " + Place(f));
      // Pairs of the input may write digits that the raw file lacks.
      if (PointsAtItsNumber(f.code) && !b.ownPairs) {
        Check(f.column >= 1 && at < line.size() && IsDigit(line[at]), "a finding points at its number: " + Place(f));
      }
    }
    if (previous != nullptr) {
      Check(previous->line < f.line || (previous->line == f.line && previous->column <= f.column),
            "findings are sorted by place: " + Place(*previous) + " before " + Place(f));
    }
    previous = &f;
    CheckOneLine(f.message, "a message");
    CheckOneLine(f.hint, "a hint");
    const std::string text = FindingText("raw.txt", f);
    Check(CountByte(text, '\n') == (f.hint.empty() ? 1u : 2u), "a finding is printed on its line: " + text);
  }
  Check(SameFindings(findings, CheckBook(b.settings, file, b.encoding)), "a second check finds the same");
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::BookCheckOne)
