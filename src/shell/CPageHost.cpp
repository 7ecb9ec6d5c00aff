/*
 * Supplies the do-nothing defaults of CPageHost. Function-local statics give None(), the empty
 * window table, the portless engine and the environment one instance each for the program's life,
 * shared by every window without a frame. The format calls go through the virtual
 * GetLanguageOffset, so a derived host's language applies to them.
 */
#include "shell/CPageHost.h"

#include "protocol/CComPort.h"
#include "protocol/Language.h"
#include "shell/CEnvironment.h"
#include "shell/CFrameDateTime.h"
#include "shell/PointerTable.h"

CPageHost& CPageHost::None()
{
    static CPageHost s_none;
    return s_none;
}

int CPageHost::GetLanguageOffset()
{
    return LANGUAGE_ENGLISH;
}

const PointerTable& CPageHost::GetPointers()
{
    static const PointerTable s_empty;
    return s_empty;
}

CString CPageHost::FormatDate(int iDay, int iMonth, int iYear)
{
    return CFrameDateTime::FormatDate(GetLanguageOffset(), iDay, iMonth, iYear);
}

CString CPageHost::FormatTime(__time64_t tTime)
{
    return CFrameDateTime::FormatTime(GetLanguageOffset(), tTime);
}

CString CPageHost::FormatDuration(long long llSeconds)
{
    return CFrameDateTime::FormatDuration(GetLanguageOffset(), llSeconds);
}

CString CPageHost::LocalizeDecimalSeparator(const CString& strText)
{
    return ::LocalizeDecimalSeparator(GetLanguageOffset(), strText);
}

// An engine without a frame and without a port: its commands find no line.
CComPort& CPageHost::GetComPort()
{
    static CComPort s_engine;
    return s_engine;
}

CEnvironment& CPageHost::GetEnvironment()
{
    static CEnvironment s_environment;
    return s_environment;
}
