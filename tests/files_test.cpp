#include "text/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The kernel gives the file 0666 less the umask, for a new file and for a
// replaced one alike, and the umask stays as it was.
TEST(Files, AtomicWriteTakesItsModeFromTheUmask) {
  TestFolder dir;
  const mode_t saved = ::umask(0);
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{027}, mode_t{077}}) {
    ::umask(mask);
    std::string path = dir.path + "m" + std::to_string(mask);
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(::chmod(path.c_str(), 0600) == 0);  // a replacement does not inherit the old mode
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(::umask(mask), mask) << "the umask was changed";
  }
  ::umask(saved);
  EXPECT_EQ(dir.Names().size(), 4u);  // no temporary left
}

TEST(Files, FailedWriteLeavesTargetAndNoTemporary) {
  TestFolder dir;
  std::filesystem::create_directory(dir.path + "taken");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path + "taken", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path + "taken"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
  EXPECT_FALSE(WriteFileAtomically(dir.path + "missing/x", "x"));
}

// A file-size limit hit mid-write: the earlier file survives intact.
TEST(Files, SizeLimitMidWriteKeepsEarlierFile) {
  TestFolder dir;
  std::string path = dir.path + "big.LDV";
  ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool ok = WriteFileAtomically(path, std::string(100000, 'x'));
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

TEST(Files, ReadWholeFileRefusesFoldersAndMissingFiles) {
  TestFolder dir;
  std::string bytes = "kept";
  EXPECT_FALSE(ReadWholeFile(dir.path, bytes));
  EXPECT_FALSE(ReadWholeFile(dir.path + "nope", bytes));
  EXPECT_EQ(bytes, "kept");
}

TEST(Files, OutputFolderAndBaseName) {
  EXPECT_EQ(OutputFolder("/books/df01.txt"), "/books/");
  EXPECT_EQ(OutputFolder("df01.txt"), ProgramFolder());
  EXPECT_EQ(BaseName("/usr/bin/talewright-cli"), "talewright-cli");
  EXPECT_EQ(BaseName("a/Talewright.exe"), "Talewright");
}

TEST(Files, ListsRegularFilesInByteOrderAndMatchesNamesIgnoringCase) {
  TestFolder dir;
  for (const char* name : {"b.bmp", "B.BMP", "a.bmp"}) ASSERT_TRUE(WriteFileAtomically(dir.path + name, ""));
  std::filesystem::create_directory(dir.path + "sub");
  EXPECT_EQ(ListRegularFiles(dir.path), (std::vector<std::string>{"B.BMP", "a.bmp", "b.bmp"}));
  EXPECT_EQ(ListRegularFiles(dir.path + "missing/"), std::vector<std::string>{});
  EXPECT_EQ(FindNameIgnoringCase(dir.path, "A.BMP"), "a.bmp");
  EXPECT_EQ(FindNameIgnoringCase(dir.path, "none.txt"), "none.txt");
}

}  // namespace
}  // namespace tw
