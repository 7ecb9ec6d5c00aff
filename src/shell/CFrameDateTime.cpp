/*
 * Builds the date, clock, duration and weekday texts of the status bar and the page hosts in the
 * interface language, each framed by blanks, and sizes the status-bar panes to fit them. Clock
 * texts go through ClockText, which picks the separator, hour form and suffix for each language,
 * and ClockFields, which zero-fills each field. Times are first split by CDateTimeText::LocalTime,
 * and a failure there yields "n.a.". IsDateDue keeps the last shown day in m_iShownDay, so the
 * date pane is renewed only when the day changes.
 */
#include "shell/CFrameDateTime.h"

#include "framework/CStatusBar.h"
#include "protocol/Language.h"
#include "resources/resource.h"
#include "shell/CDateTimeText.h"

#include <algorithm>

namespace
{
// Hours, minutes and optionally seconds, each zero-filled to two places, joined by the separator.
CString ClockFields(char chSep, long long llHours, int iMinutes, int iSeconds, bool bSeconds)
{
    CString str;
    // Width 2 pads with blanks, which the Replace below turns into zeros: 7 hours and 5 minutes
    // give "07:05". Hours above 99 simply take more digits.
    str.Format("%2lli%c%2i", llHours, chSep, iMinutes);
    if (bSeconds)
        str.AppendFormat("%c%2i", chSep, iSeconds);
    str.Replace(' ', '0');
    return str;
}

// One blank, the clock fields in the form of the language, and the language's end.
CString ClockText(int iLanguage, const tm& t, bool bSeconds)
{
    switch (iLanguage)
    {
        case LANGUAGE_GERMAN:
            // For example, 14:05:09 gives " 14:05:09 Uhr".
            return " " + ClockFields(':', t.tm_hour, t.tm_min, t.tm_sec, bSeconds) + " Uhr";
        case LANGUAGE_ENGLISH:
            return " " + ClockFields(':', CDateTimeText::Hour12(t.tm_hour), t.tm_min, t.tm_sec, bSeconds) +
                   (t.tm_hour >= 12 ? " PM" : " AM");
        case LANGUAGE_FRENCH:
            return " " + ClockFields('.', t.tm_hour, t.tm_min, t.tm_sec, bSeconds) + " h";
        case LANGUAGE_SPANISH:
            return " " + ClockFields(':', t.tm_hour, t.tm_min, t.tm_sec, bSeconds) + " h";
    }
    return " " + ClockFields(':', t.tm_hour, t.tm_min, t.tm_sec, bSeconds) + " ";
}
} // namespace

CString CFrameDateTime::FormatDate(int iLanguage, int iDay, int iMonth, int iYear)
{
    if (iDay < 1 || iDay > 31 || iMonth < 1 || iMonth > 12 || iYear < 1970 || iYear > 3000)
        return "n.a.";
    CString strDate;
    // English puts the month first: day 3 and month 7 give 07/03, while the other languages give
    // 03.07.
    if (iLanguage == LANGUAGE_ENGLISH)
        strDate.Format("%2i/%2i/%4i", iMonth, iDay, iYear);
    else
        strDate.Format("%2i.%2i.%4i", iDay, iMonth, iYear);
    strDate.Replace(' ', '0');
    return " " + strDate + " ";
}

CString CFrameDateTime::FormatTime(int iLanguage, __time64_t tTime)
{
    tm t{};
    return CDateTimeText::LocalTime(tTime, t) ? ClockText(iLanguage, t, true) : CString("n.a.");
}

CString CFrameDateTime::FormatDuration(int iLanguage, long long llSeconds)
{
    const bool bNegative = llSeconds < 0;
    // Magnitude of the most negative value still fits once taken as unsigned.
    const unsigned long long ull = bNegative ? 0ull - static_cast<unsigned long long>(llSeconds) : llSeconds;
    const long long llHours = static_cast<long long>(ull / 3600);
    const int iMinutes = static_cast<int>(ull / 60 % 60);
    const int iSeconds = static_cast<int>(ull % 60);
    const char chSep = iLanguage == LANGUAGE_FRENCH ? '.' : ':';
    return CString(bNegative ? " -" : " ") + ClockFields(chSep, llHours, iMinutes, iSeconds, true);
}

CString CFrameDateTime::FormatPaneTime(int iLanguage, __time64_t tTime)
{
    tm t{};
    return CDateTimeText::LocalTime(tTime, t) ? ClockText(iLanguage, t, false) : CString("n.a.");
}

CString CFrameDateTime::FormatPaneDate(int iLanguage, __time64_t tTime)
{
    tm t{};
    if (!CDateTimeText::LocalTime(tTime, t))
        return "n.a.";
    // tm counts months from 0 and years from 1900.
    return FormatDate(iLanguage, t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

CString CFrameDateTime::FormatPaneWeekday(int iLanguage, __time64_t tTime)
{
    CDateTimeText text(LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH, LANGUAGE_ENGLISH, iLanguage, 0,
                       true);
    return " " + text.GetWeekdayText(tTime, false, nullptr) + " ";
}

void CFrameDateTime::FitPaneWidths(CStatusBar& bar)
{
    const auto fit = [&bar](UINT nPaneId, auto text)
    {
        const int nIndex = bar.CommandToIndex(nPaneId);
        UINT nId = 0, nStyle = 0;
        int cxWidth = 0;
        bar.GetPaneInfo(nIndex, nId, nStyle, cxWidth);
        // Starts from the pane's current width, so a pane is only ever widened, to the widest
        // sample text over three languages and seven days.
        for (int iLanguage : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH})
            for (int iDay = 0; iDay < 7; ++iDay)
                cxWidth = std::max(cxWidth, bar.GetTextWidth(text(iLanguage, iDay)));
        bar.SetPaneInfo(nIndex, nId, nStyle, cxWidth);
    };
    // Seven sample dates, days 28 down to 22 of one month.
    fit(ID_INDICATOR_DATE, [](int iLanguage, int iDay) { return FormatDate(iLanguage, 28 - iDay, 8, 2088); });
    const __time64_t tNow = _time64(nullptr);
    fit(ID_INDICATOR_WEEKDAY,
        [tNow](int iLanguage, int iDay) { return FormatPaneWeekday(iLanguage, tNow + iDay * 86400); });
}

bool CFrameDateTime::IsDateDue(__time64_t tTime)
{
    tm t{};
    if (!CDateTimeText::LocalTime(tTime, t))
        return false;
    // Packs the local date as year*10000 + month*100 + day, so any change of day gives a different
    // number. A failed conversion returns earlier and leaves m_iShownDay untouched.
    const int iDay = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
    if (iDay == m_iShownDay)
        return false;
    m_iShownDay = iDay;
    return true;
}
