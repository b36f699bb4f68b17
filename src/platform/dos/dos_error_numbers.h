#pragma once

#include <cstdint>

#include "platform/error_numbers.h"

/// DOS's error code for a request that failed because the critical-error handler answered
/// "fail".
constexpr std::uint16_t kFailedOnCriticalError = 83;

/// The program's number for a file request that DOS failed with `dosError` (AX with the
/// carry flag set). `criticalError` is the number that the critical-error handler noted
/// during the request, or -1 when it was not called: a device failure is 150 plus that
/// number. DOS's own codes pass on unchanged, except a disk that is full (39), which is the
/// disk write error 101 as a short write is; a failure with no code is a general failure.
/// Calls nothing of DOS, so that every build tests it.
ErrorNumber errorNumberFromDos(std::uint16_t dosError, int criticalError);
