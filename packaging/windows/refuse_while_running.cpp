// The MSI's check that neither program runs from the install before anything is changed: a
// custom action, as Windows Installer has no condition that sees a running program, and Wine's
// msiexec, unlike Windows', neither asks to close one nor leaves its file for a restart: it would
// take everything else away and leave the running program's file behind, uninstallable.
// The package names the programs in its property PROGRAMS_TO_CLOSE (paths in the installer's
// own notation, separated by ';'). While one of them runs, a person is asked to close it; one who
// cancels, or a silent install, ends the installation with ERROR_INSTALL_USEREXIT (msiexec exits
// 1602), as Windows Installer does when its own prompt for files in use is cancelled.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>
#include <string_view>

namespace {

// A string of Windows Installer's, which READ (buffer, length) writes: asked its length first.
template <typename Read>
std::wstring read_string(Read read)
{
    wchar_t empty[1] = L"";
    DWORD length = 0;
    if (read(empty, &length) != ERROR_MORE_DATA)
        return {};
    std::wstring value(length, L'\0');
    ++length;
    read(value.data(), &length);
    value.resize(length);
    return value;
}

std::wstring property(MSIHANDLE install, const wchar_t *name)
{
    return read_string([&](wchar_t *buffer, DWORD *length) { return MsiGetPropertyW(install, name, buffer, length); });
}

// "[#tramzel.exe]" and the like made into paths.
std::wstring formatted(MSIHANDLE install, const std::wstring &text)
{
    PMSIHANDLE record = MsiCreateRecord(0);
    MsiRecordSetStringW(record, 0, text.c_str());
    return read_string([&](wchar_t *buffer, DWORD *length) { return MsiFormatRecordW(install, record, buffer, length); });
}

// A running program's file cannot be opened for writing, whoever started it.
bool running(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The first of the programs that runs, or nothing.
std::wstring first_running(MSIHANDLE install, std::wstring_view programs)
{
    while (!programs.empty()) {
        const auto end = programs.find(L';');
        const std::wstring path = formatted(install, std::wstring(programs.substr(0, end)));
        if (!path.empty() && running(path))
            return path;
        programs = end == std::wstring_view::npos ? std::wstring_view() : programs.substr(end + 1);
    }
    return {};
}

} // namespace

extern "C" __declspec(dllexport) UINT __stdcall RefuseWhileRunning(MSIHANDLE install)
{
    const std::wstring programs = property(install, L"PROGRAMS_TO_CLOSE");
    for (;;) {
        const std::wstring path = first_running(install, programs);
        if (path.empty())
            return ERROR_SUCCESS;
        // Worded for any language of the buttons, which are the system's.
        PMSIHANDLE prompt = MsiCreateRecord(1);
        MsiRecordSetStringW(prompt, 0, L"«Трамзель» запущен ([1]).\r\nЗакройте его и повторите попытку.");
        MsiRecordSetStringW(prompt, 1, path.c_str());
        // A silent install shows nothing and answers 0.
        if (MsiProcessMessage(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_RETRYCANCEL | MB_ICONEXCLAMATION), prompt)
            != IDRETRY)
            return ERROR_INSTALL_USEREXIT;
    }
}
