// What the benchmark programs share: the sizes of the cases, a scratch
// folder per conversion, English settings, and memory figures of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/book_generators.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_request.h"
#include "conversion/conversion_settings.h"

namespace tw::bench {

struct BookSize {
  std::size_t bytes;
  std::string_view label;  // "1.2MB", "3MB", "12MB"
  int iterations;          // fixed, so the big cases stay cheap
};

// Ascending; each size is the next one's reference for the growth checks.
const std::vector<BookSize>& BookSizes();

// "12", "12MB", "0.3" or "300000B" (no unit: megabytes of 10^6 bytes); 0 when unreadable.
std::size_t ParseBookSize(std::string_view text);

// The command line of the measuring tools: [--size N] [--timeout SECONDS] [case ...].
struct ToolArguments {
  std::size_t bytes = 0;
  int timeout = 0;
  std::vector<std::string> cases;
};
// Fills `args` (whose fields hold the defaults); false, after printing the
// usage line, when a value is not valid.
bool ParseToolArguments(int argc, char** argv, const char* usage, ToolArguments& args);

inline constexpr std::string_view kBenchBookCode = "BENCH";

// Where the benchmarks put their books and outputs: $TW_BENCH_FOLDER, else
// /dev/shm where it can be written, else the system's temporary folder.  A
// memory file system keeps the disk's flushes, which vary from second to
// second on a shared machine, out of figures meant to compare the work with
// reading the file from the page cache; TW_BENCH_FOLDER measures a disk.
std::string BenchFolderRoot();

// A new folder inside `parent` (BenchFolderRoot() when empty),
// with its trailing separator, holding the book's bitmap folder.  Empty on
// failure.
std::string MakeWorkFolder(const GeneratedBook& book, const std::string& parent = "");
void RemoveWorkFolder(const std::string& folder);

// English detection words, the shape's empty-line setting, every folding
// option on, and the files going to `folder`.  rawText is left empty.
ConversionSettings BenchSettings(const BookShapeInfo& shape, const std::string& folder);

// A sink that takes every hand-over and never asks to stop (its `done` is
// left empty: ConvertBook returns the results).
ConversionSink QuietSink();

// Figures of /proc/self/status in bytes, or -1 when they cannot be read.
std::int64_t ResidentBytes();      // VmRSS
std::int64_t PeakResidentBytes();  // VmHWM
// Sets the peak back to the current resident size (Linux: 5 > /proc/self/clear_refs).
bool ResetPeakResident();

struct ChildRun {
  bool finished = false;  // exited normally
  bool timedOut = false;
  int exitCode = -1;
  std::string output;     // what the child wrote to its stream
};

// Runs `work` in a child process with a fresh heap and its own peak figures,
// killed after `timeoutSeconds`, so a case that blows up cannot take the
// whole run with it.
ChildRun RunInChild(const std::function<void(std::FILE*)>& work, int timeoutSeconds);

// The time to read the file at `path` the plain way: `cat` run as a child
// whose output this process takes in through a pipe, the fastest of `runs`.
// The conversion's time is judged against it, measured in the same run, so
// the figure does not depend on the machine.  Negative when cat cannot run.
double CatSeconds(const std::string& path, int runs);

// `bytes` written to `path` as they are; false on failure.
bool WritePlainFile(const std::string& path, std::string_view bytes);

// The book's text (Windows-1252) written to settings.inputPath in UTF-8, as
// authors save their books; false on failure.
bool WriteBookFile(const ConversionSettings& settings, std::string_view text);

// The request of a user who asks for what `settings` hold (rawText aside:
// the raw file is read from settings.inputPath).
ConversionRequest RequestFor(const ConversionSettings& settings);

// The conversion as `convert` runs it: RunBookJob with the request of
// `settings`, which reads and decodes the raw file, checks the book, converts
// it and writes its files with the check file.
ConversionResults ConvertBookFile(ConversionSettings settings, const ConversionSink& sink);

double Megabytes(double bytes);

}  // namespace tw::bench
