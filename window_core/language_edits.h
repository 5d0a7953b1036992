// The unsaved-words rules of the five detection-word boxes.
//
// Edits of the boxes by the user mark the language as changed (the red "+"
// shows and SAVE is enabled) until they are saved or discarded; the
// program's own writes into the boxes (made with `filling` set) do not.
// Before anything leaves the current language or uses the words, the window
// asks LanguageQuestion when the language is changed.  Main thread of
// either window; plain data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct LanguageEdits {
  bool dirty = false;    // edits neither saved nor discarded
  bool filling = false;  // the program itself is writing the boxes
};

// A change notification of one of the five boxes.  True when it made the
// language dirty, so the mark must show and SAVE be enabled.
bool NoteWordEdited(LanguageEdits& edits);

// The red "+" is visible, and SAVE enabled outside a conversion, exactly
// while the words are dirty.
inline bool DirtyMarkVisible(const LanguageEdits& edits) { return edits.dirty; }

// Whether the question must be asked before the action goes on.
inline bool MustAskAboutLanguage(const LanguageEdits& edits) { return edits.dirty; }

// The words were saved (SAVE) or put back from the file: the mark goes.
inline void ClearWordEdits(LanguageEdits& edits) { edits.dirty = false; }

// The user's answer to the question and what it asks of the window.
enum class LanguageAnswer { Save, Discard, Cancel };

// Applies the answer once the window has done its part (saved the words,
// or reloaded and shown them): Save and Discard clear the mark, Cancel
// keeps everything.  True when the action may go on.
bool SettleLanguageAnswer(LanguageEdits& edits, LanguageAnswer answer);

// The question, four lines (UTF-8): "You made some changes to the language",
// "strings in the Post-processing section.", "", and
// "Do you want to save as language "EN" ?" for the code (Windows-1252).
std::vector<std::string> LanguageQuestion(std::string_view code);

}  // namespace tw
