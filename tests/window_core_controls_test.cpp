/*
 * Checks window rules that need no widgets: the names of control ids, which controls stay enabled
 * during a conversion, and when edited language words count as unsaved. The edit functions share
 * one LanguageEdits record and change it in place. A word edited while filling is set leaves dirty
 * alone; a later edit sets it, and saving or discarding clears it.
 */
#include <gtest/gtest.h>

#include <set>

#include "window_core/busy_controls.h"
#include "window_core/control_ids.h"
#include "window_core/language_edits.h"

namespace tw {
namespace {

TEST(ControlIds, NamesFollowTheIds) {
  EXPECT_EQ(ControlName(ControlId::Create), "ID_CREATE");
  EXPECT_EQ(static_cast<int>(ControlId::Create), 1017);
  EXPECT_EQ(ControlName(ControlId::LuckNext), "ID_LUCK_NEXT");
  EXPECT_EQ(ControlName(static_cast<ControlId>(1032)), "");
  std::set<std::string_view> names;
  // The set drops repeats, so 40 entries from 40 ids show that no two controls share a name.
  for (int id = 1001; id <= 1040; ++id) names.insert(ControlName(static_cast<ControlId>(id)));
  EXPECT_EQ(names.size(), 40u);  // 39 names and the empty one of 1032
}

TEST(BusyControls, AConversionDisablesTheInputsAndResultsNotTheNavigation) {
  struct Case {
    ControlId id;
    bool converting, dirty, enabled;
  };
  // SaveLanguage needs both unsaved words and no running conversion: converting and dirty gives
  // false, dirty alone gives true, neither gives false.
  const Case cases[] = {
      {ControlId::Create, true, false, false},       {ControlId::Create, false, false, true},
      {ControlId::PreviewBox, true, false, false},   {ControlId::TocBox, true, true, false},
      {ControlId::SaveLanguage, true, true, false},  {ControlId::SaveLanguage, false, true, true},
      {ControlId::SaveLanguage, false, false, false}, {ControlId::GotoNext, true, false, true},
      {ControlId::Status, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlEnabled(c.id, c.converting, c.dirty), c.enabled)
        << ControlName(c.id) << " converting " << c.converting << " dirty " << c.dirty;
  }
  // A control listed twice would make the set smaller than the list. Begin and end come from
  // separate calls, so both calls must refer to the same storage.
  std::set<ControlId> unique(ControlsDisabledWhileConverting().begin(), ControlsDisabledWhileConverting().end());
  EXPECT_EQ(unique.size(), ControlsDisabledWhileConverting().size());
}

TEST(LanguageEdits, OnlyTheUsersFirstEditMarksTheWords) {
  LanguageEdits edits;
  edits.filling = true;
  EXPECT_FALSE(NoteWordEdited(edits));  // the program's own write
  EXPECT_FALSE(edits.dirty);
  edits.filling = false;
  EXPECT_TRUE(NoteWordEdited(edits));
  EXPECT_TRUE(DirtyMarkVisible(edits));
  EXPECT_FALSE(NoteWordEdited(edits));  // already marked: nothing more to do
  EXPECT_TRUE(MustAskAboutLanguage(edits));
  ClearWordEdits(edits);
  EXPECT_FALSE(MustAskAboutLanguage(edits));
}

TEST(LanguageEdits, CancelKeepsTheEditsTheOtherAnswersSettleThem) {
  for (LanguageAnswer answer : {LanguageAnswer::Save, LanguageAnswer::Discard, LanguageAnswer::Cancel}) {
    // Each answer starts from fresh dirty edits. The result says whether the interrupted action
    // may go on, so Cancel must return false and keep the dirty flag.
    LanguageEdits edits{true, false};
    const bool goOn = SettleLanguageAnswer(edits, answer);
    EXPECT_EQ(goOn, answer != LanguageAnswer::Cancel);
    EXPECT_EQ(edits.dirty, answer == LanguageAnswer::Cancel);
  }
}

TEST(LanguageEdits, TheQuestionNamesTheCodeInQuotes) {
  const std::vector<std::string> lines = LanguageQuestion("EN");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "You made some changes to the language");
  EXPECT_EQ(lines[1], "strings in the Post-processing section.");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Do you want to save as language \"EN\" ?");
  // The single byte C9 becomes the two bytes C3 89. The letter after the escape must not be a hex
  // digit, or the compiler would read it as part of the escape.
  EXPECT_EQ(LanguageQuestion("\xC9T")[3], "Do you want to save as language \"\xC3\x89T\" ?");  // UTF-8 out
}

}  // namespace
}  // namespace tw
