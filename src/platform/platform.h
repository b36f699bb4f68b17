#pragma once

#include "platform/console.h"
#include "platform/file_service.h"
#include "platform/process.h"

/// Everything beneath the program that belongs to the operating system.
struct Platform {
  Console* console;    ///< the display, the keyboard and the break key
  FileService* files;  ///< the input files and the result file
  Process* process;    ///< standard output and the exit code
};
