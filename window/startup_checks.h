// The start-up check that the program can write where it keeps its
// settings: the file "dummy" is written in the folder (made first when
// missing) and removed again.  A folder of that name counts as success (it
// is left alone).  Plain function, any thread.
#pragma once

#include <string>

namespace tw::ui {

// `folder` with its trailing separator.
bool FolderWritable(const std::string& folder);

}  // namespace tw::ui
