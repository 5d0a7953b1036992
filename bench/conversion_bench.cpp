// Whole conversions of generated books of 1.2, 3 and 12 MB, as `convert`
// runs them: RunBookJob reads and decodes the raw file (UTF-8), checks the
// book, converts it and writes its files and the check file to a scratch
// folder.  A realistic book and books shaped to push single stages to their
// worst case.
//
// Seconds depend on the machine, so every conversion is judged against the
// time `cat` takes to read the same file in the same run.  The summary after
// the benchmark table checks the goals: at 12 MB each case converts within
// 25 times that time, ten times the text (1.2 to 12 MB) costs at most 11
// times the time, the peak memory of a conversion stays within 3 times
// the book plus 30 MB, and the check file stays under 100 kB.
//
// A case whose smaller sizes grow so fast that the next size would take
// longer than TW_BENCH_BUDGET_SECONDS (default 20) per run is skipped with
// the projection, so a quadratic stage cannot stall the whole run.
//
// Each shape is one benchmark whose every iteration converts all sizes in
// turn, smallest first: the machine's speed drifts over seconds, and a slow
// spell then falls on every size alike instead of on one size's series.  The
// growth is taken from the runs of one iteration, paired, for the same reason.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "conversion/conversion_job.h"
#include "text/files.h"
#include "text/memory_use.h"

namespace tw::bench {
namespace {

struct Measurement {
  std::size_t bytes = 0;
  double secondsPerRun = 0;       // the fastest run
  std::vector<double> runSeconds;  // every run, one per iteration
  double catSeconds = -1;  // reading the same file with cat, in the same run
  double peakBytes = 0;    // the book plus what the conversion needed on top
  std::int64_t checkFileBytes = 0;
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
// same shape have converted before it in the same iteration.
std::string ReasonToSkip(std::size_t shapeIndex, std::size_t sizeIndex, std::size_t bytes) {
  if (sizeIndex == 0) return "";
  auto& all = Measurements();
  auto previous = all.find({shapeIndex, sizeIndex - 1});
  if (previous == all.end() || !previous->second.ran) return "";  // nothing to project from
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

// The same number of runs for every size, so each has the same chances of
// meeting a quiet moment.
int RunsPerSize() {
  int runs = 1;
  for (const BookSize& size : BookSizes()) runs = std::max(runs, size.iterations);
  return runs;
}

// One size of a shape: its book on disk, ready to convert.
struct SizeCase {
  std::string folder;
  ConversionSettings settings;
  bool written = false;
  std::int64_t growth = 0;  // the largest peak of a run over its start
  std::string flags;        // what went wrong in the last run, e.g. " LDV-too-large"
};

constexpr int kCatRuns = 5;

// The fastest read of each written book with cat, kept in its measurement.
void MeasureCat(const std::vector<SizeCase>& cases, std::vector<Measurement*>& measurements) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!cases[i].written) continue;
    const double seconds = CatSeconds(cases[i].settings.inputPath, kCatRuns);
    double& kept = measurements[i]->catSeconds;
    if (seconds > 0 && (kept < 0 || seconds < kept)) kept = seconds;
  }
}

std::string Flags(const ConversionResults& results) {
  std::string flags;
  if (results.ldvTooLarge) flags += " LDV-too-large";
  else if (!results.ldvWritten) flags += " LDV-NOT-WRITTEN";
  if (results.refused) flags += " REFUSED";
  return flags;
}

void ConvertShape(benchmark::State& state, std::size_t shapeIndex) {
  const BookShapeInfo& shape = BookShapes()[shapeIndex];
  const std::size_t sizeCount = BookSizes().size();
  const ConversionSink sink = QuietSink();

  std::vector<SizeCase> cases(sizeCount);
  std::vector<Measurement*> measurements(sizeCount);
  bool ready = true;
  for (std::size_t i = 0; i < sizeCount; ++i) {
    Measurement& measurement = Measurements()[{shapeIndex, i}];
    measurement = Measurement{};
    measurement.ran = true;
    measurements[i] = &measurement;
    GeneratedBook book = GenerateBook(shape.shape, BookSizes()[i].bytes);
    measurement.bytes = book.text.size();
    cases[i].folder = MakeWorkFolder(book);
    if (cases[i].folder.empty()) {
      ready = false;
      continue;
    }
    cases[i].settings = BenchSettings(shape, cases[i].folder);
    cases[i].written = WriteBookFile(cases[i].settings, book.text);
  }
  if (!ready) {
    for (std::size_t i = 0; i < sizeCount; ++i) {
      RemoveWorkFolder(cases[i].folder);
      measurements[i]->ran = i == 0;  // the summary says why once
    }
    measurements[0]->skipped = true;
    measurements[0]->note = "skipped: cannot create a scratch folder";
    state.SkipWithError("cannot create a scratch folder");
    return;
  }
  MeasureCat(cases, measurements);

  // The fastest run is the one least disturbed by other work on the machine.
  bool firstIteration = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < sizeCount; ++i) {
      Measurement& measurement = *measurements[i];
      if (measurement.skipped) continue;
      if (firstIteration) {
        // Projected from the first runs of the smaller sizes, just made.
        std::string reason = ReasonToSkip(shapeIndex, i, measurement.bytes);
        if (!reason.empty()) {
          measurement.skipped = true;
          measurement.note = reason;
          continue;
        }
      }
      SizeCase& size = cases[i];
      state.PauseTiming();
      ConversionSettings settings = size.settings;
      malloc_trim(0);  // freed heap of the last run would count as this one's
      const std::int64_t before = ResidentBytes();
      ResetPeakResident();
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      ConversionResults results = ConvertBookFile(std::move(settings), sink);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
      if (measurement.secondsPerRun == 0 || seconds < measurement.secondsPerRun) measurement.secondsPerRun = seconds;
      measurement.runSeconds.push_back(seconds);
      size.growth = std::max(size.growth, PeakResidentBytes() - before);
      char note[160];
      std::snprintf(note, sizeof note, "%s npar=%lld fights=%lld images=%lld",
                    std::string(BookSizes()[i].label).c_str(), static_cast<long long>(results.npar),
                    static_cast<long long>(results.fightCount), static_cast<long long>(results.imageCount));
      size.flags = Flags(results);
      std::error_code noSize;
      const auto checkFile = std::filesystem::file_size(FilePath(ConversionOutputPaths(size.settings).check), noSize);
      measurement.checkFileBytes = noSize ? 0 : static_cast<std::int64_t>(checkFile);
      measurement.note = note + size.flags;
      results = ConversionResults{};  // released while the clock stands
      state.ResumeTiming();
    }
    firstIteration = false;
  }
  // Read again after the conversions, so a busy moment on the machine does
  // not make the reference slow.
  MeasureCat(cases, measurements);

  std::int64_t bytesPerIteration = 0;
  std::size_t largest = 0;  // the last size converted; its figures make the label
  std::string skipped;
  for (std::size_t i = 0; i < sizeCount; ++i) {
    RemoveWorkFolder(cases[i].folder);
    Measurement& measurement = *measurements[i];
    const std::string sizeLabel(BookSizes()[i].label);
    if (measurement.skipped) {
      skipped += " " + sizeLabel + "-skipped";
      continue;
    }
    measurement.peakBytes = static_cast<double>(cases[i].growth);  // the file and its text are read inside the run
    bytesPerIteration += static_cast<std::int64_t>(measurement.bytes);
    state.counters[sizeLabel + "_ms"] = measurement.secondsPerRun * 1000;
    largest = i;
  }
  std::string label = measurements[largest]->note;
  for (std::size_t i = 0; i < largest; ++i) {
    if (!cases[i].flags.empty()) label += " " + std::string(BookSizes()[i].label) + ":" + cases[i].flags.substr(1);
  }
  state.SetBytesProcessed(state.iterations() * bytesPerIteration);
  state.SetLabel(label + skipped);
}

void RegisterAll() {
  for (std::size_t shape = 0; shape < BookShapes().size(); ++shape) {
    std::string name = "Convert/" + std::string(BookShapes()[shape].name);
    benchmark::RegisterBenchmark(name.c_str(), ConvertShape, shape)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(RunsPerSize())
        ->UseRealTime();
  }
}

// The goals, per shape, on its measured sizes.
constexpr double kReadTimesGoal = 25;       // at the largest size
constexpr double kGrowthGoal = 11;          // time, smallest to largest size
constexpr double kPeakBookTimesGoal = 3;    // peak memory: 3 times the book
constexpr double kPeakExtraBytes = 30e6;    // plus 30 MB
constexpr double kCheckFileGoal = 100e3;    // the check file, in bytes

double ReadTimes(const Measurement& m) { return m.catSeconds > 0 ? m.secondsPerRun / m.catSeconds : 0; }

// The growth in time from `small` to `large`: the median, over the
// iterations, of the large run's time over the small run's in the same
// iteration.  Runs a second apart see the same machine; the fastest of each
// size would not, as a short run can fall in a quiet gap that a long one
// cannot fit in.  Zero when there is nothing to pair.
double PairedGrowth(const Measurement& small, const Measurement& large) {
  std::vector<double> ratios;
  for (std::size_t k = 0; k < small.runSeconds.size() && k < large.runSeconds.size(); ++k) {
    if (small.runSeconds[k] > 0) ratios.push_back(large.runSeconds[k] / small.runSeconds[k]);
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  const std::size_t middle = ratios.size() / 2;
  return ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
}

void PrintSummary() {
  const auto& all = Measurements();
  if (all.empty()) return;
  std::printf("\nSummary per size: conversion time as a multiple of reading the file with cat in the same run,"
              " and peak memory as a multiple of the book (files in %s)\n", BenchFolderRoot().c_str());
  std::printf("%-18s", "case");
  for (const BookSize& size : BookSizes()) std::printf(" %16s", (std::string(size.label) + " xread/xmem").c_str());
  std::printf("  %-14s %s\n", "growth", "verdict");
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
      if (static_cast<double>(m.checkFileBytes) >= kCheckFileGoal) {
        char text[96];
        std::snprintf(text, sizeof text, " CHECK FILE: %.0f kB at %s;", static_cast<double>(m.checkFileBytes) / 1e3,
                      std::string(BookSizes()[size].label).c_str());
        verdict += text;
      }
      if (m.peakBytes > kPeakBookTimesGoal * static_cast<double>(m.bytes) + kPeakExtraBytes) {
        char text[96];
        std::snprintf(text, sizeof text, " MEMORY: %.0f MB at %s;", Megabytes(m.peakBytes),
                      std::string(BookSizes()[size].label).c_str());
        verdict += text;
      }
    }
    std::string growth = "-";
    const double timeRatio = smallest != nullptr && largest != smallest ? PairedGrowth(*smallest, *largest) : 0;
    if (timeRatio > 0) {
      char text[96];
      std::snprintf(text, sizeof text, "x%.1f (x%.1f)", timeRatio, largest->secondsPerRun / smallest->secondsPerRun);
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
    std::printf("  %-14s%s\n", growth.c_str(), verdict.c_str());
    if (verdict != " ok") ++failures;
  }
  std::printf("\nGrowth: the median over the iterations of the %s run's time over the %s run's in the same"
              " iteration; in brackets, the fastest %s run over the fastest %s run.\n",
              std::string(BookSizes().back().label).c_str(), std::string(BookSizes().front().label).c_str(),
              std::string(BookSizes().back().label).c_str(), std::string(BookSizes().front().label).c_str());
  std::printf("%d case(s) miss the goals (%s: within %.0f times reading the file; time growth %s to %s at most"
              " x%.0f; peak memory within %.0f times the book plus %.0f MB; a check file under %.0f kB).\n",
              failures, std::string(BookSizes().back().label).c_str(), kReadTimesGoal,
              std::string(BookSizes().front().label).c_str(), std::string(BookSizes().back().label).c_str(), kGrowthGoal,
              kPeakBookTimesGoal, Megabytes(kPeakExtraBytes), kCheckFileGoal / 1e3);
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  tw::HandLargeBuffersBack();  // as the programs do
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tw::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  tw::bench::PrintSummary();
  benchmark::Shutdown();
  return 0;
}
