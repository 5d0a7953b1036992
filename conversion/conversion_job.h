// One conversion of a raw gamebook into its three files: the book file
// (.LDV), the reader's customisation source (.cpp) and the build log (.log).
//
// RunConversion runs the stages in their fixed order on its own copy of the
// settings and hands its status texts, progress positions, preview and
// completion to a sink, in that order.  It may run on any thread; it touches
// nothing shared but the sink, which it calls from its own thread.  Between
// steps, and before every write or hand-over, it asks the sink whether to
// stop; once told to, it writes and hands over nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "conversion/build_log.h"
#include "conversion/conversion_settings.h"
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
  bool stopped = false;
  bool refused = false;             // invalid book code: nothing was done
};

struct ConversionSink {
  std::function<void(const std::string&)> status;  // Windows-1252 status text
  std::function<void(int)> progress;               // 0 .. 65535, only on change
  std::function<void(const Preview&)> preview;
  std::function<void(const ConversionResults&)> done;
  std::function<bool()> stopRequested;
};

struct JobOptions {
  int startPauseMs = 0;  // after the log is started (the window uses 500)
  int stepPauseMs = 0;   // before the later steps (the window uses 200)
  bool useFixedTime = false;
  LocalTime fixedTime;   // the log's first line, when useFixedTime
};

// Empty when the code can name files; otherwise why not.  Refused: empty,
// "." or "..", or holding / \ : * ? " < > | or a control character.
std::string BookCodeProblem(const std::string& bookCode);

// The folder the files go to: settings.outputFolder, else the folder of the
// input path, with a trailing separator.
std::string ConversionOutputFolder(const ConversionSettings& settings);

ConversionResults RunConversion(ConversionSettings settings, const ConversionSink& sink,
                                const JobOptions& options = {});

}  // namespace tw
