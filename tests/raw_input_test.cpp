// Reading the raw gamebook (UTF-8, UTF-16 after its mark, Windows-1252 on
// request) and refusing outputs that would overwrite it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A UTF-16 mark outweighs the encoding asked for, as the third case shows by asking for
// Windows-1252. The result is in Windows-1252 bytes, with "?" for what has no place there.
TEST(RawInput, DecodesUtf16AfterItsMarkAndWindows1252OnRequest) {
  struct Case {
    std::string bytes;
    RawEncoding encoding;
    std::string text;
  };
  // Literals are split after the mark because "A" and "B" are hex digits and would join the escape
  // before them. Lengths are given since the bytes hold NULs.
  const Case cases[] = {
      {std::string("\xFF\xFE" "A\0\xE9\0\x0A\0", 8), RawEncoding::Utf8, "A\xE9\n"},           // little end first
      {std::string("\xFE\xFF\0A\0\xE9\0\x0A", 8), RawEncoding::Utf8, "A\xE9\n"},              // big end first
      {std::string("\xFF\xFE" "=\xD8\x00\xDE" "A\0", 8), RawEncoding::Windows1252, "?A"},     // a pair: one character
      {std::string("\xFF\xFE" "A\0\x00\xD8" "B", 7), RawEncoding::Utf8, "A??"},               // lone surrogate, odd byte
      {"caf\xE9 \x80", RawEncoding::Windows1252, "caf\xE9 \x80"},
      {"caf\xC3\xA9", RawEncoding::Utf8, "caf\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeRawText(c.bytes, c.encoding), c.text);
}

TEST(RawInput, OutputsMayNotBeTheRawFileOrEachOther) {
  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "X1.txt", "book"));
  std::error_code linked;
  // The error_code form does not throw, so a system that refuses links skips only that case.
  fs::create_symlink(FilePath(folder.path + "X1.txt"), FilePath(folder.path + "link.txt"), linked);
  fs::create_directory(folder.path + "sub");
  const std::string raw = folder.path + "X1.txt";
  // An empty text means no clash, and an empty output path is passed over.
  EXPECT_EQ(OutputClash(raw, {folder.path + "X1.log", folder.path + "X1.cpp", ""}), "");
  // The same file spelled another way; "sub" was made above so that the path resolves.
  std::vector<std::string> sames = {raw, folder.path + "sub/../X1.txt"};
  if (!linked) {
    sames.push_back(folder.path + "link.txt");
  } else {
    std::cout << "[ SKIPPED  ] the case of a link: this system made none (" << linked.message() << ")\n";
  }
  for (const std::string& same : sames) {
    std::string clash = OutputClash(raw, {folder.path + "X1.log", same});
    EXPECT_NE(clash.find(same), std::string::npos) << clash;
    EXPECT_NE(clash.find(raw), std::string::npos) << clash;
  }
  // Neither output exists yet, so the clash must be found from the paths alone.
  std::string clash = OutputClash(raw, {folder.path + "a.log", folder.path + "sub/../a.log"});
  EXPECT_NE(clash.find("are one file"), std::string::npos) << clash;
}

TEST(RawInput, TheJobRefusesToOverwriteItsInput) {
  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "X1.log", "1\nturn to 2\n2\n"));
  ConversionSettings s;
  s.rawText = "1\nturn to 2\n2\n";
  // The input bears the name of an output the job would write for book code "X1".
  s.inputPath = folder.path + "X1.log";
  s.bookCode = "X1";
  ConversionResults r = ConvertBook(s);
  EXPECT_TRUE(r.refused);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("X1.log"), std::string::npos);
  // The refusal comes before any output is written, so the input is still alone in the folder.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"X1.log"});
  EXPECT_EQ(ReadFile(folder.path + "X1.log"), "1\nturn to 2\n2\n");
}

}  // namespace
}  // namespace tw
