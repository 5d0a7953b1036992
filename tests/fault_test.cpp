// Faults of the machine rather than of the book: folders that cannot be
// written, a file-size limit hit mid-write, odd raw files.  Nothing may be
// lost and nothing false reported.  The tests run as root in CI, whom
// permission bits do not stop, so every fault here holds for root too.
#include <gtest/gtest.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>
#include <random>

#include "conversion/conversion_job.h"
#include "settings/language_file.h"
#include "settings/replacement_table.h"
#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";
const std::string kEnglish = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";

ConversionSettings SampleSettings(const std::string& folder) {
  ConversionSettings s;
  std::string raw = ReadFile(kSample);
  s.rawText = raw;
  s.inputPath = folder + "book.txt";
  s.skillWord = "SKILL";
  s.staminaWord = "STAMINA";
  s.delimiters = "to";
  s.luckPhrase = "Test your Luck";
  s.languageFile = kEnglish;
  return s;
}

#ifdef _WIN32
// Windows has no file size limit; a file held open without sharing makes
// every replacement of it fail instead, as a scanner or an editor does.
struct HeldFile {
  HANDLE handle;
  explicit HeldFile(const std::string& path)
      : handle(::CreateFileW(FilePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};

TEST(Faults, OutputsHeldOpenKeepTheirBytesAndAreReported) {
  TestFolder folder;
  ConversionResults first = ConvertBook(SampleSettings(folder.path));
  ASSERT_TRUE(first.ldvWritten && first.cppWritten);
  std::string ldv = ReadFile(folder.path + "DF01.LDV"), cpp = ReadFile(folder.path + "DF01.cpp");
  // Either file held open keeps both: the pair is never split.
  for (const char* held : {"DF01.LDV", "DF01.cpp"}) {
    SCOPED_TRACE(held);
    ConversionResults r;
    {
      HeldFile a(folder.path + held);
      ASSERT_NE(a.handle, INVALID_HANDLE_VALUE);
      r = ConvertBook(SampleSettings(folder.path));
    }
    EXPECT_FALSE(r.ldvWritten || r.cppWritten);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find(held), std::string::npos) << r.errors[0];
    EXPECT_EQ(ReadFile(folder.path + "DF01.LDV"), ldv);
    EXPECT_EQ(ReadFile(folder.path + "DF01.cpp"), cpp);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DF01.LDV", "DF01.cpp", "DF01.log"})) << "no temporary file left";
    std::string log = ReadFile(folder.path + "DF01.log");
    EXPECT_NE(log.find("[!] Could not write \"DF01.LDV\" and \"DF01.cpp\" in " + folder.path + "\r\n"),
              std::string::npos)
        << log;
  }
}

TEST(Faults, SettingsFilesHeldOpenSurviveFailedWrites) {
  TestFolder folder;
  std::string language = folder.path + "talewright_EN.ini";
  ASSERT_TRUE(fs::copy_file(FilePath(kEnglish), FilePath(language)));
  std::string before = ReadFile(language);
  LanguagePack pack;
  pack.skill = "changed";
  std::string table = folder.path + "talewright.rpl";
  ASSERT_TRUE(SaveReplacementTable(table, DefaultReplacementTable()));
  std::string saved = ReadFile(table);
  {
    HeldFile a(language), b(table);
    EXPECT_FALSE(SaveLanguagePack(pack, "EN", language)) << "the failed save must be reported";
    EXPECT_FALSE(SaveReplacementTable(table, ReplacementTable{}));
  }
  EXPECT_EQ(ReadFile(language), before);
  EXPECT_EQ(ReadFile(table), saved);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"talewright.rpl", "talewright_EN.ini"}));
}

TEST(Faults, PosixOnlyFaults) {
  GTEST_SKIP() << "file size limits, read-only bind mounts, FIFOs and Unix sockets are Linux faults; "
                  "files held open stand in for the first";
}
#else
// Runs `work` in a child process whose files may grow to `limit` bytes; a
// write past it fails (SIGXFSZ ignored) instead of killing the child.
int WithFileSizeLimit(rlim_t limit, const std::function<int()>& work) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Faults, SizeLimitMidWriteKeepsEarlierOutputAndIsReported) {
  TestFolder folder;
  ConversionResults first = ConvertBook(SampleSettings(folder.path));
  ASSERT_TRUE(first.ldvWritten && first.cppWritten);
  std::string ldv = ReadFile(folder.path + "DF01.LDV"), cpp = ReadFile(folder.path + "DF01.cpp");

  // The log's lines fit under the limit; the source and the book file do not.
  int code = WithFileSizeLimit(2048, [&] {
    ConversionResults r = ConvertBook(SampleSettings(folder.path));
    return (!r.ldvWritten && !r.cppWritten && !r.errors.empty()) ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "the failure must be reported";
  EXPECT_EQ(ReadFile(folder.path + "DF01.LDV"), ldv);
  EXPECT_EQ(ReadFile(folder.path + "DF01.cpp"), cpp);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"DF01.LDV", "DF01.cpp", "DF01.log"})) << "no temporary file left";
  std::string log = ReadFile(folder.path + "DF01.log");
  EXPECT_NE(log.find("[!] Could not write \"DF01.LDV\" and \"DF01.cpp\" in " + folder.path + "\r\n"), std::string::npos)
      << log;
}

// A read-only bind mount stops root as well.  Mounting needs privileges that
// some machines withhold: then the test says so and is skipped.
TEST(Faults, ReadOnlyOutputFolderKeepsEarlierFiles) {
  TestFolder folder;
  std::string out = folder.path + "out/";
  fs::create_directory(out);
  ConversionSettings s = SampleSettings(folder.path);
  s.outputFolder = out;
  ASSERT_TRUE(ConvertBook(s).ldvWritten);
  std::string ldv = ReadFile(out + "DF01.LDV"), log = ReadFile(out + "DF01.log");
  if (mount(out.c_str(), out.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "this machine refuses bind mounts: " << std::strerror(errno);
  }
  bool readOnly = mount(nullptr, out.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  ConversionResults r;
  if (readOnly) r = ConvertBook(s);
  umount(out.c_str());
  ASSERT_TRUE(readOnly) << "remount read-only failed: " << std::strerror(errno);
  EXPECT_FALSE(r.ldvWritten || r.cppWritten || r.logWritten);
  EXPECT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(ReadFile(out + "DF01.LDV"), ldv);
  EXPECT_EQ(ReadFile(out + "DF01.log"), log);
}

TEST(Faults, SettingsFilesSurviveFailedWrites) {
  TestFolder folder;
  std::string language = folder.path + "talewright_EN.ini";
  ASSERT_TRUE(fs::copy_file(FilePath(kEnglish), FilePath(language)));
  std::string before = ReadFile(language);
  LanguagePack pack;
  pack.skill = std::string(5000, 'S');  // the new file no longer fits under the limit
  int code = WithFileSizeLimit(static_cast<rlim_t>(before.size()), [&] {
    return SaveLanguagePack(pack, "EN", language) ? 1 : 0;
  });
  EXPECT_EQ(code, 0) << "the failed save must be reported";
  EXPECT_EQ(ReadFile(language), before);

  std::string table = folder.path + "talewright.rpl";
  ASSERT_TRUE(SaveReplacementTable(table, DefaultReplacementTable()));
  std::string saved = ReadFile(table);
  ReplacementTable big(200, ReplacementPair{std::string(100, 'x'), "y"});
  code = WithFileSizeLimit(static_cast<rlim_t>(saved.size()), [&] { return SaveReplacementTable(table, big) ? 1 : 0; });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(table), saved);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"talewright.rpl", "talewright_EN.ini"}));
}

TEST(Faults, FifosAndSocketsGetAClearMessage) {
  TestFolder folder;
  const std::vector<std::string> base = {CliPath(), "convert", "--language", "EN", "--quiet", "--output-dir", folder.path};
  auto convert = [&](const std::string& raw) {
    std::vector<std::string> args = base;
    args.push_back(raw);
    return args;
  };

  // A FIFO would block a plain open: it is refused at once.
  std::string fifo = folder.path + "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> timed = convert(fifo);
  timed.insert(timed.begin(), {"timeout", "20"});
  CommandResult r = RunProgram(timed, folder.path);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;

  // A socket cannot be opened at all.
  std::string socketPath = folder.path + "sock.txt";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  r = RunProgram(convert(socketPath), folder.path);
  close(fd);
  EXPECT_EQ(r.exitCode, 2) << r.err;
}
#endif

TEST(Faults, FileWhereTheOutputFolderShouldBe) {
  TestFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path + "out", "a file, not a folder"));
  CommandResult r =
      RunProgram({CliPath(), "convert", kSample, "--language", "EN", "--output-dir", folder.path + "out"}, folder.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("DF01.LDV"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(folder.path + "out"), "a file, not a folder");
}

TEST(Faults, BinaryAndEmptyRawFilesConvert) {
  TestFolder folder;

  // Binary bytes, NUL bytes included, and an empty file convert completely.
  std::string binary;
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(random() & 0xFF);
  ASSERT_TRUE(WriteFileAtomically(folder.path + "binary.txt", binary));
  ASSERT_TRUE(WriteFileAtomically(folder.path + "empty.txt", ""));
  for (const char* name : {"binary.txt", "empty.txt"}) {
    CommandResult r = RunProgram(
        {CliPath(), "convert", "--language", "EN", "--quiet", "--output-dir", folder.path, folder.path + name}, folder.path);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
  }
}

// 50 MB of text: more than 3-byte offsets can address, so the book file is
// refused with a clear message in the log; the source, which goes with its
// book file, is not written either.
TEST(Faults, HugeRawTextIsRefusedClearly) {
  TestFolder folder;
  std::string text;
  text.reserve(50u << 20);
  for (int n = 1; text.size() < (50u << 20); ++n) {
    text += std::to_string(n) + "\nThe corridor goes on and on; turn to " + std::to_string(n + 1) + ".\n";
  }
  ASSERT_TRUE(WriteFileAtomically(folder.path + "huge.txt", text));
  text.clear();
  text.shrink_to_fit();
  CommandResult r =
      RunProgram({CliPath(), "convert", "--language", "EN", "--output-dir", folder.path, folder.path + "huge.txt"},
                 folder.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("too large for 3-byte offsets"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(folder.path + "DF01.LDV"));
  EXPECT_FALSE(FileExists(folder.path + "DF01.cpp"));
  EXPECT_NE(ReadFile(folder.path + "DF01.log").find("[!] Book file too large for 3-byte offsets: "), std::string::npos);
}

}  // namespace
}  // namespace tw
