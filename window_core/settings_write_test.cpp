#include "window_core/settings_write_test.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "settings/settings_locations.h"
#include "text/files.h"

namespace tw {

bool PassesWriteTest(const std::string& folder) {
  EnsureFolder(folder);
  const std::string path = folder + "dummy";
  const std::filesystem::path file = FilePath(path);
  std::error_code ec;
  // A file left by an earlier start goes first, so that only this one counts;
  // a folder of that name is not the program's to remove.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) std::filesystem::remove(file, ec);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << "test\r\n";
  }
  if (!FileExists(path)) return false;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) std::filesystem::remove(file, ec);
  return true;
}

}  // namespace tw
