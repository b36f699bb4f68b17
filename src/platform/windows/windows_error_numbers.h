#pragma once

#include "platform/error_numbers.h"

/// Maps the system's error code of a failed file request onto the program's
/// numbers. The system's codes descend from those of the PC's file service:
/// 2 to 6 are the same failures, and so are the critical errors 19 (write
/// protected) to 31 (general failure), which the PC reported as 150 plus
/// their distance from 19. A full disk is a disk write error; any other
/// failure is a general failure.
ErrorNumber errorNumberFromSystemError(unsigned long error);
