/*
 * Writes an update package to a uniquely named setup file in the temporary folder, starts it
 * through the shell with "/P /R", and ends this process once it has started; each failure before
 * that comes back as a message instead.
 */
#include "shell/windows/PassiveInstaller.h"

#include <windows.h>

#include <shellapi.h>
#include <string>

namespace Treplinor {

namespace {

// Builds the text the user sees, with the calling thread's last Windows error code appended after
// the name of the step that failed.
std::string last_error(char const* step)
{
    return std::string("the update could not be installed: ") + step + " (error " + std::to_string(GetLastError())
        + ")";
}

}

std::optional<std::string> PassiveInstaller::install(std::span<unsigned char const> package)
{
    wchar_t folder[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, folder))
        return last_error("no temporary folder");
    // A fresh name each time: an older setup may still be open elsewhere.
    std::wstring setup = std::wstring(folder) + L"treplinor-setup-" + std::to_wstring(GetTickCount64()) + L".exe";

    // CREATE_NEW fails rather than overwrite an existing file, and share mode 0 keeps other
    // processes from opening it while it is written.
    HANDLE file = CreateFileW(setup.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error("cannot create the setup file");
    DWORD written = 0;
    // A short write counts as a failure just like an error, and the flush puts the bytes on disk
    // before the setup program is started from them.
    bool const stored = WriteFile(file, package.data(), static_cast<DWORD>(package.size()), &written, nullptr)
        && written == package.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!stored) {
        DeleteFileW(setup.c_str());
        return last_error("cannot write the setup file");
    }

    SHELLEXECUTEINFOW run { .cbSize = sizeof(SHELLEXECUTEINFOW) };
    // SEE_MASK_NOASYNC makes the call finish starting the program before it returns, which matters
    // because the process exits right after.
    run.fMask = SEE_MASK_NOASYNC;
    run.lpVerb = L"open";
    run.lpFile = setup.c_str();
    run.lpParameters = L"/P /R";
    run.nShow = SW_SHOW;
    if (!ShellExecuteExW(&run)) {
        DeleteFileW(setup.c_str());
        return last_error("cannot start the setup program");
    }
    // The installer replaces this program's files and starts it again.
    ExitProcess(0);
}

}
