#include "conversion/conversion_job.h"

#include <array>
#include <chrono>
#include <system_error>
#include <thread>
#include <tuple>

#include "conversion/bitmaps.h"
#include "conversion/book_file.h"
#include "conversion/conversion_request.h"
#include "conversion/conversion_summary.h"
#include "conversion/engine_source.h"
#include "conversion/fight_marks.h"
#include "conversion/goto_marks.h"
#include "conversion/luck_marks.h"
#include "conversion/marks.h"
#include "conversion/normalise.h"
#include "conversion/screen_format.h"
#include "settings/language_file.h"
#include "text/byte_words.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw {
namespace {

// The job's view of its sink.  Every hand-over first asks whether to stop;
// the first stop seen is kept in the results, and from then on the job only
// unwinds.
struct Job {
  const ConversionSink& sink;
  const JobOptions& options;
  ConversionResults& results;
  const StageTaps& taps;

  bool Stopped() {
    if (!results.stopped && sink.stop != nullptr && sink.stop->load(std::memory_order_acquire)) results.stopped = true;
    return results.stopped;
  }

  void Pause(int ms) {
    // Sleep in short slices so that a stop request is seen promptly.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ms > 0 && !Stopped() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Pauses, then goes on unless told to stop.
  bool Proceed(int pauseMs = 0) {
    Pause(pauseMs);
    return !Stopped();
  }

  // Proceed, and announce the stage.
  bool Enter(ConversionStage stage, const std::string& text, int pauseMs = 0) {
    if (!Proceed(pauseMs)) return false;
    if (sink.status) sink.status(stage, text);
    return true;
  }

  ProgressReporter Progress() {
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

// The folder and the paths of the three files.
void NameOutputs(const OutputPaths& paths, ConversionResults& results) {
  results.outputFolder = paths.folder;
  results.logPath = paths.log;
  results.cppPath = paths.cpp;
  results.ldvPath = paths.ldv;
}

// Stages 1 to 6: the raw text becomes screen lines that carry their marks.
// The stages that can work where the text lies do, so the book is not copied
// once per stage; the taps see each text that a reader of the book needs.
// `wrapNumberLines` gets the lines the wrap left holding only a number.
bool MarkAndFormat(Job& job, const ConversionSettings& s, std::string& text, std::vector<std::string>& log,
                   std::vector<std::size_t>& wrapNumberLines) {
  const StageTaps& taps = job.taps;
  const int pause = job.options.stepPauseMs;
  if (s.removeAccents || s.decomposeLigatures) {
    if (!job.Enter(ConversionStage::Folding, FoldStatus(s.removeAccents, s.decomposeLigatures))) return false;
    ProgressReporter progress = job.Progress();
    text = FoldCharacters(text, s.removeAccents, s.decomposeLigatures, &progress);
  }

  if (!job.Enter(ConversionStage::Replacing, "Replace strings...")) return false;
  // Folding keeps every line where it was, so the normalisation's map leads
  // back to the raw lines.
  LineMap origins;
  NormaliseTextInPlace(text, s, &log, taps.normalised ? &origins : nullptr);

  if (!job.Enter(ConversionStage::GotoMarks, "Insert Goto-Paragraph marks...", pause)) return false;
  std::string marked = InsertGotoMarks(text, s.delimiters);
  if (taps.normalised) taps.normalised(std::move(text), std::move(origins));  // the job is done with them
  text = std::move(marked);

  if (!job.Enter(ConversionStage::LuckMarks, "Insert \"Test your Luck\" marks...", pause)) return false;
  InsertLuckMarksInPlace(text, s.luckPhrase);

  if (!job.Enter(ConversionStage::FightMarks, "Insert Fight marks...", pause)) return false;
  // The goto and luck marks keep every line where it was, so the fight
  // stage's map leads back to the normalised lines.
  LineMap fightOrigins;
  InsertFightMarksInPlace(text, s.skillWord, s.staminaWord, taps.afterFights ? &fightOrigins : nullptr);
  if (taps.afterFights) taps.afterFights(text, std::move(fightOrigins));

  if (!job.Enter(ConversionStage::Formatting, "Format to fit Gamebuino screen...", pause)) return false;
  ProgressReporter progress = job.Progress();
  FormatForScreenInPlace(text, &progress, &wrapNumberLines);
  return true;
}

// Stage 7: the paragraphs, shown to the taps.  False when a stop or the taps
// ended the job.
bool FindBookParagraphs(Job& job, const std::string& text, const std::vector<std::size_t>& wrapNumberLines,
                        ParagraphTable& table) {
  if (!job.Enter(ConversionStage::Paragraphs, "Generate Table-of-Content...")) return false;
  const NumberLineIndex numberLines = IndexNumberLines(text, "\n", wrapNumberLines);
  table = FindParagraphs(text, numberLines);
  if (job.taps.paragraphs && !job.taps.paragraphs(text, numberLines, table)) {
    job.results.stopped = true;
    return false;
  }
  return true;
}

// Stages 7 and 8: the paragraphs with the log's counts, then the pictures
// from the folder named like the book code beside the raw text.
bool PlaceParagraphs(Job& job, const ConversionSettings& s, std::string& text,
                     const std::vector<std::size_t>& wrapNumberLines, ParagraphTable& table,
                     std::vector<std::string>& log) {
  ConversionResults& r = job.results;
  if (!FindBookParagraphs(job, text, wrapNumberLines, table)) return false;
  r.npar = ParagraphCount(table);
  r.missing = table.missing;
  for (std::string& line : MarkLogLines(table, text, r.fightCount)) log.push_back(std::move(line));

  if (!job.Enter(ConversionStage::Bitmaps, "Integrate bitmaps...")) return false;
  r.imageCount = IntegrateBitmaps(text, table, PictureFolder(s), log);
  return true;
}

// Stages 9 and 10, in memory: the reader's customisation source, then the
// book file, which takes the text's place.
bool BuildFiles(Job& job, const ConversionSettings& s, std::string text, ParagraphTable& table) {
  ConversionResults& r = job.results;
  if (!job.Proceed()) return false;
  EngineSourceInput source{r.npar, r.missing, s.bookCode, s.longTitle, s.luckPhrase,
                           s.languageFile.empty() ? InGameStrings{} : ReadInGameStrings(s.languageFile)};
  r.cppText = BuildEngineSource(source);

  if (!job.Enter(ConversionStage::Saving, "Save new Gamebook...", job.options.stepPauseMs)) return false;
  r.ldvBytes = std::move(text);
  BuildBookBytesInPlace(r.ldvBytes, table);
  r.toc = std::move(table.entries);  // nothing reads the table after this
  r.ldvTooLarge = static_cast<std::int64_t>(r.ldvBytes.size()) >= kMaxBookFileSize;
  return true;
}

// Every output in memory, stage by stage; the log's lines are collected in
// the order the log gets them.  False when a stop cut it short.
bool BuildOutputs(Job& job, ConversionSettings& settings, std::vector<std::string>& logLines) {
  std::string text = std::move(settings.rawText);  // the job owns the text from here on
  ParagraphTable table;
  std::vector<std::size_t> wrapNumberLines;
  return MarkAndFormat(job, settings, text, logLines, wrapNumberLines) &&
         PlaceParagraphs(job, settings, text, wrapNumberLines, table, logLines) &&
         BuildFiles(job, settings, std::move(text), table);
}

// The source and the book file, together: both are staged in full, and only
// when both are complete and no stop came meanwhile are both put in place.
// So a stop or a failure leaves the old pair, which the old log describes.
// False when a stop cut it short.
bool WriteBookFiles(Job& job) {
  ConversionResults& r = job.results;
  if (r.ldvTooLarge) {
    r.errors.push_back(r.ldvPath + ": the book file is too large for 3-byte offsets (" +
                       NumberText(static_cast<std::int64_t>(r.ldvBytes.size())) + " bytes)");
    return !job.Stopped();
  }
  std::vector<StagedFile> files(2);
  bool staged = true;
  for (const auto& [path, bytes, file] : {std::tuple{&r.cppPath, &r.cppText, &files[0]}, {&r.ldvPath, &r.ldvBytes, &files[1]}}) {
    std::string error;
    if (!StageFile(*path, *bytes, *file, &error)) {
      r.errors.push_back(error);
      staged = false;
    }
  }
  if (!staged || job.Stopped()) {
    for (StagedFile& f : files) DiscardStagedFile(f);
    return !job.Stopped();
  }
  std::string error;
  if (CommitStagedFiles(files, &error)) {
    r.cppWritten = r.ldvWritten = true;
  } else {
    r.errors.push_back(error);
  }
  return true;
}

// The book's files, then the log, whole, with the lines that close it.
// False when a stop cut it short: then nothing was replaced.
bool WriteOutputs(Job& job, const std::string& code, const LocalTime& started, std::vector<std::string> logLines) {
  ConversionResults& r = job.results;
  if (job.Stopped() || !WriteBookFiles(job)) return false;
  for (std::string& line : CompletionLogLines(r, code)) logLines.push_back(std::move(line));
  r.logWritten = WriteFileAtomically(r.logPath, LogFileText(started, logLines));
  if (!r.logWritten) r.errors.push_back(r.logPath + ": the build log could not be written");
  return true;
}

// The preview of the book as the handheld shows it, built on a thread of its
// own while the files are written: the book file's bytes and the table of
// contents no longer change, and a durable write of a large book waits on the
// disk about as long as the preview takes to build.
class PreviewInBackground {
 public:
  explicit PreviewInBackground(const ConversionResults& results) : results_(results) {
    try {
      thread_ = std::thread([this] { preview_ = BuildPreview(results_.ldvBytes, results_.toc); });
    } catch (const std::system_error&) {
      // No thread to be had: the preview is built when it is taken.
    }
  }
  PreviewInBackground(const PreviewInBackground&) = delete;
  PreviewInBackground& operator=(const PreviewInBackground&) = delete;
  ~PreviewInBackground() {
    if (thread_.joinable()) thread_.join();
  }

  Preview Take() {
    if (thread_.joinable()) {
      thread_.join();
    } else {
      preview_ = BuildPreview(results_.ldvBytes, results_.toc);
    }
    return std::move(preview_);
  }

 private:
  const ConversionResults& results_;
  Preview preview_;
  std::thread thread_;
};

// The files, then the preview.  The preview's thread has ended when this
// returns, whatever stopped the job.
void WriteAndPreview(Job& job, const std::string& code, const LocalTime& started, std::vector<std::string> logLines) {
  if (!job.options.buildPreview) {
    WriteOutputs(job, code, started, std::move(logLines));
    return;
  }
  PreviewInBackground preview(job.results);
  if (!WriteOutputs(job, code, started, std::move(logLines))) return;
  if (!job.Proceed(job.options.stepPauseMs)) return;
  job.results.preview = preview.Take();
  if (!job.Stopped() && job.sink.preview) job.sink.preview(job.results.preview);
}

// The whole job but its hand-over of the results.
ConversionResults RunJob(ConversionSettings settings, const ConversionSink& sink, const JobOptions& options,
                         const StageTaps& taps) {
  ConversionResults results;
  std::string problem = OutputRefusal(settings);
  if (!problem.empty()) {
    results.refused = true;
    results.errors.push_back(problem);
    return results;
  }
  NameOutputs(ConversionOutputPaths(settings), results);
  Job job{sink, options, results, taps};

  // The log carries the time the job started, though it is written last.
  if (job.Stopped()) return results;
  const LocalTime started = options.useFixedTime ? options.fixedTime : CurrentLocalTime();
  job.Pause(options.startPauseMs);

  std::vector<std::string> logLines;
  if (!BuildOutputs(job, settings, logLines)) return results;
  if (!options.writeFiles) return results;
  WriteAndPreview(job, settings.bookCode, started, std::move(logLines));
  return results;
}

}  // namespace

namespace {

// Windows keeps these names for devices, whatever follows them after a
// dot: "CON.LDV" would be written to the console and reported as written.
bool IsDeviceName(std::string_view code) {
  const std::string base = UpperText(code.substr(0, code.find('.')));
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && IsDigit(base[3]);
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
  if (bookCode.back() == '.' || bookCode.back() == ' ') {
    return "The book code ends with a dot or a blank, which Windows drops from a file name.";
  }
  if (IsDeviceName(bookCode)) {
    return "The book code \"" + bookCode + "\" is the name of a device on Windows and cannot name a file.";
  }
  return "";
}

std::string PictureFolder(const ConversionSettings& settings) {
  return OutputFolder(settings.inputPath) + Windows1252ToUtf8(settings.bookCode) + kPathSeparator;
}

std::string OutputRefusal(const ConversionSettings& settings, const std::string& previewPath) {
  std::string problem = BookCodeProblem(settings.bookCode);
  if (!problem.empty()) return Windows1252ToUtf8(problem);
  OutputPaths paths = ConversionOutputPaths(settings);
  return OutputClash(settings.inputPath, {paths.log, paths.cpp, paths.ldv, paths.check, previewPath});
}

std::string ConversionOutputFolder(const ConversionSettings& settings) {
  std::string folder = settings.outputFolder.empty() ? OutputFolder(settings.inputPath) : settings.outputFolder;
  if (folder.empty() || !IsPathSeparator(folder.back())) folder += kPathSeparator;
  return folder;
}

OutputPaths ConversionOutputPaths(const ConversionSettings& settings) {
  const std::string& code = settings.bookCode;
  OutputPaths paths;
  paths.folder = ConversionOutputFolder(settings);
  paths.log = paths.folder + Windows1252ToUtf8(code) + ".log";
  paths.cpp = paths.folder + Windows1252ToUtf8(EngineSourceFileName(code));
  paths.ldv = paths.folder + Windows1252ToUtf8(BookFileName(code));
  paths.check = paths.folder + Windows1252ToUtf8(code) + ".check.txt";
  paths.mapStem = paths.folder + Windows1252ToUtf8(code) + ".map";
  return paths;
}

std::vector<std::string> MarkLogLines(const ParagraphTable& table, std::string_view text, std::int64_t& fightCount) {
  // The screen format only turned blanks into LFs, so the fights are those
  // that the fight stage left.
  const auto [gotoMarks, luckMarks, fightMarks] = CountEachByteWide(text, std::array<char, 3>{kGotoMark, kLuckMark, kFightMark});
  fightCount = static_cast<std::int64_t>(fightMarks);
  std::vector<std::string> lines = ParagraphLogLines(table, gotoMarks);
  lines.push_back(LuckLogLine(luckMarks));
  // With no "^" in the text, the walk over them has nothing to find.
  lines.push_back(FightLogLine(fightMarks == 0 ? std::string_view() : text, table, fightCount));
  return lines;
}

void RunConversion(ConversionSettings settings, const ConversionSink& sink, const JobOptions& options) {
  ConversionResults results = RunJob(std::move(settings), sink, options, StageTaps{});
  if (sink.done) sink.done(std::move(results));
}

ConversionResults ConvertBook(ConversionSettings settings, const ConversionSink& sink, const JobOptions& options,
                              const StageTaps& taps) {
  return RunJob(std::move(settings), sink, options, taps);
}

void RunStages(ConversionSettings settings, const StageTaps& taps) {
  const ConversionSink sink;
  const JobOptions options;
  ConversionResults results;
  Job job{sink, options, results, taps};
  std::string text = std::move(settings.rawText);
  std::vector<std::string> log;
  std::vector<std::size_t> wrapNumberLines;
  ParagraphTable table;
  if (MarkAndFormat(job, settings, text, log, wrapNumberLines)) FindBookParagraphs(job, text, wrapNumberLines, table);
}

}  // namespace tw
