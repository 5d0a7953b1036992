// Time and memory of each stage of the conversion, run one after the other
// as the job runs them, per generated book (3 MB by default).  It names the
// stage that costs the most, and, when a case overruns its time, the stage
// it was in.  Memory is the peak resident size during the stage above the
// process's size before the book was made, so it counts every text alive
// then.  Each case runs in a child process of its own.
//
// Usage: tw_stage_times [--size 3MB] [--timeout SECONDS] [case ...]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/book_generators.h"
#include "text/memory_use.h"
#include "conversion/bitmaps.h"
#include "conversion/book_file.h"
#include "conversion/conversion_job.h"
#include "conversion/engine_source.h"
#include "conversion/fight_marks.h"
#include "conversion/goto_marks.h"
#include "conversion/luck_marks.h"
#include "conversion/normalise.h"
#include "conversion/paragraphs.h"
#include "conversion/preview.h"
#include "conversion/screen_format.h"
#include "settings/language_file.h"
#include "text/text.h"

namespace tw::bench {
namespace {

constexpr const char* kStages[] = {"fold", "normalise", "goto", "luck", "fight", "format",
                                   "paragraphs", "logs", "bitmaps", "source", "ldv", "preview"};

// Resident size of the child before the book exists.
std::int64_t gBaseResident = 0;

// Runs `stage` and writes its name, time and peak memory at once, so that
// the parent knows how far a case got if it is killed.
template <typename Fn>
void Timed(std::FILE* out, const char* name, Fn stage) {
  malloc_trim(0);  // freed heap would otherwise count towards the next stage
  ResetPeakResident();
  auto start = std::chrono::steady_clock::now();
  stage();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(out, "%s %.3f %lld\n", name, ms, static_cast<long long>(PeakResidentBytes() - gBaseResident));
  std::fflush(out);
}

void TimeStages(const BookShapeInfo& shape, std::size_t bytes, const std::string& root, std::FILE* out) {
  malloc_trim(0);
  gBaseResident = ResidentBytes();
  GeneratedBook book = GenerateBook(shape.shape, bytes);
  std::string folder = MakeWorkFolder(book, root);
  const ConversionSettings settings = BenchSettings(shape, folder);
  std::fprintf(out, "input %zu 0\n", book.text.size());
  std::fflush(out);

  std::string text = std::move(book.text);
  ProgressReporter progress;
  progress.post = [](int) {};
  std::vector<std::string> warnings;
  std::int64_t fights = 0;
  ParagraphTable table;
  std::vector<std::string> log;
  std::string ldv;
  std::vector<std::size_t> wrapNumberLines;

  Timed(out, "fold", [&] { text = FoldCharacters(text, true, true, &progress); });
  Timed(out, "normalise", [&] { NormaliseTextInPlace(text, settings, &warnings); });
  Timed(out, "goto", [&] { text = InsertGotoMarks(text, settings.delimiters); });
  Timed(out, "luck", [&] { InsertLuckMarksInPlace(text, settings.luckPhrase); });
  Timed(out, "fight", [&] { InsertFightMarksInPlace(text, settings.skillWord, settings.staminaWord); });
  progress.last = -1;
  Timed(out, "format", [&] { FormatForScreenInPlace(text, &progress, &wrapNumberLines); });
  Timed(out, "paragraphs", [&] { table = FindParagraphs(text, wrapNumberLines); });
  Timed(out, "logs", [&] { log = MarkLogLines(table, text, fights); });
  Timed(out, "bitmaps", [&] {
    IntegrateBitmaps(text, table, folder + std::string(kBenchBookCode) + "/", log);
  });
  Timed(out, "source", [&] {
    EngineSourceInput input{ParagraphCount(table), table.missing, settings.bookCode, settings.longTitle,
                            settings.luckPhrase,
                            settings.languageFile.empty() ? InGameStrings{} : ReadInGameStrings(settings.languageFile)};
    log.push_back(BuildEngineSource(input));
  });
  Timed(out, "ldv", [&] {
    ldv = std::move(text);  // as the job does: the text becomes the book file
    BuildBookBytesInPlace(ldv, table);
  });
  Timed(out, "preview", [&] {
    Preview preview = BuildPreview(ldv, table.entries);
    log.push_back(std::move(preview.text));
  });
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  using namespace tw::bench;
  tw::HandLargeBuffersBack();  // as the programs do
  ToolArguments args{BookSizes()[1].bytes, 60, {}};
  if (!ParseToolArguments(argc, argv, "tw_stage_times [--size 3MB] [--timeout SECONDS] [case ...]", args)) return 2;
  const std::size_t bytes = args.bytes;
  const int timeout = args.timeout;
  const std::vector<std::string>& names = args.cases;
  std::string root = MakeWorkFolder(GeneratedBook{});
  if (root.empty()) {
    std::fprintf(stderr, "cannot create a scratch folder\n");
    return 1;
  }
  struct CaseTimes {
    std::string name;
    std::map<std::string, std::pair<double, double>> stages;  // ms, bytes
    double input = 0;
    bool timedOut = false;
  };
  std::vector<CaseTimes> cases;
  for (const BookShapeInfo& shape : BookShapes()) {
    if (!names.empty() && std::find(names.begin(), names.end(), shape.name) == names.end()) continue;
    ChildRun run = RunInChild([&](std::FILE* out) { TimeStages(shape, bytes, root, out); }, timeout);
    CaseTimes times;
    times.name = shape.name;
    times.timedOut = run.timedOut;
    std::istringstream lines(run.output);
    std::string name;
    double ms = 0, memory = 0;
    while (lines >> name >> ms >> memory) times.stages[name] = {ms, memory};
    times.input = times.stages["input"].first;
    cases.push_back(std::move(times));
  }

  auto header = [](const char* title) {
    std::printf("%s\n%-18s %8s", title, "case", "MB");
    for (const char* stage : kStages) std::printf(" %10s", stage);
  };
  header("Milliseconds per stage, and the stage that costs the most");
  std::printf(" %10s  %s\n", "total", "slowest");
  int failed = 0;
  for (const CaseTimes& c : cases) {
    std::printf("%-18s %8.1f", c.name.c_str(), Megabytes(c.input));
    double total = 0;
    std::string slowest;
    std::string unfinished = c.stages.count("input") ? "" : "making the book";
    for (const char* stage : kStages) {
      auto it = c.stages.find(stage);
      if (it == c.stages.end()) {
        if (unfinished.empty()) unfinished = stage;
        std::printf(" %10s", "-");
        continue;
      }
      std::printf(" %10.1f", it->second.first);
      total += it->second.first;
      if (slowest.empty() || it->second.first > c.stages.at(slowest).first) slowest = stage;
    }
    std::printf(" %10.1f  %s", total, slowest.c_str());
    if (!unfinished.empty()) {
      ++failed;
      std::printf("; %s %s", c.timedOut ? "timed out in" : "died in", unfinished.c_str());
      if (c.timedOut) std::printf(" (over %d s)", timeout);
    }
    std::printf("\n");
  }

  header("\nPeak memory during each stage, as a multiple of the book's size");
  std::printf(" %10s  %s\n", "highest", "in");
  for (const CaseTimes& c : cases) {
    std::printf("%-18s %8.1f", c.name.c_str(), Megabytes(c.input));
    double highest = 0;
    std::string where;
    for (const char* stage : kStages) {
      auto it = c.stages.find(stage);
      if (it == c.stages.end() || c.input <= 0) {
        std::printf(" %10s", "-");
        continue;
      }
      double ratio = it->second.second / c.input;
      std::printf(" %10.2f", ratio);
      if (where.empty() || ratio > highest) {
        highest = ratio;
        where = stage;
      }
    }
    std::printf(" %10.2f  %s\n", highest, where.c_str());
  }
  RemoveWorkFolder(root);
  return failed == 0 ? 0 : 1;
}
