// The documentation page's building blocks of the output files: separators and line end, file names,
// the column and result header lines, the header block and the end-of-storage text, and the checks of
// the storage settings.
#include "storage/CDlgDocumentation.h"

#include "controls/ControlTexts.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/CMeasurementFormat.h"
#include "measurement/CPipelineClock.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurePanelState.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CComPort.h"
#include "protocol/CTervane_Send.h"
#include "shell/CEnvironment.h"
#include "shell/CFrameDateTime.h"
#include "shell/CPageHost.h"
#include "shell/PointerTable.h"
#include "storage/CCsvHeader.h"
#include "storage/CDocumentationRules.h"
#include "storage/DocumentationStruct.h"
#include "resources/resource_storage.h"
#include "sensorpages/SensorPageTexts.h"
#include "storage/StorageTexts.h"

namespace
{
// The resource id is the text's base id plus the language offset, so one base id serves every
// interface language.
CString LoadText(int iId, int iLanguage)
{
    CString strText;
    strText.LoadString(static_cast<UINT>(iId + iLanguage));
    return strText;
}

// Takes its own copy and strips only blanks at both ends; tabs and line ends are kept. It is used
// on the formatted dates, times and durations of the header and the end text.
CString Trimmed(CString strText)
{
    strText.Trim(' ');
    return strText;
}

// Appends two result header lines, each closed by a separator and then E. The empty columns after
// each test heading span its maximum, unit and IO/NIO columns in the second line. The common
// heading sits above the last IO/NIO column, and "(Stop - Event)" sits under the date column.
void AppendIoNioHeaderLines(CString& strText, int iLanguage, const CString& S, const CString& E)
{
    auto text = [&](int iId) { return LoadText(iId, iLanguage); };
    strText += text(IDS_IONIO_DATE) + S + text(IDS_QUANTITY_TIME) + S + text(IDS_IONIO_TEST_1) + S + S + S +
               text(IDS_IONIO_TEST_2) + S + S + S + text(IDS_COMMON) + S + E;
    strText += "(Stop - Event)" + S + S + text(IDS_IONIO_MAXIMUM) + S + text(IDS_UNIT) + S + "IO/NIO" + S +
               text(IDS_IONIO_MAXIMUM) + S + text(IDS_UNIT) + S + "IO/NIO" + S + "IO/NIO" + S + E;
}
} // namespace

// ---- Separators and names ------------------------------------------------------------------------------

CString CDlgDocumentation::GetLineEnd() const
{
    // A code outside 0..3 gives the rules' fallback text of tabs and "default" instead of a line
    // end; CheckStoredCodes keeps stored codes inside that range.
    return CDocumentationRules::LineEndText(m_psDocumentation->iLineEnd);
}

CString CDlgDocumentation::GetColumnSeparator() const
{
    return CDocumentationRules::ColumnSeparatorText(m_psDocumentation->iColumnSeparator);
}

// The comma and point codes give ',' and '.', and any other code gives '$'.
char CDlgDocumentation::GetDecimalSeparatorChar() const
{
    return CDocumentationRules::DecimalSeparatorChar(m_psDocumentation->iDecimalSeparator);
}

// Only one kind of separator is replaced. A number that contains '.' has its points changed, and
// otherwise its commas are; with ',' as the decimal separator, "1.5" becomes "1,5".
CString CDlgDocumentation::ApplyDecimalSeparator(const CString& strNumber) const
{
    return CDocumentationRules::ApplyDecimalSeparator(strNumber, GetDecimalSeparatorChar());
}

// The file language follows the decimal separator and not the interface language; any code other
// than the point gives German.
int CDlgDocumentation::GetFileLanguage() const
{
    return m_psDocumentation->iDecimalSeparator == CDocumentationRules::DECIMAL_POINT ? LANGUAGE_ENGLISH
                                                                                      : LANGUAGE_GERMAN;
}

void CDlgDocumentation::BuildFileNames(int iMode)
{
    // Any other mode leaves the names and the stamp unchanged.
    if (iMode != 0 && iMode != 1)
        return;
    // Mode 1 keeps m_tFileNameStamp; before the first mode 0 call that stamp is 0.
    if (iMode == 0)
        m_tFileNameStamp = m_pClock->Now();
    // Tests the full name with its extension, so IndexedFileName skips every name whose file is
    // already there.
    const auto fnExists = [](const CString& strPath) { return CEnvironment::FileExists(strPath); };
    struct Kind
    {
        const CString* pstrDirectory;
        const CString* pstrPrefix;
        CString* pstrPathPrefix;
        CString* pstrFileName;
        const char* pszExtension;
    };
    // The diagram must stay first, because mode 1 runs the loop once and so builds only kinds[0].
    const Kind kinds[3] = {
        {&m_strDmTargetDirectory, &m_strDmPrefix, &m_strDmPathPrefix, &m_strDmFileName, ".bmp"},
        {&m_strMwTargetDirectory, &m_strMwPrefix, &m_strMwPathPrefix, &m_strMwFileName, ".csv"},
        {&m_strIoNioTargetDirectory, &m_strIoNioPrefix, &m_strIoNioPathPrefix, &m_strIoNioFileName, ".csv"}};
    // Directory and prefix are joined with a backslash even when either is empty. The stored file
    // name is the path prefix plus the stamp, without the extension.
    for (int i = 0; i < (iMode == 0 ? 3 : 1); ++i)
    {
        const Kind& kind = kinds[i];
        *kind.pstrPathPrefix = *kind.pstrDirectory + "\\" + *kind.pstrPrefix;
        *kind.pstrFileName = CDocumentationRules::IndexedFileName(*kind.pstrPathPrefix, kind.pszExtension,
                                                                  m_tFileNameStamp, fnExists);
    }
}

void CDlgDocumentation::UpdateStorageSummary()
{
    // The summary is 1 for measured values, 2 for results, 3 for both and 0 for neither. A kind
    // counts only when its storage is on and its directory is not empty; the prefix and the
    // diagram storage are not looked at.
    m_iStorageSummary = CDocumentationRules::StorageSummary(*m_psDocumentation, m_strMwTargetDirectory,
                                                            m_strIoNioTargetDirectory);
}

bool CDlgDocumentation::SetMwNoteFlag(BYTE bFlag)
{
    BYTE& bShowNote = m_psDocumentation->sAutoStorageMW.bShowNote;
    // Returns false on an equal value and leaves the record untouched.
    if (bShowNote == bFlag)
        return false;
    bShowNote = bFlag;
    return true;
}

// ---- Checks and the uncertainty option -------------------------------------------------------------------

bool CDlgDocumentation::IsAutoStorageComplete(const DocumentationStruct& docu,
                                              const CString strDirectories[3], const CString strPrefixes[3])
{
    // The order values, results, diagrams must match the order of the two arrays the caller
    // passes.
    const int32_t aiSelected[3] = {docu.sAutoStorageMW.iSelected, docu.sAutoStorageIONIO.iSelected,
                                   docu.sAutoStorageDM.iSelected};
    for (int i = 0; i < 3; ++i)
    {
        // Any selection other than 0 needs both a directory and a prefix; one missing is enough to
        // fail.
        if (aiSelected[i] != 0 && (strDirectories[i].IsEmpty() || strPrefixes[i].IsEmpty()))
            return false;
    }
    return true;
}

bool CDlgDocumentation::CheckAutoStorageSettings()
{
    // The arrays are built in the order values, results, diagrams that IsAutoStorageComplete
    // expects.
    const CString strDirectories[3] = {m_strMwTargetDirectory, m_strIoNioTargetDirectory,
                                       m_strDmTargetDirectory};
    const CString strPrefixes[3] = {m_strMwPrefix, m_strIoNioPrefix, m_strDmPrefix};
    int iMessage = 0;
    // Incomplete storage is checked first, so the separator message only appears once storage is
    // complete, and at most one message is shown.
    if (!IsAutoStorageComplete(*m_psDocumentation, strDirectories, strPrefixes))
        iMessage = IDS_STORAGE_SETTINGS_INCOMPLETE;
    else if (CDocumentationRules::SeparatorsClash(m_psDocumentation->iColumnSeparator,
                                                  m_psDocumentation->iDecimalSeparator))
        iMessage = IDS_DOCU_SEPARATORS_EQUAL;
    if (iMessage == 0)
        return true;
    AfxMessageBox(LoadText(iMessage, GetLanguageOffset()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CDlgDocumentation::EnableUncertaintyOption(BYTE bConnected, BYTE bHasUncertainty)
{
    DocumentationStruct& rec = *m_psDocumentation;
    // Both flags must be exactly 1; any other value counts as unavailable.
    const bool bAvailable = bConnected == 1 && bHasUncertainty == 1;
    if (bAvailable)
    {
        // The saved choice is restored once, on the first call with a sensor that has an
        // uncertainty.
        if (m_bUncertaintySavedPending)
        {
            rec.bMwUncertainty = rec.bMwUncertaintySaved;
            m_bUncertaintySavedPending = false;
        }
    }
    else
    {
        // The choice is saved only on the first unavailable call. Repeated calls without a sensor
        // therefore do not overwrite it with the cleared 0.
        if (!m_bUncertaintySavedPending)
        {
            rec.bMwUncertaintySaved = rec.bMwUncertainty;
            m_bUncertaintySavedPending = true;
        }
        rec.bMwUncertainty = 0;
    }
    // Before the page window exists, only the record changes.
    if (CWnd* pBox = GetSafeHwnd() ? GetDlgItem(IDC_DOCU_MW_UNCERTAINTY) : nullptr)
        pBox->EnableWindow(bAvailable);
    RefreshCheckBoxes();
}

// ---- Header lines and texts ----------------------------------------------------------------------------

void CDlgDocumentation::BuildColumnHeaderLine(CString& strText, int iLanguageOffset) const
{
    // The line always starts with a "#" column, and every column, the last included, is followed
    // by a separator before the line end.
    const CString S = GetColumnSeparator();
    strText += "#" + S;
    // Without a registered settings page the line is just "#", a separator and the line end.
    if (const CDlgMeasureAdjust* pAdjust = AdjustPage())
    {
        const MeasureAdjustStruct& adjust = *pAdjust->m_psMeasureAdjust;
        const struct
        {
            int iQuantity;
            bool bShown;
        } columns[3] = {{adjust.iAxisX, true},
                        {adjust.iAxisY1, adjust.bAxisY1Shown != 0},
                        {adjust.iAxisY2, adjust.bAxisY2Shown != 0}};
        for (const auto& column : columns)
        {
            // Only an axis that is shown and carries channel A or B gets a column. With X on
            // channel A, Y1 hidden and Y2 on channel B, the line reads "#", then the A text with
            // its unit, then the B text with its unit.
            const bool bA = column.iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_A;
            if (!column.bShown || (!bA && column.iQuantity != MeasureAdjustStruct::AXIS_CHANNEL_B))
                continue;
            // Index 0 of the pipeline's channels is A and 1 is B; the unit text is the one
            // selected there.
            const ChannelSettingsStruct& channel = Pipeline().m_sChannel[bA ? 0 : 1];
            strText += LoadText(bA ? IDS_CHANNEL_A : IDS_CHANNEL_B, iLanguageOffset) + " (" +
                       channel.strUnit[channel.iSelectedUnit] + ")" + S;
        }
    }
    strText += GetLineEnd();
}

void CDlgDocumentation::BuildIoNioHeaderLines(CString& strText, int iLanguageOffset) const
{
    // Uses this page's separator and line end, with the texts in the given language.
    AppendIoNioHeaderLines(strText, iLanguageOffset, GetColumnSeparator(), GetLineEnd());
}

void CDlgDocumentation::BuildIoNioHeaderLines(CString& strText, const CMeasurementFormat& format)
{
    // This overload is static and needs no page: language, separator and line end all come from
    // the measurement's format.
    AppendIoNioHeaderLines(strText, format.m_iLanguage, format.m_strSeparator, format.m_strLineEnd);
}

CString CDlgDocumentation::BuildEndOfStorageText(const CMeasurementFormat& format)
{
    // Emptied first, so a format without an end text stores and returns an empty text.
    m_strEndOfStorageText.Empty();
    if (format.m_bEndText)
    {
        const int iLanguage = format.m_iLanguage;
        const CString& S = format.m_strSeparator;
        const CString& E = format.m_strLineEnd;
        tm tmStop = {};
        // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900 below.
        _localtime64_s(&tmStop, &m_tMeasureStop);
        // The text is two line ends, the stop label with a colon, then date, time and the duration
        // in parentheses, then three line ends. The duration is stop minus start in seconds.
        // m_tMeasureStart is only renewed by BuildHeaderText with the date-and-time option on;
        // otherwise the duration counts from an earlier start, or from 0.
        m_strEndOfStorageText = E + E + LoadText(IDS_HEADER_STOP, iLanguage) + ":" + S +
                                Trimmed(CFrameDateTime::FormatDate(
                                    iLanguage, tmStop.tm_mday, tmStop.tm_mon + 1, tmStop.tm_year + 1900)) +
                                S + Trimmed(CFrameDateTime::FormatTime(iLanguage, m_tMeasureStop)) + S + "(" +
                                Trimmed(CFrameDateTime::FormatDuration(
                                    iLanguage, static_cast<long long>(m_tMeasureStop - m_tMeasureStart))) +
                                ")" + E + E + E;
    }
    return m_strEndOfStorageText;
}

CString CDlgDocumentation::BuildHeaderText(int iFileKind)
{
    // In one-file result storage, a new result header is only built when the operator started the
    // measurement; otherwise an empty text is returned and the start time is not renewed.
    const BYTE bNewResultHeader = Pipeline().m_bStartedByOperator;
    if (iFileKind == FILE_KIND_RESULTS &&
        m_psDocumentation->sAutoStorageIONIO.iSelected == CDocumentationRules::DOCU_STORAGE_ONE_FILE &&
        bNewResultHeader == 0)
        return CString();
    // The start time is taken only when the option is exactly 1. It feeds both the header's start
    // date and time and the end text's duration.
    if (m_psDocumentation->bMwDateTime == 1)
        m_tMeasureStart = m_pClock->Now();
    CsvHeaderSource source;
    GatherHeaderSource(source);
    // Measured-value files get the column line and result files get the two result lines; any
    // other kind leaves the column part empty.
    if (iFileKind == FILE_KIND_VALUES)
        BuildColumnHeaderLine(source.strColumnPart, source.iLanguage);
    else if (iFileKind == FILE_KIND_RESULTS)
        BuildIoNioHeaderLines(source.strColumnPart, source.iLanguage);
    const CString strText = CCsvHeader::Build(source);
    // Only a measured-value header is kept in m_strHeaderText; the other kinds are just returned.
    if (iFileKind == FILE_KIND_VALUES)
        m_strHeaderText = strText;
    return strText;
}

void CDlgDocumentation::GatherHeaderSource(CsvHeaderSource& src)
{
    const DocumentationStruct& rec = *m_psDocumentation;
    // Everything here follows the interface language and this page's separators, unlike the end
    // text, which follows the measurement's format.
    src.iLanguage = GetLanguageOffset();
    src.strLineEnd = GetLineEnd();
    src.strSeparator = GetColumnSeparator();
    src.cDecimal = GetDecimalSeparatorChar();
    src.bHeadline = rec.bMwHeadline;
    src.bAddress = rec.bMwAddress;
    src.bUncertainty = rec.bMwUncertainty;
    src.bComment = rec.bMwComment;
    src.bDateTime = rec.bMwDateTime;
    src.strHeadline = m_strHeadline;
    src.strAddress = m_strAddress;
    src.strComment = m_strComment;
    CPageHost& host = GetPageHost();
    CComPort& engine = host.GetComPort();
    const SensorStruct& s = engine.m_sSensor;
    src.sSensor = s;
    src.strPortKey = engine.m_strActivePortKey;
    // The last argument picks the channel: 1 for A and 0 for B, as the assignments show.
    src.dUncertaintyA = engine.COM_GetCalibInaccuracy(nullptr, nullptr, nullptr, 1);
    src.dUncertaintyB = engine.COM_GetCalibInaccuracy(nullptr, nullptr, nullptr, 0);
    src.bUserCalibEqualsFactory = engine.COM_IsUserCalibEqualFactoryCalib();
    const int aiRange[2] = {s.iRangeCodeA, s.iRangeCodeB};
    CString* const apstrRange[2] = {&src.strRangeEndA, &src.strRangeEndB};
    // The channel panes format the range ends once they have registered.
    CChannelPane* const apPane[2] = {Pointers().pChannelA, Pointers().pChannelB};
    // Each range code is turned into a number text. A registered channel pane then formats it;
    // without one the raw text is used.
    for (int i = 0; i < 2; ++i)
    {
        CString strNumber;
        CTervane_Send::TerSend_RangeCodeToText(strNumber, static_cast<UINT>(aiRange[i]));
        if (apPane[i] != nullptr)
            apPane[i]->FormatValue(*apstrRange[i], strNumber, nullptr, 2);
        else
            *apstrRange[i] = strNumber;
    }
    src.strFactoryDate = Trimmed(host.FormatDate(
        s.sFactoryCalib.tmCalib.tm_mday, s.sFactoryCalib.tmCalib.tm_mon, s.sFactoryCalib.tmCalib.tm_year));
    src.strUserDate = Trimmed(host.FormatDate(s.sUserCalib.tmCalib.tm_mday, s.sUserCalib.tmCalib.tm_mon,
                                              s.sUserCalib.tmCalib.tm_year));
    const CValuePipeline& pipeline = Pipeline();
    src.iRateCode = pipeline.m_iMeasuringRate;
    src.uAveragingCount = static_cast<unsigned>(pipeline.m_iAveragingCount);
    src.iMeanCodeA = pipeline.m_sChannel[0].iMeanCode;
    src.iMeanCodeB = pipeline.m_sChannel[1].iMeanCode;
    // The trigger flag and the start and stop sources are only set when their pages have
    // registered; otherwise those fields keep the values CsvHeaderSource starts with.
    if (const CDlgMeasureDiagram* pPanel = Panel())
        src.bTriggerCycle = pPanel->m_psMsureDgrm->bTriggerActive != 0;
    if (const CDlgMeasureAdjust* pAdjust = AdjustPage())
    {
        src.iStartSource = pAdjust->m_psMeasureAdjust->iStartSource;
        src.iStopSource = pAdjust->m_psMeasureAdjust->iStopSource;
    }
    // The start date and time come from m_tMeasureStart, which is still 0 if it was never taken.
    tm tmStart = {};
    _localtime64_s(&tmStart, &m_tMeasureStart);
    src.strStartDate = Trimmed(host.FormatDate(tmStart.tm_mday, tmStart.tm_mon + 1, tmStart.tm_year + 1900));
    src.strStartTime = Trimmed(host.FormatTime(m_tMeasureStart));
}
