// One finding of the book check: where in the raw file, how bad, and what to
// do about it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

enum class Severity { Error, Warning, Note };

struct Finding {
  std::int64_t line = 0;    // 1-based line of the raw file; 0: the book as a whole
  std::int64_t column = 0;  // 1-based, in characters; 0 with line 0
  Severity severity = Severity::Warning;
  std::string code;         // stable: "search-stopped", "link-to-missing", ...
  std::string message;      // UTF-8
  std::string hint;         // UTF-8, what to do; may be empty
};

std::string_view SeverityName(Severity severity);  // "error", "warning", "note"

}  // namespace tw
