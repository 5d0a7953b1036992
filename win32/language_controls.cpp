// The language list, the five detection words and their unsaved-changes
// mark: which language is current, when the words count as edited, and the
// question asked before edited words are used or left (the rules are the
// window core's, window_core/language_edits.h).
#include "settings/language_selection.h"
#include "text/text.h"
#include "win32/control_ids.h"
#include "win32/editors/wide_text.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"

namespace tw::win32 {
namespace {

// Has to be called after each change to w.edits that can alter the mark, since nothing here
// watches the record. The mark and the Save button move together.
void ShowDirtyMark(MainWindow& w) {
  const bool dirty = DirtyMarkVisible(w.edits);
  ::ShowWindow(Control(w, ID_DIRTY_MARK), dirty ? SW_SHOW : SW_HIDE);
  ::EnableWindow(Control(w, ID_SAVE_LANGUAGE), dirty);
}

// Writes w.pack as it stands, so both callers run CollectWindowSettings first. Clearing the edits
// after a success is left to them too.
bool SaveWords(MainWindow& w) {
  std::string error;
  if (SaveLanguageWords(w.env.locations, w.prefs.language, w.pack, &error)) return true;
  ProgramBox(w.hwnd, LanguageNotSavedBox(error), MB_ICONWARNING | MB_OK);
  return false;  // the edits stay marked, so they are not lost
}

std::string LanguageFile(const MainWindow& w) { return LanguageFileToRead(w.env.locations, w.prefs.language); }

std::string EntryText(HWND list, LRESULT index) {
  // One place more than the text, for the terminating null that CB_GETLBTEXT writes. The second
  // message returns the length without it: "EN" gets three places and is cut back to two. The
  // index must be that of an existing entry.
  std::wstring text(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return ProgramTextFromWide(text);
}

}  // namespace

void SelectLanguageInList(MainWindow& w, const std::string& code) {
  HWND list = Control(w, ID_LANGUAGE);
  const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
  const std::string wanted = UpperText(code);
  // Stays -1 when no entry matches, and CB_SETCURSEL with -1 clears the selection. Setting it by
  // message sends no CBN_SELCHANGE, so SwitchLanguage is not entered again from here.
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (UpperText(EntryText(list, i)) == wanted) found = i;
  }
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

std::string SelectedLanguage(const MainWindow& w) {
  HWND list = Control(w, ID_LANGUAGE);
  const LRESULT selected = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? std::string() : EntryText(list, selected);
}

void ShowLanguagePack(MainWindow& w) {
  // SetWindowTextW makes an edit box send EN_CHANGE at once, which leads to MarkLanguageChanged.
  // The flag is up for just that time, to tell filling from typing.
  w.edits.filling = true;
  for (auto [id, word] : {std::pair{ID_SKILL_WORD, &w.pack.skill}, std::pair{ID_STAMINA_WORD, &w.pack.stamina},
                          std::pair{ID_LUCK_WORD, &w.pack.luck}, std::pair{ID_DELIMITERS, &w.pack.pardel},
                          std::pair{ID_LUCK_PHRASE, &w.pack.tyl}}) {
    ::SetWindowTextW(Control(w, id), WideFromProgramText(*word).c_str());
  }
  w.edits.filling = false;
}

void MarkLanguageChanged(MainWindow& w) {
  if (NoteWordEdited(w.edits)) ShowDirtyMark(w);
}

void SaveLanguageChanges(MainWindow& w) {
  CollectWindowSettings(w);
  if (!SaveWords(w)) return;
  ClearWordEdits(w.edits);
  ShowDirtyMark(w);
}

int ConfirmLanguageChanges(MainWindow& w) {
  CollectWindowSettings(w);
  if (!MustAskAboutLanguage(w.edits)) return 1;
  const int button = ProgramBox(w.hwnd, LanguageQuestion(w.prefs.language), MB_ICONQUESTION | MB_YESNOCANCEL);
  LanguageAnswer answer = button == IDYES ? LanguageAnswer::Save
                          : button == IDNO ? LanguageAnswer::Discard
                                           : LanguageAnswer::Cancel;  // Cancel, or no box at all
  // A failed save counts as a cancel: going on would replace words that exist only in memory.
  if (answer == LanguageAnswer::Save && !SaveWords(w)) answer = LanguageAnswer::Cancel;
  if (answer == LanguageAnswer::Discard) {
    // Reads the file of the language being left, as SwitchLanguage changes prefs.language only
    // after this question is settled.
    w.pack = LoadLanguagePack(LanguageFile(w));
    ShowLanguagePack(w);
  }
  const bool goOn = SettleLanguageAnswer(w.edits, answer);
  ShowDirtyMark(w);
  return goOn ? 1 : 2;
}

void SwitchLanguage(MainWindow& w, const std::string& selected) {
  if (selected == w.prefs.language) return;
  // The list already shows the user's new choice. It is set back first, so that the question is
  // asked beside the current language and a cancel needs no further repair.
  SelectLanguageInList(w, w.prefs.language);
  if (ConfirmLanguageChanges(w) == 2) return;
  if (selected != kNewLanguageEntry) {
    w.prefs.language = LanguageCodeField(selected);
  } else {
    SelectLanguageInList(w, std::string(kNewLanguageEntry));
    const std::string previous = w.prefs.language;
    // A placeholder while the dialog is open; the line after the dialog replaces it in either
    // case, with the previous language when nothing was created.
    w.prefs.language = "--";
    const std::string created = RunNewLanguageDialog(w.hwnd, w.env.locations);
    w.prefs.language = created.empty() ? previous : LanguageCodeField(created);
  }
  // The dialog may have made a new language file, so the list is filled again before the current
  // language is looked up in it.
  FillLanguageList(w);
  SelectLanguageInList(w, w.prefs.language);
  w.pack = LoadLanguagePack(LanguageFile(w));
  ShowLanguagePack(w);
}

}  // namespace tw::win32
