#pragma once

#include <string>
#include <string_view>

// The files of the source tree that tests read: the shipped sample files and the README. Read by
// their paths in the source tree, so that the unit tests under wine find them too.

/// All bytes of a file of the source tree, by its path from the tree's root; fails the test by
/// exception when it cannot be read.
std::string readSourceFile(std::string_view path);

/// All bytes of one of the shipped sample files (examples/).
std::string readSampleFile(std::string_view name);
