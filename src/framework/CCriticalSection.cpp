/*
 * Wraps a Win32 critical section: set up and deleted with the object, entered by Lock and left by
 * Unlock.
 */
#include "framework/CCriticalSection.h"

CCriticalSection::CCriticalSection()
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    if (dwTimeout == 0)
        return ::TryEnterCriticalSection(&m_sect);
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}
