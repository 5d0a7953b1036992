#include "conversion/book_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iterator>
#include <system_error>

#include "conversion/book_check_book.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {

std::vector<Finding> CheckBook(const ConversionSettings& settings, const std::string* fileBytes,
                               RawEncoding encoding) {
  std::vector<Finding> findings;
  if (fileBytes != nullptr && IsNotText(*fileBytes, findings)) return findings;
  const CheckedBook book = ReadBook(settings);
  // The families only read the book: the fights and luck and the encoding
  // are checked beside the paragraphs and links when a thread can be had,
  // and their findings follow in the same order as one after the other.
  auto fightsAndEncoding = [&] {
    std::vector<Finding> found;
    CheckFightsAndLuck(book, found);
    if (fileBytes != nullptr) CheckEncoding(*fileBytes, encoding, found);
    return found;
  };
  std::future<std::vector<Finding>> besides;
  try {
    besides = std::async(std::launch::async, fightsAndEncoding);
  } catch (const std::system_error&) {
    // checked below, after the others
  }
  CheckParagraphs(book, findings);
  CheckLinks(book, findings);
  std::vector<Finding> found = besides.valid() ? besides.get() : fightsAndEncoding();
  findings.insert(findings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  CheckPictures(book, findings);
  SortFindings(findings);
  return findings;
}

void SortFindings(std::vector<Finding>& findings) {
  auto before = [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  };
  // The families mostly report in the order of the text already.
  if (std::is_sorted(findings.begin(), findings.end(), before)) return;
  // Small keys are sorted and each finding is moved once: merging the
  // findings themselves would move their texts many times over.
  struct Key {
    std::int64_t line, column;
    std::size_t index;  // keeps the sort stable
  };
  std::vector<Key> keys;
  keys.reserve(findings.size());
  for (std::size_t i = 0; i < findings.size(); ++i) keys.push_back({findings[i].line, findings[i].column, i});
  auto keyBefore = [](const Key& a, const Key& b) {
    if (a.line != b.line) return a.line < b.line;
    return a.column != b.column ? a.column < b.column : a.index < b.index;
  };
  // Each family reports in the order of the text, so the keys are a few
  // sorted runs: neighbouring runs are merged until one is left.
  std::vector<std::size_t> runStarts = {0};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keyBefore(keys[i], keys[i - 1])) runStarts.push_back(i);
  }
  runStarts.push_back(keys.size());
  while (runStarts.size() > 2) {
    std::vector<std::size_t> merged;
    std::size_t r = 0;
    for (; r + 2 < runStarts.size(); r += 2) {
      std::inplace_merge(keys.begin() + static_cast<std::ptrdiff_t>(runStarts[r]),
                         keys.begin() + static_cast<std::ptrdiff_t>(runStarts[r + 1]),
                         keys.begin() + static_cast<std::ptrdiff_t>(runStarts[r + 2]), keyBefore);
      merged.push_back(runStarts[r]);
    }
    for (; r < runStarts.size(); ++r) merged.push_back(runStarts[r]);  // a run left over, and the end
    runStarts = std::move(merged);
  }
  // Each finding is moved once, along the cycles of the permutation, in
  // place: a second vector would be fresh memory to fault in.
  std::vector<bool> placed(findings.size(), false);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (placed[k] || keys[k].index == k) continue;
    Finding held = std::move(findings[k]);
    std::size_t to = k;
    while (keys[to].index != k) {
      findings[to] = std::move(findings[keys[to].index]);
      placed[to] = true;
      to = keys[to].index;
    }
    findings[to] = std::move(held);
    placed[to] = true;
  }
}

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  return "note";
}

std::string FindingText(const std::string& rawName, const Finding& f) {
  std::string place = rawName + ":";
  if (f.line > 0) place += NumberText(f.line) + ":" + NumberText(f.column) + ":";
  std::string text = place + " " + std::string(SeverityName(f.severity)) + ": " + f.message + " [" + f.code + "]\n";
  if (!f.hint.empty()) text += "    hint: " + f.hint + "\n";
  return text;
}

std::vector<Finding> WithoutNotes(std::vector<Finding> findings) {
  std::erase_if(findings, [](const Finding& f) { return f.severity == Severity::Note; });
  return findings;
}

bool HasFindings(const std::vector<Finding>& findings, bool warnings) {
  return std::any_of(findings.begin(), findings.end(), [warnings](const Finding& f) {
    return f.severity == Severity::Error || (warnings && f.severity == Severity::Warning);
  });
}

bool SaveCheckFile(const std::string& path, const std::string& rawName, const std::vector<Finding>& findings,
                   std::string* error) {
  if (findings.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // false without error when there was none
    if (ec && error != nullptr) *error = path + ": " + ec.message();
    return !ec;
  }
  std::string text;
  for (const Finding& f : findings) text += FindingText(rawName, f);
  return WriteFileAtomically(path, text, error);
}

std::string FindingsLine(std::size_t count, std::string_view where) {
  return "The book check found " + std::to_string(count) + (count == 1 ? " finding: " : " findings: ") +
         std::string(where);
}

}  // namespace tw
