// Profile files: any bytes read without fault; writing a key into any file
// makes it read back as written and leaves every other section byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>

#include "fuzz/fuzz_check.h"
#include "settings/profile_file.h"
#include "text/text.h"

namespace tw::fuzz {
namespace {

// Two names differ only in the case of their letters, as do two of the keys below, so that lookups
// meet both spellings.
constexpr std::array<const char*, 6> kSections = {"Pref", "PC-engine", "in-game strings", "dummy-book", "pc-ENGINE", "x"};
constexpr std::array<const char*, 7> kKeys = {"skill", "SKILL", "tyl", "input", "m1s1", "emptylines", "k"};

// [begin, end) of the first section of that name: from its header line to
// the next header line.  begin == end == npos when there is none.
std::pair<std::size_t, std::size_t> SectionSpan(std::string_view text, std::string_view section) {
  std::size_t begin = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
    if (lf != std::string_view::npos && end > pos && text[end - 1] == '\r') --end;
    // Blanks before the bracket do not stop a line from being a header.
    std::string_view line = TrimLeadingBlanks(text.substr(pos, end - pos));
    if (!line.empty() && line.front() == '[') {
      // Any header ends the span, even one that repeats the name, so only the first section of
      // that name counts.
      if (begin != std::string_view::npos) return {begin, pos};
      std::string_view inside = line.substr(1);
      // Without a closing bracket the name runs to the end of the line; "[ Pref ]" and "[pref"
      // both match Pref.
      std::string_view name = TrimBlanks(inside.substr(0, inside.find(']')));
      if (LowerText(name) == LowerText(section)) begin = pos;
    }
    pos = next;
  }
  if (begin == std::string_view::npos) return {begin, begin};
  return {begin, text.size()};
}

}  // namespace

int ProfileOne(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const char* section = kSections[in.ConsumeIntegralInRange<std::size_t>(0, kSections.size() - 1)];
  const char* key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)];
  std::string value = in.ConsumeRandomLengthString(300);
  std::string profile = in.ConsumeRemainingBytesAsString();

  // The result is dropped: this call only has to get through a file of any bytes.
  ProfileValue(profile, section, key, "fallback");
  std::string written = ProfileWithValue(profile, section, key, value);
  // The odd fallback makes a key that was not stored show up in the comparison below.
  std::string back = ProfileValue(written, section, key, "\x01missing");
  Check(back.find_first_of("\r\n") == std::string::npos, "a value never spans lines");
  // A value with a line break cannot come back as given, so for it only the check above applies.
  if (value.find_first_of("\r\n") == std::string::npos) {
    // Blanks are trimmed before the length is cut, and swapping the two could give another text.
    Check(back == std::string(TrimBlanks(value).substr(0, kMaxProfileValue)), "the key reads back as written");
  }

  auto [begin, end] = SectionSpan(profile, section);
  if (begin == std::string_view::npos) {
    Check(written.size() >= profile.size() && written.compare(0, profile.size(), profile) == 0, "a new section leaves the file before it alone");
  } else {
    // The section may change length, so what follows it is compared from the end of both files.
    // With 100 bytes and a section at 20 to 60, the first 20 and the last 40 must stay.
    std::size_t tail = profile.size() - end;
    bool fits = written.size() >= begin + tail;
    Check(fits, "the file keeps its other sections");
    // A shorter file would make the subtraction below wrap around.
    if (fits) {
      Check(written.compare(0, begin, profile, 0, begin) == 0, "sections before are unchanged");
      Check(written.compare(written.size() - tail, tail, profile, end, tail) == 0, "sections after are unchanged");
    }
  }
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::ProfileOne)
