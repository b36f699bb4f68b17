#pragma once

#include <cstdint>

/// The program's error numbers: those of the PC's file service, which the
/// program passes on unchanged, and its own (100 and up). 0 means no failure.
using ErrorNumber = std::int16_t;

constexpr ErrorNumber kFileNotFound = 2;
constexpr ErrorNumber kPathNotFound = 3;
constexpr ErrorNumber kTooManyOpenFiles = 4;
constexpr ErrorNumber kAccessDenied = 5;
constexpr ErrorNumber kInvalidFileHandle = 6;
constexpr ErrorNumber kDiskWriteError = 101;
constexpr ErrorNumber kFileNotOpen = 103;
constexpr ErrorNumber kFileNotOpenForInput = 104;
constexpr ErrorNumber kFileNotOpenForOutput = 105;
constexpr ErrorNumber kInvalidNumericFormat = 106;
constexpr ErrorNumber kWriteProtected = 150;
constexpr ErrorNumber kDriveNotReady = 152;
constexpr ErrorNumber kGeneralFailure = 162;
constexpr ErrorNumber kValueOutOfRange = 201;
