// The Linux side of text/files.h: POSIX calls on byte-string paths.
#include "text/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace fs = std::filesystem;

bool IsPathSeparator(char c) { return c == '/'; }

fs::path FilePath(const std::string& path) { return fs::path(path); }

std::string PathText(const fs::path& path) { return path.string(); }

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

bool StageFile(const std::string& path, std::string_view bytes, StagedFile& staged, std::string* error) {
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
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  staged = StagedFile{path, temp};
  return true;
}

bool CommitStagedFile(StagedFile& staged, std::string* error) {
  const bool ok = ::rename(staged.temp.c_str(), staged.path.c_str()) == 0;
  if (!ok) {
    SetError(error, "cannot replace " + staged.path);
    ::unlink(staged.temp.c_str());
  }
  staged.temp.clear();
  return ok;
}

bool CanReplace(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  if (error) *error = "cannot replace " + path + ": it is a folder";
  return false;
}

void DiscardStagedFile(StagedFile& staged) {
  if (!staged.temp.empty()) ::unlink(staged.temp.c_str());
  staged.temp.clear();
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

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void UseUtf8Console() {}

}  // namespace tw
