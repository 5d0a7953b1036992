// Any bytes load as a replacement table; saving then loading gives the same table.
#include <string>

#include "fuzz/fuzz_check.h"
#include "settings/replacement_table.h"

namespace tw::fuzz {

int ReplacementTableOne(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReplacementTable table = ParseReplacementTable(bytes);
  Check(table.size() <= kMaxReplacementPairs, "the pair count is capped");
  ReplacementTable again = ParseReplacementTable(SerializeReplacementTable(table));
  Check(again == table, "a loaded table survives save and load unchanged");

  // A table built from raw bytes (line breaks and all) keeps its pairs in place.
  ReplacementTable raw;
  std::size_t third = size / 3;
  raw.push_back({std::string(bytes.substr(0, third)), std::string(bytes.substr(third, third))});
  raw.push_back({std::string(bytes.substr(2 * third)), ""});
  ReplacementTable stored = ParseReplacementTable(SerializeReplacementTable(raw));
  Check(stored.size() == raw.size(), "no pair is lost or added");
  for (std::size_t i = 0; i < raw.size() && i < stored.size(); ++i) {
    Check(stored[i].search == StorableReplacementText(raw[i].search) &&
              stored[i].replacement == StorableReplacementText(raw[i].replacement),
          "each text reads back in its storable form");
  }
  return 0;
}

}  // namespace tw::fuzz

TW_FUZZ_ENTRY(tw::fuzz::ReplacementTableOne)
