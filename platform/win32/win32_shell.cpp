#include "platform/shell.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace platform {

void open_web_address(std::uintptr_t parent, std::string_view operation, std::string_view url, std::string_view parameters)
{
    // The shell may hand the address to a handler that speaks COM, which
    // must be set up on this thread first. It is set up once and kept for
    // the thread's life; a thread that already has it set up some other way
    // keeps that, and the shell copes.
    thread_local const bool com_ready [[maybe_unused]] = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

    // The strings go to the shell as they were given, as 8-bit strings.
    std::string operation_text(operation);
    std::string address(url);
    std::string parameters_text(parameters);
    // The result is not looked at: a refused address changes nothing.
    ShellExecuteA(reinterpret_cast<HWND>(parent), operation_text.c_str(), address.c_str(), parameters_text.c_str(), nullptr, SW_SHOWNORMAL);
}

}
