#pragma once

#include <span>

#include "platform/console.h"
#include "platform/file_service.h"
#include "platform/process.h"

/// Everything beneath the program that belongs to the operating system.
struct Platform {
  Console* console;    ///< the display, the keyboard and the break key
  FileService* files;  ///< the input files and the result file
  Process* process;    ///< standard output and the exit code
};

/// The platform of the system that this build is for, ready for a run: each platform's library
/// defines it. `inputFileNames`: the files that the program reads, which creating the result
/// file must never empty nor make.
Platform& systemPlatform(std::span<const char* const> inputFileNames);
