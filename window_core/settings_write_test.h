// The start-up check that the program can write where it keeps its
// settings: the file "dummy" is written in the folder (made first when
// missing) and removed again.  A folder named "dummy" counts as success and
// is left alone.  Plain function, any thread.
#pragma once

#include <string>

namespace tw {

// `folder` with its trailing separator.
bool PassesWriteTest(const std::string& folder);

}  // namespace tw
