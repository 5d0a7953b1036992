#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "conversion/book_check.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_summary.h"
#include "conversion/conversion_request.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw::cli {
namespace {

struct ConvertOptions {
  BookOptions book;
  std::string previewPath;
  bool quiet = false;
  bool strict = false;
};


// The log's time: SOURCE_DATE_EPOCH in UTC when set (reproducible builds).
bool JobTime(JobOptions& job) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return true;
  std::string value = epoch;
  if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
    std::cerr << "talewright-cli: SOURCE_DATE_EPOCH is not a number of seconds: \"" << value << "\"\n";
    return false;
  }
  job.useFixedTime = true;
  job.fixedTime = UtcTime(std::stoll(value));
  return true;
}

// Status and progress on standard error, for a person watching a terminal.
ConversionSink TerminalSink(bool show) {
  ConversionSink sink;
  if (!show) return sink;
  struct Line {
    std::string status;
    int percent = -1;
  };
  auto line = std::make_shared<Line>();
  sink.status = [line](ConversionStage, const std::string& text) {
    line->status = Windows1252ToUtf8(text);
    line->percent = -1;
    std::cerr << "\r\033[K" << line->status << std::flush;
  };
  sink.progress = [line](int position) {
    int percent = position * 100 / 65535;
    if (percent == line->percent) return;
    line->percent = percent;
    std::cerr << "\r\033[K" << line->status << " " << percent << "%" << std::flush;
  };
  return sink;
}

std::string Summary(const std::string& code, const ConversionResults& results) {
  std::string s;
  for (const std::string& line : SummarizeConversion(results, code).lines) s += line + "\n";
  return Windows1252ToUtf8(s);
}

// The preview as a reader sees it: UTF-8, LF line ends.
std::string PreviewForFile(const std::string& previewText) {
  return Windows1252ToUtf8(ReplaceAll(previewText, "\r\n", "\n"));
}

int RunConvert(const ConvertOptions& o) {
  JobOptions job;
  if (!JobTime(job)) return kExitUsage;
  PreparedConversion prepared;
  if (!PrepareBook(o.book, prepared)) return kExitUsage;
  const std::string code = prepared.settings.bookCode;
  OutputPaths paths = ConversionOutputPaths(prepared.settings);
  std::string clash = OutputClash(prepared.settings.inputPath,
                                  {paths.log, paths.cpp, paths.ldv, paths.check, o.previewPath});
  if (!clash.empty()) return Fail(clash);

  // The check reads the same settings before the job takes them.
  const std::vector<Finding> findings =
      WithoutNotes(CheckBook(prepared.settings, &prepared.fileBytes, EncodingOf(o.book)));
  std::string().swap(prepared.fileBytes);  // the file as read is not needed past the check
  if (o.strict && HasFindings(findings, false)) {
    std::string rawName = o.book.rawPath;
    for (const Finding& f : findings) {
      if (f.severity == Severity::Error) std::cerr << FindingText(rawName, f);
    }
    std::cerr << "talewright-cli: the book check found errors; nothing was written (--strict)\n";
    return kExitStrict;
  }

  bool terminal = !o.quiet && ::isatty(STDERR_FILENO);
  ConversionResults results = ConvertBook(std::move(prepared.settings), TerminalSink(terminal), job);
  if (terminal) std::cerr << "\r\033[K" << std::flush;
  if (results.refused) {
    for (const std::string& e : results.errors) Fail(e);
    return kExitUsage;
  }

  bool allWritten = results.logWritten && results.cppWritten && results.ldvWritten;
  if (!o.previewPath.empty()) {
    std::string error;
    if (!WriteFileAtomically(o.previewPath, PreviewForFile(results.preview.text), &error)) {
      results.errors.push_back(error);
      allWritten = false;
    }
  }
  std::string checkError;
  if (!SaveCheckFile(paths.check, o.book.rawPath, findings, &checkError)) {
    results.errors.push_back(checkError);
    allWritten = false;
  }
  if (!allWritten) {
    for (const std::string& e : results.errors) std::cerr << "talewright-cli: " << e << "\n";
    return kExitNotWritten;
  }
  if (!o.quiet) {
    std::cout << Summary(code, results) << std::flush;
    if (!findings.empty()) {
      std::cerr << FindingsLine(findings.size(), paths.check) << "\n";
    }
  }
  return kExitOk;
}

}  // namespace

int Fail(const std::string& message) {
  std::cerr << "talewright-cli: " << message << "\n";
  return kExitUsage;
}

// The options as the core takes them: arguments are UTF-8, texts of the
// conversion Windows-1252.
ConversionRequest RequestFor(const BookOptions& o, const std::string& languageFile) {
  auto text = [](const std::optional<std::string>& utf8) -> std::optional<std::string> {
    if (!utf8) return std::nullopt;
    return Utf8ToWindows1252(*utf8);
  };
  ConversionRequest request;
  request.rawPath = o.rawPath;
  request.bookCode = Utf8ToWindows1252(o.code);
  request.longTitle = Utf8ToWindows1252(o.title);
  request.languageFile = languageFile;
  request.skill = text(o.skill);
  request.stamina = text(o.stamina);
  request.luck = text(o.luck);
  request.delimiters = text(o.delimiters);
  request.luckPhrase = text(o.luckPhrase);
  request.replacementsFile = o.replacements;
  request.decomposeLigatures = !o.noLigatures;
  request.removeAccents = !o.noAccents;
  request.tabsToSpaces = !o.noTabs;
  request.maxEmptyLines = o.emptyLines;
  request.outputFolder = o.outputDir;
  request.encoding = EncodingOf(o);
  return request;
}

RawEncoding EncodingOf(const BookOptions& o) {
  return o.encoding == "windows-1252" ? RawEncoding::Windows1252 : RawEncoding::Utf8;
}

bool PrepareBook(const BookOptions& o, PreparedConversion& prepared) {
  std::string languageFile = o.languageFile;
  if (languageFile.empty()) {
    std::string code = Utf8ToWindows1252(o.language);
    if (code.size() != 2 || TrimBlanks(code).size() != 2) {
      Fail("--language takes a two-letter code such as EN");
      return false;
    }
    languageFile = LanguageFilePath(ProgramFolder(), kLanguageBaseName, o.language);
  }
  prepared = PrepareConversion(RequestFor(o, languageFile));
  for (const RequestProblem& problem : prepared.problems) Fail(problem.message);
  return prepared.ok();
}

void AddBookOptions(CLI::App& c, BookOptions& o) {
  c.add_option("RAW", o.rawPath, "The raw gamebook, a UTF-8 text file")->required();
  c.add_option("--code", o.code, "Book code, the base name of the output files")->capture_default_str();
  c.add_option("--title", o.title, "Long title shown on the title screen")->capture_default_str();
  auto* language = c.add_option("--language", o.language, "Language code XX: the file talewright_XX.ini beside the program")
                       ->capture_default_str();
  c.add_option("--language-file", o.languageFile, "A language file to use instead of --language")->excludes(language);
  c.add_option("--skill", o.skill, "The SKILL word (overrides the language file)");
  c.add_option("--stamina", o.stamina, "The STAMINA word");
  c.add_option("--luck", o.luck, "The LUCK word");
  c.add_option("--delimiters", o.delimiters, "Paragraph delimiter words, separated by commas");
  c.add_option("--luck-phrase", o.luckPhrase, "The \"Test your Luck\" passphrase");
  c.add_option("--replacements", o.replacements, "A replacement table file (default: the built-in pairs)");
  c.add_flag("--no-ligatures", o.noLigatures, "Keep ligatures such as \u0153 and \u00e6");
  c.add_flag("--no-accents", o.noAccents, "Keep accented letters");
  c.add_flag("--no-tabs", o.noTabs, "Keep tabulations");
  c.add_option("--empty-lines", o.emptyLines, "Maximum consecutive empty lines (0 to 9)")
      ->check(CLI::Range(0, 9))
      ->capture_default_str();
  c.add_option("--output-dir", o.outputDir, "Folder for the output files (default: the folder of RAW)");
  c.add_option("--encoding", o.encoding, "How RAW is read (a file with a UTF-16 byte-order mark is read as UTF-16)")
      ->check(CLI::IsMember({"utf-8", "windows-1252"}))
      ->capture_default_str();
}

std::function<int()> AddConvertCommand(CLI::App& app) {
  auto o = std::make_shared<ConvertOptions>();
  auto* c = app.add_subcommand("convert", "Convert a raw gamebook into its .LDV, .cpp and .log files");
  AddBookOptions(*c, o->book);
  c->add_option("--preview", o->previewPath, "Also write the preview text (UTF-8) to this file");
  c->add_flag("--quiet", o->quiet, "Print nothing but errors");
  c->add_flag("--strict", o->strict, "Write nothing when the book check finds an error (exit status 3)");
  return [o] { return RunConvert(*o); };
}

}  // namespace tw::cli
