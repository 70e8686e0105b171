/*
 * Tests ExecutableReplacer, which installs new program bytes at an executable's path. A success
 * must leave the new content at the path with mode 0755 and no stray file in the folder. An
 * already open descriptor on the old file must still read the old bytes, which shows the file was
 * replaced rather than rewritten in place. Failures must return error text and leave the folder as
 * it was.
 */
#include "updates/ExecutableReplacer.h"
#include "MinisignTool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Treplinor {
namespace {

namespace fs = std::filesystem;
using Testing::as_bytes;

// Names only, in directory order; the tests compare against single-entry lists, so order does not
// matter.
std::vector<std::string> folder_entries(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ExecutableReplacerTest, ReplacesTheProgramWholeWhileTheRunningCopyKeepsItsFile)
{
    Testing::TemporaryFolder folder;
    auto const program = folder.path() / "treplinor-desktop";
    Testing::write_bytes(program, "old program");
    // Starts without execute bits, so the 0755 check shows that install sets the mode itself.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    // Stands for the running process, which still executes the old file.
    int running = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);

    auto error = ExecutableReplacer(program.string()).install(as_bytes("#!/bin/sh\necho new\n"));
    ASSERT_FALSE(error) << *error;

    EXPECT_EQ(Testing::read_text(program), "#!/bin/sh\necho new\n");
    struct stat status { };
    ASSERT_EQ(::stat(program.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    EXPECT_EQ(folder_entries(folder.path()), std::vector<std::string> { "treplinor-desktop" });

    char old[32] = {};
    // 11 is the length of "old program"; reading it through the old descriptor after install shows
    // the original file survived.
    EXPECT_EQ(::pread(running, old, sizeof old, 0), 11);
    EXPECT_STREQ(old, "old program");
    ::close(running);
}

TEST(ExecutableReplacerTest, LeavesNothingBehindWhenItCannotInstall)
{
    Testing::TemporaryFolder folder;
    auto error = ExecutableReplacer((folder.path() / "missing" / "treplinor-desktop").string()).install(as_bytes("x"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("could not be installed"), std::string::npos) << *error;

    // The target is a folder: the rename fails after the new file was written.
    auto const occupied = folder.path() / "treplinor-desktop";
    // The nested entry makes the folder non-empty, so renaming a file over it cannot succeed.
    fs::create_directories(occupied / "inside");
    error = ExecutableReplacer(occupied.string()).install(as_bytes("new program"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot replace"), std::string::npos) << *error;
    EXPECT_EQ(folder_entries(folder.path()), std::vector<std::string> { "treplinor-desktop" });
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
}

}
}
