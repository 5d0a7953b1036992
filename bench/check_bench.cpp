// The book check against the conversion, per generated book (12 MB by
// default): the fastest of a few runs of each, and the time of the check as
// `check` runs it (the stages once, the findings within their limit) as a
// multiple of the conversion's.  The goal is a check within twice the time
// of its conversion; the exit status is 1 when a case misses it.  Each case
// runs in a child process of its own, so one that overruns cannot stall the
// others.
//
// Usage: tw_check_bench [--size 12MB] [--timeout SECONDS] [case ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "text/memory_use.h"
#include "conversion/book_check.h"
#include "conversion/conversion_job.h"

namespace tw::bench {
namespace {

constexpr int kRuns = 3;
constexpr double kGoal = 2.0;

template <typename Work>
double FastestSeconds(Work work) {
  double fastest = 0;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run == 0 || seconds < fastest) fastest = seconds;
  }
  return fastest;
}

// Prints "bytes convertSeconds checkSeconds findings".
void TimeCase(const BookShapeInfo& shape, std::size_t bytes, const std::string& root, std::FILE* out) {
  GeneratedBook book = GenerateBook(shape.shape, bytes);
  std::string folder = MakeWorkFolder(book, root);
  ConversionSettings settings = BenchSettings(shape, folder);
  settings.rawText = book.text;
  settings.inputPath = folder + "raw.txt";
  const ConversionSink sink = QuietSink();
  double convert = FastestSeconds([&] { tw::ConvertBook(settings, sink); });
  // As `check` runs it: 20 findings listed per code, the rest counted.
  std::int64_t findings = 0;
  double check = FastestSeconds(
      [&] { findings = CheckBook(settings, &book.text, RawEncoding::Windows1252, FindingLimits{}).Count(); });
  RemoveWorkFolder(folder);
  std::fprintf(out, "%zu %.6f %.6f %lld\n", book.text.size(), convert, check, static_cast<long long>(findings));
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  using namespace tw::bench;
  tw::HandLargeBuffersBack();  // as the programs do
  ToolArguments args{BookSizes().back().bytes, 300, {}};
  if (!ParseToolArguments(argc, argv, "tw_check_bench [--size 12MB] [--timeout SECONDS] [case ...]", args)) return 2;
  std::string root = MakeWorkFolder(GeneratedBook{});
  if (root.empty()) {
    std::fprintf(stderr, "cannot create a scratch folder\n");
    return 1;
  }
  std::printf("Fastest of %d runs: the conversion, the check, and the check over the conversion (goal: at most %.1f)\n",
              kRuns, kGoal);
  std::printf("%-18s %8s %12s %12s %8s %9s  %s\n", "case", "MB", "convert ms", "check ms", "ratio", "findings",
              "verdict");
  int missed = 0;
  for (const BookShapeInfo& shape : BookShapes()) {
    if (!args.cases.empty() && std::find(args.cases.begin(), args.cases.end(), shape.name) == args.cases.end()) continue;
    ChildRun run = RunInChild([&](std::FILE* out) { TimeCase(shape, args.bytes, root, out); }, args.timeout);
    std::istringstream line(run.output);
    double bytes = 0, convert = 0, check = 0, findings = 0;
    if (run.timedOut || !(line >> bytes >> convert >> check >> findings)) {
      std::printf("%-18s %s\n", std::string(shape.name).c_str(), run.timedOut ? "TIMED OUT" : "FAILED");
      ++missed;
      continue;
    }
    const double ratio = convert > 0 ? check / convert : 0;
    const bool ok = ratio <= kGoal;
    if (!ok) ++missed;
    std::printf("%-18s %8.1f %12.1f %12.1f %8.2f %9.0f  %s\n", std::string(shape.name).c_str(), Megabytes(bytes),
                convert * 1e3, check * 1e3, ratio, findings, ok ? "ok" : "SLOW");
  }
  RemoveWorkFolder(root);
  std::printf("\n%d case(s) miss the goal.\n", missed);
  return missed == 0 ? 0 : 1;
}
