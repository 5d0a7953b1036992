// Any file contents given to the picture reader: a refusal line or 528 bytes.
#include <string>
#include <vector>

#include "conversion/bitmaps.h"
#include "fuzz/fuzz_check.h"

namespace tw::fuzz {

int BitmapOne(const uint8_t* data, size_t size) {
  std::vector<std::string> log;
  std::string screen = DecodeBookBitmap(std::string_view(reinterpret_cast<const char*>(data), size), log);
  Check(screen.empty() || screen.size() == kScreenDataSize, "screen data is 528 bytes or nothing");
  Check(!screen.empty() || log.size() == 1, "a refused picture costs exactly one log line");
  Check(screen.empty() || log.empty(), "an accepted picture logs nothing itself");
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::BitmapOne)
