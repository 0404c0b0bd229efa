// What the process holds of GDI, as tests and the soak count it.
#include <unistd.h>

#include "platform/gdi/gdi_records.h"

HANDLE WINAPI GetCurrentProcess() {
    // The pseudo handle that stands for the calling process.
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

DWORD WINAPI GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

DWORD WINAPI GetGuiResources(HANDLE process, DWORD flags) {
    if (process != GetCurrentProcess() || flags != GR_GDIOBJECTS) {
        return 0;
    }
    return static_cast<DWORD>(LiveObjectCount() + LiveMemoryDcCount() + WindowDcsHandedOut());
}
