/*
 * Checks both mappings from errno values to the program's error numbers, the general one by a
 * table and the one for creations by its differences from it.
 */
#include "platform/posix/errno_error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(ErrorNumberFromErrno, MapsEachFailureOntoThePcFileServiceNumber) {
  struct Case {
    int error;
    ErrorNumber expected;
  };
  // The numbers are written out, so that a changed constant fails here too. EIO, EINVAL and ENOMEM
  // have no case of their own in the mapping and reach its default, 162.
  const Case cases[] = {
      {ENOENT, 2},      {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},
      {ENFILE, 4},      {EACCES, 5},   {EPERM, 5},        {EISDIR, 5},   {ETXTBSY, 5},
      {EEXIST, 5},      {EBADF, 6},    {ENOSPC, 101},     {EFBIG, 101},  {EROFS, 150},
      {ENXIO, 152},     {ENODEV, 152}, {EIO, 162},        {EINVAL, 162}, {ENOMEM, 162},
#ifdef EDQUOT
      {EDQUOT, 101},
#endif
#ifdef ENOMEDIUM
      {ENOMEDIUM, 152},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumberFromErrno(c.error), c.expected) << "errno " << c.error;
  }
}

TEST(ErrorNumberOfCreation, TellsAMissingFolderAndAFullFolderApart) {
  // The general mapping gives 2 for ENOENT and 101 for ENOSPC.
  EXPECT_EQ(errorNumberOfCreation(ENOENT), 3);
  EXPECT_EQ(errorNumberOfCreation(ENOSPC), 5);
#ifdef EDQUOT
  EXPECT_EQ(errorNumberOfCreation(EDQUOT), 5);
#endif
  // Everything else as for any request.
  for (int error : {EACCES, EISDIR, EMFILE, ENOTDIR, EROFS, EIO}) {
    EXPECT_EQ(errorNumberOfCreation(error), errorNumberFromErrno(error)) << "errno " << error;
  }
}
