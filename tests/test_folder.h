// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "text/files.h"

namespace tw {

struct TestFolder {
  std::string path;  // with a trailing separator

  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talewright-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = std::string(made ? made : "/tmp") + "/";
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename().string());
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
