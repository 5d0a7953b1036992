/*
 * Runs a book conversion from the command line, and holds the option and request code that the
 * book check uses too. Parsing fills an options structure, RequestFor turns it into a conversion
 * request, and RunBookJob does the work; its results are then sorted into exit statuses. Arguments
 * arrive in UTF-8 while the conversion's texts are Windows-1252, so text is recoded on the way in
 * and again before it is printed. The summary goes to standard output; warnings, errors and
 * progress go to standard error.
 */
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "conversion/book_job.h"
#include "conversion/conversion_summary.h"
#include "conversion/conversion_request.h"
#include "settings/language_selection.h"
#include "settings/settings_locations.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/outside_book.h"
#include "text/text.h"

namespace tw::cli {
namespace {

// The first character of a UTF-8 argument that Windows-1252 lacks, in UTF-8,
// or empty: it would become "?" in the conversion's texts.
std::string FirstLostCharacter(const std::string& utf8) {
  // The search runs on whole code points, so the cut below cannot split a character: "Łódź" gives
  // "Ł", which is two bytes in UTF-8.
  const std::u32string lost = CharactersWithoutWindows1252Form(Utf8ToWide(utf8));
  return lost.empty() ? std::string() : WideToUtf8(lost.substr(0, 1));
}

struct ConvertOptions {
  BookOptions book;
  std::string previewPath;
  // Silences the progress line, the warnings, the summary and the findings line; refusals, write
  // errors and strict errors are still printed.
  bool quiet = false;
  bool strict = false;
};


// The log's time: SOURCE_DATE_EPOCH in UTC when set (reproducible builds).
bool JobTime(JobOptions& job) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return true;
  std::string value = epoch;
  // Digits alone rule out signs and blanks, and 18 of them stay below the 19-digit limit of a
  // 64-bit integer, so stoll below cannot throw. A variable that is set but empty is refused,
  // unlike one that is not set.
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
  // A sink without callbacks shows nothing.
  if (!show) return sink;
  struct Line {
    std::string status;
    int percent = -1;
  };
  // Both callbacks outlive this function and work on the same line, so they share its state:
  // progress repeats the text that status stored last.
  auto line = std::make_shared<Line>();
  sink.status = [line](ConversionStage, const std::string& text) {
    line->status = Windows1252ToUtf8(text);
    // No real percentage equals -1, so the first progress of the new stage is drawn even if it
    // matches the last one of the stage before.
    line->percent = -1;
    std::cerr << "\r\033[K" << line->status << std::flush;
  };
  sink.progress = [line](int position) {
    // Positions run up to 65535: 32768 gives 50 and 65535 gives 100. The division rounds down, and
    // many positions share one percentage, so the line is redrawn just when the number changes.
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

// The errors that stopped a strict conversion, as the check lists them.
void PrintErrors(const std::string& rawName, const CheckReport& report) {
  // Warnings and notes are passed over, since they do not stop a strict conversion. The second
  // loop adds the counts of errors beyond the limit per code.
  for (const Finding& f : report.findings) {
    if (f.severity == Severity::Error) std::cerr << FindingText(rawName, f);
  }
  for (const UnlistedFindings& u : report.unlisted) {
    if (u.severity == Severity::Error) std::cerr << UnlistedText(rawName, u);
  }
}

// Bad arguments end the run before the job starts. Afterwards the order of the tests matters: a
// refusal comes first, then the strict stop, then failed writes, and the summary is reached when
// none of them applies.
int RunConvert(const ConvertOptions& o) {
  JobOptions options;
  if (!JobTime(options)) return kExitUsage;
  options.buildPreview = false;  // shown nowhere; --preview makes the job build it
  BookJob job;
  if (!RequestFor(o.book, job.book)) return kExitUsage;
  job.previewPath = o.previewPath;
  job.strict = o.strict;
  job.limits.perCode = o.book.maxFindings;
  // These warnings come before the job, so the progress line, which keeps rewriting itself, cannot
  // wipe them out.
  if (!o.quiet) {
    WarnOfLeftOutPairs(job.book);
    if (const std::string lost = FirstLostCharacter(o.book.title); !lost.empty()) {
      std::cerr << "talewright-cli: warning: --title holds the character " << lost
                << ", which the title screen cannot show: it becomes \"?\"\n";
    }
  }

  // Standard error is the stream tested because progress is written there: redirecting the summary
  // keeps the progress line, while redirecting the errors keeps escape sequences out of the file.
  bool terminal = !o.quiet && ::isatty(STDERR_FILENO);
  BookJobResults r = RunBookJob(job, TerminalSink(terminal), options);
  // Erases the last progress text, so that the messages below start on an empty line.
  if (terminal) std::cerr << "\r\033[K" << std::flush;
  if (r.Refused()) {
    for (const std::string& refusal : r.refusals) Fail(refusal);
    return kExitUsage;
  }
  if (r.strictStop) {
    PrintErrors(o.book.rawPath, r.check);
    std::cerr << "talewright-cli: the book check found errors; nothing was written (--strict)\n";
    return kExitStrict;
  }
  if (!r.AllWritten()) {
    for (const std::string& e : r.WriteErrors()) std::cerr << "talewright-cli: " << e << "\n";
    return kExitNotWritten;
  }
  if (!o.quiet) {
    std::cout << Summary(job.book.bookCode, r.conversion) << std::flush;
    if (r.check.Count() > 0) std::cerr << FindingsLine(r.check.Count(), r.checkPath) << "\n";
  }
  return kExitOk;
}

}  // namespace

void WarnOfLeftOutPairs(const ConversionRequest& request) {
  // Without a table file there is no line that a warning could point to.
  if (request.replacementsFile.empty()) return;
  // The raw file is not read here: the job reads it once, when it starts.
  for (const LeftOutPair& p : PrepareConversion(request, RawReading::Later).leftOutPairs) {
    // The count takes the first line, then each pair two: its search text
    // stands on line 2N.
    std::cerr << request.replacementsFile << ":" << 2 * p.number << ": warning: pair " << p.number << " ("
              << p.search << " to " << p.replacement << ") is left out: " << OutsideBookMessage(p.missing) << "\n";
  }
}

int Fail(const std::string& message) {
  std::cerr << "talewright-cli: " << message << "\n";
  return kExitUsage;
}

// The language file of --language-file, else the user's copy of the
// --language file, else the one shipped beside the program.
bool LanguageFileOf(const BookOptions& o, std::string& languageFile) {
  // An explicit path is taken as it stands, and --language is not looked at.
  if (!o.languageFile.empty()) {
    languageFile = o.languageFile;
    return true;
  }
  std::string code = Utf8ToWindows1252(o.language);
  // In Windows-1252 each character is one byte, so the size counts characters. The trimmed size is
  // tested too, because "E " has two characters but just one letter.
  if (code.size() != 2 || TrimBlanks(code).size() != 2) {
    Fail("--language takes a two-letter code such as EN");
    return false;
  }
  languageFile = LanguageFileToRead(WindowLocations(ProgramFolder()), o.language);
  return true;
}

// The options as the core takes them: arguments are UTF-8, texts of the
// conversion Windows-1252.
bool RequestFor(const BookOptions& o, ConversionRequest& request) {
  // An option that was not given stays empty instead of becoming an empty text, so the request can
  // tell "not given" from "given as nothing".
  auto text = [](const std::optional<std::string>& utf8) -> std::optional<std::string> {
    if (!utf8) return std::nullopt;
    return Utf8ToWindows1252(*utf8);
  };
  // The reason has been printed by then, so callers just return their usage status. The request
  // may be partly filled after a failure and must not be used.
  if (!LanguageFileOf(o, request.languageFile)) return false;
  // Made "?", such a character would be refused under a name the user never typed.
  if (const std::string lost = FirstLostCharacter(o.code); !lost.empty()) {
    Fail("--code holds the character " + lost + ", which a book file's name cannot hold");
    return false;
  }
  request.rawPath = o.rawPath;
  request.bookCode = Utf8ToWindows1252(o.code);
  request.longTitle = Utf8ToWindows1252(o.title);
  request.skill = text(o.skill);
  request.stamina = text(o.stamina);
  request.luck = text(o.luck);
  request.delimiters = text(o.delimiters);
  request.luckPhrase = text(o.luckPhrase);
  request.replacementsFile = o.replacements;
  // The options say what to keep and the request what to change, hence the negations.
  request.decomposeLigatures = !o.noLigatures;
  request.removeAccents = !o.noAccents;
  request.tabsToSpaces = !o.noTabs;
  request.maxEmptyLines = o.emptyLines;
  request.outputFolder = o.outputDir;
  // The parser admits two names, so anything but windows-1252 is utf-8 here.
  request.encoding = o.encoding == "windows-1252" ? RawEncoding::Windows1252 : RawEncoding::Utf8;
  return true;
}

// The parser keeps references to the members of the options and writes to them while parsing, so
// the structure must live until then. The defaults shown in the help are read from it at
// registration; set them before this call.
void AddBookOptions(CLI::App& c, BookOptions& o) {
  c.add_option("RAW", o.rawPath, "The raw gamebook, a UTF-8 text file")->required();
  c.add_option("--code", o.code, "Book code, the base name of the output files")->capture_default_str();
  c.add_option("--title", o.title, "Long title shown on the title screen")->capture_default_str();
  // Kept so that --language-file can exclude it: giving both is a parse error, but the default
  // value of --language does not count as given.
  auto* language = c.add_option("--language", o.language,
                                "Language code XX: the user's copy of talewright_XX.ini, else the one beside the program")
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

// Separate from the book options; a command that lists findings calls both functions on the same
// structure.
void AddFindingsOption(CLI::App& c, BookOptions& o) {
  c.add_option("--max-findings", o.maxFindings, "Findings listed per code, then a count of the rest; 0 lists all")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{1'000'000'000}))
      ->capture_default_str();
}

std::function<int()> AddConvertCommand(CLI::App& app) {
  // The parser fills the options after this function has returned, and the returned function reads
  // them later still. Its copy of the shared pointer keeps them alive for both.
  auto o = std::make_shared<ConvertOptions>();
  auto* c = app.add_subcommand("convert", "Convert a raw gamebook into its .LDV, .cpp and .log files");
  AddBookOptions(*c, o->book);
  AddFindingsOption(*c, o->book);
  c->add_option("--preview", o->previewPath, "Also write the preview text (UTF-8) to this file");
  c->add_flag("--quiet", o->quiet, "Print nothing but errors");
  c->add_flag("--strict", o->strict, "Write nothing when the book check finds an error (exit status 3)");
  return [o] { return RunConvert(*o); };
}

}  // namespace tw::cli
