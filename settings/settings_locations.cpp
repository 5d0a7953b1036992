/*
 * Builds folder strings from environment variables, with the password entry as a last source for
 * the home folder outside Windows, and derives the settings file paths from them by plain
 * concatenation. That works because WithSeparator leaves a folder either empty or ending in a
 * separator. LocationsFromEnvironment does the environment reading and fills the struct once; the
 * path functions then use nothing but that struct. The folder checks at the end touch the disk
 * instead and change what they look at: one creates folders, the other writes a probe file.
 */
#include "settings/settings_locations.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif
#include <vector>

#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/files.h"

namespace tw {
namespace {

// An empty folder stays empty, so a file name appended to it is relative to the current folder;
// adding a separator would turn it into the root. "/tmp" becomes "/tmp/", and "/tmp/" stays as it
// is.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && !IsPathSeparator(folder.back())) folder += kPathSeparator;
  return folder;
}

#ifdef _WIN32
// The variable as UTF-8, whatever the ANSI code page: a user named
// "Élodie" has an accent in every folder of hers.
std::string Variable(const char* name) {
  // Widening byte by byte holds for ASCII names only, which is what the callers pass.
  std::wstring wideName(name, name + std::strlen(name));
  const wchar_t* value = ::_wgetenv(wideName.c_str());
  if (value == nullptr) return {};
  std::u32string characters;
  for (const wchar_t* c = value; *c; ++c) {
    char32_t unit = static_cast<char16_t>(*c);
    // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. Looking at c[1] stays in bounds, as it is at worst the terminating zero.
    if (unit >= 0xD800 && unit < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char16_t>(*++c) - 0xDC00);
    }
    characters += unit;
  }
  return WideToUtf8(characters);
}
#else
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An XDG base folder: only an absolute path counts.
std::string XdgFolder(const char* name) {
  std::string value = Variable(name);
  return !value.empty() && value.front() == kPathSeparator ? WithSeparator(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (!home.empty()) return WithSeparator(home);
  // sysconf gives -1 when the system names no limit, hence the fixed size to fall back on.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  // A user without an entry is no error for getpwuid_r: it returns 0 and leaves `found` null, so
  // both are tested. pw_dir points into `buffer`, and the returned string is a copy that outlives
  // it.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] != '\0') {
    return WithSeparator(found->pw_dir);
  }
  return {};
}
#endif

}  // namespace

SettingsLocations LocationsFromEnvironment(const std::string& executablePath) {
  SettingsLocations locations;
  locations.baseName = BaseName(executablePath);
  locations.programFolder = WithSeparator(OutputFolder(executablePath));
#ifdef _WIN32
  // The user's local application data, else its usual place in the
  // profile, else the program's folder; TEMP, else TMP, else that folder.
  std::string local = Variable("LOCALAPPDATA");
  std::string profile = Variable("USERPROFILE");
  locations.dataFolder = !local.empty()     ? WithSeparator(local)
                         : !profile.empty() ? WithSeparator(profile) + "AppData\\Local\\"
                                            : locations.programFolder;
  std::string temp = Variable("TEMP");
  if (temp.empty()) temp = Variable("TMP");
  locations.settingsFolder = !temp.empty() ? WithSeparator(temp) : locations.dataFolder;
  locations.userLanguageFolder = locations.dataFolder + locations.baseName + kPathSeparator;
  return locations;
#else

  const std::string home = HomeFolder();
  const std::string userBase = home.empty() ? locations.programFolder : home;

  std::string temp = Variable("TEMP");
  // Unlike the XDG folders, TEMP is taken even when it is a relative path.
  if (!temp.empty()) {
    locations.settingsFolder = WithSeparator(temp);
  } else {
    std::string config = XdgFolder("XDG_CONFIG_HOME");
    // With HOME=/home/u and nothing else set this gives "/home/u/.config/". Without a home the
    // program folder is used bare, with no ".config/" below it.
    locations.settingsFolder = !config.empty() ? config : home.empty() ? userBase : userBase + ".config/";
  }
  std::string data = XdgFolder("XDG_DATA_HOME");
  locations.dataFolder = !data.empty() ? data : home.empty() ? userBase : userBase + ".local/share/";
  locations.userLanguageFolder = locations.dataFolder + locations.baseName + kPathSeparator;
  return locations;
#endif
}

SettingsLocations WindowLocations(const std::string& programFolder) {
  // Passing the path the window program would have keeps a single set of rules, so both programs
  // arrive at the same folders.
  return LocationsFromEnvironment(WithSeparator(programFolder) + std::string(kLanguageBaseName));
}

std::string PreferencesFilePath(const SettingsLocations& locations) {
  return locations.settingsFolder + locations.baseName + ".cfg";
}

std::string ReplacementTableFilePath(const SettingsLocations& locations) {
  return locations.settingsFolder + locations.baseName + ".rpl";
}

std::string PlacementFilePath(const SettingsLocations& locations) {
  return locations.dataFolder + locations.baseName + ".pos";
}

bool EnsureFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(FilePath(folder), ec);
  // The outcome of create_directories is not consulted, since it also returns false for a folder
  // that was already there. A plain file at that path gives false here.
  return std::filesystem::is_directory(FilePath(folder), ec);
}

bool FolderWritable(const std::string& folder) {
  // A probe file written and removed again: the only sure test on every platform.
  std::string probe = (folder.empty() ? std::string(".") + kPathSeparator : WithSeparator(folder)) + ".write-probe";
  if (!WriteFileAtomically(probe, "")) return false;
  std::error_code ec;
  // The error code keeps a failed removal from throwing; the answer stays true, as the file could
  // be created.
  std::filesystem::remove(FilePath(probe), ec);
  return true;
}

bool ProgramFolderTakesEdits(const SettingsLocations& locations) {
#ifndef _WIN32
  const std::string& folder = locations.programFolder;
  // rfind with position 0 is a prefix test, and the closing slash keeps "/usrdata/" from matching.
  // Returning here also means no probe file is written into those folders.
  if (folder.rfind("/usr/", 0) == 0 || folder.rfind("/opt/", 0) == 0) return false;
#endif
  return FolderWritable(locations.programFolder);
}

}  // namespace tw
