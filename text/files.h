// File helpers shared by the conversion and the settings.
//
// Paths are byte strings as the file system takes them.  Every file is
// opened, used and closed within one call; nothing is kept open.  Any thread
// may call these functions at any time: none of them touches state of the
// process such as the umask or the current folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr char kPathSeparator = '/';

// True when the path names an existing file or folder.  Never fails.
bool FileExists(const std::string& path);

// Reads the whole file as raw bytes.  Returns false, leaving `bytes`
// unchanged, when the path is missing, is not a regular file or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with `bytes`: they go to a temporary file in the same
// folder, which is flushed and renamed over the target, so the target is
// either the old file or the complete new one.  On failure the temporary file
// is removed, the target is untouched, and the reason is put in `*error`.
// The new file has mode 0666 less the process's umask.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Appends `bytes` to the file, creating it when missing.
bool AppendToFile(const std::string& path, std::string_view bytes);

// The folder of the running executable, with its trailing separator.
std::string ProgramFolder();

// The path up to and including its last separator; when it has none, the
// program's own folder.
std::string OutputFolder(std::string_view path);

// The file name without folder and without its last extension.
std::string BaseName(std::string_view path);

// Names of the regular files in a folder, sorted byte for byte.  An empty
// list when the folder is missing or unreadable.
std::vector<std::string> ListRegularFiles(const std::string& folder);

// The name of an existing entry of `folder` equal to `name` without regard
// to ASCII letter case (the exact name wins); `name` itself when none is.
std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

}  // namespace tw
