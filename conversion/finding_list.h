// The findings of one check, kept within a limit per code.
//
// A book can hold hundreds of thousands of broken links; nobody reads more
// than the first few, so each code keeps its first `perCode` findings by
// place (as compilers stop listing errors at a limit) and only counts the
// rest.  Memory stays bounded however many there are, and a family that
// asks `Wants` first need not even build the texts of a finding that would
// be dropped.  The report lists the findings by line, then column; findings
// at one place keep the order in which the families reported them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/finding.h"

namespace tw {

// The findings listed by default for each code.
inline constexpr std::int64_t kDefaultFindingsPerCode = 20;

// How many findings of one code were found beyond those listed.
struct UnlistedFindings {
  std::string code;
  Severity severity = Severity::Warning;
  std::int64_t count = 0;
};

struct CheckReport {
  std::vector<Finding> findings;           // listed, by place
  std::vector<UnlistedFindings> unlisted;  // by code, in the order of the codes' names
  bool readsAsWindows1252 = false;         // read as UTF-8, the file is not, but it reads as Windows-1252 text
  bool readsAsUtf8 = false;                // read as Windows-1252, the file is UTF-8 text

  // Every finding, listed or not.
  std::int64_t Count() const;
  // True when any finding, listed or not, is an error (or, with `warnings`, a warning).
  bool Has(bool warnings) const;
};

class FindingList {
  struct Code;

 public:
  // perCode 0 keeps every finding; without `notes`, notes are left out.
  explicit FindingList(std::int64_t perCode = 0, bool notes = true);

  // False when a finding of `code` at (line, column) would not be listed:
  // the caller may then only Count it.
  bool Wants(std::string_view code, Severity severity, std::int64_t line, std::int64_t column) const;
  void Count(std::string_view code, Severity severity);

  // A code and its severity looked up once, for a family that asks about
  // many findings of it.  Valid until Take, or until the list is appended
  // to another.
  class CodeHandle {
    friend class FindingList;
    Code* code_;
    Severity severity_;
    CodeHandle(Code* code, Severity severity) : code_(code), severity_(severity) {}
  };
  CodeHandle Handle(std::string_view code, Severity severity);
  bool Wants(CodeHandle code, std::int64_t line, std::int64_t column) const;
  void Count(CodeHandle code, std::int64_t findings = 1);

  void push_back(Finding finding);
  void reserve(std::size_t) {}
  std::size_t size() const { return size_; }  // findings reported so far, listed or not
  bool HasErrors() const { return errors_ > 0; }  // listed or not

  // Takes the findings of `later`, which the report puts after these where
  // both have findings at one place.
  void Append(FindingList&& later);

  CheckReport Take() &&;

 private:
  struct Entry {
    Finding finding;
    std::uint64_t order;  // the order of the report, for findings at one place
  };
  struct Code {
    std::vector<Entry> kept;
    std::int64_t unlisted = 0;
    Severity severity = Severity::Warning;
    bool full = false;               // `last` holds the place of the last finding listed
    std::int64_t lastLine = 0, lastColumn = 0;
  };
  Code& CodeOf(std::string_view code, Severity severity);
  bool WantsIn(const Code* code, Severity severity, std::int64_t line, std::int64_t column) const;  // code may be null
  void CountIn(Code& code, Severity severity, std::int64_t findings = 1);
  void Prune(Code& code);

  std::int64_t perCode_;
  bool notes_;
  std::uint64_t next_ = 0;
  std::size_t size_ = 0;
  std::size_t errors_ = 0;
  std::map<std::string, Code, std::less<>> codes_;
};

}  // namespace tw
