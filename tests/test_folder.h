// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text/files.h"

namespace tw {

struct TestFolder {
  std::string path;  // with a trailing separator

  // A name nobody holds yet: a random part, a counter, and create_directory
  // refusing a name that exists.  Tests run in parallel processes.
  TestFolder() {
    namespace fs = std::filesystem;
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    std::mt19937_64 random(std::random_device{}() ^
                           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      fs::path candidate = temp / ("talewright-test-" + std::to_string(random() % 1000000000) + "-" +
                                   std::to_string(counter.fetch_add(1)));
      if (fs::create_directory(candidate, ec)) {
        path = PathText(candidate) + kPathSeparator;
        return;
      }
    }
  }
  ~TestFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(FilePath(path), ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FilePath(path))) names.push_back(PathText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The file's bytes, or the empty text when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

}  // namespace tw
