// Where the program keeps its settings files on this machine.
//
// The preferences and the replacement table go to the folder named by TEMP
// when that variable is set (the program's historical home for them), else to
// the user's configuration folder; the window placement goes to the user's
// data folder.  Every file is named after the executable's base name, so a
// renamed executable gets settings of its own.  The language files ship
// beside the executable; when that folder cannot be written, the user's own
// copies live in userLanguageFolder (see language_selection.h).
//
// On Windows the data folder is the user's local application data
// (%LOCALAPPDATA%, else %USERPROFILE%\AppData\Local), and without TEMP or
// TMP the settings go there too; variables are read as UTF-16, so folders
// with any characters work.
//
// Every folder ends with the platform's separator.  Paths are file-system byte strings (UTF-8).
// LocationsFromEnvironment reads the environment, so call it from the main
// thread, before other threads might change the environment; the other
// functions may be called from any thread.
#pragma once

#include <string>

namespace tw {

struct SettingsLocations {
  std::string baseName;            // the executable's base name; names every settings file
  std::string programFolder;       // the shipped language files, with its trailing "/"
  std::string settingsFolder;      // .cfg and .rpl: $TEMP, else $XDG_CONFIG_HOME, else ~/.config (Windows: %TEMP%)
  std::string dataFolder;          // .pos: $XDG_DATA_HOME, else ~/.local/share (Windows: %LOCALAPPDATA%)
  std::string userLanguageFolder;  // dataFolder + baseName + "/"
};

// The locations for the executable at `executablePath`.  An empty TEMP counts
// as unset; XDG folders that are empty or relative are ignored, as the XDG
// rules ask.  Without any home folder (no HOME, no password entry) the
// program folder stands in for the user's folders.
SettingsLocations LocationsFromEnvironment(const std::string& executablePath);

// The locations of the window program named kLanguageBaseName in
// `programFolder`, for the programs that ship beside it: the command line
// reads the language files that the window reads and writes.
SettingsLocations WindowLocations(const std::string& programFolder);

std::string PreferencesFilePath(const SettingsLocations& locations);       // settingsFolder + baseName + ".cfg"
std::string ReplacementTableFilePath(const SettingsLocations& locations);  // settingsFolder + baseName + ".rpl"
std::string PlacementFilePath(const SettingsLocations& locations);         // dataFolder + baseName + ".pos"

// Creates the folder and its missing parents.  True when it is a folder
// afterwards; the empty path (the current folder) is one.
bool EnsureFolder(const std::string& folder);

// True when a file can be created in the folder.  Decided by creating and
// removing one, since permission bits do not tell (root passes them all, a
// read-only mount or an immutable folder refuses everyone).
bool FolderWritable(const std::string& folder);

// True when the shipped language files may be edited where they lie: their
// folder can be written and is not one that the system's package manager
// owns (under /usr or /opt on Linux, where even root must leave them, since
// an upgrade would put them back), as in a build tree or an unpacked copy.
bool ProgramFolderTakesEdits(const SettingsLocations& locations);

}  // namespace tw
