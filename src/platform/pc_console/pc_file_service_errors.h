#pragma once

#include "platform/error_numbers.h"

/// Maps the system's error code of a failed file request (on Windows, the
/// last error) onto the numbers of the PC's file service. Its codes below 100
/// are those of that service and pass on unchanged (2 file not found, 5
/// access denied, 32 a sharing violation, 33 a lock violation, 80 a file that
/// exists ...), except the critical errors 19 (write protected) to 31
/// (general failure), which the PC reported as 150 plus their distance from
/// 19. A disk that is full, a quota exceeded and a file too large are a disk
/// write error; any other code is a general failure. Calls nothing of the
/// system, so that every build tests it; DOS, whose errors come with the
/// critical-error handler's number, has its own mapping.
ErrorNumber errorNumberFromSystemError(unsigned long error);
