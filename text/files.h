// File helpers shared by the conversion and the settings, and the only place
// that knows the platform: files_posix.cpp and files_windows.cpp hold what
// differs, files.cpp what does not.
//
// Paths are byte strings: as the file system takes them on Linux, UTF-8 on
// Windows (where every call goes through the UTF-16 form of the path and every
// file is binary).  Every file is opened, used and closed within one call;
// nothing is kept open.  Any thread may call these functions at any time:
// none of them touches state of the process such as the umask or the current
// folder, except the two for main() at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The separator this platform writes; IsPathSeparator also takes '/' on Windows.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
bool IsPathSeparator(char c);

// True where the file system takes "B.BMP" and "b.bmp" for one file.
#ifdef _WIN32
inline constexpr bool kNamesIgnoreCase = true;
#else
inline constexpr bool kNamesIgnoreCase = false;
#endif

// The path as std::filesystem and the standard streams take it, and back.
std::filesystem::path FilePath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// True when the path names an existing file or folder.  Never fails.
bool FileExists(const std::string& path);

// Reads the whole file as raw bytes.  Returns false, leaving `bytes`
// unchanged, when the path is missing, is not a regular file or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with `bytes`: they go to a temporary file in the same
// folder, which is flushed and renamed over the target, so the target is
// either the old file or the complete new one.  On failure the temporary file
// is removed, the target is untouched, and the reason is put in `*error`.
// On Linux the new file has mode 0666 less the process's umask; on
// Windows the rename replaces the target in one step and writes through.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// A file written in full beside its target, not yet in its place: a job that
// writes several files stages them all and puts them in place only once every
// one is complete, so that a stop or a failure leaves all the old ones.
struct StagedFile {
  std::string path;  // the target
  std::string temp;  // the complete new content, beside it; empty once committed or discarded
};

// Writes `bytes` to a new temporary file beside `path` and flushes it.  On
// failure nothing is left behind and the reason is put in `*error`.
bool StageFile(const std::string& path, std::string_view bytes, StagedFile& staged, std::string* error = nullptr);

// False, with the reason in `*error`, when a file at `path` could not be
// replaced now: a folder stands there, or (on Windows) a program holds the
// file open so that it cannot be renamed over.  A missing file can be.
bool CanReplace(const std::string& path, std::string* error = nullptr);

// Puts the staged file in place; on failure it is discarded.
bool CommitStagedFile(StagedFile& staged, std::string* error = nullptr);

// Puts every staged file in place, one right after the other.  None is moved
// when a target cannot be replaced (see CanReplace): then all are discarded
// and the reason is put in `*error`.
bool CommitStagedFiles(std::vector<StagedFile>& files, std::string* error = nullptr);

// Removes a staged file that is not wanted any more.
void DiscardStagedFile(StagedFile& staged);

// Appends `bytes` to the file, creating it when missing.
bool AppendToFile(const std::string& path, std::string_view bytes);

// The folder of the running executable, with its trailing separator.
std::string ProgramFolder();

// The path up to and including its last separator (either one on Windows); when it has none, the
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

// For main() only, before anything else runs: the program's arguments as
// UTF-8 whatever the Windows code page (argv itself elsewhere), and a console
// that shows UTF-8 output.
std::vector<std::string> ProgramArguments(int argc, char** argv);
void UseUtf8Console();

}  // namespace tw
