// save_file and open_bytes against a real temporary folder, with the save
// dialog and the launcher replaced at the shell interface.
#include "bridge/FileCommands.h"
#include "bridge/OpenedFilesFolder.h"
#include "core/FileCommandTexts.h"
#include "support/ShellDoubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace Treplinor;
using namespace Treplinor::Testing;
namespace fs = std::filesystem;

// Three passes over 0..255 give 768 bytes, so a write that stops early or re-encodes any byte
// shows up as a mismatch.
Bytes sample_bytes()
{
    // Every byte value, including NUL and the high ones JSON would mangle.
    Bytes bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes.push_back(static_cast<unsigned char>(i % 256));
    return bytes;
}

// Reads the whole file in binary. A missing file yields empty bytes, so the comparison fails
// instead of throwing.
Bytes read_file(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The arguments are raw bytes with an octet-stream content type. The x-filename header is set only
// when a name is given, so passing nullopt exercises the default-name path.
CommandCall bytes_call(std::string name, std::optional<std::string> file_name, Bytes body = sample_bytes())
{
    RawArguments arguments { std::move(body), { { "content-type", "application/octet-stream" } } };
    if (file_name)
        arguments.headers["x-filename"] = *file_name;
    return CommandCall { std::move(name), std::move(arguments) };
}

class FileCommandsTest : public testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, which is why the string's own buffer is passed and
    // then read back. temporary plays the role of the shared temporary folder, and chosen is where
    // the dialog points.
    void SetUp() override
    {
        auto pattern = (fs::temp_directory_path() / "treplinor-file-commands-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        temporary = m_root / "tmp";
        chosen = m_root / "chosen";
        fs::create_directories(temporary);
        fs::create_directories(chosen);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Write permission is restored first, because the read-only case leaves chosen unwritable
        // and remove_all could not delete its entries otherwise.
        fs::permissions(chosen, fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    // A fresh FileCommands is built for each call, but tasks and launcher are shared, so
    // launcher.opened accumulates across calls within one test. The reply arrives through catcher,
    // and wait() blocks until it does.
    CommandResult run(SaveDialog& dialog, CommandCall call)
    {
        FileCommands files(tasks, dialog, launcher, temporary);
        ReplyCatcher catcher;
        if (call.name == "save_file")
            files.save_file(std::move(call), catcher.reply());
        else
            files.open_bytes(std::move(call), catcher.reply());
        return catcher.wait();
    }
    // Keeps the names the dialog was offered, so tests can check the decoded suggestion.
    CommandResult save(SaveDialogAnswer answer, CommandCall call)
    {
        FakeSaveDialog dialog(std::move(answer));
        auto result = run(dialog, std::move(call));
        proposed = dialog.proposed;
        return result;
    }
    CommandResult open(CommandCall call)
    {
        // FileCommands needs a dialog to be constructed. Opening is expected to finish without one
        // being shown, so a cancelling dialog is enough.
        FakeSaveDialog unused(SaveCancelled {});
        return run(unused, std::move(call));
    }

    TaskRunner tasks { 2 };
    FakeLauncher launcher;
    fs::path temporary;
    fs::path chosen;
    std::vector<std::string> proposed;

private:
    fs::path m_root;
};

TEST_F(FileCommandsTest, SaveWritesTheExactBytesWhereTheUserChoseAndAnswersThePath)
{
    auto target = (chosen / "Listă de plată.pdf").string();
    // The header carries the name percent-encoded. The dialog is offered the decoded form, and the
    // result is the chosen path as a JSON string.
    auto result = save(target, bytes_call("save_file", "List%C4%83%20de%20plat%C4%83.pdf"));
    EXPECT_EQ(std::get<nlohmann::json>(result), target);
    EXPECT_EQ(proposed, std::vector<std::string> { "Listă de plată.pdf" });
    EXPECT_EQ(read_file(target), sample_bytes());
}

TEST_F(FileCommandsTest, SaveReplacesALongerFileCompletely)
{
    auto target = chosen / "raport.csv";
    // 10000 bytes are written first, so a save that failed to truncate would leave a tail after
    // the three new bytes.
    std::ofstream(target) << std::string(10000, 'x');
    save(target.string(), bytes_call("save_file", "raport.csv", Bytes { 'a', ';', 'b' }));
    EXPECT_EQ(read_file(target), (Bytes { 'a', ';', 'b' }));
}

TEST_F(FileCommandsTest, SaveTakesAnyTypeTheUserNamed)
{
    auto target = (chosen / "arhiva.zip").string();
    // Saving applies no extension list, unlike open_bytes, which refuses zip.
    EXPECT_EQ(std::get<nlohmann::json>(save(target, bytes_call("save_file", "arhiva.zip"))), target);
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(FileCommandsTest, CancellingTheDialogAnswersNullAndWritesNothing)
{
    auto result = save(SaveCancelled {}, bytes_call("save_file", "lista.pdf"));
    EXPECT_TRUE(std::get<nlohmann::json>(result).is_null());
    // After a cancel, chosen must still hold no entries.
    EXPECT_TRUE(fs::is_empty(chosen));
}

TEST_F(FileCommandsTest, SaveRejectsWhatTheDialogCouldNotTurnIntoAPath)
{
    auto result = save(Rejection { "not a local folder" }, bytes_call("save_file", "lista.pdf"));
    EXPECT_EQ(rejection_text(result), "not a local folder");
}

TEST_F(FileCommandsTest, BothRejectJsonArguments)
{
    // JSON arguments must be refused before any dialog, for both commands. An empty proposed list
    // shows that no dialog was offered a name.
    for (auto const* command : { "save_file", "open_bytes" }) {
        auto result
            = save((chosen / "x.pdf").string(), CommandCall { command, nlohmann::json { { "bytes", "AAEC" } } });
        EXPECT_EQ(rejection_text(result), BODY_MUST_BE_BYTES) << command;
        EXPECT_TRUE(proposed.empty()) << "no dialog for " << command;
    }
    EXPECT_TRUE(launcher.opened.empty());
}

// One way a save target can be unwritable. prepare builds the situation under chosen and returns
// the path to save to, and system_text is the OS error text expected inside write_failed.
struct UnwritableCase {
    char const* what;
    std::function<fs::path(fs::path const& chosen)> prepare;
    char const* system_text;
    bool needs_unprivileged_user;
};

// Lets gtest print the case description instead of the raw struct bytes.
void PrintTo(UnwritableCase const& c, std::ostream* out) { *out << c.what; }

class SaveWriteFailureTest : public FileCommandsTest, public testing::WithParamInterface<UnwritableCase> { };

TEST_P(SaveWriteFailureTest, RejectsWithTheWriteMessageAndTheSystemText)
{
    auto const& c = GetParam();
    // Permission bits do not stop root, so the read-only case is skipped under effective uid 0.
    if (c.needs_unprivileged_user && geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    auto target = c.prepare(chosen);
    auto result = save(target.string(), bytes_call("save_file", "lista.pdf"));
    EXPECT_EQ(rejection_text(result), write_failed(c.system_text)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveWriteFailureTest,
    testing::Values(UnwritableCase { "read-only folder",
                        [](fs::path const& folder) {
                            // Without the write bit on the folder, creating a file inside it fails
                            // with "Permission denied".
                            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                            return folder / "lista.pdf";
                        },
                        "Permission denied", true },
        UnwritableCase { "parent is a file",
            [](fs::path const& folder) {
                std::ofstream(folder / "plain") << "x";
                // A path that runs through a regular file fails with "Not a directory".
                return folder / "plain" / "lista.pdf";
            },
            "Not a directory", false },
        UnwritableCase { "target is a folder",
            [](fs::path const& folder) {
                // A directory already sits at the target path, so opening it for writing fails
                // with "Is a directory".
                fs::create_directory(folder / "lista.pdf");
                return folder / "lista.pdf";
            },
            "Is a directory", false }),
    [](auto const& info) { return std::to_string(info.index); });

TEST_F(FileCommandsTest, OpenWritesIntoItsTemporaryFolderAndLaunchesTheFile)
{
    // The name is decoded with its case kept, and the file is written into a subfolder of
    // temporary whose mode must be exactly owner read, write and execute.
    auto result = open(bytes_call("open_bytes", "Chitan%C8%9B%C4%83%2012.PDF"));
    EXPECT_TRUE(std::get<nlohmann::json>(result).is_null()) << rejection_text(result);
    auto written = temporary / "treplinor-pdf" / "Chitanță 12.PDF";
    EXPECT_EQ(read_file(written), sample_bytes());
    EXPECT_EQ(launcher.opened, std::vector<std::string> { written.string() });
    EXPECT_EQ(fs::status(temporary / "treplinor-pdf").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(FileCommandsTest, OpenAgainReplacesTheFileOfThatName)
{
    // Names differing only in case are separate files. The third open must fully replace the
    // 5000-byte file with one byte, and only two entries may remain, so no partial or scratch
    // files linger.
    open(bytes_call("open_bytes", "citiri.xlsx", Bytes(5000, 'x')));
    EXPECT_TRUE(
        std::holds_alternative<nlohmann::json>(open(bytes_call("open_bytes", "citiri.XLSX", Bytes { 'P', 'K' }))));
    EXPECT_EQ(read_file(temporary / "treplinor-pdf" / "citiri.xlsx"), Bytes(5000, 'x'));
    EXPECT_EQ(read_file(temporary / "treplinor-pdf" / "citiri.XLSX"), (Bytes { 'P', 'K' }));
    open(bytes_call("open_bytes", "citiri.xlsx", Bytes { '1' }));
    EXPECT_EQ(read_file(temporary / "treplinor-pdf" / "citiri.xlsx"), Bytes { '1' });
    // Nothing but the opened files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(temporary / "treplinor-pdf"), fs::directory_iterator()), 2);
}

TEST_F(FileCommandsTest, OpenKeepsEveryNameInsideItsFolder)
{
    // Encoded slashes become underscores rather than separators, so the file stays inside the
    // folder. Index 0 of the result is the JSON alternative, meaning success, and a missing header
    // falls back to the default name.
    auto result = open(bytes_call("open_bytes", "..%2F..%2Fescape.pdf"));
    EXPECT_TRUE(std::holds_alternative<nlohmann::json>(result)) << rejection_text(result);
    EXPECT_TRUE(fs::exists(temporary / "treplinor-pdf" / ".._.._escape.pdf"));
    EXPECT_FALSE(fs::exists(temporary / "escape.pdf"));
    EXPECT_EQ(open(bytes_call("open_bytes", std::nullopt)).index(), 0);
    EXPECT_TRUE(fs::exists(temporary / "treplinor-pdf" / "document.pdf"));
}

TEST_F(FileCommandsTest, OpenRefusesTypesOutsideTheListAndWritesNothing)
{
    // The extension check runs before anything is written or launched, and a name without an
    // extension is refused too.
    EXPECT_EQ(rejection_text(open(bytes_call("open_bytes", "arhiva.zip"))), FILE_TYPE_NOT_ALLOWED);
    EXPECT_EQ(rejection_text(open(bytes_call("open_bytes", "README"))), FILE_TYPE_NOT_ALLOWED);
    EXPECT_TRUE(fs::is_empty(temporary / "treplinor-pdf"));
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(FileCommandsTest, OpenPassesTheLauncherErrorOn)
{
    // The launcher's error string becomes the rejection text unchanged.
    launcher.error = "No application is registered as handling this file";
    EXPECT_EQ(rejection_text(open(bytes_call("open_bytes", "lista.pdf"))), *launcher.error);
}

TEST_F(FileCommandsTest, OpenRejectsWhenItsFolderCannotBeMade)
{
    // A regular file where the folder belongs makes folder creation fail, and nothing is launched.
    std::ofstream(temporary / "treplinor-pdf") << "a file where the folder should be";
    auto result = open(bytes_call("open_bytes", "lista.pdf"));
    EXPECT_EQ(rejection_text(result), "Not a directory");
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(FileCommandsTest, OpenRefusesAFolderThatIsALinkElsewhere)
{
    // Another user of the shared temporary folder could plant one.
    auto elsewhere = chosen;
    // A folder that is a symlink is refused with "Operation not permitted", and nothing is written
    // through it into its target.
    fs::create_directory_symlink(elsewhere, temporary / "treplinor-pdf");
    EXPECT_EQ(rejection_text(open(bytes_call("open_bytes", "lista.pdf"))), "Operation not permitted");
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(FileCommandsTest, OpenRefusesAFolderAnotherUserMadeFirst)
{
    // Giving a folder to a different uid requires root, so this test runs only as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    fs::create_directory(temporary / "treplinor-pdf");
    ASSERT_EQ(::chown((temporary / "treplinor-pdf").c_str(), 65534, 65534), 0);
    EXPECT_EQ(rejection_text(open(bytes_call("open_bytes", "lista.pdf"))), "Operation not permitted");
    EXPECT_TRUE(fs::is_empty(temporary / "treplinor-pdf"));
}

TEST_F(FileCommandsTest, OpenedFilesLiveInTheUsersRuntimeFolderElseItsCache)
{
    // runtime is made owner-only because opened_files_base accepts the runtime folder only when
    // others cannot write into it. The lookup answers XDG_RUNTIME_DIR alone, and the base falls
    // back to the cache path when that is unset, relative or writable by others.
    auto const runtime = temporary.parent_path() / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    auto const lookup = [](std::optional<std::string> value) {
        return [value](char const* name) -> std::optional<std::string> {
            return std::string_view(name) == "XDG_RUNTIME_DIR" ? value : std::nullopt;
        };
    };
    EXPECT_EQ(opened_files_base(lookup(runtime.string()), "/c/treplinor-desktop"), runtime);
    EXPECT_EQ(opened_files_base(lookup(std::nullopt), "/c/treplinor-desktop"), "/c/treplinor-desktop");
    EXPECT_EQ(opened_files_base(lookup("relative/run"), "/c/treplinor-desktop"), "/c/treplinor-desktop");
    // A runtime folder others may write into is no private place.
    fs::permissions(runtime, fs::perms::others_write, fs::perm_options::add);
    EXPECT_EQ(opened_files_base(lookup(runtime.string()), "/c/treplinor-desktop"), "/c/treplinor-desktop");
}

TEST_F(FileCommandsTest, ConcurrentOpensOfOneNameLeaveOneWholeFile)
{
    FakeSaveDialog unused(SaveCancelled {});
    FileCommands files(tasks, unused, launcher, temporary);
    // A 4 MiB and a 1 KiB body go to the same name at once. If the file were written in place, the
    // shorter body could land over the start of the longer one, leaving a mix. Either whole result
    // is accepted.
    Bytes const longer(4 * 1024 * 1024, 'L');
    Bytes const shorter(1024, 's');
    ReplyCatcher first;
    ReplyCatcher second;
    files.open_bytes(bytes_call("open_bytes", "same.pdf", longer), first.reply());
    files.open_bytes(bytes_call("open_bytes", "same.pdf", shorter), second.reply());
    first.wait();
    second.wait();
    auto written = read_file(temporary / "treplinor-pdf" / "same.pdf");
    EXPECT_TRUE(written == longer || written == shorter) << "mixed file of " << written.size() << " bytes";
}

}
