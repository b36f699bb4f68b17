#pragma once

#include "platform/error_numbers.h"

/// Maps an errno value of a failed file request onto the program's numbers.
ErrorNumber errorNumberFromErrno(int error);

/// The same for the creation of a file, where a missing directory is a path
/// not found and a directory without room for a new entry is access denied.
ErrorNumber errorNumberOfCreation(int error);
