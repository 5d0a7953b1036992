// The main window's controls by id, as both windows name them: the Win32
// window uses the numbers, the Qt window the names (as object names).
//
// Plain data, any thread.
#pragma once

#include <string_view>

namespace tw {

enum class ControlId : int {
  Link = 1001,  // the link label, and every plain label
  BookCode = 1002,
  PreviewBox = 1003,
  CodeBox = 1004,
  Progress = 1005,
  PreprocessFrame = 1006,
  PostprocessFrame = 1007,
  Ligatures = 1008,
  Accents = 1009,
  Tabs = 1010,
  ReplaceGrid = 1011,
  Delimiters = 1012,
  LuckPhrase = 1013,
  StaminaWord = 1014,
  LuckWord = 1015,
  SkillWord = 1016,
  Create = 1017,
  Status = 1018,
  InputPath = 1019,
  EditStrings = 1020,
  Language = 1021,
  SaveLanguage = 1022,
  TocBox = 1023,
  Browse = 1024,
  Help = 1025,
  LongTitle = 1026,
  DirtyMark = 1027,
  RawText = 1028,
  EmptyLines = 1029,
  EmptyLinesSpin = 1030,
  EmptyLinesBuddy = 1031,
  GotoPrev = 1033,
  GotoNext = 1034,
  FightPrev = 1035,
  FightNext = 1036,
  ImagePrev = 1037,
  ImageNext = 1038,
  LuckPrev = 1039,
  LuckNext = 1040,
};

// "ID_CREATE" for ControlId::Create; empty for a value that names no control.
std::string_view ControlName(ControlId id);

}  // namespace tw
