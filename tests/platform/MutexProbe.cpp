// A second process for the mutex tests. "try NAME": creates the mutex and exits with 0 when it
// got it first, 1 when it already existed, 2 when it could not be made. "hold NAME": creates
// it, prints the last error on a line, and keeps it until its standard input ends.
#include "platform/base/CString.h"
#include "platform/sys/Mutex.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 3;
    const CString name = CString::FromUtf8(argv[2]);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    const DWORD error = GetLastError();
    if (std::strcmp(argv[1], "hold") == 0) {
        std::printf("%u\n", static_cast<unsigned>(error));
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (!mutex) return 2;
    return error == ERROR_ALREADY_EXISTS ? 1 : 0;
}
