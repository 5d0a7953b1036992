// Whole conversions of generated books of 1.2, 3 and 12 MB, as the command
// line runs them: the raw file (UTF-8) read and decoded, then ConvertBook with
// the files written to a scratch folder.  A realistic book and books shaped
// to push single stages to their worst case.
//
// Seconds depend on the machine, so every conversion is judged against the
// time `cat` takes to read the same file in the same run.  The summary after
// the benchmark table checks the goals: at 12 MB each case converts within
// 25 times that time, ten times the text (1.2 to 12 MB) costs at most 11
// times the time, and the peak memory of a conversion stays within 3 times
// the book plus 30 MB.
//
// A case whose smaller sizes grow so fast that the next size would take
// longer than TW_BENCH_BUDGET_SECONDS (default 20) per run is skipped with
// the projection, so a quadratic stage cannot stall the whole run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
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
  double catSeconds = -1;  // reading the same file with cat, in the same run
  double peakBytes = 0;    // the book plus what the conversion needed on top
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
  const bool written = WriteBookFile(base, book.text);
  constexpr int kCatRuns = 5;
  double catSeconds = written ? CatSeconds(base.inputPath, kCatRuns) : -1;
  std::int64_t growth = 0;

  ConversionResults last;
  // The fastest run is the one least disturbed by other work on the machine.
  double fastest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ConversionSettings settings = base;
    malloc_trim(0);  // freed heap of the last run would count as this one's
    const std::int64_t before = ResidentBytes();
    ResetPeakResident();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    ConversionResults results = ConvertBookFile(std::move(settings), sink);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fastest == 0 || seconds < fastest) fastest = seconds;
    state.PauseTiming();
    growth = std::max(growth, PeakResidentBytes() - before);
    last = std::move(results);
    state.ResumeTiming();
  }
  // Read again after the conversions, so a busy moment on the machine does
  // not make the reference slow.
  if (written) {
    const double again = CatSeconds(base.inputPath, kCatRuns);
    if (again > 0 && (catSeconds < 0 || again < catSeconds)) catSeconds = again;
  }
  RemoveWorkFolder(folder);

  measurement.secondsPerRun = fastest;
  measurement.catSeconds = catSeconds;
  measurement.peakBytes = static_cast<double>(growth);  // the file and its text are read inside the run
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

// The goals, per shape, on its measured sizes.
constexpr double kReadTimesGoal = 25;       // at the largest size
constexpr double kGrowthGoal = 11;          // time, smallest to largest size
constexpr double kPeakBookTimesGoal = 3;    // peak memory: 3 times the book
constexpr double kPeakExtraBytes = 30e6;    // plus 30 MB

double ReadTimes(const Measurement& m) { return m.catSeconds > 0 ? m.secondsPerRun / m.catSeconds : 0; }

void PrintSummary() {
  const auto& all = Measurements();
  if (all.empty()) return;
  std::printf("\nSummary per size: conversion time as a multiple of reading the file with cat in the same run,"
              " and peak memory as a multiple of the book (files in %s)\n", BenchFolderRoot().c_str());
  std::printf("%-18s", "case");
  for (const BookSize& size : BookSizes()) std::printf(" %16s", (std::string(size.label) + " xread/xmem").c_str());
  std::printf("  %-8s %s\n", "growth", "verdict");
  int failures = 0;
  for (std::size_t shape = 0; shape < BookShapes().size(); ++shape) {
    bool any = false;
    for (std::size_t size = 0; size < BookSizes().size(); ++size) any = any || all.count({shape, size});
    if (!any) continue;
    std::printf("%-18s", std::string(BookShapes()[shape].name).c_str());
    std::string verdict;
    const Measurement* smallest = nullptr;
    const Measurement* largest = nullptr;
    for (std::size_t size = 0; size < BookSizes().size(); ++size) {
      auto it = all.find({shape, size});
      if (it == all.end() || !it->second.ran) {
        std::printf(" %16s", "-");
        continue;
      }
      const Measurement& m = it->second;
      if (m.skipped) {
        std::printf(" %16s", "skipped");
        verdict += " " + m.note + ";";
        continue;
      }
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.1f/%.2f", ReadTimes(m), m.peakBytes / static_cast<double>(m.bytes));
      std::printf(" %16s", cell);
      if (smallest == nullptr) smallest = &m;
      largest = &m;
      if (m.catSeconds <= 0) verdict += " cat could not read the file;";
      if (m.peakBytes > kPeakBookTimesGoal * static_cast<double>(m.bytes) + kPeakExtraBytes) {
        char text[96];
        std::snprintf(text, sizeof text, " MEMORY: %.0f MB at %s;", Megabytes(m.peakBytes),
                      std::string(BookSizes()[size].label).c_str());
        verdict += text;
      }
    }
    std::string growth = "-";
    if (smallest != nullptr && largest != smallest && smallest->secondsPerRun > 0) {
      const double timeRatio = largest->secondsPerRun / smallest->secondsPerRun;
      char text[96];
      std::snprintf(text, sizeof text, "x%.1f", timeRatio);
      growth = text;
      if (timeRatio > kGrowthGoal) {
        std::snprintf(text, sizeof text, " GROWTH: x%.0f text took x%.1f time;",
                      static_cast<double>(largest->bytes) / static_cast<double>(smallest->bytes), timeRatio);
        verdict += text;
      }
    }
    if (largest != nullptr && largest->bytes >= BookSizes().back().bytes && ReadTimes(*largest) > kReadTimesGoal) {
      char text[96];
      std::snprintf(text, sizeof text, " SLOW: %.0f times reading the file;", ReadTimes(*largest));
      verdict += text;
    }
    if (verdict.empty()) verdict = " ok";
    std::printf("  %-8s%s\n", growth.c_str(), verdict.c_str());
    if (verdict != " ok") ++failures;
  }
  std::printf("\n%d case(s) miss the goals (%s: within %.0f times reading the file; time growth %s to %s at most"
              " x%.0f; peak memory within %.0f times the book plus %.0f MB).\n",
              failures, std::string(BookSizes().back().label).c_str(), kReadTimesGoal,
              std::string(BookSizes().front().label).c_str(), std::string(BookSizes().back().label).c_str(), kGrowthGoal,
              kPeakBookTimesGoal, Megabytes(kPeakExtraBytes));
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
