/*
 * Replaces the default terms, which name command-line options, with wording that points at the
 * main window's controls.
 */
#include "conversion/hint_terms.h"

namespace tw {

HintTerms WindowHintTerms() {
  HintTerms terms;
  terms.readAsWindows1252 = "read it as Windows-1252 when the window offers to";
  terms.readAsUtf8 = "read it as UTF-8 when the window offers to";
  terms.language = "the \"Target language\" list";
  terms.delimiters = "the \"Paragraph delimiter(s)\" box";
  return terms;
}

}  // namespace tw
