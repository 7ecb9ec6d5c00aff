// A file on a drive that fills up: writes beyond a byte budget write what still fits and then fail with a
// full disk, as a short write does.
#pragma once

#include "framework/CFile.h"
#include "framework/CFileException.h"

#include <algorithm>

class LimitedFile : public CFile
{
public:
    explicit LimitedFile(ULONGLONG ullBudget) : m_ullBudget(ullBudget) {}

    void Write(const void* lpBuf, UINT nCount) override
    {
        const UINT nFits = static_cast<UINT>(std::min<ULONGLONG>(nCount, m_ullBudget));
        CFile::Write(lpBuf, nFits);
        m_ullBudget -= nFits;
        if (nFits < nCount)
            AfxThrowFileException(CFileException::diskFull, -1, GetFilePath());
    }
    void SetBudget(ULONGLONG ullBudget) { m_ullBudget = ullBudget; }

private:
    ULONGLONG m_ullBudget;
};
