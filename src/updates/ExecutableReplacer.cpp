/*
 * Installs a new Linux executable by writing it to a temporary file in the same folder, flushing
 * it, making it executable and renaming it over the installed path. Each failing step removes the
 * temporary file and returns a message that carries errno's text. Success is the empty optional.
 */
#include "updates/ExecutableReplacer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Treplinor {

namespace {

std::string failure(std::string const& step)
{
    // Callers must call this before close or unlink, which could overwrite errno.
    return "the update could not be installed: " + step + ": " + std::strerror(errno);
}

bool write_all(int fd, std::span<unsigned char const> bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write is treated as failure so the loop cannot spin forever.
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// "app" gives ".", "/app" gives "/", and "/opt/t/app" gives "/opt/t".
std::string folder_of(std::string const& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}

std::optional<std::string> ExecutableReplacer::install(std::span<unsigned char const> package)
{
    auto const folder = folder_of(m_executable_path);
    std::string temporary = folder + "/.treplinor-update-XXXXXX";
    // mkostemp rewrites the XXXXXX in place, so temporary then holds the real name; O_CLOEXEC
    // keeps the descriptor out of started processes.
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("cannot create a file in " + folder);

    auto abandon = [&](std::string const& step) {
        auto reason = failure(step);
        ::close(fd);
        ::unlink(temporary.c_str());
        return reason;
    };
    if (!write_all(fd, package))
        return abandon("cannot write the new program");
    // The contents reach the disk before the rename makes the installed name point at them.
    if (::fsync(fd) != 0)
        return abandon("cannot flush the new program to disk");
    if (::fchmod(fd, 0755) != 0)
        return abandon("cannot make the new program executable");
    if (::close(fd) != 0) {
        auto reason = failure("cannot close the new program");
        ::unlink(temporary.c_str());
        return reason;
    }
    // Both paths are in the same folder, so rename swaps the name in one step and never leaves a
    // half-written program under it.
    if (::rename(temporary.c_str(), m_executable_path.c_str()) != 0) {
        auto reason = failure("cannot replace " + m_executable_path);
        ::unlink(temporary.c_str());
        return reason;
    }
    // The rename itself reaches the disk with the folder.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // A failed flush of the folder is ignored and the install still counts as done.
    return std::nullopt;
}

}
