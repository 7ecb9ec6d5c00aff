// Critical section usable through CSingleLock.
#pragma once

#include "framework/CSyncObject.h"

class CCriticalSection : public CSyncObject
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    // A timeout of 0 only tries (FALSE while another thread holds the section); any other waits until the
    // section is free: a critical section has no timed wait.
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;
    operator CRITICAL_SECTION*() { return &m_sect; }

private:
    CRITICAL_SECTION m_sect;
};
