// The start-up check that the process can write in its current folder: the
// file "dummy" is written there and removed again.  A folder of that name
// counts as success (it is left alone).  Plain function, any thread.
#pragma once

#include <string>

namespace tw::ui {

// `folder` with its trailing separator.
bool CurrentFolderWritable(const std::string& folder);

}  // namespace tw::ui
