/*
 * Checks how the settings folders and file paths are worked out from environment variables and the
 * path of the executable, and how folders are created and probed for writing. The environment
 * tests run table cases: an EnvironmentOverride sets the variables, LocationsFromEnvironment reads
 * them, and the override's destructor restores them before the next case starts. The override must
 * therefore exist before the locations are computed. The folder tests work on real folders below a
 * TestFolder instead.
 */
#include "settings/settings_locations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/test_folder.h"
#include "text/codepage.h"
#include "text/files.h"

namespace tw {
namespace {

#ifdef _WIN32
// Through the wide environment, which the program reads; an empty value
// removes the variable.
std::wstring WideName(const char* text) { return std::wstring(text, text + std::strlen(text)); }
// Builds UTF-16 from the code points of a UTF-8 string, since wchar_t has 16 bits on Windows.
std::wstring WideValue(const char* utf8) {
  std::wstring wide;
  for (char32_t c : Utf8ToWide(utf8)) {
    // Code points past the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600 after the
    // subtraction: its upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(c);
    }
  }
  return wide;
}
// Takes the POSIX argument list so that EnvironmentOverride compiles unchanged on both systems.
// The third argument is ignored because _wputenv_s replaces an existing value anyway.
int setenv(const char* name, const char* value, int) { return _wputenv_s(WideName(name).c_str(), WideValue(value).c_str()); }
int unsetenv(const char* name) { return _wputenv_s(WideName(name).c_str(), L""); }

// These cases follow the Linux desktop's rules; Windows has its own below.
#define SKIP_ON_WINDOWS() GTEST_SKIP() << "the settings folders follow the Linux desktop's rules"
#else
// An expression without effect, so that the semicolon after the macro still ends a valid
// statement.
#define SKIP_ON_WINDOWS() (void)0
#endif

// Sets (or, for nullopt, removes) environment variables for one scope and puts
// the previous values back afterwards.
class EnvironmentOverride {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change, because the pointer from getenv may not survive a
    // later setenv. nullopt records that the variable did not exist, which differs from an empty
    // value.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentOverride() {
    // Newest first, so that a name set twice ends at its original value: with A saved first and B
    // second, B is put back and then A.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// One row of input variables and expected folders. In the inputs nullopt means unset, while ""
// means set but empty.
struct EnvironmentCase {
  const char* name;
  std::optional<std::string> temp, configHome, dataHome, home;
  std::string settingsFolder, dataFolder;
};

TEST(SettingsLocations, FoldersFromEnvironment) {
  SKIP_ON_WINDOWS();
  const EnvironmentCase cases[] = {
      {"TEMP first", "/t", "/c", "/d/", "/h", "/t/", "/d/"},
      {"TEMP with its separator", "/t/", std::nullopt, std::nullopt, "/h", "/t/", "/h/.local/share/"},
      {"no TEMP: XDG folders", std::nullopt, "/c", "/d", "/h", "/c/", "/d/"},
      {"empty TEMP counts as unset", "", "/c", std::nullopt, "/h", "/c/", "/h/.local/share/"},
      {"home fallbacks", std::nullopt, std::nullopt, std::nullopt, "/h/", "/h/.config/", "/h/.local/share/"},
      {"empty or relative XDG ignored", std::nullopt, "", "rel/data", "/h", "/h/.config/", "/h/.local/share/"},
  };
  for (const EnvironmentCase& c : cases) {
    // Declared inside the loop, so each case starts from the restored environment. All four
    // variables are set every time, which keeps the values of the machine running the test out of
    // the result.
    EnvironmentOverride env;
    env.Set("TEMP", c.temp);
    env.Set("XDG_CONFIG_HOME", c.configHome);
    env.Set("XDG_DATA_HOME", c.dataHome);
    env.Set("HOME", c.home);
    SettingsLocations l = LocationsFromEnvironment("/opt/tw/bin/talewright");
    EXPECT_EQ(l.baseName, "talewright") << c.name;
    EXPECT_EQ(l.programFolder, "/opt/tw/bin/") << c.name;
    EXPECT_EQ(l.settingsFolder, c.settingsFolder) << c.name;
    EXPECT_EQ(l.dataFolder, c.dataFolder) << c.name;
    EXPECT_EQ(l.userLanguageFolder, c.dataFolder + "talewright/") << c.name;
  }
}

TEST(SettingsLocations, NoHomeVariableUsesThePasswordEntry) {
  SKIP_ON_WINDOWS();
  EnvironmentOverride env;
  env.Set("TEMP", std::nullopt);
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("HOME", std::nullopt);
  SettingsLocations l = LocationsFromEnvironment("/opt/tw/talewright");
  // Whatever the account's home is, the folders are absolute and keep their shape.
  ASSERT_FALSE(l.settingsFolder.empty());
  // The assertion above ends the test on an empty string, for which back() would be undefined.
  EXPECT_EQ(l.settingsFolder.back(), '/');
  EXPECT_EQ(l.dataFolder.back(), '/');
  EXPECT_EQ(l.userLanguageFolder, l.dataFolder + "talewright/");
}

// The last extension is dropped, so "renamed.bin" gives the stem "renamed". Preferences and the
// replacement table go to the settings folder, the placement file to the data folder.
TEST(SettingsLocations, FilesFollowTheExecutableName) {
  SKIP_ON_WINDOWS();
  EnvironmentOverride env;
  env.Set("TEMP", "/t");
  env.Set("XDG_DATA_HOME", "/d");
  SettingsLocations l = LocationsFromEnvironment("/x/renamed.bin");
  EXPECT_EQ(PreferencesFilePath(l), "/t/renamed.cfg");
  EXPECT_EQ(ReplacementTableFilePath(l), "/t/renamed.rpl");
  EXPECT_EQ(PlacementFilePath(l), "/d/renamed.pos");
  EXPECT_EQ(l.userLanguageFolder, "/d/renamed/");
}

#ifdef _WIN32
struct WindowsCase {
  const char* name;
  std::optional<std::string> temp, tmp, localAppData, userProfile;
  std::string settingsFolder, dataFolder;
};

// The rows pin the order of fallback. Settings try TEMP, then TMP, then the data folder; data
// tries LOCALAPPDATA, then AppData\Local under USERPROFILE, then the program's folder.
TEST(SettingsLocations, WindowsFoldersFromEnvironment) {
  const WindowsCase cases[] = {
      {"TEMP and LOCALAPPDATA", "C:\\T", "C:\\X", "C:\\L\\", "C:\\U", "C:\\T\\", "C:\\L\\"},
      {"TMP without TEMP", std::nullopt, "C:\\X", "C:\\L", "C:\\U", "C:\\X\\", "C:\\L\\"},
      {"the profile's local data", "C:\\T", std::nullopt, std::nullopt, "C:\\U", "C:\\T\\", "C:\\U\\AppData\\Local\\"},
      {"no temporary folder: the data folder", std::nullopt, std::nullopt, "C:\\L", "C:\\U", "C:\\L\\", "C:\\L\\"},
      {"nothing at all: the program's folder", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "C:\\P\\",
       "C:\\P\\"},
      // UTF-8 in the test, UTF-16 in the environment: the accent comes through.
      {"a folder with an accent", "C:\\Users\\\xc3\x89lodie\\Temp", std::nullopt, "C:\\Users\\\xc3\x89lodie\\AppData\\Local",
       std::nullopt, "C:\\Users\\\xc3\x89lodie\\Temp\\", "C:\\Users\\\xc3\x89lodie\\AppData\\Local\\"},
  };
  for (const WindowsCase& c : cases) {
    EnvironmentOverride env;
    env.Set("TEMP", c.temp);
    env.Set("TMP", c.tmp);
    env.Set("LOCALAPPDATA", c.localAppData);
    env.Set("USERPROFILE", c.userProfile);
    SettingsLocations l = LocationsFromEnvironment("C:\\P\\talewright.exe");
    EXPECT_EQ(l.baseName, "talewright") << c.name;
    EXPECT_EQ(l.programFolder, "C:\\P\\") << c.name;
    EXPECT_EQ(l.settingsFolder, c.settingsFolder) << c.name;
    EXPECT_EQ(l.dataFolder, c.dataFolder) << c.name;
    EXPECT_EQ(l.userLanguageFolder, c.dataFolder + "talewright\\") << c.name;
    EXPECT_EQ(PlacementFilePath(l), c.dataFolder + "talewright.pos") << c.name;
    EXPECT_EQ(PreferencesFilePath(l), c.settingsFolder + "talewright.cfg") << c.name;
  }
}
#endif

TEST(SettingsLocations, EnsureFolder) {
  TestFolder dir;
  // Three levels are missing here, so the call has to create the parents as well.
  EXPECT_TRUE(EnsureFolder(dir.path + "a/b/c/"));
  EXPECT_TRUE(FileExists(dir.path + "a/b/c"));
  EXPECT_TRUE(EnsureFolder(dir.path + "a/b/c/"));  // already there
  ASSERT_TRUE(WriteFileAtomically(dir.path + "file", "x"));
  // A plain file of that name does not count as the folder, nor can it be the parent of one.
  EXPECT_FALSE(EnsureFolder(dir.path + "file"));
  EXPECT_FALSE(EnsureFolder(dir.path + "file/sub/"));
}

TEST(SettingsLocations, FolderWritableProbesAndCleansUp) {
  TestFolder dir;
  EXPECT_TRUE(FolderWritable(dir.path));
  // TestFolder ends its path with a separator; cutting the last character tests the other
  // spelling.
  EXPECT_TRUE(FolderWritable(dir.path.substr(0, dir.path.size() - 1)));  // without its separator
  EXPECT_TRUE(dir.Names().empty());                                      // the probe is gone
  EXPECT_FALSE(FolderWritable(dir.path + "missing/"));
  ASSERT_TRUE(WriteFileAtomically(dir.path + "file", "x"));
  EXPECT_FALSE(FolderWritable(dir.path + "file/"));
}

// The shipped language files of an installed program are never edited in
// place, not even by root, who can write there: an upgrade would undo it.
TEST(SettingsLocations, AnInstalledProgramFolderTakesNoEdits) {
  TestFolder dir;
  SettingsLocations locations;
  locations.programFolder = dir.path;
  // A writable folder outside the installed places accepts edits; only programFolder is filled in.
  EXPECT_TRUE(ProgramFolderTakesEdits(locations));
#ifndef _WIN32
  for (const char* installed : {"/usr/lib/talewright/", "/usr/bin/", "/opt/talewright/"}) {
    locations.programFolder = installed;
    EXPECT_FALSE(ProgramFolderTakesEdits(locations)) << installed;
  }
#endif
}

}  // namespace
}  // namespace tw
