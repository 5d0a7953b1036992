// The Windows build has no libpng: Debian ships none for MinGW.
#include "cli/png_file.h"

namespace tw::cli {

bool CanWritePng() { return false; }

bool WritePng(const std::string& path, const GreyImage&, std::string* error) {
  if (error != nullptr) *error = path + ": this build of talewright-cli cannot write PNG files";
  return false;
}

}  // namespace tw::cli
