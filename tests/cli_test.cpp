// talewright-cli end to end: exit status, what it prints, what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/run_command.h"
#include "tests/test_folder.h"
#include "text/files.h"
#include "text/version.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Runs the built command line program as a separate process and judges it by exit status, captured
// output and the files it leaves behind. Tests work in a TestFolder of their own, build the
// argument list with Convert or Check, pass it to RunProgram or RunIn, and read the written files
// back. The expected statuses are 0 for success, 1 for error findings or output that could not be
// written, 2 for a request that is refused, and 3 for a strict conversion that was stopped. Later
// steps of a test often rely on files that earlier steps left in the same folder, so their order
// matters.
const std::string kSample = std::string(TW_SOURCE_DIR) + "/samples/sample_book.txt";

using Args = std::vector<std::string>;

// Takes the list by value and puts the program and its command in front, so {"book.txt"} becomes
// {CliPath(), "convert", "book.txt"} and the caller's list stays as it was.
Args Convert(Args args) {
  args.insert(args.begin(), {CliPath(), "convert"});
  return args;
}

// Used for failure messages only. Nothing is quoted, so an empty argument shows as two spaces in a
// row.
std::string Joined(const Args& args) {
  std::string text;
  for (const std::string& a : args) text += " " + a;
  return text;
}

// The result of create_directories is ignored because it is false for a folder that already
// exists; the is_directory check decides instead. Both calls take an error code, so a file system
// error gives false rather than an exception.
bool EnsureFolderForTest(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(FilePath(folder), ec);
  return fs::is_directory(FilePath(folder), ec);
}

TEST(Cli, ConvertsTheSampleAndPrintsTheSummary) {
  TestFolder out;
  CommandResult r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path}), out.path);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // not a terminal: no status lines
  // The whole list is compared, so a leftover temporary file or a check report would fail here
  // too. Capitals sort before small letters, which puts .LDV ahead of .cpp.
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"TW01.LDV", "TW01.cpp", "TW01.log"}));
  // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
  // same idiom is used throughout these tests.
  EXPECT_EQ(r.out.rfind("Gamebook \"TW01.LDV\" has been created !\n- ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nSee more details in \"TW01.log\"\n\nCopy the .LDV to your Gamebuino SD and build\n"
                       "the app with the custom part in the upper right box.\n"),
            std::string::npos);
  // The opening text holds one line feed and the closing text five, so the part between them must
  // add exactly two more.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 8);
  std::string log = ReadFile(out.path + "TW01.log");
  // The log ends its lines with CR LF, while the summary on standard output uses a bare line feed.
  EXPECT_NE(log.find("\"TW01.LDV\" and \"TW01.cpp\" correctly generated in " + out.path + "\r\n"), std::string::npos);
}

TEST(Cli, SourceDateEpochMakesRunsReproducible) {
  TestFolder a, b;
  const Environment epoch = {{"SOURCE_DATE_EPOCH", "1458569109"}};
  // The log is left out of the comparison below because it names its output folder, which differs
  // between the two runs.
  for (const TestFolder* out : {&a, &b}) {
    Args args = Convert({kSample, "--code", "TW01", "--language", "EN", "--quiet", "--output-dir", out->path});
    ASSERT_EQ(RunProgram(args, out->path, epoch).exitCode, 0);
  }
  for (const char* name : {"TW01.LDV", "TW01.cpp"}) EXPECT_EQ(ReadFile(a.path + name), ReadFile(b.path + name)) << name;
  std::string log = ReadFile(a.path + "TW01.log");
  // 1458569109 seconds after the epoch is 14:05:09 in UTC, so a log stamped in local time would
  // fail in any zone with an offset.
  EXPECT_EQ(log.rfind("[log created on 2016.03.21.14.05.09]\r\n", 0), 0u) << log.substr(0, 60);
}

TEST(Cli, UsageErrorsAndUnreadableInputWriteNothing) {
  TestFolder out;
  const std::string to = "--output-dir";
  // Every case but the last names the same output folder, and every one must be refused with
  // status 2: bad book codes, input that is missing or is a folder, missing side files, a value
  // out of range, an unknown option, two options that exclude each other, and no command at all.
  const Args cases[] = {
      Convert({kSample, "--code", "a/b", to, out.path}),
      Convert({kSample, "--code", "", to, out.path}),
      Convert({kSample, "--code", "..", to, out.path}),
      Convert({kSample, "--code", "x?", to, out.path}),
      Convert({kSample, "--code", "CON", to, out.path}),
      Convert({kSample, "--code", "\xF0\x9F\x98\x80", to, out.path}),  // a character no book file name holds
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
  // One look after the loop is enough: the cases share the folder, so a file written by an earlier
  // one would still be there.
  EXPECT_TRUE(out.Names().empty());
  // The refusal names the character typed, not the "?" it would become.
  const CommandResult emoji = RunProgram(Convert({kSample, "--code", "A\xF0\x9F\x98\x80", to, out.path}), out.path);
  EXPECT_NE(emoji.err.find("character \xF0\x9F\x98\x80,"), std::string::npos) << emoji.err;
}

TEST(Cli, OutputThatCannotBeWrittenExitsOneAndNamesIt) {
  TestFolder out;
  // A folder where the book file must go: the log is written, the book file and its source are not.
  fs::create_directory(out.path + "TW01.LDV");
  CommandResult r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path}), out.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.LDV"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << "no summary claims success: " << r.out;
  // The folder in the way must survive; the program may not delete it to make room for the book
  // file.
  EXPECT_TRUE(fs::is_directory(out.path + "TW01.LDV"));
  std::string log = ReadFile(out.path + "TW01.log");
  // Nothing blocks the name TW01.cpp, yet it must be absent: the book file and its source are
  // delivered together or not at all.
  EXPECT_FALSE(fs::exists(out.path + "TW01.cpp"));
  EXPECT_NE(log.find("[!] Could not write \"TW01.LDV\" and \"TW01.cpp\" in " + out.path + "\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("correctly generated"), std::string::npos);

  // A missing output folder: nothing can be written.
  r = RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--output-dir", out.path + "missing/"}),
                 out.path);
  // The output folder is not created on demand. The message names the log here, whereas in the
  // first half the log could be written and the book file was the one named.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("TW01.log"), std::string::npos) << r.err;
}

TEST(Cli, RefusesToOverwriteTheRawGamebook) {
  TestFolder out;
  const std::string manuscript = "Intro\n1\nturn to 2\n2\nThe end.\n";
  ASSERT_TRUE(WriteFileAtomically(out.path + "X1.txt", manuscript));
  // The raw text is also stored under the name that the log of book X1 would take, so that the
  // second case can use it as input.
  ASSERT_TRUE(WriteFileAtomically(out.path + "X1.log", manuscript));
  std::error_code linked;
  // The error code form keeps a system that forbids links from throwing. The skip on the next line
  // leaves the whole test, including the cases that need no link.
  fs::create_symlink(FilePath(out.path + "X1.txt"), FilePath(out.path + "link.txt"), linked);
  if (linked) GTEST_SKIP() << "this system makes no symbolic links: " << linked.message();
  struct Case {
    Args args;
    std::string named;  // both paths appear in the message
  };
  const std::string p = out.path;
  // The first four cases would write over the raw text: by a preview of the same name, by the log,
  // and through a symbolic link on either side. In the last one the raw text is not at stake; the
  // preview and the generated X1.cpp would claim the same file.
  const Case cases[] = {
      {{p + "X1.txt", "--code", "X1", "--preview", p + "X1.txt"}, "X1.txt"},
      {{p + "X1.log", "--code", "X1"}, "X1.log"},
      {{p + "X1.txt", "--code", "X1", "--preview", p + "link.txt"}, "link.txt"},
      {{p + "link.txt", "--code", "X1", "--preview", p + "X1.txt"}, "link.txt"},
      {{p + "X1.txt", "--code", "X1", "--preview", p + "X1.cpp"}, "X1.cpp"},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    // The shared options follow those of the case, and the output folder is the one holding the
    // manuscript, which is what makes the X1 names collide.
    args.insert(args.end(), {"--language", "EN", "--output-dir", p});
    CommandResult r = RunProgram(Convert(args), out.path);
    EXPECT_EQ(r.exitCode, 2) << Joined(args) << "\n" << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    // The list of names catches files that were added or removed; the two content checks after it
    // catch a file overwritten in place.
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"X1.log", "X1.txt", "link.txt"})) << Joined(args);
    EXPECT_EQ(ReadFile(out.path + "X1.txt"), manuscript);
    EXPECT_EQ(ReadFile(out.path + "X1.log"), manuscript);
  }
}

// Paragraph 2 is written "2." and a link leads to 9.
const std::string kFaultyBook = "Intro\n1\nturn to 2 or to 9\n2.\nturn to 3\n3\nThe end.\n";

// Counterpart of Convert for the check command. No output folder is added, since check reports on
// its output streams and leaves no files.
Args Check(Args args) {
  args.insert(args.begin(), {CliPath(), "check"});
  return args;
}

// Runs the program in the folder, so that file names are as a user types them.
CommandResult RunIn(const TestFolder& folder, const Args& args) { return RunProgram(args, folder.path, {}, folder.path); }

// A clean book gives status 0 and nothing on either stream, so a script can rely on the status
// alone.
TEST(Cli, CheckOfTheSampleSaysNothing) {
  TestFolder out;
  CommandResult r = RunProgram(Check({kSample, "--language", "EN", "--code", "TW01"}), out.path);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(out.Names().empty());
}

TEST(Cli, CheckPrintsFindingsAsCompilersDo) {
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  CommandResult r = RunIn(out, Check({"book.txt", "--language", "EN"}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // Lines and columns count from 1 and point at the number of the link: in "turn to 2 or to 9" the
  // 2 is the 9th character and the 9 is the 17th. The link to 2 fails because "2." is not accepted
  // as a paragraph number.
  EXPECT_EQ(r.out.rfind("book.txt:3:9: error: link to paragraph 2, which the book does not have [link-to-missing]\n",
                        0),
            0u)
      << r.out;
  // Paragraph 2 lies inside the range 1 to 3 and is reported as missing, but 9 lies outside it and
  // gets a code of its own.
  EXPECT_NE(r.out.find("\nbook.txt:3:17: error: link to 9, but the paragraphs run from 1 to 3 [link-out-of-range]\n"),
            std::string::npos)
      << r.out;
  // The hint belongs to the finding above it and stands on an indented line of its own, without
  // file or position.
  EXPECT_NE(r.out.find("\nbook.txt:4:1: error: paragraph 2 is missing, and this line looks like its number: \"2.\" "
                       "[paragraph-near-miss]\n    hint: "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find(": note: "), std::string::npos) << "notes only on request";
  EXPECT_NE(RunIn(out, Check({"book.txt", "--language", "EN", "--notes"})).out.find(": note: "), std::string::npos);
  EXPECT_EQ(out.Names(), std::vector<std::string>{"book.txt"});

  r = RunIn(out, Check({"missing.txt", "--language", "EN"}));
  // Status 2 means that the check could not run, as opposed to 1, which means that it ran and
  // found errors.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
  EXPECT_EQ(RunIn(out, Check({"book.txt", "--format", "xml"})).exitCode, 2);
}

TEST(Cli, CheckAsJsonParsesBack) {
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  CommandResult r = RunIn(out, Check({"book.txt", "--language", "EN", "--format", "json"}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // parse throws on anything but one complete JSON text, so a stray status line on standard output
  // would fail the test.
  nlohmann::json document = nlohmann::json::parse(r.out);
  EXPECT_EQ(document["file"], "book.txt");
  const nlohmann::json& findings = document["findings"];
  // This has to stop the test when the count is wrong: indexing a constant JSON array past its end
  // is undefined.
  ASSERT_EQ(findings.size(), 3u) << r.out;
  // Line and column are compared as JSON numbers; the text "3" would not be equal.
  EXPECT_EQ(findings[1]["line"], 3);
  EXPECT_EQ(findings[1]["column"], 17);
  EXPECT_EQ(findings[1]["severity"], "error");
  EXPECT_EQ(findings[1]["code"], "link-out-of-range");
  EXPECT_EQ(findings[1]["message"], "link to 9, but the paragraphs run from 1 to 3");
  EXPECT_EQ(findings[2]["code"], "paragraph-near-miss");
  EXPECT_NE(findings[2]["hint"].get<std::string>().find("alone on its line"), std::string::npos);

  r = RunProgram(Check({kSample, "--language", "EN", "--code", "TW01", "--format", "json"}), out.path);
  EXPECT_EQ(r.exitCode, 0);
  // Unlike the text format, which prints nothing for a clean book, the JSON format still prints a
  // document, for parse would reject empty output.
  EXPECT_TRUE(nlohmann::json::parse(r.out)["findings"].empty()) << r.out;
}

TEST(Cli, ConvertWritesTheCheckFileAndRemovesAnOldOne) {
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  // Without an output folder the results go beside the book, which is also the working folder
  // here.
  CommandResult r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN"}));
  // Errors found by the check do not stop a conversion that is not strict. The summary goes to
  // standard output and the pointer to the report to standard error.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Gamebook \"BK01.LDV\" has been created !\n", 0), 0u) << r.out;
  EXPECT_NE(r.err.find("The book check found 3 findings: " + out.path + "BK01.check.txt"), std::string::npos) << r.err;
  std::string check = ReadFile(out.path + "BK01.check.txt");
  EXPECT_EQ(check.rfind("book.txt:3:9: error: link to paragraph 2", 0), 0u) << check;

  // The same book mended: the findings of the old one go.
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", "Intro\n1\nturn to 2\n2\nturn to 1\n"));
  r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // BK01.check.txt is missing from this full list, which proves that the clean run removed the
  // report of the run before.
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"BK01.LDV", "BK01.cpp", "BK01.log", "book.txt"}));

  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN", "--quiet"}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out + r.err, "");
  // --quiet silences both streams, but the report is still written.
  EXPECT_TRUE(FileExists(out.path + "BK01.check.txt"));
}

TEST(Cli, StrictConversionWritesNothingWhenTheCheckFindsAnError) {
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  CommandResult r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN", "--strict"}));
  // Status 3 sets this refusal apart from a bad request (2) and from a failed write (1). The
  // findings go to standard error, and not even a log or a report is left.
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("book.txt:3:17: error: link to 9"), std::string::npos) << r.err;
  EXPECT_EQ(out.Names(), std::vector<std::string>{"book.txt"});

  // Warnings alone do not stop it.
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", "1\nturn to **2** or to 2\n2\nturn to 1\n"));
  r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN", "--strict", "--quiet"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(FileExists(out.path + "BK01.LDV"));
  EXPECT_NE(ReadFile(out.path + "BK01.check.txt").find("[link-not-detected]"), std::string::npos);
}

// 25 links to a paragraph the book does not have.
std::string ManyBrokenLinks() {
  std::string book = "Intro\n1\n";
  for (int i = 0; i < 25; ++i) book += "turn to 99\n";
  return book + "2\nturn to 1\n";
}

// Moves on by one character after each match, so overlapping matches count as well: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(Cli, FindingsPastTheLimitAreCountedNotListed) {
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", ManyBrokenLinks()));
  // The default limit lists 20 findings of one code, and 25 - 20 leaves 5 for the closing note.
  const std::string more = "book.txt: note: 5 more findings [link-out-of-range] were found and are not listed\n";
  CommandResult r = RunIn(out, Check({"book.txt", "--language", "EN"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Occurrences(r.out, "error: link to 99"), 20u) << r.out;
  // An "ends with" test. The min keeps the start from wrapping below zero when the output is
  // shorter than the note; the whole output is compared then.
  EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), more.size())), more);

  r = RunIn(out, Check({"book.txt", "--language", "EN", "--max-findings", "3", "--format", "json"}));
  nlohmann::json document = nlohmann::json::parse(r.out);
  EXPECT_EQ(document["findings"].size(), 3u);
  EXPECT_EQ(document["findings"][2]["line"], 5);
  // 25 links less the 3 that are listed.
  EXPECT_EQ(document["more"]["link-out-of-range"], 22) << r.out;

  // Zero lifts the limit instead of listing nothing, so all 25 appear and no closing note follows.
  // A negative number is refused with status 2.
  r = RunIn(out, Check({"book.txt", "--language", "EN", "--max-findings", "0"}));
  EXPECT_EQ(Occurrences(r.out, "error: link to 99"), 25u);
  EXPECT_EQ(r.out.find("more findings"), std::string::npos);
  r = RunIn(out, Check({"book.txt", "--max-findings", "-1"}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("not in range 0 to 1000000000"), std::string::npos) << r.err;

  r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The message counts all findings, while the report that it names lists 20 of them and ends with
  // the note.
  EXPECT_NE(r.err.find("The book check found 25 findings"), std::string::npos) << r.err;
  const std::string check = ReadFile(out.path + "BK01.check.txt");
  EXPECT_EQ(Occurrences(check, "error: link to 99"), 20u);
  EXPECT_NE(check.find(more), std::string::npos) << check;

  // The strict rule counts the findings that are not listed too.
  fs::remove(FilePath(out.path + "BK01.LDV"));
  r = RunIn(out, Convert({"book.txt", "--code", "BK01", "--language", "EN", "--strict", "--max-findings", "1"}));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(Occurrences(r.err, "error: link to 99"), 1u) << r.err;
  EXPECT_NE(r.err.find("24 more findings [link-out-of-range]"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(out.path + "BK01.LDV"));
}

// The command line reads the language files the window keeps: the user's
// copy first, then the one shipped beside the program.
TEST(Cli, FindsTheLanguageFilesOfTheUser) {
#ifdef _WIN32
  GTEST_SKIP() << "the user's language folder is the desktop's, not found through XDG_DATA_HOME";
#endif
  TestFolder out;
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", kFaultyBook));
  const std::string english = ReadFile(std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini");
  ASSERT_TRUE(EnsureFolderForTest(out.path + "data/talewright/"));
  // XY is a made-up code with the English contents, so only the copy in the user's folder can
  // satisfy the request.
  ASSERT_TRUE(WriteFileAtomically(out.path + "data/talewright/talewright_XY.ini", english));
  const Environment user = {{"XDG_DATA_HOME", out.path + "data"}};

  CommandResult r = RunProgram(Check({"book.txt", "--language", "XY"}), out.path, user, out.path);
  // Status 1 comes from the faults in the book, which shows that the language file was read; a
  // file not found gives 2, as the next run shows.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("[link-to-missing]"), std::string::npos) << r.out;
  // The same command with only the variable changed, to prove that the file was found through it.
  r = RunProgram(Check({"book.txt", "--language", "XY"}), out.path, {{"XDG_DATA_HOME", out.path + "elsewhere"}},
                 out.path);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("language file not found"), std::string::npos) << r.err;

  // A user's copy of a shipped language wins: here its delimiter finds no link.
  std::string walked = english;
  const std::size_t pardel = walked.find("pardel=");
  // Has to stop the test here, because replace throws when its start position is npos.
  ASSERT_NE(pardel, std::string::npos);
  // Swaps the line from "pardel=" up to, but not including, its line feed. The book says "turn to"
  // and never "walk", so no link is recognised.
  walked.replace(pardel, walked.find('\n', pardel) - pardel, "pardel=walk");
  ASSERT_TRUE(WriteFileAtomically(out.path + "data/talewright/talewright_EN.ini", walked));
  r = RunProgram(Check({"book.txt", "--language", "EN"}), out.path, user, out.path);
  EXPECT_NE(r.out.find("[no-links]"), std::string::npos) << r.out;
}

TEST(Cli, EncodingOptionAndUtf16ByteOrderMark) {
  TestFolder out;
  // The byte E9 followed by a comma is not valid UTF-8. The plain check therefore ends with status
  // 1, and naming the encoding clears it.
  ASSERT_TRUE(WriteFileAtomically(out.path + "cp.txt", "1\nCaf\xE9, turn to 2\n2\nturn to 1\n"));
  EXPECT_EQ(RunIn(out, Check({"cp.txt", "--language", "EN"})).exitCode, 1);
  CommandResult r = RunIn(out, Check({"cp.txt", "--language", "EN", "--encoding", "windows-1252"}));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(RunIn(out, Convert({"cp.txt", "--code", "CP01", "--language", "EN", "--no-accents", "--encoding", "windows-1252", "--quiet"})).exitCode,
            0);
  EXPECT_NE(ReadFile(out.path + "CP01.LDV").find("Caf\xE9,"), std::string::npos);

  // "Unicode text" of a word processor: UTF-16, little end first, with its mark.
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character becomes its own byte followed by a zero byte. The braces build a
  // two-character string, so the zero is kept. This would not do for characters beyond ASCII.
  for (char c : std::string("1\nturn to 2\n2\nturn to 1\n")) utf16 += std::string{c, '\0'};
  ASSERT_TRUE(WriteFileAtomically(out.path + "u16.txt", utf16));
  // No encoding is named: the byte order mark alone must be enough to recognise the text.
  r = RunIn(out, Check({"u16.txt", "--language", "EN"}));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(RunIn(out, Convert({"u16.txt", "--code", "U16", "--language", "EN", "--quiet"})).exitCode, 0);
  EXPECT_NE(ReadFile(out.path + "U16.log").find("Found 2 paragraphs"), std::string::npos);
}

TEST(Cli, HelpAndVersionSucceed) {
  TestFolder out;
  EXPECT_EQ(RunProgram({CliPath(), "--help"}, out.path).exitCode, 0);
  CommandResult v = RunProgram({CliPath(), "--version"}, out.path);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, "talewright-cli " + std::string(kVersion) + "\n");
  // major.minor, as the build gives it
  ASSERT_EQ(std::count(kVersion.begin(), kVersion.end(), '.'), 1) << kVersion;
  // With exactly one dot required above, this admits a form like 1.4 but neither 1.4.2 nor 1.4-rc.
  EXPECT_EQ(kVersion.find_first_not_of("0123456789."), std::string_view::npos) << kVersion;
}

TEST(Cli, UnknownOrMissingCommandIsNamedWithTheCommands) {
  TestFolder out;
  struct Case {
    Args args;
    const char* named;
  };
  // The second case puts an option before the command. It is refused as unknown although convert
  // accepts it, so the command has to come first.
  for (const Case& c : {Case{{CliPath(), "chek", "book.txt"}, "unknown command \"chek\""},
                        Case{{CliPath(), "--quiet", "convert", "book.txt"}, "unknown option \"--quiet\""},
                        Case{{CliPath()}, "a command is required"}}) {
    CommandResult r = RunProgram(c.args, out.path);
    EXPECT_EQ(r.exitCode, 2) << Joined(c.args);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("convert, check, map, screens, playtest and manual"), std::string::npos) << r.err;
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
  // The preview differs from the log, whose lines end in CR LF.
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
  // The recursive copy also creates the accented folder, and it brings the pictures along with the
  // book.
  fs::copy(FilePath(samples), FilePath(from), fs::copy_options::recursive);
  fs::create_directory(FilePath(out.path + "ref"));
  // Both runs need the same fixed time, or the files could differ for a reason that has nothing to
  // do with the folder.
  const Environment epoch = {{"SOURCE_DATE_EPOCH", "1458569109"}};
  ASSERT_EQ(RunProgram(Convert({kSample, "--code", "TW01", "--language", "EN", "--quiet", "--output-dir",
                                out.path + "ref"}), out.path, epoch).exitCode, 0);
  // No output folder is given, so the results are written into the accented folder too, and
  // writing there is tested along with reading.
  CommandResult r = RunProgram(Convert({from + "sample_book.txt", "--code", "TW01", "--language", "EN", "--quiet"}),
                               out.path, epoch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"TW01.LDV", "TW01.cpp"}) {
    EXPECT_EQ(ReadFile(from + name), ReadFile(out.path + "ref" + kPathSeparator + name)) << name;
  }
  // Two empty results would also compare equal, so the reference must hold something.
  EXPECT_NE(ReadFile(out.path + "ref" + kPathSeparator + "TW01.LDV").size(), 0u);
}

// A UTF-8 table's pairs that the book file cannot hold are named on stderr,
// one warning each, and the book converts without them; --quiet hides them.
TEST(Cli, LeftOutReplacementPairsAreNamedAsWarnings) {
  TestFolder out;
  // 1: kept; 2: an arrow; 3: a thin space and an emoji; 4: kept ("é" has a
  // Windows-1252 form).
  ASSERT_TRUE(WriteFileAtomically(out.path + "pairs.txt",
                                  "\xEF\xBB\xBF" "4\r\nab\r\nAB\r\n\xE2\x86\x92\r\n->\r\nx\r\n\xE2\x80\x89\xF0\x9F\x98\x80\r\n"
                                  "\xC3\xA9\r\ne\r\n"));
  ASSERT_TRUE(WriteFileAtomically(out.path + "book.txt", "1\nab -> turn to 2.\n2\nThe end.\n"));
  const std::string warnings =
      "pairs.txt:4: warning: pair 2 (\xE2\x86\x92 to ->) is left out: \xE2\x80\x9C\xE2\x86\x92\xE2\x80\x9D cannot be used: "
      "the book file has no such character.\n"
      "pairs.txt:6: warning: pair 3 (x to \xE2\x80\x89\xF0\x9F\x98\x80) is left out: U+2009 and "
      "\xE2\x80\x9C\xF0\x9F\x98\x80\xE2\x80\x9D cannot be used: the book file has no such characters.\n";
  const Args book = {"book.txt", "--language", "EN", "--code", "TW01", "--replacements", "pairs.txt"};
  // Puts the shared options between the command and those of the single run, so the runs differ
  // only in what the call names.
  auto with = [&book](const char* command, Args more) {
    Args args = {CliPath(), command};
    args.insert(args.end(), book.begin(), book.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };

  CommandResult converted = RunIn(out, with("convert", {}));
  EXPECT_EQ(converted.exitCode, 0) << converted.err;
  // Only the start is compared, so a conversion may print more after the warnings. The check and
  // map runs must print the warnings and nothing else.
  EXPECT_EQ(converted.err.substr(0, warnings.size()), warnings);
  EXPECT_NE(ReadFile(out.path + "TW01.LDV").find("AB"), std::string::npos);  // the kept pairs still apply

  CommandResult checked = RunIn(out, with("check", {}));
  // Pairs left out of the table are not findings about the book, so the check still ends with 0.
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  EXPECT_EQ(checked.err, warnings);

  CommandResult mapped = RunIn(out, with("map", {"--format", "dot", "-o", "-"}));
  EXPECT_EQ(mapped.exitCode, 0);
  EXPECT_EQ(mapped.err, warnings);

  CommandResult quiet = RunIn(out, with("convert", {"--quiet"}));
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");

  // A title character that the title screen lacks is named too, also as a warning.
  CommandResult titled = RunIn(out, with("convert", {"--title", "A \xE2\x86\x92 B"}));
  // A title character that cannot be shown costs a warning, not the conversion.
  EXPECT_EQ(titled.exitCode, 0);
  EXPECT_NE(titled.err.find("warning: --title holds the character \xE2\x86\x92,"), std::string::npos) << titled.err;
  EXPECT_EQ(RunIn(out, with("convert", {"--title", "A \xE2\x86\x92 B", "--quiet"})).err, "");
}

}  // namespace
}  // namespace tw
