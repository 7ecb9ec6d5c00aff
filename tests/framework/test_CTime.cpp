/*
 * Checks CTime and CTimeSpan against fixed values: a local date taken apart and rebuilt, the
 * current time, rejected dates, FILETIME conversion, and how a span splits into parts. Arithmetic
 * goes through CTimeSpan, whose four-argument form is days, hours, minutes and seconds and whose
 * one-argument form is total seconds.
 */
#include "framework/CInvalidArgException.h"
#include "framework/CTime.h"
#include "RaisesFrameworkException.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(CTime, LocalDateRoundTrip)
{
    const CTime t(2014, 3, 5, 13, 5, 9);
    EXPECT_EQ(t.GetYear(), 2014);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), 4); // a Wednesday; Sunday is 1
    EXPECT_EQ(t.Format("%d.%m.%Y %H:%M:%S"), "05.03.2014 13:05:09");

    // Rebuilding from the 64-bit seconds value alone gives an equal time, and its local tm holds
    // the same day.
    const CTime copy(t.GetTime());
    EXPECT_EQ(copy, t);
    struct tm local;
    ASSERT_NE(copy.GetLocalTm(&local), nullptr);
    EXPECT_EQ(local.tm_mday, 5);

    const CTime nextDay(2014, 3, 6, 13, 5, 9);
    // One day apart: 24 * 3600 = 86400 seconds.
    EXPECT_EQ((nextDay - t).GetTotalSeconds(), 86400);
    EXPECT_EQ(t + CTimeSpan(1, 0, 0, 0), nextDay);
    EXPECT_LT(t, nextDay);
    CTime moved(t);
    // 13:05:09 plus 10:54:51 is exactly 24:00:00, so the time rolls to midnight of the 6th; one
    // second off then lands on 23:59:59 of the 5th.
    moved += CTimeSpan(0, 10, 54, 51);
    EXPECT_EQ(moved.GetDay(), 6);
    EXPECT_EQ(moved.GetHour(), 0);
    moved -= CTimeSpan(1);
    EXPECT_EQ(moved.Format("%H:%M:%S"), "23:59:59");
}

TEST(CTime, CurrentTimeAndInvalidDates)
{
    const __time64_t before = _time64(nullptr);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), _time64(nullptr));
    EXPECT_GE(now.GetYear(), 2024);

    // Month 13, day 0, year 1899 and hour 24 each fall outside what the constructor takes, and
    // each raises.
    EXPECT_TRUE(Raises(RUNTIME_CLASS(CInvalidArgException), [&] { (void)CTime(2014, 13, 1, 0, 0, 0); }));
    EXPECT_TRUE(Raises(RUNTIME_CLASS(CInvalidArgException), [&] { (void)CTime(2014, 1, 0, 0, 0, 0); }));
    EXPECT_TRUE(Raises(RUNTIME_CLASS(CInvalidArgException), [&] { (void)CTime(1899, 1, 1, 0, 0, 0); }));
    EXPECT_TRUE(Raises(RUNTIME_CLASS(CInvalidArgException), [&] { (void)CTime(2014, 1, 1, 24, 0, 0); }));
    EXPECT_EQ(CTime(-1).GetYear(), 0); // not convertible
    EXPECT_TRUE(CTime(-1).Format("%Y").IsEmpty());
}

TEST(CTime, FromAFileTimeInWholeSecondsAndZeroForZero)
{
    struct Case
    {
        ULONGLONG n; // 100 ns units since 1601-01-01 UTC
        __time64_t expected;
    };
    // 116444736000000000 is 11644473600 seconds in 100 ns units, the span from 1601 to 1970; a
    // single unit past 1601 rounds down to its start.
    const Case cases[] = {
        {116444736000000000ULL, 0},                    // 1970-01-01 00:00:00
        {116444736000000000ULL + 9999999ULL, 0},       // the fraction of a second goes
        {116444736000000000ULL + 13940211090000000ULL, // 2014-03-05 12:05:09
         1394021109},
        {1ULL, -11644473600LL}, // 1601-01-01, before 1970
        {0ULL, 0},              // a time the file system does not keep
    };
    for (const Case& c : cases)
    {
        // FILETIME keeps the 64-bit count as low and high 32-bit halves.
        const FILETIME ft = {DWORD(c.n), DWORD(c.n >> 32)};
        EXPECT_EQ(CTime(ft).GetTime(), c.expected) << c.n;
    }
}

TEST(CTimeSpan, PartsKeepTheDays)
{
    // 86400 + 3600 + 60 + 1 = 90061; total hours count the day as 24, giving 25, and total minutes
    // 25 * 60 + 1 = 1501.
    const CTimeSpan span(1, 1, 1, 1);
    EXPECT_EQ(span.GetTotalSeconds(), 90061);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 1);
    EXPECT_EQ(span.GetMinutes(), 1);
    EXPECT_EQ(span.GetSeconds(), 1);
    EXPECT_EQ(span.GetTotalHours(), 25);
    EXPECT_EQ(span.GetTotalMinutes(), 1501);

    const CTimeSpan longSpan(400, 23, 59, 59);
    EXPECT_EQ(longSpan.GetDays(), 400);
    EXPECT_EQ(longSpan.GetHours(), 23);
    EXPECT_EQ(CTimeSpan(86399).GetDays(), 0);

    // Each part of a negative span carries the sign: -90061 gives -1 for the days, hours and
    // seconds.
    const CTimeSpan negative(-90061);
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -1);
    EXPECT_EQ(negative.GetSeconds(), -1);
    EXPECT_EQ((span + negative).GetTotalSeconds(), 0);
    EXPECT_EQ((span - CTimeSpan(61)).GetTotalSeconds(), 90000);
    EXPECT_GT(span, negative);
}
