// talewright-cli end to end: exit status, what it prints, what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/version.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

using Args = std::vector<std::string>;

Args Convert(Args args) {
  args.insert(args.begin(), {CliPath(), "convert"});
  return args;
}

std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += " " + a;
  return text;
}

TEST(Cli, ConvertsTheSampleAndPrintsTheSummary) {
  TestFolder out;
  CommandResult r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // not a terminal: no status lines
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01.LDV", "TW01.cpp", "TW01.log"}));
  EXPECT_EQ(r.out.rfind("Gamebook \"TW01.LDV\" has been created !\n- ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nSee more details in \"TW01.log\"\n\nCopy the .LDV to your Gamebuino SD and build\n"
                       "the app with the custom part in the upper right box.\n"),
            std::string::npos);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 8);
  std::string log = ReadFile(out.path + "TW01.log");
  EXPECT_NE(log.find("\"TW01.LDV\" and \"TW01.cpp\" correctly generated in " + out.path + "\r\n"), std::string::npos);
}

TEST(Cli, SourceDateEpochMakesRunsReproducible) {
  TestFolder a, b;
  const Environment epoch = {{"SOURCE_DATE_EPOCH", "1458569109"}};
  for (const TestFolder* out : {&a, &b}) {
    Args args = Convert({kSample, "--code", "TW01", "--language", "EN", "--quiet", "--output-dir", out->path});
    ASSERT_EQ(RunProgram(args, out->path, epoch).exitCode, 0);
  }
  for (const char* name : {"TW01.LDV", "TW01.cpp"}) EXPECT_EQ(ReadFile(a.path + name), ReadFile(b.path + name)) << name;
  std::string log = ReadFile(a.path + "TW01.log");
  EXPECT_EQ(log.rfind("[log created on 2016.03.21.14.05.09]\r\n", 0), 0u) << log.substr(0, 60);
}

TEST(Cli, UsageErrorsAndUnreadableInputWriteNothing) {
  TestFolder out;
  const std::string to = "--output-dir";
  const Args cases[] = {
      Convert({kSample, "--code", "a/b", to, out.path}),
      Convert({kSample, "--code", "", to, out.path}),
      Convert({kSample, "--code", "..", to, out.path}),
      Convert({kSample, "--code", "x?", to, out.path}),
      Convert({out.path + "missing.txt", to, out.path}),
      Convert({out.path, to, out.path}),  // a folder, not a text file
      Convert({kSample, "--language", "ZZ", to, out.path}),
      Convert({kSample, "--language-file", "/nonexistent.ini", to, out.path}),
      Convert({kSample, "--replacements", "/nonexistent.rpl", to, out.path}),
      Convert({kSample, "--empty-lines", "10", to, out.path}),
      Convert({kSample, "--no-such-option", to, out.path}),
      Convert({kSample, "--language", "EN", "--language-file", "x.ini", to, out.path}),
      {CliPath()},
  };
  for (const Args& command : cases) {
    CommandResult r = RunProgram(command, out.path);
    EXPECT_EQ(r.exitCode, 2) << Joined(command);
    EXPECT_FALSE(r.err.empty()) << Joined(command);
  }
  EXPECT_TRUE(out.Names().empty());
}

TEST(Cli, OutputThatCannotBeWrittenExitsOneAndNamesIt) {
  TestFolder out;
  // A folder where the book file must go: the log and the source are written, the book file is not.
  fs::create_directory(out.path + "TW01.LDV");
  CommandResult r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path}), out.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.LDV"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << "no summary claims success: " << r.out;
  EXPECT_TRUE(fs::is_directory(out.path + "TW01.LDV"));
  std::string log = ReadFile(out.path + "TW01.log");
  EXPECT_NE(log.find("[!] Could not write \"TW01.LDV\" in " + out.path + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("correctly generated"), std::string::npos);

  // A missing output folder: nothing can be written.
  r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path + "missing/"}),
                 out.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.log"), std::string::npos) << r.err;
}

TEST(Cli, HelpAndVersionSucceed) {
  TestFolder out;
  EXPECT_EQ(RunProgram({CliPath(), "--help"}, out.path).exitCode, 0);
  CommandResult v = RunProgram({CliPath(), "--version"}, out.path);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, "talewright-cli " + std::string(kVersion) + "\n");
  // major.minor, as the build gives it
  ASSERT_EQ(std::count(kVersion.begin(), kVersion.end(), '.'), 1) << kVersion;
  EXPECT_EQ(kVersion.find_first_not_of("0123456789."), std::string_view::npos) << kVersion;
}

TEST(Cli, UnknownOrMissingCommandIsNamedWithTheCommands) {
  TestFolder out;
  struct Case {
    Args args;
    const char* named;
  };
  for (const Case& c : {Case{{CliPath(), "chek", "book.txt"}, "unknown command \"chek\""},
                        Case{{CliPath(), "--quiet", "convert", "book.txt"}, "unknown option \"--quiet\""},
                        Case{{CliPath()}, "a command is required"}}) {
    CommandResult r = RunProgram(c.args, out.path);
    EXPECT_EQ(r.exitCode, 2) << Joined(c.args);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("convert and manual"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(out.Names().empty());
}

TEST(Cli, PreviewFileIsUtf8WithLfLineEnds) {
  TestFolder out;
  std::string preview = out.path + "preview.txt";
  CommandResult r = RunProgram(
      Convert({kSample, "--code", "TW01", "--language", "EN", "--quiet", "--output-dir", out.path, "--preview", preview}),
      out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  std::string text = ReadFile(preview);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("\n1\n[IMAGE]\n"), std::string::npos) << "the sample has a picture for paragraph 1";
}

// The book and its pictures from a folder whose name holds "é" and a space,
// given by the platform's own path (backslashes on Windows): the same files
// as from the sources, pictures included.
TEST(Cli, ConvertsTheSameFromAFolderWithAnAccentedName) {
  TestFolder out;
  const std::string from = out.path + "dossier \xC3\xA9" + kPathSeparator;
  const std::string samples = std::string(TW_SOURCE_DIR) + "/samples";
  fs::copy(FilePath(samples), FilePath(from), fs::copy_options::recursive);
  fs::create_directory(FilePath(out.path + "ref"));
  const Environment epoch = {{"SOURCE_DATE_EPOCH", "1458569109"}};
  ASSERT_EQ(RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--quiet", "--output-dir",
                                out.path + "ref"}), out.path, epoch).exitCode, 0);
  CommandResult r = RunProgram(Convert({from + "sample_book.txt", "--code", "TW01", "--language", "EN", "--quiet"}),
                               out.path, epoch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"TW01.LDV", "TW01.cpp"}) {
    EXPECT_EQ(ReadFile(from + name), ReadFile(out.path + "ref" + kPathSeparator + name)) << name;
  }
  EXPECT_NE(ReadFile(out.path + "ref" + kPathSeparator + "TW01.LDV").size(), 0u);
}

}  // namespace
}  // namespace tw
