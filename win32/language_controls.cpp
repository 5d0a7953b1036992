// The language list, the five detection words and their unsaved-changes
// mark: which language is current, when the words count as edited, and the
// question asked before edited words are used or left.
#include "settings/language_selection.h"
#include "text/text.h"
#include "win32/control_ids.h"
#include "win32/editor_services.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"
#include "win32/wide_text.h"

namespace tw::win {
namespace {

constexpr std::string_view kNewEntry = "<new>";

void ClearLanguageDirty(MainWindow& w) {
  w.languageDirty = false;
  ::ShowWindow(Control(w, ID_DIRTY_MARK), SW_HIDE);
  ::EnableWindow(Control(w, ID_SAVE_LANGUAGE), FALSE);
}

bool SaveWords(MainWindow& w) {
  std::string error;
  if (SaveLanguageWords(w.env.locations, w.prefs.language, w.pack, &error)) return true;
  CentredMessageBox(w.hwnd, L"The language could not be saved:\r" + WideFromUtf8(error), kCaption,
                    MB_ICONWARNING | MB_OK);
  return false;  // the edits stay marked, so they are not lost
}

std::string LanguageFile(const MainWindow& w) { return LanguageFileToRead(w.env.locations, w.prefs.language); }

std::string EntryText(HWND list, LRESULT index) {
  std::wstring text(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return ProgramTextFromWide(text);
}

}  // namespace

void SelectLanguageInList(MainWindow& w, const std::string& code) {
  HWND list = Control(w, ID_LANGUAGE);
  const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
  const std::string wanted = UpperText(code);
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
  w.fillingControls = true;
  for (auto [id, word] : {std::pair{ID_SKILL_WORD, &w.pack.skill}, std::pair{ID_STAMINA_WORD, &w.pack.stamina},
                          std::pair{ID_LUCK_WORD, &w.pack.luck}, std::pair{ID_DELIMITERS, &w.pack.pardel},
                          std::pair{ID_LUCK_PHRASE, &w.pack.tyl}}) {
    ::SetWindowTextW(Control(w, id), WideFromProgramText(*word).c_str());
  }
  w.fillingControls = false;
}

void MarkLanguageChanged(MainWindow& w) {
  if (w.languageDirty || w.fillingControls) return;
  w.languageDirty = true;
  ::ShowWindow(Control(w, ID_DIRTY_MARK), SW_SHOW);
  ::EnableWindow(Control(w, ID_SAVE_LANGUAGE), TRUE);
}

void SaveLanguageChanges(MainWindow& w) {
  CollectWindowSettings(w);
  if (SaveWords(w)) ClearLanguageDirty(w);
}

int ConfirmLanguageChanges(MainWindow& w) {
  CollectWindowSettings(w);
  if (!w.languageDirty) return 1;
  const std::wstring text = JoinLines({L"You made some changes to the language", L"strings in the Post-processing section.",
                                       L"", L"Do you want to save as language \"" +
                                                WideFromProgramText(w.prefs.language) + L"\" ?"});
  const int answer = CentredMessageBox(w.hwnd, text, kCaption, MB_ICONQUESTION | MB_YESNOCANCEL);
  if (answer != IDYES && answer != IDNO) return 2;  // Cancel, or no box at all
  if (answer == IDYES) {
    if (!SaveWords(w)) return 2;
  } else {
    w.pack = LoadLanguagePack(LanguageFile(w));
    ShowLanguagePack(w);
  }
  ClearLanguageDirty(w);
  return 1;
}

void SwitchLanguage(MainWindow& w, const std::string& selected) {
  if (selected == w.prefs.language) return;
  SelectLanguageInList(w, w.prefs.language);
  if (ConfirmLanguageChanges(w) == 2) return;
  if (selected != kNewEntry) {
    w.prefs.language = LanguageCodeField(selected);
  } else {
    SelectLanguageInList(w, std::string(kNewEntry));
    const std::string previous = w.prefs.language;
    w.prefs.language = "--";
    std::optional<std::string> created = AskNewLanguageCode(w.hwnd, w.env.locations);
    w.prefs.language = created ? LanguageCodeField(*created) : previous;
  }
  FillLanguageList(w);
  SelectLanguageInList(w, w.prefs.language);
  w.pack = LoadLanguagePack(LanguageFile(w));
  ShowLanguagePack(w);
}

}  // namespace tw::win
