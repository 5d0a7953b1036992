// Profile (INI) files: "[section]" header lines followed by "key=value"
// lines, read and written one key at a time.
//
// Section and key names match without regard to letter case.  Values are
// single-line texts, read without the blanks that surround them and cut to
// 259 characters.  Writing a key replaces its line in place, or appends it at
// the end of its section (the section, or the file, is created when missing);
// every other byte of the file stays as it was.  Lines end with LF, optionally
// preceded by CR; a line written anew uses the line ends the file already has
// (CR LF in a new file).  Lines starting with ";" are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::size_t kMaxProfileValue = 259;

// The value of the key in the profile text, or `fallback`.
std::string ProfileValue(std::string_view profile, std::string_view section, std::string_view key,
                         std::string_view fallback);

// The profile text with the key set to `value`.  Line breaks in the value
// become blanks: a value cannot add lines to the file.  A name that no line
// could hold (a section with "]" or a line break; a key with "=" or a line
// break, or starting with ";" or "[") leaves the text unchanged, and
// WriteProfileString then fails.
std::string ProfileWithValue(std::string_view profile, std::string_view section, std::string_view key,
                             std::string_view value);

// One key line of a section: the key as the file writes it (without the
// blanks around it) and its value as ProfileValue reads it.  Views into the
// profile text.
struct ProfileEntry {
  std::string_view key;
  std::string_view value;
};

// The key lines of the first section of that name, in file order, for
// callers that read many keys at once.
std::vector<ProfileEntry> ProfileSectionEntries(std::string_view profile, std::string_view section);

// The value as ProfileWithValue stores it: every CR and every LF becomes a
// blank.  Reading it back gives this text trimmed and cut.
std::string StorableProfileValue(std::string_view value);

// ReadProfileString: the value from the file at `path`, or `fallback` when
// the file, the section or the key is missing.
std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                              const std::string& path);

// WriteProfileString: sets one key, replacing the file atomically.  False,
// with the file as it was, when it cannot be written.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path, std::string* error = nullptr);

// Sets several keys of one section in a single atomic write, so a failure
// leaves the previous file whole.  A file that exists but cannot be read is
// never replaced.
bool WriteProfileStrings(std::string_view section, const std::vector<ProfileEntry>& entries, const std::string& path,
                         std::string* error = nullptr);

}  // namespace tw
