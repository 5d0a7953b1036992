#include "conversion/book_job.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// Each CR LF of the preview becomes LF, and only those: a lone CR stays, as
// does the CR before a CR LF.  The Windows-1252 bytes become UTF-8.
TEST(PreviewFileText, LinesEndWithLfInUtf8) {
  const struct {
    std::string preview, file;
  } cases[] = {
      {"", ""},
      {"1\r\n[IMAGE]\r\n\r\n", "1\n[IMAGE]\n\n"},
      {"a\rb\r\r\nc\r", "a\rb\r\nc\r"},
      {"caf\xE9 \x80\r\n\x93" "x\x94", "caf\xC3\xA9 \xE2\x82\xAC\n\xE2\x80\x9Cx\xE2\x80\x9D"},
  };
  for (const auto& [preview, file] : cases) EXPECT_EQ(PreviewFileText(preview), file) << preview;
}

// A job that shows no preview builds none, unless it writes the preview
// file; the book's files are the same either way.
TEST(RunBookJob, BuildsThePreviewOnlyWhenItIsUsed) {
  std::string ldvWith;
  for (const bool build : {true, false}) {
    for (const bool file : {false, true}) {
      TestFolder folder;
      ASSERT_TRUE(WriteFileAtomically(folder.path + "book.txt", "1\nTurn to 2.\n2\nThe end.\n"));
      BookJob job;
      job.book.rawPath = folder.path + "book.txt";
      job.book.languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
      if (file) job.previewPath = folder.path + "preview.txt";
      JobOptions options;
      options.buildPreview = build;
      const BookJobResults r = RunBookJob(job, {}, options);
      ASSERT_TRUE(r.AllWritten()) << build << file;
      EXPECT_EQ(r.conversion.preview.text.empty(), !build && !file) << build << file;
      EXPECT_EQ(FileExists(folder.path + "preview.txt"), file);
      std::string ldv;
      ASSERT_TRUE(ReadWholeFile(folder.path + "DF01.LDV", ldv));
      if (ldvWith.empty()) ldvWith = ldv;
      EXPECT_EQ(ldv, ldvWith);
    }
  }
}

}  // namespace
}  // namespace tw
