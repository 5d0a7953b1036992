// The findings of a check within a limit per code.
#include "conversion/finding_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

Finding At(std::int64_t line, std::int64_t column, std::string code, std::string message,
           Severity severity = Severity::Error) {
  return {line, column, severity, std::move(code), std::move(message), ""};
}

// Joins the messages in list order, so one string comparison checks both which findings were
// listed and how they were sorted.
std::string Messages(const CheckReport& report) {
  std::string text;
  for (const Finding& f : report.findings) text += f.message;
  return text;
}

TEST(FindingList, ListsTheFirstOfEachCodeByPlaceAndCountsTheRest) {
  const struct {
    std::int64_t perCode;
    std::vector<Finding> pushed;
    std::string listed;  // messages, by place
    std::int64_t unlisted;
  } cases[] = {
      // Out of order, more than twice the limit: the earliest two stay, ties in the order reported.
      {2,
       {At(9, 1, "a", "i"), At(3, 1, "a", "c"), At(3, 1, "a", "d"), At(7, 1, "a", "g"), At(1, 5, "a", "b"),
        At(1, 1, "a", "a")},
       "ab",
       4},
      // Each code has its own limit; the codes interleave by place.
      {1, {At(4, 1, "x", "x4"), At(2, 1, "y", "y2"), At(1, 1, "x", "x1"), At(3, 1, "y", "y3")}, "x1y2", 2},
      // No limit: everything, stable at one place.
      {0, {At(2, 1, "a", "2"), At(1, 1, "b", "1"), At(2, 1, "c", "3"), At(0, 0, "d", "0")}, "0123", 0},
  };
  for (const auto& c : cases) {
    FindingList list(c.perCode);
    for (const Finding& f : c.pushed) list.push_back(f);
    // size() counts everything pushed, including findings that the limit has already dropped.
    EXPECT_EQ(list.size(), c.pushed.size());
    CheckReport report = std::move(list).Take();
    EXPECT_EQ(Messages(report), c.listed);
    // The dropped findings are counted per code, so they are summed here: in the second case x4
    // and y3 add one each, which makes 2.
    std::int64_t unlisted = 0;
    for (const UnlistedFindings& u : report.unlisted) unlisted += u.count;
    EXPECT_EQ(unlisted, c.unlisted) << c.listed;
    // The report's total is listed plus unlisted, in the first case 2 + 4 = 6.
    EXPECT_EQ(report.Count(), static_cast<std::int64_t>(c.pushed.size()));
  }
}

TEST(FindingList, ALimitOfAThousandFindingsKeepsTheFirstTwenty) {
  FindingList list(kDefaultFindingsPerCode);
  for (int line = 100'000; line > 0; --line) {
    if (list.Wants("link-out-of-range", Severity::Error, line, 1)) {
      list.push_back(At(line, 1, "link-out-of-range", "x"));
    } else {
      list.Count("link-out-of-range", Severity::Error);
    }
  }
  CheckReport report = std::move(list).Take();
  ASSERT_EQ(report.findings.size(), 20u);
  EXPECT_EQ(report.findings.front().line, 1);
  EXPECT_EQ(report.findings.back().line, 20);
  ASSERT_EQ(report.unlisted.size(), 1u);
  EXPECT_EQ(report.unlisted[0].code, "link-out-of-range");
  EXPECT_EQ(report.unlisted[0].count, 100'000 - 20);
}

TEST(FindingList, WantsNothingPastTheLastListedPlace) {
  FindingList list(2);
  for (int line : {5, 6, 7, 8}) list.push_back(At(line, 3, "a", ""));  // pruned to lines 5 and 6
  // Place 6:2 comes before 6:3, the last one listed, so it would still push that one out.
  EXPECT_TRUE(list.Wants("a", Severity::Error, 6, 2));
  EXPECT_FALSE(list.Wants("a", Severity::Error, 6, 3));  // a tie loses to the one reported first
  EXPECT_FALSE(list.Wants("a", Severity::Error, 9, 1));
  // Code "b" has nothing listed yet, and the full list of "a" does not count against it.
  EXPECT_TRUE(list.Wants("b", Severity::Error, 9, 1));
}

// A handle asks and counts as the code's name does, however many codes come
// after it, and a note's handle wants nothing when notes are left out.
TEST(FindingList, AHandleAnswersAsTheCodesName) {
  FindingList byName(2, false), byHandle(2, false);
  // Both handles are taken before fifty other codes are added, so they have to stay valid while
  // the list grows.
  const FindingList::CodeHandle a = byHandle.Handle("a", Severity::Error);
  const FindingList::CodeHandle note = byHandle.Handle("dead-end", Severity::Note);
  for (int k = 0; k < 50; ++k) byHandle.push_back(At(k, 1, "other" + std::to_string(k), ""));
  for (int k = 0; k < 50; ++k) byName.push_back(At(k, 1, "other" + std::to_string(k), ""));
  // The lines come out of order and repeat 9 and 3, which covers places before, at and after the
  // last listed one. Columns 0 to 2 lie around column 1, where the findings are pushed.
  for (int line : {9, 4, 9, 7, 3, 12, 3, 1, 5}) {
    for (std::int64_t column : {0, 1, 2}) {
      ASSERT_EQ(byHandle.Wants(a, line, column), byName.Wants("a", Severity::Error, line, column)) << line;
    }
    // One answer can steer both lists, since the assertions above have just shown that they agree.
    const bool wanted = byName.Wants("a", Severity::Error, line, 1);
    for (FindingList* list : {&byName, &byHandle}) {
      if (wanted) {
        list->push_back(At(line, 1, "a", std::to_string(line)));
      } else if (list == &byName) {
        list->Count("a", Severity::Error);
      } else {
        list->Count(a);
      }
    }
    EXPECT_FALSE(byHandle.Wants(note, line, 0));
    // byName gets no matching call, so the equal sizes at the end also show that counting a
    // left-out note adds nothing.
    byHandle.Count(note);
  }
  byHandle.Count(a, 3);  // several at once
  for (int k = 0; k < 3; ++k) byName.Count("a", Severity::Error);
  EXPECT_EQ(byHandle.size(), byName.size());
  const CheckReport named = std::move(byName).Take(), handled = std::move(byHandle).Take();
  EXPECT_EQ(Messages(handled), Messages(named));
  EXPECT_EQ(handled.Count(), named.Count());
  EXPECT_TRUE(handled.Has(false));
}

TEST(FindingList, LaterListsFollowAtOnePlaceAndShareTheLimit) {
  FindingList first(2), later(2);
  first.push_back(At(1, 1, "a", "first"));
  later.push_back(At(1, 1, "a", "later"));
  later.push_back(At(0, 0, "a", "book"));
  later.push_back(At(2, 1, "a", "dropped"));
  // The four places in order are 0:0 "book", 1:1 "first", 1:1 "later" and 2:1 "dropped". The
  // shared limit of 2 keeps the first two; "later" loses the tie because its list was appended.
  first.Append(std::move(later));
  CheckReport report = std::move(first).Take();
  EXPECT_EQ(Messages(report), "bookfirst");
  ASSERT_EQ(report.unlisted.size(), 1u);
  EXPECT_EQ(report.unlisted[0].count, 2);
}

TEST(FindingList, NotesAreLeftOutUnlessAskedForAndNeverCountAsErrors) {
  // Limit 0 lists everything, so the note can be missing only because of the second argument,
  // which leaves notes out.
  FindingList list(0, false);
  list.push_back(At(1, 1, "unreachable", "n", Severity::Note));
  list.Count("dead-end", Severity::Note);
  list.push_back(At(2, 1, "link-split", "w", Severity::Warning));
  CheckReport report = std::move(list).Take();
  EXPECT_EQ(Messages(report), "w");
  EXPECT_TRUE(report.unlisted.empty());
  // Has(false) looks for errors alone, while Has(true) is also satisfied by the warning.
  EXPECT_FALSE(report.Has(false));
  EXPECT_TRUE(report.Has(true));

  CheckReport unlistedError;
  // An error that was counted but not listed must still make the check fail, so the findings stay
  // empty here.
  unlistedError.unlisted = {{"link-to-missing", Severity::Error, 3}};
  EXPECT_TRUE(unlistedError.Has(false));
}

}  // namespace
}  // namespace tw
