// Whole conversions (ConvertBook, files written to a scratch folder) of
// generated books of 0.3, 3 and 12 MB: a realistic book and books shaped to
// push single stages to their worst case.
//
// What the numbers should show: a 12 MB book converts in well under a
// second, and ten times the text never costs much more than ten times the
// time.  The summary after the benchmark table checks both.
//
// A case whose smaller sizes grow so fast that the next size would take
// longer than TW_BENCH_BUDGET_SECONDS (default 20) per run is skipped with
// the projection, so a quadratic stage cannot stall the whole run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "conversion/conversion_job.h"

namespace tw::bench {
namespace {

struct Measurement {
  std::size_t bytes = 0;
  double secondsPerRun = 0;
  bool ran = false;
  bool skipped = false;
  std::string note;
};

// (shape index, size index) -> what the case measured.
std::map<std::pair<std::size_t, std::size_t>, Measurement>& Measurements() {
  static std::map<std::pair<std::size_t, std::size_t>, Measurement> measurements;
  return measurements;
}

double BudgetSeconds() {
  const char* text = std::getenv("TW_BENCH_BUDGET_SECONDS");
  double value = text != nullptr ? std::atof(text) : 0;
  return value > 0 ? value : 20;
}

// Time growth with size, as an exponent: 1 for linear, 2 for quadratic.
double GrowthExponent(const Measurement& small, const Measurement& large) {
  if (small.secondsPerRun <= 0 || large.secondsPerRun <= 0 || small.bytes == 0 || large.bytes <= small.bytes) return 1;
  return std::log(large.secondsPerRun / small.secondsPerRun) /
         std::log(static_cast<double>(large.bytes) / static_cast<double>(small.bytes));
}

// Empty when the case may run; otherwise why not.  The smaller sizes of the
// same shape have run before (benchmarks run in the order they were added).
std::string ReasonToSkip(std::size_t shapeIndex, std::size_t sizeIndex, std::size_t bytes) {
  if (sizeIndex == 0) return "";
  auto& all = Measurements();
  auto previous = all.find({shapeIndex, sizeIndex - 1});
  if (previous == all.end() || !previous->second.ran) return "";  // filtered out: nothing to project from
  const Measurement& last = previous->second;
  if (last.skipped) return "skipped: the smaller size was skipped";
  // Quadratic unless two sizes measured a growth; never less than linear.
  double exponent = 2;
  auto first = all.find({shapeIndex, sizeIndex - 2});
  if (sizeIndex >= 2 && first != all.end() && first->second.ran && !first->second.skipped) {
    exponent = std::max(1.0, GrowthExponent(first->second, last));
  }
  double projected = last.secondsPerRun * std::pow(static_cast<double>(bytes) / static_cast<double>(last.bytes), exponent);
  if (projected <= BudgetSeconds()) return "";
  char text[200];
  std::snprintf(text, sizeof text, "skipped: %s took %.2f s per run; growth n^%.2f projects %.0f s here", 
                std::string(BookSizes()[sizeIndex - 1].label).c_str(), last.secondsPerRun, exponent, projected);
  return text;
}

void ConvertBook(benchmark::State& state, std::size_t shapeIndex, std::size_t sizeIndex) {
  const BookShapeInfo& shape = BookShapes()[shapeIndex];
  const BookSize& size = BookSizes()[sizeIndex];
  Measurement& measurement = Measurements()[{shapeIndex, sizeIndex}];
  measurement.ran = true;

  GeneratedBook book = GenerateBook(shape.shape, size.bytes);
  measurement.bytes = book.text.size();
  std::string reason = ReasonToSkip(shapeIndex, sizeIndex, book.text.size());
  if (!reason.empty()) {
    measurement.skipped = true;
    measurement.note = reason;
    state.SkipWithError(reason.c_str());
    return;
  }
  std::string folder = MakeWorkFolder(book);
  if (folder.empty()) {
    state.SkipWithError("cannot create a scratch folder");
    return;
  }
  const ConversionSettings base = BenchSettings(shape, folder);
  const ConversionSink sink = QuietSink();

  ConversionResults last;
  // The fastest run is the one least disturbed by other work on the machine.
  double fastest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ConversionSettings settings = base;
    settings.rawText = book.text;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    ConversionResults results = tw::ConvertBook(std::move(settings), sink);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fastest == 0 || seconds < fastest) fastest = seconds;
    state.PauseTiming();
    last = std::move(results);
    state.ResumeTiming();
  }
  RemoveWorkFolder(folder);

  measurement.secondsPerRun = fastest;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(book.text.size()));
  state.counters["sec/byte"] = benchmark::Counter(static_cast<double>(book.text.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);

  char label[256];
  std::snprintf(label, sizeof label, "%s %.1fMB npar=%lld fights=%lld images=%lld", std::string(shape.name).c_str(),
                Megabytes(static_cast<double>(book.text.size())), static_cast<long long>(last.npar),
                static_cast<long long>(last.fightCount), static_cast<long long>(last.imageCount));
  std::string text = label;
  if (last.ldvTooLarge) text += " LDV-too-large";
  else if (!last.ldvWritten) text += " LDV-NOT-WRITTEN";
  if (last.refused) text += " REFUSED";
  measurement.note = text;
  state.SetLabel(text);
}

void RegisterAll() {
  for (std::size_t shape = 0; shape < BookShapes().size(); ++shape) {
    for (std::size_t size = 0; size < BookSizes().size(); ++size) {
      std::string name = "Convert/" + std::string(BookShapes()[shape].name) + "/" + std::string(BookSizes()[size].label);
      benchmark::RegisterBenchmark(name.c_str(), ConvertBook, shape, size)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(BookSizes()[size].iterations)
          ->UseRealTime();
    }
  }
}

// The goals, per shape: the largest size well under a second, and time
// growing no faster than the text (a factor 1.5 above linear is allowed for
// caches and allocation).
void PrintSummary() {
  constexpr double kSecondGoal = 1.0;
  constexpr double kGrowthAllowance = 1.5;
  const auto& all = Measurements();
  if (all.empty()) return;
  std::printf("\nSummary: milliseconds of the fastest conversion (ns per input byte), and time growth over text growth\n");
  std::printf("%-18s", "case");
  for (const BookSize& size : BookSizes()) std::printf(" %20s", std::string(size.label).c_str());
  std::printf("  %-12s %s\n", "growth", "verdict");
  int failures = 0;
  for (std::size_t shape = 0; shape < BookShapes().size(); ++shape) {
    bool any = false;
    for (std::size_t size = 0; size < BookSizes().size(); ++size) any = any || all.count({shape, size});
    if (!any) continue;
    std::printf("%-18s", std::string(BookShapes()[shape].name).c_str());
    std::string verdict;
    std::string growth;
    const Measurement* previous = nullptr;
    const Measurement* largest = nullptr;
    for (std::size_t size = 0; size < BookSizes().size(); ++size) {
      auto it = all.find({shape, size});
      if (it == all.end() || !it->second.ran) {
        std::printf(" %20s", "-");
        continue;
      }
      const Measurement& m = it->second;
      if (m.skipped) {
        std::printf(" %20s", "skipped");
        verdict += " " + m.note + ";";
        previous = nullptr;
        continue;
      }
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.1f (%.1f)", m.secondsPerRun * 1e3,
                    m.secondsPerRun * 1e9 / static_cast<double>(m.bytes));
      std::printf(" %20s", cell);
      if (previous != nullptr) {
        double timeRatio = m.secondsPerRun / previous->secondsPerRun;
        double textRatio = static_cast<double>(m.bytes) / static_cast<double>(previous->bytes);
        char step[48];
        std::snprintf(step, sizeof step, "%s%.2f", growth.empty() ? "" : "/", timeRatio / textRatio);
        growth += step;
        if (timeRatio / textRatio > kGrowthAllowance) {
          char text[160];
          std::snprintf(text, sizeof text, " SUPERLINEAR: x%.0f text took x%.1f time;", textRatio, timeRatio);
          verdict += text;
        }
      }
      previous = &m;
      largest = &m;
    }
    if (largest != nullptr && largest->secondsPerRun >= kSecondGoal && largest->bytes >= BookSizes().back().bytes) {
      verdict += " SLOW: over a second;";
    }
    if (verdict.empty()) verdict = " ok";
    std::printf("  %-12s%s\n", growth.c_str(), verdict.c_str());
    if (verdict != " ok") ++failures;
  }
  std::printf("\n%d case(s) miss the goals (12 MB under %.0f s; growth factor above %.1f flags superlinear time).\n",
              failures, kSecondGoal, kGrowthAllowance);
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tw::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  tw::bench::PrintSummary();
  benchmark::Shutdown();
  return 0;
}
