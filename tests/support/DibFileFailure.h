// Makes one file call of the bitmap writer (AfxWriteDib) fail with an error code of the test's choosing
// (ERROR_SUCCESS: none fails) for the lifetime of the object. Before each call it leaves another error
// code as the thread's last error, as other calls of the system may, so a reason read from the last error
// afterwards would be that one.
#pragma once

#include "framework/AfxDib.h"

#include <utility>

class DibFileFailure
{
public:
    static constexpr DWORD MISLEADING_ERROR = ERROR_INVALID_HANDLE;

    DibFileFailure(AfxDibFileCall failing, DWORD dwError)
    {
        m_previous = AfxSetDibFileHook(
            [failing, dwError](AfxDibFileCall call) -> DWORD
            {
                ::SetLastError(MISLEADING_ERROR);
                return call == failing ? dwError : ERROR_SUCCESS;
            });
    }
    ~DibFileFailure() { AfxSetDibFileHook(std::move(m_previous)); }
    DibFileFailure(const DibFileFailure&) = delete;
    DibFileFailure& operator=(const DibFileFailure&) = delete;

private:
    AFX_DIBFILE_HOOK m_previous;
};
