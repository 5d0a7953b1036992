// How the book check's hints name what the user can change: the command line
// has options for it, the main window has boxes and lists.  A front end
// passes its own terms with the request; the command line's are the default.
#pragma once

#include <string>

namespace tw {

struct HintTerms {
  std::string readAsWindows1252 = "use --encoding windows-1252";  // ends "the file reads as Windows-1252 text: "
  std::string readAsUtf8 = "leave out --encoding windows-1252";   // for a UTF-8 file read as Windows-1252
  std::string language = "--language";      // where a book's language is chosen
  std::string delimiters = "--delimiters";  // where the words before paragraph numbers are given
};

// The main window's terms: its "Target language" list and "Paragraph
// delimiter(s)" box, and the offers it makes to read a file as Windows-1252
// or as UTF-8.
HintTerms WindowHintTerms();

}  // namespace tw
