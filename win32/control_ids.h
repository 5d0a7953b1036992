// The main window's control ids under the names the Win32 code uses (their
// values are the window core's), and the window messages of the program.
// Every plain label carries ID_LINK; the window means the link label, the
// first control of that id, whenever it addresses ID_LINK.
#pragma once

#include <windows.h>

#include "window_core/control_ids.h"

namespace tw::win32 {

inline constexpr int ID_LINK = static_cast<int>(ControlId::Link);
inline constexpr int ID_BOOK_CODE = static_cast<int>(ControlId::BookCode);
inline constexpr int ID_PREVIEW_BOX = static_cast<int>(ControlId::PreviewBox);
inline constexpr int ID_CODE_BOX = static_cast<int>(ControlId::CodeBox);
inline constexpr int ID_PROGRESS = static_cast<int>(ControlId::Progress);
inline constexpr int ID_PREPROCESS_FRAME = static_cast<int>(ControlId::PreprocessFrame);
inline constexpr int ID_POSTPROCESS_FRAME = static_cast<int>(ControlId::PostprocessFrame);
inline constexpr int ID_LIGATURES = static_cast<int>(ControlId::Ligatures);
inline constexpr int ID_ACCENTS = static_cast<int>(ControlId::Accents);
inline constexpr int ID_TABS = static_cast<int>(ControlId::Tabs);
inline constexpr int ID_REPLACE_GRID = static_cast<int>(ControlId::ReplaceGrid);
inline constexpr int ID_DELIMITERS = static_cast<int>(ControlId::Delimiters);
inline constexpr int ID_LUCK_PHRASE = static_cast<int>(ControlId::LuckPhrase);
inline constexpr int ID_STAMINA_WORD = static_cast<int>(ControlId::StaminaWord);
inline constexpr int ID_LUCK_WORD = static_cast<int>(ControlId::LuckWord);
inline constexpr int ID_SKILL_WORD = static_cast<int>(ControlId::SkillWord);
inline constexpr int ID_CREATE = static_cast<int>(ControlId::Create);
inline constexpr int ID_STATUS = static_cast<int>(ControlId::Status);
inline constexpr int ID_INPUT_PATH = static_cast<int>(ControlId::InputPath);
inline constexpr int ID_EDIT_STRINGS = static_cast<int>(ControlId::EditStrings);
inline constexpr int ID_LANGUAGE = static_cast<int>(ControlId::Language);
inline constexpr int ID_SAVE_LANGUAGE = static_cast<int>(ControlId::SaveLanguage);
inline constexpr int ID_TOC_BOX = static_cast<int>(ControlId::TocBox);
inline constexpr int ID_BROWSE = static_cast<int>(ControlId::Browse);
inline constexpr int ID_HELP = static_cast<int>(ControlId::Help);
inline constexpr int ID_LONG_TITLE = static_cast<int>(ControlId::LongTitle);
inline constexpr int ID_DIRTY_MARK = static_cast<int>(ControlId::DirtyMark);
inline constexpr int ID_RAW_TEXT = static_cast<int>(ControlId::RawText);
inline constexpr int ID_EMPTY_LINES = static_cast<int>(ControlId::EmptyLines);
inline constexpr int ID_EMPTY_LINES_SPIN = static_cast<int>(ControlId::EmptyLinesSpin);
inline constexpr int ID_EMPTY_LINES_BUDDY = static_cast<int>(ControlId::EmptyLinesBuddy);
inline constexpr int ID_GOTO_PREV = static_cast<int>(ControlId::GotoPrev);
inline constexpr int ID_GOTO_NEXT = static_cast<int>(ControlId::GotoNext);
inline constexpr int ID_FIGHT_PREV = static_cast<int>(ControlId::FightPrev);
inline constexpr int ID_FIGHT_NEXT = static_cast<int>(ControlId::FightNext);
inline constexpr int ID_IMAGE_PREV = static_cast<int>(ControlId::ImagePrev);
inline constexpr int ID_IMAGE_NEXT = static_cast<int>(ControlId::ImageNext);
inline constexpr int ID_LUCK_PREV = static_cast<int>(ControlId::LuckPrev);
inline constexpr int ID_LUCK_NEXT = static_cast<int>(ControlId::LuckNext);

// Posted with wParam 0 and lParam 0.
enum ProgramMessage : UINT {
  MSG_NO_WRITE_RIGHTS = 1524,
  MSG_NO_LANGUAGE_FILES = 1525,
  MSG_STATUS = 1526,
  MSG_CONVERSION_DONE = 1527,
};

// Commands of the accelerator table.
enum ProgramCommand : int {
  CMD_SELECT_ALL = 1528,  // Ctrl+A
  CMD_MAP = 1529,         // Ctrl+M
};

// Messages of this front end's own helpers, apart from the program's.
enum PrivateMessage : UINT {
  MSG_PREVIEW_READY = WM_APP + 1,  // a preview rebuilt off the window's thread
  MSG_MAP_DONE = WM_APP + 2,       // the book's map is written
  MSG_STARTUP_PROBLEM = WM_APP + 3,  // a warning to show once the window is drawn
};

}  // namespace tw::win32
