// Replays every saved fuzz input: the seed corpora and the inputs that once
// broke something (fuzz/regressions/<target>/).  Each must pass the target's
// invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/files.h"

namespace tw::fuzz {
// Entry points of the fuzz targets, declared by hand. The parameter types have to match the
// definitions, or the link fails.
int ConversionOne(const uint8_t* data, size_t size);
int BitmapOne(const uint8_t* data, size_t size);
int ProfileOne(const uint8_t* data, size_t size);
int ReplacementTableOne(const uint8_t* data, size_t size);
int BookCheckOne(const uint8_t* data, size_t size);
int BookMapOne(const uint8_t* data, size_t size);
int RtfReaderOne(const uint8_t* data, size_t size);
int BookFileOne(const uint8_t* data, size_t size);
}  // namespace tw::fuzz

namespace tw {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SavedInputs(const std::string& target) {
  std::vector<std::string> paths;
  for (const char* kind : {"corpus", "regressions"}) {
    fs::path folder = fs::path(TW_SOURCE_DIR) / "fuzz" / kind / target;
    std::error_code ec;
    // A folder that does not exist sets ec and the loop is skipped, so a target may have just one
    // of the two folders.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      bool hidden = it->path().filename().string().front() == '.';
      if (it->is_regular_file() && !hidden) paths.push_back(it->path().string());
    }
  }
  // Directory order is unspecified; sorting makes each run replay the inputs in the same order.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Lets the failure handler name the input being replayed without capturing anything.
std::string* g_currentInput = nullptr;

void Replay(const std::string& target, int (*one)(const uint8_t*, size_t)) {
  // ADD_FAILURE records the failure and goes on, so one broken invariant does not hide those in
  // later inputs.
  fuzz::g_failureHandler = [](const std::string& what) { ADD_FAILURE() << *g_currentInput << ": " << what; };
  std::vector<std::string> inputs = SavedInputs(target);
  // Without this check a wrong folder name would replay nothing and pass.
  EXPECT_FALSE(inputs.empty()) << "no saved inputs for " << target;
  for (std::string& path : inputs) {
    g_currentInput = &path;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes)) << path;
    one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  fuzz::g_failureHandler = nullptr;
}

// The string names the target's folder under both corpus and regressions, so it has to match the
// folder on disk.
TEST(FuzzRegressions, Conversion) { Replay("conversion", fuzz::ConversionOne); }
TEST(FuzzRegressions, Bitmap) { Replay("bitmap", fuzz::BitmapOne); }
TEST(FuzzRegressions, BookFile) { Replay("book_file", fuzz::BookFileOne); }
TEST(FuzzRegressions, Profile) { Replay("profile", fuzz::ProfileOne); }
TEST(FuzzRegressions, ReplacementTable) { Replay("replacement_table", fuzz::ReplacementTableOne); }
TEST(FuzzRegressions, BookCheck) { Replay("book_check", fuzz::BookCheckOne); }
TEST(FuzzRegressions, BookMap) { Replay("book_map", fuzz::BookMapOne); }
TEST(FuzzRegressions, RtfReader) { Replay("rtf_reader", fuzz::RtfReaderOne); }

}  // namespace
}  // namespace tw
