/*
 * Turns a control id into its fixed text name with a single switch. The names are string literals,
 * so the returned views stay valid for the whole run and callers need not copy them.
 */
#include "window_core/control_ids.h"

namespace tw {

// The switch matches enumerators rather than using the number as an index, so the gap in the
// numbering (1031 is followed by 1033) does no harm. It has no default case, which lets a compiler
// that checks enum switches warn when a new ControlId has no name here.
std::string_view ControlName(ControlId id) {
  switch (id) {
    case ControlId::Link: return "ID_LINK";
    case ControlId::BookCode: return "ID_BOOK_CODE";
    case ControlId::PreviewBox: return "ID_PREVIEW_BOX";
    case ControlId::CodeBox: return "ID_CODE_BOX";
    case ControlId::Progress: return "ID_PROGRESS";
    case ControlId::PreprocessFrame: return "ID_PREPROCESS_FRAME";
    case ControlId::PostprocessFrame: return "ID_POSTPROCESS_FRAME";
    case ControlId::Ligatures: return "ID_LIGATURES";
    case ControlId::Accents: return "ID_ACCENTS";
    case ControlId::Tabs: return "ID_TABS";
    case ControlId::ReplaceGrid: return "ID_REPLACE_GRID";
    case ControlId::Delimiters: return "ID_DELIMITERS";
    case ControlId::LuckPhrase: return "ID_LUCK_PHRASE";
    case ControlId::StaminaWord: return "ID_STAMINA_WORD";
    case ControlId::LuckWord: return "ID_LUCK_WORD";
    case ControlId::SkillWord: return "ID_SKILL_WORD";
    case ControlId::Create: return "ID_CREATE";
    case ControlId::Status: return "ID_STATUS";
    case ControlId::InputPath: return "ID_INPUT_PATH";
    case ControlId::EditStrings: return "ID_EDIT_STRINGS";
    case ControlId::Language: return "ID_LANGUAGE";
    case ControlId::SaveLanguage: return "ID_SAVE_LANGUAGE";
    case ControlId::TocBox: return "ID_TOC_BOX";
    case ControlId::Browse: return "ID_BROWSE";
    case ControlId::Help: return "ID_HELP";
    case ControlId::LongTitle: return "ID_LONG_TITLE";
    case ControlId::DirtyMark: return "ID_DIRTY_MARK";
    case ControlId::RawText: return "ID_RAW_TEXT";
    case ControlId::EmptyLines: return "ID_EMPTY_LINES";
    case ControlId::EmptyLinesSpin: return "ID_EMPTY_LINES_SPIN";
    case ControlId::EmptyLinesBuddy: return "ID_EMPTY_LINES_BUDDY";
    case ControlId::GotoPrev: return "ID_GOTO_PREV";
    case ControlId::GotoNext: return "ID_GOTO_NEXT";
    case ControlId::FightPrev: return "ID_FIGHT_PREV";
    case ControlId::FightNext: return "ID_FIGHT_NEXT";
    case ControlId::ImagePrev: return "ID_IMAGE_PREV";
    case ControlId::ImageNext: return "ID_IMAGE_NEXT";
    case ControlId::LuckPrev: return "ID_LUCK_PREV";
    case ControlId::LuckNext: return "ID_LUCK_NEXT";
  }
  // Reached for a number cast to ControlId that matches no enumerator, such as 1032. The empty
  // view's data() is null, so test empty() before handing it to code that expects a C string.
  return {};
}

}  // namespace tw
