/*
 * Converts between one 64-bit count of seconds and calendar fields. The constructors build that
 * count from the clock, from local fields through _mktime64, or from a file time. Each getter and
 * Format go through GetLocalTm, which breaks the count into local time with _localtime64_s.
 * LocalField is the step the getters share: it picks one tm field through a member pointer and
 * shifts it from the C runtime's base to the caller's.
 */
#include "framework/CTime.h"

#include "framework/CInvalidArgException.h"

CTime CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // Day 31 passes for every month, and _mktime64 normalizes it: 31 April becomes 1 May.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm local = {};
    local.tm_year = nYear - 1900;
    local.tm_mon = nMonth - 1;
    local.tm_mday = nDay;
    local.tm_hour = nHour;
    local.tm_min = nMin;
    local.tm_sec = nSec;
    local.tm_isdst = nDST;
    // _mktime64 may also adjust tm_isdst and the other fields in local; only the resulting seconds
    // are kept.
    m_time = _mktime64(&local);
    if (m_time == -1)
        AfxThrowInvalidArgException();
}

CTime::CTime(const FILETIME& ft)
{
    const ULONGLONG n = (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 11644473600 s from 1601-01-01 to 1970-01-01.
    if (n != 0)
        m_time = (__time64_t)(n / 10000000ULL) - 11644473600LL;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (ptm == nullptr || _localtime64_s(ptm, &m_time) != 0)
        return nullptr;
    return ptm;
}

int CTime::LocalField(int tm::*pField, int nOffset) const
{
    struct tm local;
    // For example, tm_mon 0 (January) plus offset 1 gives 1, and tm_wday 0 (Sunday) plus 1 gives
    // 1.
    return GetLocalTm(&local) != nullptr ? local.*pField + nOffset : 0;
}

int CTime::GetYear() const
{
    return LocalField(&tm::tm_year, 1900);
}

int CTime::GetMonth() const
{
    return LocalField(&tm::tm_mon, 1);
}

int CTime::GetDay() const
{
    return LocalField(&tm::tm_mday, 0);
}

int CTime::GetHour() const
{
    return LocalField(&tm::tm_hour, 0);
}

int CTime::GetMinute() const
{
    return LocalField(&tm::tm_min, 0);
}

int CTime::GetSecond() const
{
    return LocalField(&tm::tm_sec, 0);
}

int CTime::GetDayOfWeek() const
{
    return LocalField(&tm::tm_wday, 1);
}

CString CTime::Format(const char* pszFormat) const
{
    if (pszFormat == nullptr)
        AfxThrowInvalidArgException();
    struct tm local;
    // An empty format returns at once, because strftime would give 0 for it on every try.
    if (*pszFormat == '\0' || GetLocalTm(&local) == nullptr)
        return CString();
    // strftime gives 0 both for an empty result and for a buffer too small: retry a few times larger.
    CString result;
    // The sizes tried are 128, 512, 2048 and 8192. A result that is still 0 at 8192 leaves the
    // string empty.
    for (int nSize = 128; nSize <= 8192; nSize *= 4)
    {
        std::size_t n =
            std::strftime(result.GetBuffer(nSize), static_cast<std::size_t>(nSize), pszFormat, &local);
        // ReleaseBuffer takes the length strftime reported, which leaves out the terminating zero.
        result.ReleaseBuffer(static_cast<int>(n));
        if (n > 0)
            break;
    }
    return result;
}
