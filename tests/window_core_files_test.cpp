/*
 * Checks the placement file, as bytes and on disk, and the test whether a settings folder can be
 * written to. Formatting and parsing are tried on plain strings first, then saving and loading on
 * real files. Each disk test has its own TestFolder, and failures are forced by putting a plain
 * file where a folder is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_folder.h"
#include "text/files.h"
#include "window_core/placement_file.h"
#include "window_core/settings_write_test.h"

namespace tw {
namespace {

TEST(PlacementFile, TwoLinesABlankBeforeEachNumberThatIsNotNegative) {
  EXPECT_EQ(PlacementFileBytes({120, 64}), " 120\r\n 64\r\n");
  EXPECT_EQ(PlacementFileBytes({-8, 0}), "-8\r\n 0\r\n");
}

TEST(PlacementFile, ReadsWhatNumbersItCan) {
  struct Case {
    std::string_view bytes;
    ScreenPoint point;
  };
  // A line that is missing or holds no number counts as 0, so "12" gives {12, 0}. Halves go to the
  // even neighbour, 2.5 to 2 and 3.5 to 4, and huge values are held to one million either way. A
  // lone LF also ends a line.
  const Case cases[] = {
      {" 120\r\n 64\r\n", {120, 64}}, {"-8\r\n-8\r\n", {-8, -8}},      {"", {0, 0}},
      {"12", {12, 0}},                {"x\r\n7", {0, 7}},             {"3\n4\n", {3, 4}},
      {"2.5\r\n3.5", {2, 4}},         {"99999999999\r\n-99999999999", {1'000'000, -1'000'000}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePlacement(c.bytes), c.point) << c.bytes;
}

TEST(PlacementFile, SavedPositionComesBackAndItsFolderIsMade) {
  TestFolder folder;
  const std::string path = folder.path + "data" + kPathSeparator + "talewright.pos";
  // A file that does not exist gives nullopt, unlike empty bytes, which parse to {0, 0}.
  EXPECT_EQ(LoadPlacement(path), std::nullopt);
  ASSERT_TRUE(SavePlacement(path, {-8, 300}));
  EXPECT_EQ(LoadPlacement(path), (ScreenPoint{-8, 300}));
}

TEST(PlacementFile, AFileThatCannotBeWrittenIsSaid) {
  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "plain", "x"));
  std::string error;
  EXPECT_FALSE(SavePlacement(folder.path + "plain" + kPathSeparator + "talewright.pos", {1, 2}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(SettingsWriteTest, WritesAndRemovesItsFileInAFolderItMakes) {
  TestFolder folder;
  const std::string settings = folder.path + "settings" + kPathSeparator;
  EXPECT_TRUE(PassesWriteTest(settings));
  EXPECT_TRUE(FileExists(settings));
  // The probe file is removed again, while the folder made for it stays.
  EXPECT_FALSE(FileExists(settings + "dummy"));
}

TEST(SettingsWriteTest, AFolderNamedDummyPassesAndStays) {
  TestFolder folder;
  std::filesystem::create_directory(FilePath(folder.path + "dummy"));
  // The probe uses the name "dummy" itself, so a folder of that name is in its way and must
  // survive the test.
  EXPECT_TRUE(PassesWriteTest(folder.path));
  EXPECT_TRUE(std::filesystem::is_directory(FilePath(folder.path + "dummy")));
}

TEST(SettingsWriteTest, AFolderThatCannotBeMadeFails) {
  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "plain", "x"));
  EXPECT_FALSE(PassesWriteTest(folder.path + "plain" + kPathSeparator));
}

}  // namespace
}  // namespace tw
