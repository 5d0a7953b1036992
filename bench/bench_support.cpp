/*
 * Sets up a scratch folder, settings and a book file for a benchmark case, runs the conversion on
 * them, and measures memory and the time of a plain read. MakeWorkFolder comes first:
 * BenchSettings appends file names to the folder it returns, WriteBookFile writes the text to the
 * resulting inputPath, and ConvertBookFile reads it from there. RunInChild and CatSeconds both
 * start a child process and empty its pipe before waiting for it. Failures come back as an empty
 * string, false, 0 or a negative number, so callers have to test for them.
 */
#include "bench/bench_support.h"

#include "conversion/book_job.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "conversion/conversion_request.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/text.h"

namespace tw::bench {
namespace {

std::int64_t StatusField(std::string_view key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow the key directly, so a key that is only the start of a longer field
    // name does not match.
    if (line.rfind(key, 0) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      std::string_view value = std::string_view(line).substr(key.size() + 1);  // "\t  1234 kB"
      while (!value.empty() && (value.front() == '\t' || value.front() == ' ')) value.remove_prefix(1);
      // The kB of this file are units of 1024 bytes: 1234 there becomes 1263616 here.
      return NumberValue(value) * 1024;
    }
  }
  return -1;
}

}  // namespace

const std::vector<BookSize>& BookSizes() {
  static const std::vector<BookSize> kSizes = {
      {1'200'000, "1.2MB", 8},
      {3'000'000, "3MB", 8},
      {12'000'000, "12MB", 8},
  };
  return kSizes;
}

std::size_t ParseBookSize(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale and leaves `end` behind the number; the rest is the unit. "0.3"
  // has none and gives 300000, "300000B" gives the same, and "12mb" gives 0 because the unit is
  // compared exactly.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value <= 0) return 0;
  std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  if (unit == "B") return static_cast<std::size_t>(value);
  if (unit.empty() || unit == "MB") return static_cast<std::size_t>(value * 1e6);
  return 0;
}

std::string BenchFolderRoot() {
  const char* chosen = std::getenv("TW_BENCH_FOLDER");
  // A variable that is set but empty counts as not set.
  if (chosen != nullptr && *chosen != '\0') return chosen;
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path(ec).string();
}

std::string MakeWorkFolder(const GeneratedBook& book, const std::string& parent) {
  std::error_code ec;
  std::filesystem::path base = parent.empty() ? std::filesystem::path(BenchFolderRoot()) : std::filesystem::path(parent);
  // mkdtemp needs the six X at the very end and writes the chosen name over them in this string,
  // so the separator can only be added afterwards.
  std::string pattern = (base / "tw-bench-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) return "";
  std::string folder = pattern + kPathSeparator;
  if (!book.pictures.empty()) {
    std::string pictures = folder + std::string(kBenchBookCode) + kPathSeparator;
    std::filesystem::create_directory(pictures, ec);
    for (std::int64_t n : book.pictures) {
      // Plain writes: a thousand synced files would make the set-up slower than the case.
      std::ofstream file(pictures + NumberText(n) + ".bmp", std::ios::binary);
      // The paragraph number is the seed, so 21.bmp has the same bytes in every run.
      file << BookBitmapBytes(static_cast<std::uint64_t>(n));
    }
  }
  return folder;
}

void RemoveWorkFolder(const std::string& folder) {
  // MakeWorkFolder returns an empty name on failure, and that result may be passed here as it is.
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

ConversionSettings BenchSettings(const BookShapeInfo& shape, const std::string& folder) {
  ConversionSettings settings;
  settings.inputPath = folder + "book.txt";  // its folder holds the bitmap folder
  settings.outputFolder = folder;
  settings.bookCode = std::string(kBenchBookCode);
  settings.longTitle = "The Tower of a Thousand Doors";
  // The generators write these two words and the luck phrase below literally into their books;
  // change them in both places, or the books no longer contain what the conversion is told to look
  // for.
  settings.skillWord = "SKILL";
  settings.staminaWord = "STAMINA";
  settings.delimiters = "to";
  settings.luckPhrase = "Test your Luck";
#ifdef TW_SOURCE_DIR
  std::string languageFile = std::string(TW_SOURCE_DIR) + "/resources/talewright_EN.ini";
  // When the file is missing, languageFile keeps its default value.
  if (FileExists(languageFile)) settings.languageFile = languageFile;
#endif
  settings.removeAccents = true;
  settings.decomposeLigatures = true;
  settings.tabsToSpaces = true;
  settings.maxEmptyLines = shape.maxEmptyLines;
  return settings;
}

ConversionSink QuietSink() {
  ConversionSink sink;
  sink.status = [](ConversionStage, const std::string&) {};
  sink.progress = [](int) {};
  sink.preview = [](const Preview&) {};
  return sink;
}

std::int64_t ResidentBytes() { return StatusField("VmRSS"); }

std::int64_t PeakResidentBytes() { return StatusField("VmHWM"); }

bool ResetPeakResident() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  // Pushes the write to the kernel now, so that a refusal shows in the stream state tested next.
  out.flush();
  return static_cast<bool>(out);
}

ChildRun RunInChild(const std::function<void(std::FILE*)>& work, int timeoutSeconds) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  // Text still waiting in stdio buffers would be copied by fork, and a child that flushes those
  // streams would print it a second time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    alarm(static_cast<unsigned>(timeoutSeconds));  // the default action ends the child
    std::FILE* out = fdopen(fds[1], "w");
    if (out != nullptr) {
      work(out);
      std::fflush(out);
    }
    // Leaves without running the exit handlers inherited from the parent. _exit does not flush
    // stdio either, which is why `out` is flushed by hand above.
    _exit(0);
  }
  // With a write end still open here, read would never report the end of the output. The reading
  // also has to come before waitpid: a child that fills the pipe blocks until someone empties it.
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid) {
    run.finished = WIFEXITED(status);
    // A child ended by a signal has no exit code and keeps -1; if the signal was SIGALRM, timedOut
    // tells why.
    run.exitCode = run.finished ? WEXITSTATUS(status) : -1;
    run.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  }
  return run;
}

double CatSeconds(const std::string& path, int runs) {
  double fastest = -1;
  std::vector<char> buffer(std::size_t{1} << 17);
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
    // The clock runs from before the spawn until after waitpid, so the figure includes starting
    // and ending the process.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::size_t total = 0;
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buffer.data(), buffer.size())) > 0) total += static_cast<std::size_t>(n);
    close(fds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run that delivered no bytes does not count, so an empty file leaves the result at -1.
    if (total > 0 && (fastest < 0 || seconds < fastest)) fastest = seconds;
  }
  return fastest;
}

bool WritePlainFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first writes out the last buffered bytes, so an error in that write is still seen by
  // the test below.
  file.close();
  return static_cast<bool>(file);
}

bool WriteBookFile(const ConversionSettings& settings, std::string_view text) {
  return WritePlainFile(settings.inputPath, Windows1252ToUtf8(text));
}

ConversionRequest RequestFor(const ConversionSettings& s) {
  ConversionRequest request;
  request.rawPath = s.inputPath;
  request.bookCode = s.bookCode;
  request.longTitle = s.longTitle;
  request.languageFile = s.languageFile;
  request.skill = s.skillWord;
  request.stamina = s.staminaWord;
  request.delimiters = s.delimiters;
  request.luckPhrase = s.luckPhrase;
  request.replacements = s.replacements;
  request.decomposeLigatures = s.decomposeLigatures;
  request.removeAccents = s.removeAccents;
  request.tabsToSpaces = s.tabsToSpaces;
  request.maxEmptyLines = s.maxEmptyLines;
  request.outputFolder = s.outputFolder;
  return request;
}

ConversionResults ConvertBookFile(ConversionSettings settings, const ConversionSink& sink) {
  BookJob job;
  job.book = RequestFor(settings);
  JobOptions options;
  options.buildPreview = false;  // as convert runs it
  BookJobResults results = RunBookJob(job, sink, options);
  // The reasons of a refusal are held outside `conversion`; copying them in lets callers look at
  // the returned part alone.
  if (results.Refused()) {
    results.conversion.refused = true;
    results.conversion.errors = results.refusals;
  }
  return std::move(results.conversion);
}

double Megabytes(double bytes) { return bytes / 1e6; }

bool ParseToolArguments(int argc, char** argv, const char* usage, ToolArguments& args) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      args.bytes = ParseBookSize(argv[++i]);
    } else if (arg == "--timeout" && i + 1 < argc) {
      args.timeout = std::atoi(argv[++i]);
    } else {
      args.cases.push_back(arg);
    }
  }
  // atoi gives 0 for text that is no number and ParseBookSize gives 0 for an unreadable size, so
  // one test catches both, as well as a default left at 0.
  if (args.bytes == 0 || args.timeout <= 0) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
  }
  return true;
}

}  // namespace tw::bench
