/*
 * Holds the transitions of the dirty flag and the wording of the question asked while it is set.
 */
#include "window_core/language_edits.h"

#include "text/codepage.h"

namespace tw {

bool NoteWordEdited(LanguageEdits& edits) {
  // Also false when already dirty, so a run of edits reports the change just once.
  if (edits.dirty || edits.filling) return false;
  edits.dirty = true;
  return true;
}

bool SettleLanguageAnswer(LanguageEdits& edits, LanguageAnswer answer) {
  if (answer == LanguageAnswer::Cancel) return false;
  edits.dirty = false;
  return true;
}

std::vector<std::string> LanguageQuestion(std::string_view code) {
  return {"You made some changes to the language", "strings in the Post-processing section.", "",
          "Do you want to save as language \"" + Windows1252ToUtf8(code) + "\" ?"};
}

}  // namespace tw
