// Stage 3: " >" before every paragraph number that a delimiter word leads to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The comma-separated delimiter list, by the usual comma-list rules (an entry
// in double quotes runs to the next double quote), each entry trimmed of
// blanks.  Empty entries are dropped.
std::vector<std::string> ParseDelimiterList(std::string_view delimiters);

// "w d" and "wd" become "w >d" for every word w and digit d.  With no word,
// the text is unchanged.
std::string InsertGotoMarks(std::string_view text, std::string_view delimiters);

// The two ways InsertGotoMarks works.  The passes run, for each digit 0 to 9
// and each word in order, ReplaceAll of "wd" then of "w d" by "w >d".  The
// single scan gives the same text when no word holds a digit or ">" and is
// only meant for such words; InsertGotoMarks picks between them.
std::string InsertGotoMarksByPasses(std::string_view text, const std::vector<std::string>& words);
std::string InsertGotoMarksOnePass(std::string_view text, const std::vector<std::string>& words);

}  // namespace tw
