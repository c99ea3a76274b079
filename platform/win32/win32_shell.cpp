#include "platform/win32/win32_shell.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace platform {

void open_with_shell(HWND owner, std::string_view url)
{
    // The shell may hand the address to a handler that speaks COM, which
    // must be set up on this thread first. It is set up once and kept for
    // the thread's life; a thread that already has it set up some other way
    // keeps that, and the shell copes.
    thread_local const bool com_ready [[maybe_unused]] = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

    // The address goes to the shell as it was given, as an 8-bit string.
    std::string address(url);
    ShellExecuteA(owner, "OPEN", address.c_str(), "", nullptr, SW_SHOWNORMAL);
}

}
