#include "text/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  // Non-blocking, so that a FIFO or a device cannot hang the open; only
  // regular files are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

// A new, empty temporary file beside `path`, opened for writing.  It is
// created with mode 0666 so that the kernel applies the umask: reading or
// setting the umask here would change it for every thread of the process.
// The process id and a counter make the name unique among live writers;
// names that are taken (a file left by a crash) are skipped.
int CreateTemporaryBeside(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  const auto pid = static_cast<unsigned long>(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lx-%x", pid, counter.fetch_add(1));
    temp = path + suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::string temp;
  int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) {
    SetError(error, "cannot create a file in the folder of " + path);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) SetError(error, "cannot write " + path);
  if (ok && ::fsync(fd) != 0) {
    SetError(error, "cannot flush " + path);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    SetError(error, "cannot close " + path);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    SetError(error, "cannot replace " + path);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (::close(fd) != 0) ok = false;
  return ok;
}

std::string ProgramFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string(".") + kPathSeparator;
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

std::string OutputFolder(std::string_view path) {
  std::size_t last = path.rfind(kPathSeparator);
  if (last == std::string_view::npos) return ProgramFolder();
  return std::string(path.substr(0, last + 1));
}

std::string BaseName(std::string_view path) {
  std::size_t last = path.rfind(kPathSeparator);
  std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::vector<std::string> ListRegularFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  // Increment with an error code: a folder that vanishes mid-listing must not throw.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FindNameIgnoringCase(const std::string& folder, const std::string& name) {
  if (FileExists(folder + name)) return name;
  auto lower = [](std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
  };
  std::string wanted = lower(name);
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  if (ec) return name;
  std::vector<std::string> matches;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string candidate = it->path().filename().string();
    if (lower(candidate) == wanted) matches.push_back(candidate);
  }
  if (matches.empty()) return name;
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace tw
