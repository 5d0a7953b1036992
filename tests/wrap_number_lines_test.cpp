// A number that the screen wrap leaves alone on a line starts no paragraph:
// not in the book file's table, not in the preview, not in the book check
// nor in the map.  The wrapped lines themselves stay in the book file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/book_check.h"
#include "conversion/book_map.h"
#include "conversion/conversion_job.h"
#include "tests/english_book.h"
#include "tests/test_folder.h"
#include "text/text.h"

namespace tw {
namespace {

struct WrapBook {
  const char* name;
  std::string raw;
  std::int64_t npar;
  std::string missing;
  std::string wrapped;  // what the book file holds where the wrap made the number line
};

// Each paragraph n of the books below has the line "Room n, ..." after its number.
std::string Opening(std::int64_t n) { return NumberText(n) + "\nRoom " + NumberText(n) + ","; }

ConversionResults Convert(const TestFolder& folder, const std::string& raw) {
  ConversionSettings s = English(raw);
  s.inputPath = folder.path + "raw.txt";
  return ConvertBook(s);
}

bool HasCode(const std::vector<Finding>& findings, const std::string& code) {
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.code == code; });
}

// The 1-based raw line of paragraph n's number.
std::int64_t RawLineOf(const std::string& raw, std::int64_t n) {
  const std::size_t at = raw.find("\n" + Opening(n));
  return static_cast<std::int64_t>(std::count(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 2;
}

TEST(WrapNumberLines, StartNoParagraph) {
  const std::string room1 = "Intro\n1\nRoom 1, turn to 2.\n";
  const std::string rooms23 = "2\nRoom 2, turn to 3.\n3\nRoom 3, the end.\n";
  const std::string letters20(20, 'a');
  const std::string letters25(25, 'a');
  const std::vector<WrapBook> books = {
      {"right before its paragraph", room1 + "Aaaaaaaaa bbbbbbbbbb 2\n" + rooms23, 3, "", "bbbbbbbbbb\n2\n2\nRoom 2"},
      {"breaks on both sides, a later number", room1 + letters20 + " 3 " + letters20 + "\n" + rooms23, 3, "",
       "a\n3\na"},
      {"at the start of a line", room1 + "2 " + letters25 + "\n" + rooms23, 3, "", "\n2\n" + letters25},
      {"at the start of the text", "1 " + letters25 + "\n" + room1 + rooms23, 3, "", "1\n" + letters25},
      {"at the end of the text", room1 + rooms23 + letters20 + " 4", 3, "", "a\n4\n"},
      {"the number of a missing paragraph",
       room1 + "2\nRoom 2, turn to 4.\n" + letters20 + " 3\n4\nRoom 4, the end.\n", 4, "-3", "a\n3\n4\nRoom 4"},
  };
  TestFolder folder;
  for (const WrapBook& b : books) {
    SCOPED_TRACE(b.name);
    const ConversionResults r = Convert(folder, b.raw);
    ASSERT_EQ(r.npar, b.npar);
    EXPECT_EQ(r.missing, b.missing);
    ASSERT_EQ(r.toc.size(), static_cast<std::size_t>(b.npar) + 2);
    ASSERT_EQ(r.preview.offsets.size(), r.toc.size());
    EXPECT_NE(r.ldvBytes.find(b.wrapped, static_cast<std::size_t>(r.toc[0])), std::string::npos);
    const std::vector<Finding> findings = CheckBook(English(b.raw));
    for (const char* code : {"paragraph-duplicate", "paragraph-out-of-order", "search-stopped"}) {
      EXPECT_FALSE(HasCode(findings, code)) << code;
    }
    const BookMap map = BuildBookMap(English(b.raw));
    std::vector<std::int64_t> mapped;
    for (const MapParagraph& p : map.paragraphs) mapped.push_back(p.number);
    std::vector<std::int64_t> found;
    for (std::int64_t n = 1; n <= b.npar; ++n) {
      const auto at = static_cast<std::size_t>(n);
      if (b.missing == "-" + NumberText(n)) {
        EXPECT_EQ(r.preview.offsets[at], 0) << n;
        continue;
      }
      found.push_back(n);
      EXPECT_EQ(r.ldvBytes.compare(static_cast<std::size_t>(r.toc[at]), Opening(n).size(), Opening(n)), 0) << n;
      const std::string previewOpening = ReplaceAll(Opening(n), "\n", "\r\n");
      EXPECT_EQ(r.preview.text.compare(static_cast<std::size_t>(r.preview.offsets[at]), previewOpening.size(),
                                       previewOpening),
                0)
          << n;
    }
    ASSERT_EQ(mapped, found);
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(map.paragraphs[k].rawLine, RawLineOf(b.raw, found[k])) << found[k];
    }
  }
}

// A line the author wrote with only a number still starts the paragraph,
// as it always did, and the check still reports the real one as a repeat.
TEST(WrapNumberLines, TheAuthorsOwnNumberLinesStillCount) {
  const std::string raw = "Intro\n1\nRoom 1, turn to 2.\n2\nRoom 1 goes on.\n2\nRoom 2, the end.\n";
  TestFolder folder;
  const ConversionResults r = Convert(folder, raw);
  ASSERT_EQ(r.npar, 2);
  const std::string inRoom1 = "2\nRoom 1 goes";
  EXPECT_EQ(r.ldvBytes.compare(static_cast<std::size_t>(r.toc[2]), inRoom1.size(), inRoom1), 0);
  const std::string previewInRoom1 = "2\r\nRoom 1 goes";
  const auto previewAt = static_cast<std::size_t>(r.preview.offsets[2]);
  EXPECT_EQ(r.preview.text.compare(previewAt, previewInRoom1.size(), previewInRoom1), 0);
  EXPECT_TRUE(HasCode(CheckBook(English(raw)), "paragraph-duplicate"));
}

}  // namespace
}  // namespace tw
