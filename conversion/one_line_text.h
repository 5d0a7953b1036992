// User text as a message shows it: one line of valid UTF-8, whatever the
// user typed or the file system holds.  A finding is one line of the check's
// output, so a detection word with a line break in it, a tab in a book line
// or a file name that is no UTF-8 must not break or garble it.
//
// The escapes are for reading, not for reading back: a backslash the user
// wrote is left as it is.
//   LF, CR, tab          \n  \r  \t
//   other C0 controls    \xHH (the code point: \x01, \x1B), and DEL as \x7F
//   C1 controls          \uHHHH (\u0085), and so are U+2028 and U+2029,
//                        which break lines too
//   a byte that is no    \xHH (the byte: \xFF, \xC3); as no character
//   part of UTF-8        below U+0080 is shown so, \x80 to \xFF is always a byte
// Pure functions, callable from any thread.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// True for the characters OneLineText escapes.
bool IsUnprintable(char32_t c);

// `utf8` (any bytes) with every unprintable character and every byte that is
// no part of a well-formed UTF-8 sequence escaped as above.
std::string OneLineText(std::string_view utf8);

// OneLineText in double quotes, as the messages quote a name or a word.
std::string QuotedOneLine(std::string_view utf8);

}  // namespace tw
