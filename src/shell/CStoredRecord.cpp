/*
 * Reads a whole settings record from the application profile and copies it into the record only
 * when its size matches exactly.
 */
#include "shell/CStoredRecord.h"

#include "framework/CWinApp.h"
#include "shell/CPageHost.h"

#include <cstring>
#include <memory>

bool CStoredRecord::Load(CPageHost& host, LPCSTR lpszValue, void* pRecord, UINT nSize)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !host.IsSameApplicationVersion())
        return false;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    const bool bRead = pApp->GetProfileBinary("DespiteReset", lpszValue, &pData, &nBytes) != FALSE;
    // Takes over the buffer that GetProfileBinary allocates, so it is freed on every return path,
    // including when the read failed.
    std::unique_ptr<BYTE[]> data(pData);
    return bRead && Take(pRecord, nSize, data.get(), nBytes);
}

bool CStoredRecord::Take(void* pRecord, UINT nSize, const BYTE* pBytes, UINT nBytes)
{
    if (!pBytes || nBytes != nSize)
        return false;
    std::memcpy(pRecord, pBytes, nSize);
    return true;
}
