#include "conversion/conversion_job.h"

#include <chrono>
#include <thread>

#include "conversion/bitmaps.h"
#include "conversion/book_file.h"
#include "conversion/engine_source.h"
#include "conversion/fight_marks.h"
#include "conversion/goto_marks.h"
#include "conversion/luck_marks.h"
#include "conversion/normalise.h"
#include "conversion/screen_format.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// The job's view of its sink: every hand-over first asks whether to stop.
struct Job {
  const ConversionSink& sink;
  const JobOptions& options;

  bool Stopped() const { return sink.stopRequested && sink.stopRequested(); }

  void Status(const std::string& text) const {
    if (!Stopped() && sink.status) sink.status(text);
  }

  void Pause(int ms) const {
    // Sleep in short slices so that a stop request is seen promptly.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ms > 0 && !Stopped() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ProgressReporter Progress() const {
    ProgressReporter reporter;
    reporter.post = [this](int position) {
      if (!Stopped() && sink.progress) sink.progress(position);
    };
    return reporter;
  }
};

std::string FoldStatus(bool removeAccents, bool decomposeLigatures) {
  if (removeAccents && decomposeLigatures) return "Remove accented chars, decompose ligatures...";
  if (removeAccents) return "Remove accented characters...";
  return "Decompose ligatures...";
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The log line that closes the job: success, or what could not be written.
std::string CompletionLine(const ConversionResults& r, const std::string& ldvName, const std::string& cppName) {
  if (r.ldvTooLarge) {
    return "[!] Book file too large for 3-byte offsets: " + NumberText(static_cast<std::int64_t>(r.ldvBytes.size())) +
           " bytes -> not written";
  }
  if (r.ldvWritten && r.cppWritten) {
    return Quoted(ldvName) + " and " + Quoted(cppName) + " correctly generated in " + Utf8ToWindows1252(r.outputFolder);
  }
  std::string names;
  if (!r.ldvWritten) names = Quoted(ldvName);
  if (!r.cppWritten) names += (names.empty() ? "" : " and ") + Quoted(cppName);
  return "[!] Could not write " + names + " in " + Utf8ToWindows1252(r.outputFolder);
}

}  // namespace

std::string BookCodeProblem(const std::string& bookCode) {
  if (bookCode.empty()) return "The book code is empty.";
  if (bookCode == "." || bookCode == "..") return "The book code \"" + bookCode + "\" cannot name a file.";
  for (char c : bookCode) {
    auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return "The book code holds a control character, which cannot stand in a file name.";
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      return std::string("The book code holds the character ") + c + ", which cannot stand in a file name.";
    }
  }
  return "";
}

std::string ConversionOutputFolder(const ConversionSettings& settings) {
  std::string folder = settings.outputFolder.empty() ? OutputFolder(settings.inputPath) : settings.outputFolder;
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

ConversionResults RunConversion(ConversionSettings settings, const ConversionSink& sink, const JobOptions& options) {
  Job job{sink, options};
  ConversionResults results;

  std::string problem = BookCodeProblem(settings.bookCode);
  if (!problem.empty()) {
    results.refused = true;
    results.errors.push_back(problem);
    if (!job.Stopped() && sink.done) sink.done(results);
    return results;
  }

  // Texts are Windows-1252; the file system takes UTF-8 names.
  const std::string& code = settings.bookCode;
  const std::string ldvName = BookFileName(code);
  const std::string cppName = EngineSourceFileName(code);
  results.outputFolder = ConversionOutputFolder(settings);
  results.logPath = results.outputFolder + Windows1252ToUtf8(code) + ".log";
  results.cppPath = results.outputFolder + Windows1252ToUtf8(cppName);
  results.ldvPath = results.outputFolder + Windows1252ToUtf8(ldvName);

  auto stopped = [&] {
    results.stopped = job.Stopped();
    return results.stopped;
  };

  // Step 1: the log, with the time the job started.
  if (stopped()) return results;
  BuildLog log{results.logPath};
  StartLog(log, options.useFixedTime ? options.fixedTime : CurrentLocalTime());
  job.Pause(options.startPauseMs);

  // Step 2: the job owns the text from here on.
  std::string text = std::move(settings.rawText);

  // Stage 1: folding.
  if (stopped()) return results;
  if (settings.removeAccents || settings.decomposeLigatures) {
    job.Status(FoldStatus(settings.removeAccents, settings.decomposeLigatures));
    ProgressReporter progress = job.Progress();
    text = FoldCharacters(text, settings.removeAccents, settings.decomposeLigatures, &progress);
  }

  // Stage 2: normalisation.
  if (stopped()) return results;
  job.Status("Replace strings...");
  std::vector<std::string> warnings;
  text = NormaliseText(text, settings, &warnings);
  for (const std::string& warning : warnings) {
    if (stopped()) return results;
    AppendLog(log, warning);
  }

  // Stages 3 to 5: the marks.
  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  job.Status("Insert Goto-Paragraph marks...");
  text = InsertGotoMarks(text, settings.delimiters);

  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  job.Status("Insert \"Test your Luck\" marks...");
  text = InsertLuckMarks(text, settings.luckPhrase);

  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  job.Status("Insert Fight marks...");
  text = InsertFightMarks(text, settings.skillWord, settings.staminaWord);
  results.fightCount = static_cast<std::int64_t>(CountByte(text, '^'));

  // Stage 6: screen lines.
  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  job.Status("Format to fit Gamebuino screen...");
  {
    ProgressReporter progress = job.Progress();
    text = FormatForScreen(text, &progress);
  }

  // Stage 7: paragraphs and the counts of the log.
  if (stopped()) return results;
  job.Status("Generate Table-of-Content...");
  ParagraphTable table = FindParagraphs(text);
  results.npar = ParagraphCount(table);
  results.missing = table.missing;
  std::vector<std::string> lines = ParagraphLogLines(table, text);
  lines.push_back(LuckLogLine(text));
  lines.push_back(FightLogLine(text, table, results.fightCount));
  for (const std::string& line : lines) {
    if (stopped()) return results;
    AppendLog(log, line);
  }

  // Stage 8: pictures from the folder named like the book code beside the raw text.
  if (stopped()) return results;
  job.Status("Integrate bitmaps...");
  std::vector<std::string> bitmapLog;
  std::string bitmapFolder = OutputFolder(settings.inputPath) + Windows1252ToUtf8(code) + kPathSeparator;
  results.imageCount = IntegrateBitmaps(text, table, bitmapFolder, bitmapLog);
  for (const std::string& line : bitmapLog) {
    if (stopped()) return results;
    AppendLog(log, line);
  }

  // Stage 9: the reader's customisation source.
  if (stopped()) return results;
  EngineSourceInput source{results.npar, results.missing, code, settings.longTitle, settings.luckPhrase,
                           settings.languageFile.empty() ? InGameStrings{} : ReadInGameStrings(settings.languageFile)};
  results.cppText = BuildEngineSource(source);
  if (stopped()) return results;
  std::string error;
  results.cppWritten = WriteFileAtomically(results.cppPath, results.cppText, &error);
  if (!results.cppWritten) results.errors.push_back(error);

  // Stage 10: the book file.
  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  job.Status("Save new Gamebook...");
  results.ldvBytes = BuildBookBytes(text, table);
  text.clear();
  text.shrink_to_fit();
  results.toc = table.entries;
  if (static_cast<std::int64_t>(results.ldvBytes.size()) >= kMaxBookFileSize) {
    results.ldvTooLarge = true;
    results.errors.push_back(results.ldvPath + ": the book file is too large for 3-byte offsets (" +
                             NumberText(static_cast<std::int64_t>(results.ldvBytes.size())) + " bytes)");
  } else {
    if (stopped()) return results;
    results.ldvWritten = WriteFileAtomically(results.ldvPath, results.ldvBytes, &error);
    if (!results.ldvWritten) results.errors.push_back(error);
  }
  if (stopped()) return results;
  AppendLog(log, CompletionLine(results, ldvName, cppName));
  if (results.ldvTooLarge && !results.cppWritten) {
    AppendLog(log, "[!] Could not write " + Quoted(cppName) + " in " + Utf8ToWindows1252(results.outputFolder));
  }
  results.logWritten = !log.failed;
  if (!results.logWritten) results.errors.push_back(results.logPath + ": the build log could not be written");

  // Step 13: the preview.
  job.Pause(options.stepPauseMs);
  if (stopped()) return results;
  results.preview = BuildPreview(results.ldvBytes, results.toc);
  if (stopped()) return results;
  if (sink.preview) sink.preview(results.preview);

  if (stopped()) return results;
  if (sink.done) sink.done(results);
  return results;
}

}  // namespace tw
