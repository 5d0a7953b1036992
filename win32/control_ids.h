// The ids of the main window's controls and the window messages of the
// program.  Every plain label carries ID_LINK; the window means the link
// label, the first control of that id, whenever it addresses ID_LINK.
#pragma once

#include <windows.h>

namespace tw::win {

enum ControlId : int {
  ID_LINK = 1001,
  ID_BOOK_CODE = 1002,
  ID_PREVIEW_BOX = 1003,
  ID_CODE_BOX = 1004,
  ID_PROGRESS = 1005,
  ID_PREPROCESS_FRAME = 1006,
  ID_POSTPROCESS_FRAME = 1007,
  ID_LIGATURES = 1008,
  ID_ACCENTS = 1009,
  ID_TABS = 1010,
  ID_REPLACE_GRID = 1011,
  ID_DELIMITERS = 1012,
  ID_LUCK_PHRASE = 1013,
  ID_STAMINA_WORD = 1014,
  ID_LUCK_WORD = 1015,
  ID_SKILL_WORD = 1016,
  ID_CREATE = 1017,
  ID_STATUS = 1018,
  ID_INPUT_PATH = 1019,
  ID_EDIT_STRINGS = 1020,
  ID_LANGUAGE = 1021,
  ID_SAVE_LANGUAGE = 1022,
  ID_TOC_BOX = 1023,
  ID_BROWSE = 1024,
  ID_HELP = 1025,
  ID_LONG_TITLE = 1026,
  ID_DIRTY_MARK = 1027,
  ID_RAW_TEXT = 1028,
  ID_EMPTY_LINES = 1029,
  ID_EMPTY_LINES_SPIN = 1030,
  ID_EMPTY_LINES_BUDDY = 1031,
  ID_GOTO_PREV = 1033,
  ID_GOTO_NEXT = 1034,
  ID_FIGHT_PREV = 1035,
  ID_FIGHT_NEXT = 1036,
  ID_IMAGE_PREV = 1037,
  ID_IMAGE_NEXT = 1038,
  ID_LUCK_PREV = 1039,
  ID_LUCK_NEXT = 1040,
};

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

}  // namespace tw::win
