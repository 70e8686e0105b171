/*
 * Writes byte buffers to files and prepares a private folder. Each function reports failure as the
 * system's error text and success as an empty optional. write_file and replace_file both pass a
 * newly opened descriptor to write_all_and_close, which owns it and closes it. replace_file also
 * writes to a temporary file beside the target and then renames it over the target.
 */
#include "bridge/WriteFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Treplinor {

namespace {

std::string system_error_text(int error) { return std::strerror(error); }

// Loops because write may store fewer bytes than asked, and retries on EINTR. The descriptor is
// closed on every path, so callers must not close it again; empty bytes skip the loop and only
// close.
std::optional<std::string> write_all_and_close(int fd, Bytes const& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved before close, since close can overwrite errno.
            int error = errno;
            ::close(fd);
            return system_error_text(error);
        }
        written += static_cast<std::size_t>(n);
    }
    // A full disk may only show at close.
    if (::close(fd) != 0)
        return system_error_text(errno);
    return std::nullopt;
}

}

std::optional<std::string> write_file(std::filesystem::path const& path, Bytes const& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return system_error_text(errno);
    return write_all_and_close(fd, bytes);
}

std::optional<std::string> replace_file(std::filesystem::path const& path, Bytes const& bytes)
{
    // Kept in the target's own folder so rename stays on one file system and swaps in the whole
    // file in one step; mkostemp replaces the trailing X's.
    auto pattern = (path.parent_path() / ".treplinor-XXXXXX").string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return system_error_text(errno);
    ::fchmod(fd, 0644);
    auto failure = write_all_and_close(fd, bytes);
    if (!failure && ::rename(pattern.c_str(), path.c_str()) != 0)
        failure = system_error_text(errno);
    // After a failed write or rename the temporary file is removed and the target keeps its old
    // contents.
    if (failure)
        ::unlink(pattern.c_str());
    return failure;
}

}

namespace Treplinor {

std::optional<std::string> ensure_private_folder(std::filesystem::path const& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error)
        return error.message();
    // Made private from the start; one that exists is checked, never followed.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return system_error_text(errno);
    struct stat status { };
    // lstat rather than stat, so a link is reported as itself and not as what it points to.
    if (::lstat(folder.c_str(), &status) != 0)
        return system_error_text(errno);
    if (S_ISLNK(status.st_mode) || status.st_uid != ::geteuid())
        return system_error_text(EPERM);
    if (!S_ISDIR(status.st_mode))
        return system_error_text(ENOTDIR);
    if ((status.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return system_error_text(errno);
    return std::nullopt;
}

}
