/*
 * Runs the file helpers against a real temporary folder: atomic and staged writes, appending,
 * reading, listing, name lookup and path splitting. A typical test makes its own TestFolder,
 * writes through the helpers, then compares both the target's bytes and the folder's complete
 * listing, so a leftover temporary file fails it as surely as wrong content. Failures are provoked
 * with real obstacles, such as a folder under the target's name, a handle held open or a file-size
 * limit. Those obstacles and the mode bits depend on the platform, so some tests exist in just one
 * #ifdef branch.
 */
#include "text/files.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "tests/test_folder.h"

namespace tw {
namespace {

TEST(Files, AtomicWriteReplacesWholeFile) {
  TestFolder dir;
  std::string path = dir.path + "book.LDV";
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_TRUE(WriteFileAtomically(path, "new bytes"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "new bytes");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"book.LDV"});  // no temporary left
}

// Files staged together are put in place together: all of them, or, when
// one target cannot be replaced, none, and no temporary file is left.
TEST(Files, StagedFilesAreCommittedAllOrNone) {
  TestFolder dir;
  ASSERT_TRUE(WriteFileAtomically(dir.path + "a.cpp", "old a"));
  // A folder under the second target's name blocks its replacement, while a.cpp alone could have
  // been replaced.
  std::filesystem::create_directory(dir.path + "b.LDV");
  std::vector<StagedFile> files(2);
  ASSERT_TRUE(StageFile(dir.path + "a.cpp", "new a", files[0]));
  // Staging succeeds in spite of the folder; the obstacle shows up at the commit.
  ASSERT_TRUE(StageFile(dir.path + "b.LDV", "new b", files[1]));
  std::string error;
  EXPECT_FALSE(CommitStagedFiles(files, &error));
  // The message has to name the target that failed, not merely report a failure.
  EXPECT_NE(error.find("b.LDV"), std::string::npos) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir.path + "a.cpp", bytes));
  EXPECT_EQ(bytes, "old a");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.cpp", "b.LDV"}));

  // With the folder gone both targets could be replaced, so what is missing below is missing
  // because it was discarded.
  std::filesystem::remove(dir.path + "b.LDV");
  ASSERT_TRUE(StageFile(dir.path + "a.cpp", "new a", files[0]));
  ASSERT_TRUE(StageFile(dir.path + "b.LDV", "new b", files[1]));
  // Discarding removes the staged temporary but leaves the entry in the vector, so it is popped
  // before the commit sees the list.
  DiscardStagedFile(files[1]);
  files.pop_back();
  EXPECT_TRUE(CommitStagedFiles(files));
  ASSERT_TRUE(ReadWholeFile(dir.path + "a.cpp", bytes));
  EXPECT_EQ(bytes, "new a");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.cpp"}) << "the discarded file is gone";
}

#ifdef _WIN32
TEST(Files, AtomicWriteTakesItsModeFromTheUmask) { GTEST_SKIP() << "Windows has no umask or mode bits"; }

// A target held open without sharing cannot be replaced: the earlier file
// survives intact, the failure is named, and no temporary is left.
TEST(Files, TargetHeldOpenKeepsEarlierFile) {
  TestFolder dir;
  std::string path = dir.path + "big.LDV";
  ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
  // Share mode 0 denies other opens for reading, writing and deleting until the handle is closed,
  // which is what blocks the replacement.
  HANDLE held = ::CreateFileW(FilePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(path, std::string(100000, 'x'), &error));
  ::CloseHandle(held);
  // rfind with position 0 is a prefix test: the wording up to the colon is fixed, the system's
  // reason after it is not.
  EXPECT_EQ(error.rfind("cannot replace " + path + ": ", 0), 0u) << error;
  EXPECT_EQ(ReadFile(path), "earlier");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.LDV"});
}
#else
// The kernel gives the file 0666 less the umask, for a new file and for a
// replaced one alike, and the umask stays as it was.
TEST(Files, AtomicWriteTakesItsModeFromTheUmask) {
  TestFolder dir;
  // The umask can be read only by setting it, so this call both fetches the old value and clears
  // it.
  const mode_t saved = ::umask(0);
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{027}, mode_t{077}}) {
    ::umask(mask);
    // to_string writes decimal, so mask 022 gives "m18"; the four masks give four names, which the
    // count at the end relies on.
    std::string path = dir.path + "m" + std::to_string(mask);
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(::chmod(path.c_str(), 0600) == 0);  // a replacement does not inherit the old mode
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // For example, umask 027 gives 0666 & ~027 = 0640, and 077 gives 0600.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    // umask returns the value it replaces, so setting the same mask again reads it without
    // changing it.
    EXPECT_EQ(::umask(mask), mask) << "the umask was changed";
  }
  ::umask(saved);
  EXPECT_EQ(dir.Names().size(), 4u);  // no temporary left
}

TEST(Files, FailedWriteLeavesTargetAndNoTemporary) {
  TestFolder dir;
  // A folder already has the target's name, so the write fails at the replacement and its
  // temporary has to be cleaned up.
  std::filesystem::create_directory(dir.path + "taken");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path + "taken", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path + "taken"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
  // Here the parent folder does not exist.
  EXPECT_FALSE(WriteFileAtomically(dir.path + "missing/x", "x"));
}

// A file-size limit hit mid-write: the earlier file survives intact.
TEST(Files, SizeLimitMidWriteKeepsEarlierFile) {
  TestFolder dir;
  std::string path = dir.path + "big.LDV";
  ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
  // The limit is set in a child process, because a lowered hard limit cannot be raised again
  // without privileges and would hamper the later tests.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process. Ignored, it turns the oversized write into an ordinary
    // error that the function can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool ok = WriteFileAtomically(path, std::string(100000, 'x'));
    // _exit ends the child at once, without the exit handlers inherited from the parent or the
    // checks below. Code 3 means that the write reported failure.
    _exit(ok ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "earlier");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.LDV"});
}
#endif

TEST(Files, ReadWholeFileRefusesFoldersAndMissingFiles) {
  TestFolder dir;
  // Filled beforehand to show that a failed read leaves the caller's string alone.
  std::string bytes = "kept";
  EXPECT_FALSE(ReadWholeFile(dir.path, bytes));
  EXPECT_FALSE(ReadWholeFile(dir.path + "nope", bytes));
  EXPECT_EQ(bytes, "kept");
}

TEST(Files, OutputFolderAndBaseName) {
  EXPECT_EQ(OutputFolder("/books/df01.txt"), "/books/");
  // A name without a folder falls back to the program's folder, not to the current directory.
  EXPECT_EQ(OutputFolder("df01.txt"), ProgramFolder());
  EXPECT_EQ(BaseName("/usr/bin/talewright-cli"), "talewright-cli");
  EXPECT_EQ(BaseName("a/Talewright.exe"), "Talewright");
#ifdef _WIN32
  EXPECT_EQ(OutputFolder("C:\\books\\df01.txt"), "C:\\books\\");
  // Both separators count on Windows, and the last one of either kind ends the folder.
  EXPECT_EQ(OutputFolder("C:\\books/sub\\df01.txt"), "C:\\books/sub\\");
  EXPECT_EQ(BaseName("C:\\Program Files\\Talewright.exe"), "Talewright");
  EXPECT_EQ(ProgramFolder().back(), '\\');
#else
  EXPECT_EQ(BaseName("/books/a\\b.txt"), "a\\b") << "a backslash is part of a Linux name";
#endif
}

// Every file call takes the name in UTF-8, whatever the platform's code page.
TEST(Files, NamesOutsideAsciiWorkThroughout) {
  TestFolder dir;
  const std::string folder = dir.path + "dossier \xC3\xA9" + kPathSeparator;
  // FilePath takes the UTF-8 name; a path made straight from a std::string would be read in the
  // code page on Windows.
  std::filesystem::create_directory(FilePath(folder));
  const std::string path = folder + "\xC3\xA9t\xC3\xA9.txt";
  ASSERT_TRUE(WriteFileAtomically(path, "a\r\nb\n"));
  ASSERT_TRUE(AppendToFile(path, "c\r\n"));
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFile(path), "a\r\nb\nc\r\n") << "bytes as written, no text mode";
  EXPECT_EQ(ListRegularFiles(folder), std::vector<std::string>{"\xC3\xA9t\xC3\xA9.txt"});
  EXPECT_EQ(FindNameIgnoringCase(folder, "\xC3\xA9T\xC3\xA9.TXT"), "\xC3\xA9t\xC3\xA9.txt");
}

TEST(Files, ListsRegularFilesInByteOrderAndMatchesNamesIgnoringCase) {
  TestFolder dir;
#ifdef _WIN32
  // One file under both names here: the file system ignores letter case.
  for (const char* name : {"b.bmp", "B.BMP", "a.bmp"}) ASSERT_TRUE(WriteFileAtomically(dir.path + name, ""));
  std::filesystem::create_directory(FilePath(dir.path + "sub"));
  const std::vector<std::string> listed = ListRegularFiles(dir.path);
  // Three writes leave two files, since b.bmp and B.BMP are one file here. Which spelling remains
  // is not checked.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "a.bmp"), 1);
#else
  for (const char* name : {"b.bmp", "B.BMP", "a.bmp"}) ASSERT_TRUE(WriteFileAtomically(dir.path + name, ""));
  std::filesystem::create_directory(dir.path + "sub");
  // Byte order puts 'B' (0x42) before 'a' (0x61), and the folder "sub" is left out.
  EXPECT_EQ(ListRegularFiles(dir.path), (std::vector<std::string>{"B.BMP", "a.bmp", "b.bmp"}));
#endif
  EXPECT_EQ(ListRegularFiles(dir.path + "missing/"), std::vector<std::string>{});
  EXPECT_EQ(FindNameIgnoringCase(dir.path, "A.BMP"), "a.bmp");
  // Without a match the name comes back as it was asked for.
  EXPECT_EQ(FindNameIgnoringCase(dir.path, "none.txt"), "none.txt");
}

}  // namespace
}  // namespace tw
