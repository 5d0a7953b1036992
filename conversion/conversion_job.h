// One conversion of a raw gamebook into its three files: the book file
// (.LDV), the reader's customisation source (.cpp) and the build log (.log).
//
// RunConversion runs the stages in their fixed order on its own copy of the
// settings: it starts the log, builds every output in memory, writes the
// files, then hands over the preview.  It tells a sink its status texts and
// progress positions as it goes, and calls the sink's `done` exactly once, as
// its very last action, moving the results in; that holds after a refused
// book code and after a stop too.  It may run on any thread; it touches
// nothing shared but the sink, which it calls from its own thread, and the
// stop flag, which another thread may set at any time.  Once it sees the
// flag set, it writes and hands over nothing more but `done`.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/build_log.h"
#include "conversion/conversion_settings.h"
#include "conversion/line_map.h"
#include "conversion/number_lines.h"
#include "conversion/paragraphs.h"
#include "conversion/preview.h"

namespace tw {

struct ConversionResults {
  std::string cppText;
  std::string ldvBytes;
  std::vector<std::int64_t> toc;  // file offsets, entries 0 .. NPAR + 1
  Preview preview;
  std::int64_t npar = 0;
  std::string missing;
  std::int64_t fightCount = 0;
  std::int64_t imageCount = 0;

  std::string outputFolder;       // with its trailing separator
  std::string logPath, cppPath, ldvPath;
  bool logWritten = false;
  bool cppWritten = false;
  bool ldvWritten = false;
  bool ldvTooLarge = false;
  std::vector<std::string> errors;  // why a file could not be written
  bool stopped = false;             // a stop request cut the job short
  bool refused = false;             // invalid book code or clashing outputs: nothing was done
};

// The stages that announce themselves, in the order they run.  Folding is
// left out when both folding options are off.
enum class ConversionStage { Folding, Replacing, GotoMarks, LuckMarks, FightMarks, Formatting, Paragraphs, Bitmaps, Saving };

struct ConversionSink {
  std::function<void(ConversionStage, const std::string& text)> status;  // text: Windows-1252
  std::function<void(int)> progress;                                      // 0 .. 65535, only on change
  std::function<void(const Preview&)> preview;
  std::function<void(ConversionResults)> done;  // exactly once, the last call; results moved in
  const std::atomic<bool>* stop = nullptr;      // set by another thread to stop the job
};

// What the stages leave on their way, for a reader of the book that goes
// along with the job (the book check, the map), so that no stage runs twice.
// Each is called on the job's thread, in this order; a text passed by
// reference is the job's own and changes once the call returns.
struct StageTaps {
  // Handed over once the goto marks are made, with the raw line of each of its lines.
  std::function<void(std::string normalised, LineMap origins)> normalised;
  // With the fight lines, and the line of the normalised text each of its lines came from.
  std::function<void(const std::string& marked, LineMap origins)> afterFights;
  // The formatted text with its number lines and paragraphs (positions of
  // stage 7).  False ends the job there: it writes nothing more, and its
  // results say `stopped`.
  std::function<bool(const std::string& formatted, const NumberLineIndex& numberLines, const ParagraphTable& table)>
      paragraphs;
};

struct JobOptions {
  int startPauseMs = 0;  // before the first stage (the window uses 500)
  int stepPauseMs = 0;   // before the later steps (the window uses 200)
  bool useFixedTime = false;
  LocalTime fixedTime;   // the log's first line, when useFixedTime
  bool writeFiles = true;  // false: the outputs stay in memory; no file is written and no preview built
  bool buildPreview = true;  // false: no preview is built, for a front end that shows none
};

// Empty when the code can name files; otherwise why not.  Refused: empty,
// "." or "..", holding / \ : * ? " < > | or a control character, ending with
// a dot or a blank, or a Windows device name (CON, PRN, AUX, NUL, COM0 to
// COM9, LPT0 to LPT9, in any case, alone or before a dot).
std::string BookCodeProblem(const std::string& bookCode);

// The folder the files go to: settings.outputFolder, else the folder of the
// input path, with a trailing separator.
std::string ConversionOutputFolder(const ConversionSettings& settings);

// The files one conversion writes, all in ConversionOutputFolder.
struct OutputPaths {
  std::string folder;  // with its trailing separator
  std::string log, cpp, ldv;
  std::string check;   // the book check's findings, CODE.check.txt
  std::string mapStem; // the book map without its extension, CODE.map
};

// The names are made from the Windows-1252 book code; paths are UTF-8.
OutputPaths ConversionOutputPaths(const ConversionSettings& settings);

// The folder the pictures are read from, with its trailing separator: the
// folder named like the book code beside the raw gamebook (UTF-8).
std::string PictureFolder(const ConversionSettings& settings);

// Why a job may not write its files (UTF-8), or empty: a book code that
// cannot name them (see BookCodeProblem), or an output, the preview file
// among them when given, that is the raw file or another output (see
// OutputClash).
std::string OutputRefusal(const ConversionSettings& settings, const std::string& previewPath = "");

// The log's lines of the marks in the formatted book text, as the job writes
// them after finding the paragraphs: the paragraph lines, then the luck and
// fight lines.  The three kinds of mark are counted in one pass over the
// text; `fightCount` receives the number of fights.
std::vector<std::string> MarkLogLines(const ParagraphTable& table, std::string_view text, std::int64_t& fightCount);

// The job, for a worker thread: ends by handing the results to sink.done.
void RunConversion(ConversionSettings settings, const ConversionSink& sink, const JobOptions& options = {});

// The synchronous form for the CLI, tests and benchmarks: runs the same job
// and returns what `done` would have received.  sink.done is not called.
ConversionResults ConvertBook(ConversionSettings settings, const ConversionSink& sink = {},
                              const JobOptions& options = {}, const StageTaps& taps = {});

// Stages 1 to 7 alone, for a reader of the book that needs no files: no
// status, no pause, nothing written.
void RunStages(ConversionSettings settings, const StageTaps& taps);

}  // namespace tw
