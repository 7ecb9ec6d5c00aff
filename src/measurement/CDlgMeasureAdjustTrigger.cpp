// The measure-configuration page: the trigger's start and stop conditions.
#include "measurement/CDlgMeasureAdjust.h"

#include "framework/CWinApp.h"
#include "measurement/CAdjustHost.h"
#include "measurement/CAdjustPanel.h"
#include "measurement/CChannelRules.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementConstants.h"
#include "protocol/CComPort.h"
#include "protocol/Language.h"
#include "resources/resource_adjust.h"

#include <ctime>
#include <optional>

namespace
{
using S = MeasureAdjustStruct;
// Sizes of the availability tables for start sources, stop sources and directions. The fill loops
// read entries from 0 up to these counts.
constexpr int START_SOURCES = 4;
constexpr int STOP_SOURCES = 5;
constexpr int DIRECTIONS = 2;
constexpr double DIGITAL_INPUT_THRESHOLD = 0.5;

// Turns seconds into local calendar fields; tm counts years from 1900 and months from 0, hence the
// shifts. If the conversion fails, an all-zero SYSTEMTIME is returned. Weekday and milliseconds
// stay 0.
SYSTEMTIME ToLocalSystemTime(__time64_t tTime)
{
    SYSTEMTIME st = {};
    tm local = {};
    if (_localtime64_s(&local, &tTime) != 0)
        return st;
    st.wYear = static_cast<WORD>(local.tm_year + 1900);
    st.wMonth = static_cast<WORD>(local.tm_mon + 1);
    st.wDay = static_cast<WORD>(local.tm_mday);
    st.wHour = static_cast<WORD>(local.tm_hour);
    st.wMinute = static_cast<WORD>(local.tm_min);
    st.wSecond = static_cast<WORD>(local.tm_sec);
    return st;
}

// A picked time before 1900 counts as time 0.
__time64_t FromLocalSystemTime(const SYSTEMTIME& st)
{
    if (st.wYear < 1900)
        return 0;
    tm local = {};
    local.tm_year = st.wYear - 1900;
    local.tm_mon = st.wMonth - 1;
    local.tm_mday = st.wDay;
    local.tm_hour = st.wHour;
    local.tm_min = st.wMinute;
    local.tm_sec = st.wSecond;
    // -1 lets _mktime64 decide whether daylight saving applies.
    local.tm_isdst = -1;
    const __time64_t tTime = _mktime64(&local);
    // A negative result, such as _mktime64's failure value -1, becomes 0.
    return tTime < 0 ? 0 : tTime;
}
} // namespace

// The last port and serial number are read from the profile section "DespiteReset" once. They are
// then passed to CTriggerRules together with the current connection, which is filled only when a
// sensor is connected and ready.
void CDlgMeasureAdjust::ResetTriggerSettings(int iMode)
{
    CComPort& engine = Engine();
    // Marked as loaded even without an app object; m_lastConnection then keeps whatever it held.
    if (!m_bLastConnectionLoaded)
    {
        if (CWinApp* pApp = AfxGetApp())
        {
            m_lastConnection.strPort = pApp->GetProfileString("DespiteReset", "LastUsedComPort", "");
            m_lastConnection.ulSerialNo = pApp->GetProfileInt("DespiteReset", "LastUsedSerialNo", 0);
        }
        m_bLastConnectionLoaded = true;
    }
    std::optional<CTriggerRules::LastConnection> now;
    if (IsSensorConnected() && engine.COM_IsSensorReady())
        now = CTriggerRules::LastConnection{engine.COM_GetPortDisplayName(), engine.m_sSensor.ulSerialNo};
    CTriggerRules::ResetTriggerSettings(*m_psMeasureAdjust, iMode, m_lastConnection, now);
    // Only mode 1 with a ready sensor marks the comparison as done, which GetLastConnectedSensor
    // requires.
    if (iMode == 1 && now)
        m_bSensorCompared = true;
}

// Empty until ResetTriggerSettings has run in mode 1 with a ready sensor.
std::optional<CTriggerRules::LastConnection> CDlgMeasureAdjust::GetLastConnectedSensor() const
{
    if (!m_bSensorCompared)
        return std::nullopt;
    return m_lastConnection;
}

// Shows or hides each trigger field by its shown flag, writes the visible values, then fills the
// labels and the four combos. Returns FALSE if the direction or value text is empty.
BOOL CDlgMeasureAdjust::FillTriggerGroup()
{
    const int iLanguage = m_iLanguageOffsetCopy;
    const S& s = *m_psMeasureAdjust;
    m_edStartValue.ShowWindow(s.bStartValueShown ? SW_SHOW : SW_HIDE);
    if (s.bStartValueShown)
        ShowStartValue();
    m_edStopValue.ShowWindow(s.bStopValueShown ? SW_SHOW : SW_HIDE);
    if (s.bStopValueShown)
        ShowStopValue();
    // FillStartTime sets the picker's visibility itself.
    FillStartTime();
    if (s.bDurationShown)
    {
        ShowDurationInfo();
        ShowDuration();
    }
    GetDlgItem(IDC_ADJ_DURATION_INFO)->ShowWindow(s.bDurationShown ? SW_SHOW : SW_HIDE);
    m_edDuration.ShowWindow(s.bDurationShown ? SW_SHOW : SW_HIDE);
    if (s.bCountShown)
    {
        ShowCountInfo();
        ShowCount();
    }
    GetDlgItem(IDC_ADJ_COUNT_INFO)->ShowWindow(s.bCountShown ? SW_SHOW : SW_HIDE);
    m_edCount.ShowWindow(s.bCountShown ? SW_SHOW : SW_HIDE);

    const CString strDirection = Text(IDS_DIRECTION, iLanguage) + ":";
    const CString strValue = Text(IDS_VALUE, iLanguage) + ":";
    // A length above 1 checks the text without the added ":". An empty text gives ":", of length
    // 1.
    BOOL bAll = strDirection.GetLength() > 1 && strValue.GetLength() > 1;
    SetLabelText(IDC_ADJ_START_DIRECTION_LABEL, s.bStartValueShown ? strDirection : CString());
    SetLabelText(IDC_ADJ_STOP_DIRECTION_LABEL, s.bStopValueShown ? strDirection : CString());
    SetLabelText(IDC_ADJ_START_VALUE_LABEL, s.bStartValueShown ? strValue : CString());
    SetLabelText(IDC_ADJ_STOP_VALUE_LABEL, s.bStopValueShown ? strValue : CString());
    SetLabelText(IDC_ADJ_START_UNIT,
                 s.bStartValueShown ? SourceUnitText(s.iStartSource, iLanguage) : CString());
    SetLabelText(IDC_ADJ_STOP_UNIT, s.bStopValueShown ? SourceUnitText(s.iStopSource, iLanguage) : CString());

    FillSourceCombo(m_cbStartSource, s.bStartSourceItem, START_SOURCES, s.iStartSource, true);
    FillDirectionCombo(m_cbStartDirection, s.bStartValueShown, s.bStartDirectionItem, s.iStartDirection);
    FillSourceCombo(m_cbStopSource, s.bStopSourceItem, STOP_SOURCES, s.iStopSource, false);
    FillDirectionCombo(m_cbStopDirection, s.bStopValueShown, s.bStopDirectionItem, s.iStopDirection);
    return bAll;
}

// Adds only the sources flagged as available, with the source number as item data. bStart picks
// the string table for start or stop.
void CDlgMeasureAdjust::FillSourceCombo(CKombiBox& combo, const BYTE* pbItem, int iItems, int iSelected,
                                        bool bStart)
{
    combo.ResetContent();
    for (int iSource = 0; iSource < iItems; ++iSource)
    {
        if (!pbItem[iSource])
            continue;
        const int iStringId = bStart ? GetStartSourceStringId(iSource) : GetStopSourceStringId(iSource);
        combo.AddItem(Text(iStringId, m_iLanguageOffsetCopy), static_cast<DWORD_PTR>(iSource));
    }
    combo.SetCurSel(combo.FindItemData(static_cast<DWORD_PTR>(iSelected)));
}

// A hidden direction combo stays empty; the current direction is selected by item data.
void CDlgMeasureAdjust::FillDirectionCombo(CKombiBox& combo, BYTE bShown, const BYTE* pbItem, int iSelected)
{
    combo.ResetContent();
    combo.ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    if (!bShown)
        return;
    for (int iDirection = 0; iDirection < DIRECTIONS; ++iDirection)
    {
        if (pbItem[iDirection])
            combo.AddItem(Text(GetDirectionStringId(iDirection), m_iLanguageOffsetCopy),
                          static_cast<DWORD_PTR>(iDirection));
    }
    combo.SetCurSel(combo.FindItemData(static_cast<DWORD_PTR>(iSelected)));
}

// The unit of the channel a threshold watches, or the word "Einheit".
CString CDlgMeasureAdjust::SourceUnitText(int iSource, int iLanguage) const
{
    const ChannelSettingsStruct* psChannel = Channels();
    if (iSource == S::SOURCE_CHANNEL_A || iSource == S::SOURCE_CHANNEL_B)
    {
        // The channel entry sits at iSource - 1. A unit index outside 0 to CHANNEL_UNIT_SLOTS - 1,
        // such as -1, falls through to the generic text.
        const ChannelSettingsStruct& c = psChannel[iSource - 1];
        if (c.iSelectedUnit >= 0 && c.iSelectedUnit < CHANNEL_UNIT_SLOTS)
            return c.strUnit[c.iSelectedUnit];
    }
    return Text(IDS_UNIT, iLanguage);
}

// The picker shows a start time at least 15 s ahead; the record keeps the stored one.
void CDlgMeasureAdjust::FillStartTime()
{
    const S& s = *m_psMeasureAdjust;
    CWnd* pHint = GetDlgItem(IDC_ADJ_START_TIME_HINT);
    if (!s.bStartTimeShown)
    {
        m_dtStartTime.ShowWindow(SW_HIDE);
        pHint->ShowWindow(SW_HIDE);
        return;
    }
    // Every language other than English gets the day-first format.
    const bool bEnglish = m_iLanguageOffsetCopy == LANGUAGE_ENGLISH;
    const char* pszFormat =
        bEnglish ? "MM'/'dd'/'yyyy' '     HH':'mm':'ss" : "dd'.'MM'.'yyyy' '     HH':'mm':'ss";
    m_dtStartTime.SendMessage(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(pszFormat));
    pHint->SetWindowText(bEnglish ? "(MM/dd/yyyy   HH:mm:ss)" : "(TT.MM.JJJJ   HH:mm:ss)");
    // CTriggerRules picks the shown time from the stored time and now. Only the picker changes;
    // tStartTime does not.
    const SYSTEMTIME st = ToLocalSystemTime(CTriggerRules::ShownStartTime(s.tStartTime, Now()));
    m_dtStartTime.SetTime(&st);
    m_dtStartTime.ShowWindow(SW_SHOW);
    pHint->ShowWindow(SW_SHOW);
}

// Every trigger change refills the whole group, so visibility, units and combos follow the new
// setting.
void CDlgMeasureAdjust::ChangeTriggerSetting(int iWhat, int iValue)
{
    CTriggerRules::ChangeTriggerSetting(*m_psMeasureAdjust, iWhat, iValue, Now());
    FillTriggerGroup();
}

// A threshold of channel B on an interface whose channel B is a digital input is 0.5 and fixed.
void CDlgMeasureAdjust::ShowThreshold(CEdit& edit, int iFlag, int iSource, double& dValue, bool bStart)
{
    // A digital threshold disables the edit and overwrites dValue. dValue is a reference to the
    // struct field, so the struct changes too.
    const bool bDigital =
        CChannelRules::HasDigitalInput(Engine().m_sSensor) && iSource == S::SOURCE_CHANNEL_B;
    if (bDigital)
        dValue = DIGITAL_INPUT_THRESHOLD;
    edit.EnableWindow(bDigital ? FALSE : TRUE);
    CValuePipeline& pipeline = Pipeline();
    (bStart ? pipeline.m_dTrgStartValue : pipeline.m_dTrgStopValue) = dValue;
    WriteField(edit, iFlag, CTriggerRules::FormatValue(dValue, m_iLanguageOffsetCopy));
}

void CDlgMeasureAdjust::ShowStartValue()
{
    S& s = *m_psMeasureAdjust;
    ShowThreshold(m_edStartValue, FLAG_START_VALUE, s.iStartSource, s.dStartValue, true);
}

void CDlgMeasureAdjust::ShowStopValue()
{
    S& s = *m_psMeasureAdjust;
    ShowThreshold(m_edStopValue, FLAG_STOP_VALUE, s.iStopSource, s.dStopValue, false);
}

void CDlgMeasureAdjust::ShowDuration()
{
    WriteField(
        m_edDuration, FLAG_DURATION,
        CTriggerRules::FormatValue(CTriggerRules::DurationInUnit(*m_psMeasureAdjust), m_iLanguageOffsetCopy));
}

void CDlgMeasureAdjust::ShowCount()
{
    // The count is always formatted as English, whatever the page language.
    WriteField(m_edCount, FLAG_COUNT,
               CTriggerRules::FormatValue(m_psMeasureAdjust->dCount, LANGUAGE_ENGLISH));
}

void CDlgMeasureAdjust::ReadDuration()
{
    if (m_edDuration.GetSafeHwnd() == nullptr)
        return;
    double dValue = ReadField(m_edDuration, FLAG_DURATION, DIGITS);
    // When ReadDuration returns true, it has changed dValue, and the edit is rewritten with the
    // new value.
    if (CTriggerRules::ReadDuration(*m_psMeasureAdjust, dValue))
        WriteField(m_edDuration, FLAG_DURATION, CTriggerRules::FormatValue(dValue, m_iLanguageOffsetCopy));
}

void CDlgMeasureAdjust::ShowDurationInfo()
{
    const int iLanguage = m_iLanguageOffsetCopy;
    // The info text also uses the averaging count, so OnChangeAveraging refreshes it as well.
    GetDlgItem(IDC_ADJ_DURATION_INFO)
        ->SetWindowText(CTriggerRules::DurationInfo(*m_psMeasureAdjust, Pipeline().m_iAveragingCount,
                                                    Text(m_psMeasureAdjust->iDurationUnitId, iLanguage),
                                                    Text(IDS_MEASURE_POINTS, iLanguage),
                                                    Text(IDS_MEASURE_POINTS_SHORT, iLanguage)));
}

void CDlgMeasureAdjust::ShowCountInfo()
{
    const int iLanguage = m_iLanguageOffsetCopy;
    GetDlgItem(IDC_ADJ_COUNT_INFO)
        ->SetWindowText(CTriggerRules::CountInfo(*m_psMeasureAdjust, Pipeline().m_iAveragingCount, iLanguage,
                                                 Text(m_psMeasureAdjust->iDurationUnitId, iLanguage),
                                                 Text(IDS_MEASURE_POINTS, iLanguage)));
}

// Sources are matched through their string ID. Each trigger whose source's string ID equals
// iChannelId gets the new unit text.
void CDlgMeasureAdjust::UpdateTriggerUnitLabels(int iChannelId, const CString& strUnit)
{
    const S& s = *m_psMeasureAdjust;
    if (GetStartSourceStringId(s.iStartSource) == iChannelId)
        GetDlgItem(IDC_ADJ_START_UNIT)->SetWindowText(strUnit);
    if (GetStopSourceStringId(s.iStopSource) == iChannelId)
        GetDlgItem(IDC_ADJ_STOP_UNIT)->SetWindowText(strUnit);
}

// ---- Handlers ---------------------------------------------------------------------------------------------

void CDlgMeasureAdjust::OnSelChangeStartSource()
{
    OnSelChangeSource(true);
}

void CDlgMeasureAdjust::OnSelChangeStopSource()
{
    OnSelChangeSource(false);
}

// A start at a system time locks the panel's auto-repeat; the focus goes to the field of the source.
void CDlgMeasureAdjust::OnSelChangeSource(bool bStart)
{
    CKombiBox& combo = bStart ? m_cbStartSource : m_cbStopSource;
    const int iIndex = combo.GetCurSel();
    if (iIndex < 0)
        return;
    const int iSource = static_cast<int>(combo.GetItemData(iIndex));
    // Selecting the system-time start locks auto-repeat; any other start source unlocks it. This
    // runs even when the source did not change.
    if (bStart)
        Panel().LockAutoRepeat(iSource == S::START_SYSTEM_TIME);
    const int iCurrent = bStart ? m_psMeasureAdjust->iStartSource : m_psMeasureAdjust->iStopSource;
    if (iSource != iCurrent)
        ChangeTriggerSetting(bStart ? CTriggerRules::START_SOURCE : CTriggerRules::STOP_SOURCE, iSource);
    // Focus moves even when the source was reselected unchanged.
    FocusAfterSourceChoice(bStart);
}

void CDlgMeasureAdjust::OnSelChangeStartDirection()
{
    OnSelChangeDirection(true);
}

void CDlgMeasureAdjust::OnSelChangeStopDirection()
{
    OnSelChangeDirection(false);
}

void CDlgMeasureAdjust::OnSelChangeDirection(bool bStart)
{
    CKombiBox& combo = bStart ? m_cbStartDirection : m_cbStopDirection;
    const int iIndex = combo.GetCurSel();
    if (iIndex < 0)
        return;
    const int iDirection = static_cast<int>(combo.GetItemData(iIndex));
    const int iCurrent = bStart ? m_psMeasureAdjust->iStartDirection : m_psMeasureAdjust->iStopDirection;
    if (iDirection != iCurrent)
        ChangeTriggerSetting(bStart ? CTriggerRules::START_DIRECTION : CTriggerRules::STOP_DIRECTION,
                             iDirection);
    FocusAfterSourceChoice(bStart);
}

// Channel sources focus their threshold edit, and the system-time start focuses the picker
// directly. Duration and count stops focus their edits. Any other source leaves the focus where it
// is.
void CDlgMeasureAdjust::FocusAfterSourceChoice(bool bStart)
{
    const S& s = *m_psMeasureAdjust;
    const int iSource = bStart ? s.iStartSource : s.iStopSource;
    CWnd* pField = nullptr;
    if (iSource == S::SOURCE_CHANNEL_A || iSource == S::SOURCE_CHANNEL_B)
        pField = bStart ? &m_edStartValue : &m_edStopValue;
    else if (bStart && iSource == S::START_SYSTEM_TIME)
    {
        m_dtStartTime.SetFocus();
        return;
    }
    else if (!bStart && iSource == S::STOP_DURATION)
        pField = &m_edDuration;
    else if (!bStart && iSource == S::STOP_COUNT)
        pField = &m_edCount;
    if (pField)
        m_pAdjustHost->FocusEditSelectAll(pField);
}

void CDlgMeasureAdjust::OnChangeStartValue()
{
    if (m_abUpdateFlag[FLAG_START_VALUE])
        return;
    // The struct and the pipeline get the same value. Unlike the limit edits, no text is refused
    // here.
    m_psMeasureAdjust->dStartValue = ReadField(m_edStartValue, FLAG_START_VALUE, NUMBER_CHARS);
    Pipeline().m_dTrgStartValue = m_psMeasureAdjust->dStartValue;
}

void CDlgMeasureAdjust::OnChangeStopValue()
{
    if (m_abUpdateFlag[FLAG_STOP_VALUE])
        return;
    m_psMeasureAdjust->dStopValue = ReadField(m_edStopValue, FLAG_STOP_VALUE, NUMBER_CHARS);
    Pipeline().m_dTrgStopValue = m_psMeasureAdjust->dStopValue;
}

void CDlgMeasureAdjust::OnChangeDuration()
{
    if (m_abUpdateFlag[FLAG_DURATION])
        return;
    // The duration info text depends on the duration, so it is rebuilt after every read.
    ReadDuration();
    ShowDurationInfo();
}

void CDlgMeasureAdjust::OnChangeCount()
{
    if (m_abUpdateFlag[FLAG_COUNT])
        return;
    double dValue = ReadField(m_edCount, FLAG_COUNT, DIGITS);
    // When ReadCount returns true, it has changed the value, and the field is rewritten.
    if (CTriggerRules::ReadCount(*m_psMeasureAdjust, dValue))
        ShowCount();
    ShowCountInfo();
}

// A picked time that is not ahead of now becomes now plus 15 s, in the picker too.
void CDlgMeasureAdjust::OnStartTimeChange(NMHDR*, LRESULT* pResult)
{
    SYSTEMTIME st = {};
    // Only a valid picker time is read; any other state leaves tStartTime as it was.
    if (m_dtStartTime.GetTime(&st) == GDT_VALID)
    {
        const __time64_t tPicked = FromLocalSystemTime(st);
        const __time64_t tStart = CTriggerRules::PickedStartTime(tPicked, Now());
        // The picker is rewritten only when CTriggerRules moved the time.
        if (tStart != tPicked)
        {
            const SYSTEMTIME stStart = ToLocalSystemTime(tStart);
            m_dtStartTime.SetTime(&stStart);
        }
        // The struct always keeps the adjusted time, not the raw picked one.
        m_psMeasureAdjust->tStartTime = tStart;
    }
    *pResult = 0;
}
