/*
 * Builds date, time and weekday texts in the language that the slot lookup finds, and keeps the
 * latest texts and timestamp in public members. The language code is matched against the four slot
 * codes on every call, so the slot decides the date order, the 12- or 24-hour clock and the
 * weekday table. Fields print space-padded and are then zero-filled. Values out of range come back
 * as fixed error texts.
 */
#include "shell/CDateTimeText.h"

#include "shell/CEnvironmentSource.h"

namespace
{
constexpr const char* DATE_ERROR = "F:DATE234";
constexpr const char* TIME_ERROR = "F:TIME654";
constexpr const char* WEEKDAY_ERROR = "F:WDAY987";

// Sunday first; long names, then short ones.
const char* const WEEKDAYS_GERMAN[2][7] = {
    {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
    {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"}};
const char* const WEEKDAYS_ENGLISH[2][7] = {
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}};
const char* const WEEKDAYS_FRENCH[2][7] = {
    {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"},
    {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"}};
const char* const WEEKDAYS_SPANISH[2][7] = {
    {"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sá"},
    {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"}};

// Number fields formatted with their widths, then every blank made a '0'.
CString ZeroFilled(const char* pszFormat, int a, int b, int c)
{
    CString str;
    str.Format(pszFormat, a, b, c);
    // Example: 7, 5 and 9 with "%2i:%2i:%2i" print " 7: 5: 9" and become "07:05:09".
    str.Replace(' ', '0');
    return str;
}

CString WeekdayName(const char* const (&names)[2][7], __time64_t tTime, bool bLongName)
{
    tm t{};
    // bLongName picks the table's second row, which holds the full names. tm_wday counts from
    // Sunday as 0, matching the order of each row.
    if (!CDateTimeText::LocalTime(tTime, t) || t.tm_wday < 0 || t.tm_wday > 6)
        return WEEKDAY_ERROR;
    return names[bLongName ? 1 : 0][t.tm_wday];
}
} // namespace

CDateTimeText::CDateTimeText(int iSlotGerman, int iSlotEnglish, int iSlotFrench, int iSlotSpanish,
                             int iLanguage, int iDateOption, bool bTimeOption)
    : m_iLanguageSlot{iSlotGerman, iSlotEnglish, iSlotFrench, iSlotSpanish}, m_iLanguage(iLanguage),
      m_iDateOption(iDateOption)
{
    Update(iDateOption, bTimeOption);
}

CDateTimeText::~CDateTimeText() = default;

CDateTimeText::Slot CDateTimeText::GetSlot() const
{
    // This is a linear search, so if two slots hold the same code the lower slot wins. No match
    // gives SLOT_NONE and the neutral forms.
    for (int i = 0; i < 4; ++i)
        if (m_iLanguage == m_iLanguageSlot[i])
            return static_cast<Slot>(i);
    return SLOT_NONE;
}

void CDateTimeText::Update(int iDateOption, bool bTimeOption)
{
    // One timestamp feeds both texts, so the date and the time can never straddle a midnight
    // between two clock reads.
    const __time64_t tNow = CEnvironmentSource::Current().GetTimeNow();
    m_iDateOption = iDateOption;
    m_strDate = GetDateText(tNow, iDateOption);
    m_strTime = GetTimeText(tNow, bTimeOption);
    m_tTime = tNow;
    m_bTimeSuffix = bTimeOption;
    m_bValid = true;
}

CString CDateTimeText::GetDateText(__time64_t tTime, int iDateOption)
{
    m_tTime = tTime;
    tm t{};
    // Zeros fail DateToText's range check, so a failed conversion yields the date error text.
    if (!LocalTime(tTime, t))
        return DateToText(0, 0, 0, iDateOption);
    return DateToText(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, iDateOption);
}

CString CDateTimeText::GetTimeText(__time64_t tTime, bool bTimeOption)
{
    m_tTime = tTime;
    tm t{};
    // An hour of -1 fails TimeToText's range check, which gives the time error text.
    if (!LocalTime(tTime, t))
        return TimeToText(-1, 0, 0, bTimeOption);
    return TimeToText(t.tm_hour, t.tm_min, t.tm_sec, bTimeOption);
}

CString CDateTimeText::DateToText(int iDay, int iMonth, int iYear, int iDateOption)
{
    m_iDateOption = iDateOption;
    // Years are limited to 1970 through 3000, so "%4i" prints four digits and Mid(2) leaves
    // exactly two.
    if (iDay < 1 || iDay > 31 || iMonth < 1 || iMonth > 12 || iYear < 1970 || iYear > 3000)
        return DATE_ERROR;
    CString strYear;
    strYear.Format("%4i", iYear);
    // Option 1 turns "2024" into "24". Any other option keeps all four digits.
    if (iDateOption == 1)
        strYear = strYear.Mid(2);
    CString strDate;
    // English puts the month first with slashes, so 3 July 2024 reads "07/03/2024". Other slots
    // read "03.07.2024".
    if (GetSlot() == SLOT_ENGLISH)
        strDate.Format("%2i/%2i/%s", iMonth, iDay, (LPCSTR)strYear);
    else
        strDate.Format("%2i.%2i.%s", iDay, iMonth, (LPCSTR)strYear);
    strDate.Replace(' ', '0');
    return strDate;
}

CString CDateTimeText::TimeToText(int iHour, int iMinute, int iSecond, bool bTimeOption)
{
    if (iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59 || iSecond < 0 || iSecond > 59)
        return TIME_ERROR;
    switch (GetSlot())
    {
        case SLOT_GERMAN:
            return ZeroFilled("%2i:%2i:%2i", iHour, iMinute, iSecond) + (bTimeOption ? " Uhr" : "");
        case SLOT_ENGLISH:
        {
            // Hour 0 gives 12 AM and hour 13 gives 1 PM, so 13:05:00 reads "01:05:00 PM", or
            // "01:05:00 P" without the time option.
            const bool bPm = iHour >= 12;
            const CString strTime = ZeroFilled("%2i:%2i:%2i", Hour12(iHour), iMinute, iSecond);
            if (bTimeOption)
                return strTime + (bPm ? " PM" : " AM");
            return strTime + (bPm ? " P" : " A");
        }
        case SLOT_FRENCH:
            return ZeroFilled("%2i.%2i.%2i", iHour, iMinute, iSecond) + (bTimeOption ? " h" : "");
        case SLOT_SPANISH:
        // Spanish and unmatched languages share the 24-hour colon form below, with " h" as the
        // unit.
        case SLOT_NONE:
            break;
    }
    return ZeroFilled("%2i:%2i:%2i", iHour, iMinute, iSecond) + (bTimeOption ? " h" : "");
}

CString CDateTimeText::GetWeekdayText(__time64_t tTime, bool bLongName, const int* /*piLanguage*/)
{
    // The timestamp is recorded as in the other getters, then the call dispatches on the slot. An
    // unmatched language gets the weekday error text.
    m_tTime = tTime;
    switch (GetSlot())
    {
        case SLOT_GERMAN:
            return WeekdayGerman(tTime, bLongName);
        case SLOT_ENGLISH:
            return WeekdayEnglish(tTime, bLongName);
        case SLOT_FRENCH:
            return WeekdayFrench(tTime, bLongName);
        case SLOT_SPANISH:
            return WeekdaySpanish(tTime, bLongName);
        case SLOT_NONE:
            break;
    }
    return WEEKDAY_ERROR;
}

CString CDateTimeText::WeekdayGerman(__time64_t tTime, bool bLongName)
{
    return WeekdayName(WEEKDAYS_GERMAN, tTime, bLongName);
}

CString CDateTimeText::WeekdayEnglish(__time64_t tTime, bool bLongName)
{
    return WeekdayName(WEEKDAYS_ENGLISH, tTime, bLongName);
}

CString CDateTimeText::WeekdayFrench(__time64_t tTime, bool bLongName)
{
    return WeekdayName(WEEKDAYS_FRENCH, tTime, bLongName);
}

CString CDateTimeText::WeekdaySpanish(__time64_t tTime, bool bLongName)
{
    return WeekdayName(WEEKDAYS_SPANISH, tTime, bLongName);
}
