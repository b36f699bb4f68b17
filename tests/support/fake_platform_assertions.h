#pragma once

#include <gtest/gtest.h>

#include "support/fake_platform.h"

/// Whether the program on `fake` stopped with the error report of errorNumber: standard output
/// holds that report alone, and the last thing that happened was the exit with that number.
::testing::AssertionResult stoppedWith(const FakePlatform& fake, int errorNumber);
