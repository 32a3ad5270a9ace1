/*
 * Checks the translation of errno values into the messages Windows shows for the matching errors.
 * Most values map straight to a text; ENOENT also depends on the path, because Windows tells a
 * missing file from a missing folder. The path cases therefore need real folders and run in a
 * sandbox, while the table needs none.
 */
#include "SystemErrorText.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(SystemErrorText, GivesTheWindowsMessageOfEachErrno)
{
    struct Case
    {
        int err;
        const char *text;
    } cases[] = {
        {ENOTDIR, "The system cannot find the path specified."},
        {EACCES, "Access is denied."},
        {EPERM, "Access is denied."},
        {ENOSPC, "There is not enough space on the disk."},
        {EDQUOT, "There is not enough space on the disk."},
        {ETXTBSY, "The process cannot access the file because it is being used by another process."},
        {EBUSY, "The process cannot access the file because it is being used by another process."},
        {EEXIST, "Cannot create a file when that file already exists."},
        {EIO, "The request could not be performed because of an I/O device error."},
        {ENOMEDIUM, "The device is not ready."},
        {ENXIO, "A device which does not exist was specified."},
        {ENODEV, "A device which does not exist was specified."},
        {EUCLEAN, "The file or directory is corrupted and unreadable."},
        {EBADMSG, "The file or directory is corrupted and unreadable."},
        {ENOMEM, "Insufficient system resources exist to complete the requested service."},
        {ENOBUFS, "Insufficient system resources exist to complete the requested service."},
        {ENOTCONN, "The network location cannot be reached. For information about network "
                   "troubleshooting, see Windows Help."},
        {EHOSTDOWN, "The network location cannot be reached. For information about network "
                    "troubleshooting, see Windows Help."},
        {EHOSTUNREACH, "The network location cannot be reached. For information about network "
                       "troubleshooting, see Windows Help."},
        {ESTALE, "The network location cannot be reached. For information about network "
                 "troubleshooting, see Windows Help."},
        {EROFS, "The media is write protected."},
        {EINVAL, std::strerror(EINVAL)},
    };
    for (const Case &c : cases) {
        // Names the errno in a failure, which the expected text alone could not do where messages
        // repeat.
        SCOPED_TRACE(std::strerror(c.err));
        EXPECT_EQ(platform::systemErrorText(c.err), c.text);
    }
}

class SystemErrorTextFiles : public SandboxTest
{
};

TEST_F(SystemErrorTextFiles, NotFoundNamesThePathWhenTheParentIsMissing)
{
    const std::string root = path().toStdString();
    // The sandbox root exists, so only the file is missing.
    EXPECT_EQ(platform::systemErrorText(ENOENT, root + "/missing.bin"),
              "The system cannot find the file specified.");
    // Here the folder "gone" is missing too, so the message changes from file to path.
    EXPECT_EQ(platform::systemErrorText(ENOENT, root + "/gone/missing.bin"),
              "The system cannot find the path specified.");
    // The result is action, blank, path, colon and message, and the same parent check applies.
    EXPECT_EQ(platform::fileErrorText("open", root + "/gone/x", ENOENT),
              "open " + root + "/gone/x: The system cannot find the path specified.");
}

} // namespace
