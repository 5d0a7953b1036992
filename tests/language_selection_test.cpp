/*
 * Checks which language file is read, written or created when languages may lie both in the
 * program folder and in the user's own folder. Each test builds an Installation in a fresh folder,
 * places files on either side and calls the selection functions with its locations. The user's
 * copy wins for reading and keeps taking the saves; otherwise a save goes to the program folder if
 * it is writable, and to the user's folder if not. Tests of the last case hold the program folder
 * read-only through a guard, and are skipped where the machine does not allow that.
 */
#include "settings/language_selection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/test_folder.h"
#include "text/files.h"

namespace tw {
namespace {

// A failed write ends this helper alone, so the test goes on with its failure recorded.
void Write(const std::string& path, std::string_view bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }

// The in-game strings and the dummy book are here so that tests can tell whether a save keeps, or
// a user copy carries over, more than the detection words.
const char kShippedFrench[] =
    "[PC-engine]\r\n"
    "skill=HABILETE\r\n"
    "pardel=au\r\n"
    "\r\n"
    "[in-game strings]\r\n"
    "cancel=Annuler\r\n"
    "\r\n"
    "[dummy-book]\r\n"
    "Intro\r\n"
    "[end]\r\n";

const char kShippedEnglish[] =
    "[PC-engine]\r\n"
    "skill=SKILL\r\n"
    "stamina=STAMINA\r\n"
    "luck=LUCK\r\n"
    "pardel=to\r\n"
    "tyl=Test your Luck\r\n"
    "[in-game strings]\r\n"
    "cancel=Cancel\r\n";

// A program folder with the shipped languages and a user's data folder, both
// inside a fresh test folder.
struct Installation {
  // Declared first because the constructor builds the paths from it. Being destroyed last of the
  // members, it also outlives the locations that point into it.
  TestFolder dir;
  SettingsLocations locations;
  Installation() {
    locations.baseName = "talewright";
    locations.programFolder = dir.path + "program/";
    locations.settingsFolder = dir.path + "config/";
    locations.dataFolder = dir.path + "data/";
    locations.userLanguageFolder = dir.path + "data/talewright/";
    // Only the program folder is made. The data folders stay absent, so a test can tell whether a
    // save created them, and one that puts files there itself must call EnsureFolder first.
    EXPECT_TRUE(EnsureFolder(locations.programFolder));
  }
  std::string Shipped(const std::string& name) const { return locations.programFolder + name; }
  std::string User(const std::string& name) const { return locations.userLanguageFolder + name; }
};

// Makes a folder refuse new files for one scope, also for root: by its mode
// for other users, else by the immutable flag, else by a read-only bind
// mount.  Ready() is false when this machine allows none of them, and on
// Windows, whose read-only attribute does not stop new files in a folder.
#ifdef _WIN32
class ReadOnlyFolder {
 public:
  // REQUIRE_READ_ONLY prints errno as the reason for skipping, so a meaningful value is set here.
  explicit ReadOnlyFolder(const std::string&) { errno = ENOSYS; }  // "not implemented"
  bool Ready() const { return false; }
};
#else
class ReadOnlyFolder {
 public:
  // Mode bits do not hold root back, so chmod is tried only for other users. The flags record
  // which method took effect, for the destructor to undo.
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      chmodded_ = ::chmod(folder_.c_str(), 0555) == 0;
    } else if (SetImmutable(true)) {
      immutable_ = true;
    } else if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      // Linux ignores MS_RDONLY while a bind mount is being made, so a second call has to remount
      // it read-only. The flag is set before that call, so the mount is removed even if the
      // remount fails.
      mounted_ = true;
      ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    }
  }
  // Undoes only what the constructor managed to do. Tests declare the guard after the
  // Installation, so the folder is writable again before the test folder is destroyed.
  ~ReadOnlyFolder() {
    if (chmodded_) ::chmod(folder_.c_str(), 0755);
    if (immutable_) SetImmutable(false);
    if (mounted_) ::umount(folder_.c_str());
  }
  // A copy would undo the same change a second time, and the first one destroyed would make the
  // folder writable while the other still stood.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Asks the folder itself instead of the flags, since a method can report success and still leave
  // the folder writable, as when the remount fails.
  bool Ready() const { return !FolderWritable(folder_); }

 private:
  // Reads the flags first and changes one bit, so the folder's other attributes survive. The
  // result is false where the file system lacks these requests or the process lacks the right, and
  // the constructor then tries the bind mount.
  bool SetImmutable(bool on) {
    int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  std::string folder_;
  bool chmodded_ = false, immutable_ = false, mounted_ = false;
};
#endif

// A macro, not a function, because GTEST_SKIP returns from the function it stands in, and that has
// to be the test body.
#define REQUIRE_READ_ONLY(guard) \
  if (!(guard).Ready()) GTEST_SKIP() << "this machine cannot make a folder read-only: " << std::strerror(errno)

TEST(LanguageSelection, CodesFromBothFolders) {
  Installation in;
  EXPECT_TRUE(AvailableLanguageCodes(in.locations).empty());
  Write(in.Shipped("talewright_FR.ini"), "");
  Write(in.Shipped("talewright_en.ini"), "");
  Write(in.Shipped("Talewright_DE.INI"), "");
  Write(in.Shipped("talewright_E .ini"), "");   // a one-letter code keeps its blank
  Write(in.Shipped("talewright_ABC.ini"), "");  // not two characters
  Write(in.Shipped("talewright_F.ini"), "");
  Write(in.Shipped("other_XX.ini"), "");        // another executable's
  Write(in.Shipped("talewright_XX.ini.bak"), "");
  ASSERT_TRUE(EnsureFolder(in.Shipped("talewright_ZZ.ini")));  // a folder, not a file
  ASSERT_TRUE(EnsureFolder(in.locations.userLanguageFolder));
  Write(in.User("talewright_EN.ini"), "");
  Write(in.User("talewright_it.ini"), "");
  // Codes come back in capitals, sorted and without repeats: EN is in both folders, once as "en",
  // yet is listed once. "Talewright_DE.INI" counts too, since neither the base name nor the
  // extension depends on case.
  EXPECT_EQ(AvailableLanguageCodes(in.locations), (std::vector<std::string>{"DE", "E ", "EN", "FR", "IT"}));
}

TEST(LanguageSelection, UserCopyIsReadFirst) {
  Installation in;
  Write(in.Shipped("talewright_FR.ini"), kShippedFrench);
  EXPECT_EQ(LanguageFileToRead(in.locations, "fr"), in.Shipped("talewright_FR.ini"));
  EXPECT_TRUE(LanguageFileExists(in.locations, "fr"));
  EXPECT_FALSE(LanguageFileExists(in.locations, "DE"));
  // With no file in either folder the answer is still a path, the one in the program folder, so
  // callers must not take a path as proof that the file exists.
  EXPECT_EQ(LanguageFileToRead(in.locations, "DE"), in.Shipped("talewright_DE.ini"));

  ASSERT_TRUE(EnsureFolder(in.locations.userLanguageFolder));
  Write(in.User("talewright_FR.ini"), "[PC-engine]\r\nskill=MINE\r\n");
  EXPECT_EQ(LanguageFileToRead(in.locations, "fr"), in.User("talewright_FR.ini"));
  EXPECT_EQ(LoadLanguagePack(LanguageFileToRead(in.locations, "FR")).skill, "MINE");
}

TEST(LanguageSelection, WritableProgramFolderTakesTheSave) {
  Installation in;
  Write(in.Shipped("talewright_FR.ini"), kShippedFrench);
  LanguagePack pack{"A", "B", "C", "D", "E"};
  ASSERT_TRUE(SaveLanguageWords(in.locations, "FR", pack));
  EXPECT_EQ(LoadLanguagePack(in.Shipped("talewright_FR.ini")).tyl, "E");
  // The save rewrites the detection words inside the existing file, so the in-game strings beside
  // them have to remain.
  EXPECT_NE(ReadFile(in.Shipped("talewright_FR.ini")).find("cancel=Annuler"), std::string::npos);
  EXPECT_FALSE(FileExists(in.locations.dataFolder));  // no user folder made

  // A blank code writes nothing anywhere.
  ASSERT_TRUE(SaveLanguageWords(in.locations, "  ", pack));
  // The test folder holds nothing but the program folder, so neither save left a data folder
  // behind.
  EXPECT_EQ(in.dir.Names(), std::vector<std::string>{"program"});
  EXPECT_FALSE(FileExists(in.Shipped("talewright_  .ini")));
}

TEST(LanguageSelection, ExistingUserCopyKeepsTakingTheSaves) {
  // Made while the program folder was read-only: it is what gets read, so it
  // must stay what gets written, or the edits would seem lost.
  Installation in;
  Write(in.Shipped("talewright_FR.ini"), kShippedFrench);
  ASSERT_TRUE(EnsureFolder(in.locations.userLanguageFolder));
  Write(in.User("talewright_FR.ini"), kShippedFrench);
  ASSERT_TRUE(SaveLanguageWords(in.locations, "FR", LanguagePack{"MINE", "B", "C", "D", "E"}));
  // The program folder is writable here, so only the presence of a user copy can have turned the
  // save away from the shipped file.
  EXPECT_EQ(ReadFile(in.Shipped("talewright_FR.ini")), kShippedFrench);
  EXPECT_EQ(LoadLanguagePack(LanguageFileToRead(in.locations, "FR")).skill, "MINE");
}

TEST(LanguageSelection, ReadOnlyProgramFolderSavesToAUserCopy) {
  Installation in;
  Write(in.Shipped("talewright_FR.ini"), kShippedFrench);
  // The guard has to come after the shipped file is written, because the folder takes no new files
  // from here on.
  ReadOnlyFolder readOnly(in.locations.programFolder);
  REQUIRE_READ_ONLY(readOnly);

  LanguagePack pack{"SKILL", "STAMINA", "LUCK", "to", "Test"};
  std::string error;
  ASSERT_TRUE(SaveLanguageWords(in.locations, "fr", pack, &error)) << error;
  const std::string copy = in.User("talewright_FR.ini");  // named like the shipped file
  EXPECT_EQ(ReadFile(in.Shipped("talewright_FR.ini")), kShippedFrench);
  EXPECT_EQ(LanguageFileToRead(in.locations, "FR"), copy);
  // The pack holds only detection words, so "Annuler" and "Intro" can be in the copy only if the
  // whole shipped file was copied before the words were saved.
  InGameStrings strings = ReadInGameStrings(copy);
  EXPECT_EQ(strings.values["cancel"], "Annuler");
  EXPECT_EQ(strings.dummyBook, "Intro");
  EXPECT_EQ(LoadLanguagePack(copy).pardel, "to");

  // Later saves go to the same copy; the list shows the code once.
  pack.tyl = "Again";
  ASSERT_TRUE(SaveLanguageWords(in.locations, "FR", pack));
  EXPECT_EQ(LoadLanguagePack(copy).tyl, "Again");
  EXPECT_EQ(ReadInGameStrings(copy).values["cancel"], "Annuler");
  EXPECT_EQ(AvailableLanguageCodes(in.locations), std::vector<std::string>{"FR"});

  // A language with no shipped file is the user's alone.
  ASSERT_TRUE(SaveLanguageWords(in.locations, "XY", pack));
  // Position 0 means the new file starts with its own section, with nothing taken over from
  // another language.
  EXPECT_EQ(ReadFile(in.User("talewright_XY.ini")).find("[PC-engine]\r\nskill=SKILL\r\n"), 0u);
}

TEST(LanguageSelection, NoWritableFolderIsAnError) {
  Installation in;
  Write(in.dir.path + "file", "");
  // A path below a regular file fails for root as well, so this test needs no read-only guard and
  // is not skipped.
  in.locations.programFolder = in.dir.path + "file/";  // a folder under a file cannot be written
  in.locations.dataFolder = in.dir.path + "file/data/";
  in.locations.userLanguageFolder = in.dir.path + "file/data/talewright/";
  std::string error;
  // An empty path is the sign of failure here, with the reason in the error string.
  EXPECT_EQ(LanguageFileToWrite(in.locations, "FR", &error), "");
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(SaveLanguageWords(in.locations, "FR", LanguagePack{}, &error));
  EXPECT_FALSE(error.empty());

  // With the user's folder available, the save goes there.
  in.locations.dataFolder = in.dir.path + "data/";
  in.locations.userLanguageFolder = in.dir.path + "data/talewright/";
  ASSERT_TRUE(SaveLanguageWords(in.locations, "FR", LanguagePack{}, &error)) << error;
  EXPECT_EQ(LoadLanguagePack(in.User("talewright_FR.ini")).skill, "HABILETE");
}

TEST(LanguageSelection, NewLanguageRules) {
  struct Case {
    const char* code;
    std::optional<NewLanguageProblem> problem;
  };
  const NewLanguageProblem letters{"Illegal language code.", "Please use only letters A to Z."};
  const NewLanguageProblem two{"Illegal language code.", "Please use two (2) letters."};
  const NewLanguageProblem exists{"This language already exists.", "Please use another code."};
  // The order of the checks shows in the codes that break two rules: "1" is reported for its
  // character, not its length. The empty code has no wrong character and so fails on length. Lower
  // case is refused as well, so "de" is a letters problem.
  const Case cases[] = {
      {"D1", letters}, {"de", letters}, {"1", letters},    {"\xC9T", letters},  // letters come first
      {"D", two},      {"", two},       {"ABC", two},       {"FR", exists},     {"IT", exists},
      {"DE", std::nullopt},
  };
  Installation in;
  // The file is named in lower case, yet the code "FR" must be found taken. IT exists only in the
  // user's folder, which shows that both folders are searched.
  Write(in.Shipped("talewright_fr.ini"), "");
  ASSERT_TRUE(EnsureFolder(in.locations.userLanguageFolder));
  Write(in.User("talewright_IT.ini"), "");
  for (const Case& c : cases) {
    std::optional<NewLanguageProblem> got = CheckNewLanguageCode(in.locations, c.code);
    // Stops the test on a mismatch, because the comparisons below read c.problem, which is empty
    // for an accepted code such as "DE".
    ASSERT_EQ(got.has_value(), c.problem.has_value()) << c.code;
    if (got) {
      EXPECT_EQ(got->first, c.problem->first) << c.code;
      EXPECT_EQ(got->second, c.problem->second) << c.code;
    }
  }
}

TEST(LanguageSelection, CreateLanguageCopiesEnglish) {
  Installation in;
  std::string error;
  // The English file is the source of each new language, so without it creation fails and leaves
  // no half-made file.
  EXPECT_FALSE(CreateLanguage(in.locations, "DE", &error));  // no English file
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(FileExists(in.Shipped("talewright_DE.ini")));

  Write(in.Shipped("talewright_EN.ini"), kShippedEnglish);
  ASSERT_TRUE(CreateLanguage(in.locations, "DE", &error)) << error;
  EXPECT_EQ(ReadFile(in.Shipped("talewright_DE.ini")), kShippedEnglish);
  EXPECT_EQ(AvailableLanguageCodes(in.locations), (std::vector<std::string>{"DE", "EN"}));
  EXPECT_EQ(LoadLanguagePack(LanguageFileToRead(in.locations, "DE")).pardel, "to");

  // An existing language is never overwritten.
  Write(in.Shipped("talewright_DE.ini"), "edited");
  // The error argument is optional; a caller that needs only the result leaves it out.
  EXPECT_FALSE(CreateLanguage(in.locations, "DE"));
  EXPECT_EQ(ReadFile(in.Shipped("talewright_DE.ini")), "edited");
}

TEST(LanguageSelection, CreateLanguageInAReadOnlyInstallation) {
  Installation in;
  Write(in.Shipped("talewright_EN.ini"), kShippedEnglish);
  ASSERT_TRUE(EnsureFolder(in.locations.userLanguageFolder));
  // This text differs from the shipped English on purpose, so the bytes of the new NL file show
  // which of the two was copied.
  Write(in.User("talewright_EN.ini"), "[PC-engine]\r\npardel=to, at\r\n");  // the user's English is read
  ReadOnlyFolder readOnly(in.locations.programFolder);
  REQUIRE_READ_ONLY(readOnly);
  std::string error;
  ASSERT_TRUE(CreateLanguage(in.locations, "NL", &error)) << error;
  EXPECT_EQ(ReadFile(in.User("talewright_NL.ini")), "[PC-engine]\r\npardel=to, at\r\n");
  // The new language goes to the user's folder alone, and the list of codes below still includes
  // it.
  EXPECT_FALSE(FileExists(in.Shipped("talewright_NL.ini")));
  EXPECT_EQ(AvailableLanguageCodes(in.locations), (std::vector<std::string>{"EN", "NL"}));
}

}  // namespace
}  // namespace tw
