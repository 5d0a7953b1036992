// Peak memory of one conversion per generated book (12 MB by default):
// each case runs in a child process of its own, which writes the book to a
// file, resets its peak resident size (VmHWM) and reads it back after the
// conversion as `convert` runs it (RunBookJob: the file read and decoded, the
// book checked and converted).  The growth is what the conversion needed, the
// file and its text included; "peak/input" is that growth over the book's size.
//
// Usage: tw_peak_memory [--size 12MB] [--timeout SECONDS] [case ...]
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "text/memory_use.h"
#include "conversion/conversion_job.h"

namespace tw::bench {
namespace {

std::int64_t MaxResidentFromRusage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

void MeasureCase(const BookShapeInfo& shape, std::size_t bytes, const std::string& root, std::FILE* out) {
  GeneratedBook book = GenerateBook(shape.shape, bytes);
  std::string folder = MakeWorkFolder(book, root);
  ConversionSettings settings = BenchSettings(shape, folder);
  const double input = static_cast<double>(book.text.size());
  if (!WriteBookFile(settings, book.text)) {
    std::fprintf(out, "%-18s cannot write the book file\n", std::string(shape.name).c_str());
    return;
  }
  book = GeneratedBook{};
  const ConversionSink sink = QuietSink();
  malloc_trim(0);

  const std::int64_t before = ResidentBytes();
  const bool reset = ResetPeakResident();
  const std::int64_t rusageBefore = MaxResidentFromRusage();
  auto start = std::chrono::steady_clock::now();
  ConversionResults results = ConvertBookFile(std::move(settings), sink);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Without a resettable peak, the lifetime peak still bounds it from above.
  const std::int64_t peak = reset ? PeakResidentBytes() : MaxResidentFromRusage();
  const double growth = static_cast<double>(peak - (reset ? before : std::min(before, rusageBefore)));
  std::fprintf(out, "%-18s %9.1f %9.0f %11.1f %12.1f %10.2f %s%s\n", std::string(shape.name).c_str(), Megabytes(input),
               ms, Megabytes(static_cast<double>(peak)), Megabytes(growth), growth / input,
               reset ? "" : "(lifetime peak) ", results.ldvWritten ? "" : "LDV not written");
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  using namespace tw::bench;
  tw::HandLargeBuffersBack();  // as the programs do
  ToolArguments args{BookSizes().back().bytes, 120, {}};
  if (!ParseToolArguments(argc, argv, "tw_peak_memory [--size 12MB] [--timeout SECONDS] [case ...]", args)) return 2;
  const std::size_t bytes = args.bytes;
  const int timeout = args.timeout;
  const std::vector<std::string>& names = args.cases;
  std::string root = MakeWorkFolder(GeneratedBook{});
  if (root.empty()) {
    std::fprintf(stderr, "cannot create a scratch folder\n");
    return 1;
  }
  std::printf("Peak memory of one conversion (%.1f MB target); MB are 10^6 bytes\n", Megabytes(static_cast<double>(bytes)));
  std::printf("%-18s %9s %9s %11s %12s %10s\n", "case", "input MB", "ms", "peak RSS MB", "growth MB", "peak/input");
  int failed = 0;
  for (const BookShapeInfo& shape : BookShapes()) {
    if (!names.empty() && std::find(names.begin(), names.end(), shape.name) == names.end()) continue;
    ChildRun run = RunInChild([&](std::FILE* out) { MeasureCase(shape, bytes, root, out); }, timeout);
    if (run.finished && run.exitCode == 0 && !run.output.empty()) {
      std::fputs(run.output.c_str(), stdout);
    } else {
      ++failed;
      std::printf("%-18s %s\n", std::string(shape.name).c_str(),
                  run.timedOut ? ("timed out after " + std::to_string(timeout) + " s").c_str() : "failed");
    }
    std::fflush(stdout);
  }
  RemoveWorkFolder(root);
  return failed == 0 ? 0 : 1;
}
