// talewright-cli screens: the pictures it writes, which paragraphs, from a
// raw book or a book file, and what it says when it cannot.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// Runs the screens command on a raw book and on a converted book file, then checks the names of
// the pictures in the output folder and the sizes in their PNG headers. Pictures are named by
// paragraph and screen, as in P012-3.png, with a sheet.png beside them. The tests share a fixture
// that skips them on Windows, and each works in a folder of its own.
const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

using Args = std::vector<std::string>;

Args Screens(Args args) {
  args.insert(args.begin(), {CliPath(), "screens"});
  return args;
}

// The width and height in a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
  // PNG stores numbers with the highest byte first. The cast matters where char is signed: the
  // byte A8 of a width of 168 would otherwise be extended with ones and spoil the bytes above it.
  auto word = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  // The signature takes 8 bytes, the first chunk's length and type 8 more, then come width and
  // height of 4 each: 24 in all. Anything shorter or without the signature gives 0 by 0, which no
  // expected size matches, instead of a read past the end.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  return {word(16), word(20)};
}

class CliScreens : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test's body from running, so no test needs a check of its own.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build writes no PNG files";
#endif
  }
};

TEST_F(CliScreens, WritesAPictureOfEachScreenAndASheetAndNoBookFile) {
  TestFolder out;
  std::filesystem::copy_file(kSample, out.path + "book.txt");
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/samples/TW01", out.path + "TW01");
  CommandResult r = RunProgram(
      Screens({out.path + "book.txt", "--code", "TW01", "--language", "EN", "--paragraphs", "1,12", "--scale", "2"}),
      out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01", "TW01.screens", "book.txt"}));  // no .LDV, .cpp or .log
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out.path + "TW01.screens")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives entries in no set order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"P001-1.png", "P001-2.png", "P001-3.png", "P001-4.png", "P001-5.png",
                                             "P012-1.png", "P012-2.png", "P012-3.png", "sheet.png"}));
  // A screen is 84 by 48 pixels, so scale 2 gives 168 by 96.
  EXPECT_EQ(PngSize(ReadFile(out.path + "TW01.screens/P012-1.png")), (std::pair<std::uint32_t, std::uint32_t>{168, 96}));
  const auto [width, height] = PngSize(ReadFile(out.path + "TW01.screens/sheet.png"));
  // The sheet must have room for more than the five screens of paragraph 1 side by side, and for
  // more than two rows.
  EXPECT_GT(width, 5u * 168);
  EXPECT_GT(height, 2u * 96);
  EXPECT_NE(r.out.find("8 screens of 2 paragraphs"), std::string::npos) << r.out;
}

// A second run into the same folder leaves no picture of the first that it
// did not draw again; files of other names stay.
TEST_F(CliScreens, ScreensOfAnEarlierRunThatNoLongerExistAreRemoved) {
  TestFolder out;
  const std::string folder = out.path + "s";
  // 60 * 21 characters fill 60 rows, and at 8 rows to a screen paragraph 1 runs over 8 screens,
  // far more than the short book needs.
  WriteFileAtomically(out.path + "long.txt", "1\n" + std::string(60 * 21, 'w') + "\n2\nEnd.\n3\nEnd.\n");
  WriteFileAtomically(out.path + "short.txt", "1\nShort.\n2\nEnd.\n");
  const Args options = {"--language", "EN", "-o", folder};
  auto names = [&folder] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  // ASSERT_EQ returns from the function it stands in, which is this lambda, so the lambda must
  // return nothing and a failure here doesn't end the test itself.
  auto run = [&](const Args& args) {
    Args all = args;
    all.insert(all.end(), options.begin(), options.end());
    CommandResult r = RunProgram(Screens(all), out.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  };
  run({out.path + "long.txt"});
  ASSERT_GT(names().size(), 5u);
  WriteFileAtomically(folder + "/notes.txt", "mine");
  // This name starts like a picture's but has no number after the dash, so the clean-up must match
  // the whole name and not just its beginning.
  WriteFileAtomically(folder + "/P001-x.png", "not one of ours");
  // The later screens of paragraph 1 go, while P003-1.png stays although the short book has no
  // paragraph 3, because only the chosen paragraphs are cleaned up.
  run({out.path + "short.txt", "--paragraphs", "1"});  // paragraph 1 only: the others stay
  EXPECT_EQ(names(), (std::vector<std::string>{"P000-1.png", "P001-1.png", "P001-x.png", "P002-1.png", "P003-1.png",
                                               "notes.txt", "sheet.png"}));
  run({out.path + "short.txt"});  // the whole book: paragraph 3 is gone
  EXPECT_EQ(names(), (std::vector<std::string>{"P000-1.png", "P001-1.png", "P001-x.png", "P002-1.png", "notes.txt",
                                               "sheet.png"}));
}

TEST_F(CliScreens, ReadsABookFileAsWell) {
  TestFolder out;
  CommandResult convert =
      RunProgram({CliPath(), "convert", kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path, "--quiet"},
                 out.path);
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  // No code or language is given with --book.
  CommandResult r = RunProgram(Screens({"--book", out.path + "TW01.LDV", "--paragraphs", "40", "-o", out.path + "s"}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(out.path + "s/P040-1.png"));
  // Without --scale a screen is drawn four times as large: 84 * 4 by 48 * 4.
  EXPECT_EQ(PngSize(ReadFile(out.path + "s/P040-1.png")), (std::pair<std::uint32_t, std::uint32_t>{336, 192}));
  EXPECT_TRUE(std::filesystem::exists(out.path + "s/sheet.png"));
}

TEST_F(CliScreens, SaysWhatIsWrongAndWritesNothing) {
  TestFolder out;
  // The length is given because the bytes begin with zeros: read as a C string the text would end
  // at once, and this file would be as empty as the next one.
  WriteFileAtomically(out.path + "bad.LDV", std::string("\x00\x00\x09", 3));
  WriteFileAtomically(out.path + "empty.LDV", "");
  struct Case {
    Args args;
    std::string says;
  };
  // The first two cases give no input and then both inputs. The range 500-600 is well formed, so
  // it can be refused only once the book's paragraphs are known.
  const Case cases[] = {
      {{}, "either RAW or --book"},
      {{kSample, "--book", out.path + "bad.LDV"}, "either RAW or --book"},
      {{"--book", out.path + "bad.LDV"}, "not a book file"},
      {{"--book", out.path + "empty.LDV"}, "not a book file: the file is empty"},
      {{"--book", out.path + "none.LDV"}, "cannot be read"},
      {{kSample, "--language", "EN", "--paragraphs", "5-x"}, "--paragraphs 5-x"},
      {{kSample, "--language", "EN", "--paragraphs", "5-3"}, "rising ranges"},
      {{kSample, "--language", "EN", "--paragraphs", "500-600"}, "has none of them"},
      {{kSample, "--language", "EN", "--scale", "0"}, "scale"},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    // Every case names the same output folder, and its absence afterwards shows that the command
    // refused before creating it.
    args.insert(args.end(), {"-o", out.path + "s"});
    CommandResult r = RunProgram(Screens(args), out.path);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out.path + "s")) << c.says;
  }
}

}  // namespace
}  // namespace tw
