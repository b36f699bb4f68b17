#pragma once

#include <functional>
#include <vector>

#include "support/test_directory.h"

/// A directory in which the result file's name and an input's lead to one file, or will once
/// the result file is made: the sample files there first, then these links.
struct OneFileLayout {
  const char* name;                                   ///< for the test's name
  std::function<void(const TestDirectory&)> prepare;  ///< makes the links
};

/// Every such layout that links alone make, which every build's tests go through: hard and
/// symbolic links from either name, chains of them, relative and absolute, links to missing
/// files.
std::vector<OneFileLayout> layoutsOfOneFileByLinks();
