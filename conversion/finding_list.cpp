/*
 * Collects findings under their codes and turns them into one report sorted by place. push_back
 * either keeps a finding with a running order number or merely counts it. Prune cuts a code's kept
 * entries to the limit and records the last place left, which Wants then compares against. Append
 * merges another list, and Take comes last.
 */
#include "conversion/finding_list.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace tw {
namespace {

auto PlaceKey(const Finding& f) { return std::tie(f.line, f.column); }

}  // namespace

std::int64_t CheckReport::Count() const {
  std::int64_t count = static_cast<std::int64_t>(findings.size());
  for (const UnlistedFindings& u : unlisted) count += u.count;
  return count;
}

bool CheckReport::Has(bool warnings) const {
  auto counts = [warnings](Severity s) { return s == Severity::Error || (warnings && s == Severity::Warning); };
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return counts(f.severity); }) ||
         std::any_of(unlisted.begin(), unlisted.end(), [&](const UnlistedFindings& u) { return counts(u.severity); });
}

FindingList::FindingList(std::int64_t perCode, bool notes) : perCode_(std::max<std::int64_t>(perCode, 0)), notes_(notes) {}

// Creates the code on first use. The severity given then stays, and Take reports the unlisted
// findings under it.
FindingList::Code& FindingList::CodeOf(std::string_view code, Severity severity) {
  auto it = codes_.find(code);
  if (it == codes_.end()) {
    it = codes_.emplace(std::string(code), Code{}).first;
    it->second.severity = severity;
  }
  return it->second;
}

// Looks up without creating, so asking leaves no empty code behind; an unknown code goes on as
// null.
bool FindingList::Wants(std::string_view code, Severity severity, std::int64_t line, std::int64_t column) const {
  auto it = codes_.find(code);
  return WantsIn(it == codes_.end() ? nullptr : &it->second, severity, line, column);
}

bool FindingList::WantsIn(const Code* code, Severity severity, std::int64_t line, std::int64_t column) const {
  if (severity == Severity::Note && !notes_) return false;
  if (perCode_ == 0 || code == nullptr || !code->full) return true;
  // A later finding loses a tie of places, so it is listed only before the last one listed.
  return std::tie(line, column) < std::tie(code->lastLine, code->lastColumn);
}

void FindingList::Count(std::string_view code, Severity severity) {
  if (severity == Severity::Note && !notes_) return;
  CountIn(CodeOf(code, severity), severity);
}

void FindingList::CountIn(Code& code, Severity severity, std::int64_t findings) {
  if (severity == Severity::Note && !notes_) return;
  code.unlisted += findings;
  size_ += static_cast<std::size_t>(findings);
  if (severity == Severity::Error) errors_ += static_cast<std::size_t>(findings);
}

// Creates the code if need be. Map nodes stay put when others are inserted, so the pointer holds
// while the list grows.
FindingList::CodeHandle FindingList::Handle(std::string_view code, Severity severity) {
  return {&CodeOf(code, severity), severity};
}

bool FindingList::Wants(CodeHandle code, std::int64_t line, std::int64_t column) const {
  return WantsIn(code.code_, code.severity_, line, column);
}

void FindingList::Count(CodeHandle code, std::int64_t findings) { CountIn(*code.code_, code.severity_, findings); }

void FindingList::push_back(Finding finding) {
  if (finding.severity == Severity::Note && !notes_) return;
  // The totals rise before the limit is applied, so they include findings that end up unlisted.
  ++size_;
  if (finding.severity == Severity::Error) ++errors_;
  if (!Wants(finding.code, finding.severity, finding.line, finding.column)) {
    ++CodeOf(finding.code, finding.severity).unlisted;
    return;
  }
  Code& code = CodeOf(finding.code, finding.severity);
  code.kept.push_back({std::move(finding), next_++});
  // Waiting for twice the limit spreads the cost: at 20 per code, a cut at 40 leaves 20, and 20
  // more must be kept before the next.
  if (perCode_ > 0 && static_cast<std::int64_t>(code.kept.size()) >= 2 * perCode_) Prune(code);
}

// Keeps the first perCode findings of the code by place and remembers the
// place of the last of them.
void FindingList::Prune(Code& code) {
  const auto limit = static_cast<std::size_t>(perCode_);
  if (perCode_ == 0 || code.kept.size() < limit) return;
  auto before = [](const Entry& a, const Entry& b) {
    return std::tie(a.finding.line, a.finding.column, a.order) < std::tie(b.finding.line, b.finding.column, b.order);
  };
  // Only the split matters here, not a full sort: with 40 kept and a limit of 20, the 20th by
  // place lands at index 19 and the 20 after it become unlisted.
  std::nth_element(code.kept.begin(), code.kept.begin() + static_cast<std::ptrdiff_t>(limit - 1), code.kept.end(),
                   before);
  code.unlisted += static_cast<std::int64_t>(code.kept.size() - limit);
  code.kept.resize(limit);
  const Finding& last = code.kept[limit - 1].finding;
  code.full = true;
  std::tie(code.lastLine, code.lastColumn) = PlaceKey(last);
}

void FindingList::Append(FindingList&& later) {
  for (auto& [name, theirs] : later.codes_) {
    Code& ours = CodeOf(name, theirs.severity);
    ours.unlisted += theirs.unlisted;
    // Shifting their order past ours settles ties in our favour: with next_ at 5, their 2 becomes
    // 7. So next_ may only grow after the loop.
    for (Entry& e : theirs.kept) ours.kept.push_back({std::move(e.finding), next_ + e.order});
    // The entries moved in may bring the last listed place forward, so it is worked out again.
    if (theirs.full || ours.full) Prune(ours);
  }
  next_ += later.next_;
  size_ += later.size_;
  errors_ += later.errors_;
  later.codes_.clear();
  later.next_ = 0;
  later.size_ = 0;
  later.errors_ = 0;
}

CheckReport FindingList::Take() && {
  CheckReport report;
  std::vector<Entry> listed;
  for (auto& [name, code] : codes_) {
    // More than the limit may be kept between cuts, so this one must come before unlisted is read:
    // 39 kept at a limit of 20 adds 19.
    Prune(code);
    if (code.unlisted > 0) report.unlisted.push_back({name, code.severity, code.unlisted});
    std::move(code.kept.begin(), code.kept.end(), std::back_inserter(listed));
  }
  std::sort(listed.begin(), listed.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.finding.line, a.finding.column, a.order) < std::tie(b.finding.line, b.finding.column, b.order);
  });
  report.findings.reserve(listed.size());
  for (Entry& e : listed) report.findings.push_back(std::move(e.finding));
  codes_.clear();
  return report;
}

}  // namespace tw
