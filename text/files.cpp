/*
 * Splits paths into folder and base name, writes files by staging and then committing them, singly
 * or as a group, and looks up names in folders. Both path functions cut at the last separator.
 * Folder reads use error codes, so a folder that cannot be opened yields an empty list or the name
 * as asked for.
 */
#include "text/files.h"

#include <algorithm>

namespace tw {
namespace fs = std::filesystem;

namespace {

std::size_t LastSeparator(std::string_view path) {
  // `i` stays one past the byte tested, so the unsigned index never drops below zero, even for an
  // empty path.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string OutputFolder(std::string_view path) {
  std::size_t last = LastSeparator(path);
  if (last == std::string_view::npos) return ProgramFolder();
  // The separator is kept, so a file name can be appended directly: "out/a.txt" gives "out/".
  return std::string(path.substr(0, last + 1));
}

std::string BaseName(std::string_view path) {
  std::size_t last = LastSeparator(path);
  std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  std::size_t dot = name.rfind('.');
  // Only the last extension goes, and a leading dot is part of the name: "a.tar.gz" gives "a.tar",
  // ".profile" stays.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  StagedFile staged;
  return StageFile(path, bytes, staged, error) && CommitStagedFile(staged, error);
}

bool CommitStagedFiles(std::vector<StagedFile>& files, std::string* error) {
  // What would make a rename fail, found before the first move, keeps the
  // files together.
  for (const StagedFile& file : files) {
    if (!CanReplace(file.path, error)) {
      for (StagedFile& f : files) DiscardStagedFile(f);
      return false;
    }
  }
  bool ok = true;
  for (StagedFile& file : files) {
    if (!ok) {
      // After a failed commit the rest are discarded without `error`, which keeps the first
      // failure's message; files already committed stay so.
      DiscardStagedFile(file);
    } else {
      ok = CommitStagedFile(file, error);
    }
  }
  return ok;
}

std::vector<std::string> ListRegularFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(FilePath(folder), ec);
  if (ec) return names;
  // Increment with an error code: a folder that vanishes mid-listing must not throw.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(PathText(it->path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// `folder` is empty or ends in a separator, since `name` is joined straight to it.
std::string FindNameIgnoringCase(const std::string& folder, const std::string& name) {
  // Where case is ignored any spelling exists, so the folder is read for the real name.
  if (!kNamesIgnoreCase && FileExists(folder + name)) return name;
  auto lower = [](std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
  };
  std::string wanted = lower(name);
  std::error_code ec;
  fs::directory_iterator it(FilePath(folder.empty() ? std::string(".") : folder), ec);
  if (ec) return name;
  std::vector<std::string> matches;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string candidate = PathText(it->path().filename());
    if (candidate == name) return name;
    if (lower(candidate) == wanted) matches.push_back(candidate);
  }
  if (matches.empty()) return name;
  // Directory order is unspecified, so sorting makes the choice repeatable: for "readme", "README"
  // wins over "Readme".
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace tw
