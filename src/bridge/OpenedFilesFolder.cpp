/*
 * Chooses the base folder for opened files. It uses the folder named by XDG_RUNTIME_DIR when that
 * is an absolute path to a directory owned by the effective user, with no group or other write
 * bit. Otherwise it falls back to the given cache folder.
 */
#include "bridge/OpenedFilesFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Treplinor {

namespace {

bool is_private_to_user(std::filesystem::path const& folder)
{
    struct stat status { };
    // lstat does not follow a symbolic link, so a link fails S_ISDIR and the cache folder is used.
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}

std::filesystem::path opened_files_base(EnvironmentLookup const& environment, std::string const& cache_directory)
{
    if (auto runtime = environment("XDG_RUNTIME_DIR"); runtime && runtime->starts_with('/')) {
        std::filesystem::path folder(*runtime);
        if (is_private_to_user(folder))
            return folder;
    }
    return cache_directory;
}

}
