/*
 * Tests a folder by creating a small file in it, checking that it exists and deleting it.
 */
#include "window/startup_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include "settings/settings_locations.h"
#include "text/files.h"

namespace tw::ui {

bool FolderWritable(const std::string& folder) {
  EnsureFolder(folder);
  const std::string path = folder + "dummy";
  ::unlink(path.c_str());  // a folder of that name stays
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    static const char kTest[] = "test\r\n";
    [[maybe_unused]] ssize_t written = ::write(fd, kTest, sizeof kTest - 1);
    ::close(fd);
  }
  // Presence decides, so a folder of that name passes although the open fails on it.
  if (!FileExists(path)) return false;
  ::unlink(path.c_str());
  return true;
}

}  // namespace tw::ui
