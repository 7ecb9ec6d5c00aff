/*
 * Implements the calibration page, whose buttons start the uncertainty loop, the calibration
 * sequence or a delete, each run as modal message dialogs. During a sequence the engine calls back
 * through the role methods: it advances the progress bar, asks for the constants, reads the
 * read-once flags and closes the reading dialogs through the pointers the sequence keeps. The
 * computation reads both channels' zero, control and scale readings from the engine's calibration
 * values and writes offsets and Q15 gains back there. It needs the adjust values that
 * CheckScaleValues accepted beforehand. The rescaled digits are kept for Calib_GetBlockValues.
 */
#include "sensorpages/CDlgSensorCalibration.h"

#include "controls/ControlTexts.h"
#include "framework/CWinApp.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/MeasurePanelState.h"
#include "protocol/CComPort.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_calibration.h"
#include "sensorpages/CCalibHost.h"
#include "sensorpages/CDlgCalibInaccuracyDefine.h"
#include "sensorpages/CDlgCalibInaccuracyRangeFailure.h"
#include "sensorpages/CDlgCalibInaccuracyWarning.h"
#include "sensorpages/CDlgCalibMsgDeleteCalib.h"
#include "sensorpages/CDlgCalibMsgDoCalib.h"
#include "sensorpages/CDlgCalibMsgGetValueEnd.h"
#include "sensorpages/CDlgCalibMsgGetValueZero.h"
#include "sensorpages/CDlgCalibMsgWrongScaleValue.h"
#include "sensorpages/SensorPageTexts.h"
#include "shell/CPageHost.h"
#include "shell/CPageText.h"
#include "shell/ShellMessages.h"

#include <cmath>
#include <cstdlib>

// In the map below, the factory restore button is routed to EmptyHandler, so clicking it does
// nothing.
IMPLEMENT_DYNAMIC(CDlgSensorCalibration, CSensorPage)

BEGIN_MESSAGE_MAP(CDlgSensorCalibration, CSensorPage)
ON_BN_CLICKED(IDC_CALIB_USER_UNCERTAINTY, OnBtnUserUncertainty)
ON_BN_CLICKED(IDC_CALIB_FACTORY_UNCERTAINTY, OnBtnFactoryUncertainty)
ON_BN_CLICKED(IDC_CALIB_USER_RUN, OnBtnUserRun)
ON_BN_CLICKED(IDC_CALIB_FACTORY_RUN, OnBtnFactoryRun)
ON_BN_CLICKED(IDC_CALIB_USER_DELETE, OnBtnUserDelete)
ON_BN_CLICKED(IDC_CALIB_FACTORY_DELETE, OnBtnFactoryDelete)
ON_BN_CLICKED(IDC_CALIB_USER_RESTORE, OnBtnUserRestore)
ON_BN_CLICKED(IDC_CALIB_FACTORY_RESTORE, EmptyHandler)
END_MESSAGE_MAP()

namespace
{
// The minimum group size is handed to CSensorPage together with the group control.
constexpr int CALIBRATION_GROUP_MIN_WIDTH = 273;
constexpr int CALIBRATION_GROUP_MIN_HEIGHT = 138;
// An accepted raw zero lies in 24768..40768, which is 32768 ± 8000.
constexpr int ZERO_CENTRE = 32768;
constexpr int ZERO_TOLERANCE = 8000;
// The control reading must differ from the zero by more than this to count as a control signal.
constexpr int CONTROL_MIN_SHIFT = 2500;
// In Q15, 1.0 becomes 32768, so ToQ15's upper limit of 2.0 gives 65536, which CheckFieldRanges
// then refuses.
constexpr double Q15_ONE = 32768.0;
// The scale reading must exceed the zero by more than 0.4 × digits; for 10000 digits that is 4000
// counts.
constexpr double DIGITS_SCALE_SHARE = 0.4;
// This start value only survives into the trace when the computation stops before the percentages
// are set.
constexpr double PERCENT_START = 66.6;
constexpr int WRITE_PROGRESS = 250;
// These are the bounds of the unsigned 16-bit gain and digits fields and of the signed 16-bit
// offset field.
constexpr int FIELD_UNSIGNED_MAX = 65535;
constexpr int FIELD_SIGNED_MIN = -32768;
constexpr int FIELD_SIGNED_MAX = 32767;
// The text takes the channel letter for %s and is answered with Yes or No.
const char* const ASK_NO_BUILT_IN_CTRL =
    "Der gemessene Wert von Kanal %s bei aufgeschalteter Kontrolle liegt viel zu nah am Nullpunkt.\n\n"
    "Sie haben zwei Möglichkeiten wie sie fortfahren können:\n\n"
    "\t- Der Sensor verfügt über keine eingebaute Kontrolle\n\t  dann klicken Sie auf \"Ja\"\n"
    "\t  (Kontrollverstärkung == Justierverstärkung).\n\n"
    "\t- Routine abbrechen dann klicken Sie auf \"Nein\".";

// Holds one channel's readings on a common 0..65535-centred scale; long long keeps the ± tolerance
// sums from overflowing.
struct Readings
{
    long long llZero = 0;
    long long llCtrl = 0;
    long long llScale = 0;
};

// With bSigned 0 the raw counts are used; with 1 the signed values are shifted by 32768, so a zero
// of -200 becomes 32568. Any other value yields all zeros, which then fails the scale-reading
// check.
Readings ChannelReadings(const CalibValuesStruct& c, BYTE bSigned)
{
    if (bSigned == 0)
        return {c.iRawZero, c.iRawCtrl, c.iRawScale};
    if (bSigned == 1)
        return {c.iValZero + ZERO_CENTRE, c.iValCtrl + ZERO_CENTRE, c.iValScale + ZERO_CENTRE};
    return {};
}

// The operator's answer whether the channel has no built-in control (the control reading lay too
// close to its zero).
bool AskNoBuiltInCtrl(int iChannel)
{
    CString strText;
    // Channel 0 is shown as "A"; every other channel is shown as "B".
    strText.Format(ASK_NO_BUILT_IN_CTRL, iChannel == 0 ? "A" : "B");
    // MB_DEFBUTTON2 makes "No" (abandon) the default answer.
    return AfxMessageBox(strText, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
} // namespace

CDlgSensorCalibration::CDlgSensorCalibration(CWnd* pParent, void*)
    : CSensorPage(IDD_DLG_SENSOR_CALIBRATION, pParent, IDC_CALIB_GROUP,
                  CSize(CALIBRATION_GROUP_MIN_WIDTH, CALIBRATION_GROUP_MIN_HEIGHT))
{
}

BOOL CDlgSensorCalibration::OnInitDialog()
{
    // The buttons are disabled only on the first initialisation, before the base class sets the
    // page up.
    if (m_bFirstInit)
        EnableCalibButtons(0);
    return CSensorPage::OnInitDialog();
}

void CDlgSensorCalibration::AttachRoles(CComPort& engine, bool bAttach)
{
    // Detaching hands the engine null, so it stops calling back into this page.
    engine.COM_AttachCalib(bAttach ? this : nullptr);
}

CComPort& CDlgSensorCalibration::Engine() const
{
    return GetPageHost().GetComPort();
}

int CDlgSensorCalibration::GetControlSignalState() const
{
    const CDlgMeasureDiagram* pPanel = GetPanel();
    // The LED value comes from the panel's measure-diagram state.
    return pPanel != nullptr ? pPanel->m_psMsureDgrm->iCtrlLed : -1;
}

BOOL CDlgSensorCalibration::UpdateLanguageTexts()
{
    const struct
    {
        int iControl;
        UINT nText;
    } texts[] = {{IDC_CALIB_GROUP, IDS_TREE_SENSOR_CALIBRATION},
                 {IDC_CALIB_USER_RUN, IDS_RUN_USER_ADJUSTMENT},
                 {IDC_CALIB_FACTORY_RUN, IDS_RUN_FACTORY_ADJUSTMENT},
                 {IDC_CALIB_USER_DELETE, IDS_DELETE_USER_ADJUSTMENT},
                 {IDC_CALIB_FACTORY_DELETE, IDS_DELETE_FACTORY_ADJUSTMENT},
                 {IDC_CALIB_USER_UNCERTAINTY, IDS_STORE_UNCERTAINTY}};
    // The call comes before && bAll, so every control still gets its text after an earlier
    // failure.
    BOOL bAll = TRUE;
    for (const auto& text : texts)
        bAll = CPageText::SetItemText(this, text.iControl, text.nText, GetLanguageOffset()) && bAll;
    return bAll;
}

// ---- Progress, buttons, sensor kind

bool CDlgSensorCalibration::AdvanceCalibProgress(int iHow)
{
    // iHow 0 counts one sample and 1 counts a write of 250; any other value adds nothing but still
    // runs the check.
    if (iHow == 0)
        m_iProgressPos += 1;
    else if (iHow == 1)
        m_iProgressPos += WRITE_PROGRESS;
    // A divisor of 0 would divide by zero, so no bar update happens then. Otherwise the bar moves
    // only on multiples, for example 30 + 250 = 280 = 7 × 40.
    if (m_iProgressDivisor == 0 ||
        static_cast<unsigned>(m_iProgressPos) % static_cast<unsigned>(m_iProgressDivisor) != 0)
        return true;
    ++m_iProgressUpdates;
    // Step 1 feeds the zero dialog; step 2 feeds the end dialog only while m_bCalibEndProgress
    // marks a running reading.
    if (m_iCalibStep == 1)
    {
        if (CDlgCalibMsgGetValueZero* pZero = OpenZeroDialog())
            pZero->UpdateProgress();
    }
    else if (m_iCalibStep == 2 && m_bCalibEndProgress == 1)
    {
        if (CDlgCalibMsgGetValueEnd* pEnd = OpenEndDialog())
            pEnd->UpdateProgress();
    }
    return true;
}

void CDlgSensorCalibration::EnableCalibButtons(BYTE bEnable)
{
    // Without a window there are no controls to reach, and values above 1 are ignored.
    if (!GetSafeHwnd() || bEnable > 1)
        return;
    if (CWnd* pUncertainty = GetDlgItem(IDC_CALIB_USER_UNCERTAINTY))
        pUncertainty->EnableWindow(bEnable);
    // With 0 the delete button keeps its current state; with 1 it is enabled only when the
    // sensor's adjustment is the user one.
    if (bEnable == 1)
    {
        if (CWnd* pDelete = GetDlgItem(IDC_CALIB_USER_DELETE))
            pDelete->EnableWindow(Engine().m_sSensor.ucAdjustment == ADJUSTMENT_USER);
    }
}

bool CDlgSensorCalibration::IsSingleChannelSensor() const
{
    const SensorStruct& s = Engine().m_sSensor;
    return (s.ucInterfaceKind == 1 && s.ucStatorType == STATOR_TYPE_INTERFACE) ||
           s.ucStatorType == STATOR_TYPE_SINGLE_CHANNEL_USB;
}

void CDlgSensorCalibration::ResetCalibSequence()
{
    m_bScaleCheckFailed = 0;
    m_iProgressRange = PROGRESS_RANGE;
    m_iProgressDivisor = PROGRESS_DIVISOR;
    m_iProgressPos = 0;
    m_iProgressUpdates = 0;
    m_bMeasureOnShow = 0;
}

// ---- Checks

int CDlgSensorCalibration::CheckZeroWindow() const
{
    int iResult = 0;
    for (int iChannel : {0, 1})
    {
        // Bit 1 marks channel A and bit 2 marks channel B, so 3 means both zeros are outside the
        // window.
        const int iZero = Engine().m_sCalibValues[iChannel].iRawZero;
        if (iZero < ZERO_CENTRE - ZERO_TOLERANCE || iZero > ZERO_CENTRE + ZERO_TOLERANCE)
            iResult |= iChannel == 0 ? 1 : 2;
    }
    return iResult;
}

bool CDlgSensorCalibration::CheckScaleValues(const CString& strRangeA, const CString& strAdjustA,
                                             const CString& strRangeB, const CString& strAdjustB)
{
    // The text is taken by value, so the caller's string keeps its comma; atof gives 0 for text
    // that is not a number.
    auto take = [](CString str, CString& strOut, double& dOut)
    {
        str.Replace(',', '.');
        strOut = str;
        dOut = std::atof(str);
    };
    take(strRangeA, m_strRangeEndA, m_dRangeEndA);
    take(strAdjustA, m_strAdjustA, m_dAdjustA);
    take(strRangeB, m_strRangeEndB, m_dRangeEndB);
    take(strAdjustB, m_strAdjustB, m_dAdjustB);
    // For a range end of 10 the adjust value must lie in (2.5, 80). A range end of 0 or less can
    // never pass.
    const bool bPassA = m_dRangeEndA / 4 < m_dAdjustA && m_dAdjustA < m_dRangeEndA * 8;
    if (bPassA)
    {
        // Only a passing channel updates its accepted value and one-shot keep flag; a failing
        // channel keeps its earlier accepted value.
        m_dAcceptedAdjustA = m_dAdjustA;
        KeepAdjustValueA();
    }
    const bool bPassB = m_dRangeEndB / 4 < m_dAdjustB && m_dAdjustB < m_dRangeEndB * 8;
    if (bPassB)
    {
        m_dAcceptedAdjustB = m_dAdjustB;
        KeepAdjustValueB();
    }
    return bPassA && bPassB;
}

bool CDlgSensorCalibration::CheckControlSignal(int iChannel, BYTE bSigned) const
{
    if ((iChannel != 0 && iChannel != 1) || bSigned > 1)
        return false;
    const Readings r = ChannelReadings(Engine().m_sCalibValues[iChannel], bSigned);
    // For a zero of 32768 the control must lie below 30268 or above 35268.
    return r.llCtrl < r.llZero - CONTROL_MIN_SHIFT || r.llCtrl > r.llZero + CONTROL_MIN_SHIFT;
}

bool CDlgSensorCalibration::ToQ15(double x, int* piOut)
{
    if (x >= 0.0 && x <= 2.0)
    {
        *piOut = static_cast<int>(x * Q15_ONE);
        return true;
    }
    *piOut = 0;
    return false;
}

bool CDlgSensorCalibration::TakeAdjustTextA(CString& strOut)
{
    // The keep flag is one-shot. Once the adjust text has been handed out, later calls return the
    // range-end text.
    if (m_bKeepAdjustA == 1)
    {
        strOut = m_strAdjustA;
        m_bKeepAdjustA = 0;
        return true;
    }
    strOut = m_strRangeEndA;
    return false;
}

bool CDlgSensorCalibration::TakeAdjustTextB(CString& strOut)
{
    if (m_bKeepAdjustB == 1)
    {
        strOut = m_strAdjustB;
        m_bKeepAdjustB = 0;
        return true;
    }
    strOut = m_strRangeEndB;
    return false;
}

// ---- The computation

bool CDlgSensorCalibration::CalcualteCalibValues(BYTE bAsk, BYTE bSigned, int* piErrors)
{
    CComPort& engine = Engine();
    const SensorStruct& s = engine.m_sSensor;
    bool bIsCalibTrue = true;
    int iErrors = 0;
    double adPercent[2] = {PERCENT_START, PERCENT_START};
    double adGainCtrl[2] = {1.0, 1.0};
    double adGainScale[2] = {1.0, 1.0};
    // The ratio is the accepted adjust value over the shown range end, so 20 over 10 gives 2.
    m_dRatioA = m_dAcceptedAdjustA / m_dRangeEndShownA;
    m_dRatioB = m_dAcceptedAdjustB / m_dRangeEndShownB;
    const double adRatio[2] = {m_dRatioA, m_dRatioB};
    const double adUpper[2] = {s.dRangeA, s.dRangeB};

    for (int iChannel : {0, 1})
    {
        CalibValuesStruct& c = engine.m_sCalibValues[iChannel];
        // The operator is asked only when bAsk is 1. With bAsk 0 a weak control signal passes
        // unchanged.
        bool bNoCtrl = c.bNoBuiltInCtrl == 1;
        if (!bNoCtrl && !CheckControlSignal(iChannel, bSigned) && bAsk == 1)
            bNoCtrl = AskNoBuiltInCtrl(iChannel);
        if (bNoCtrl)
        {
            // Without a built-in control, the control reading is taken from the scale reading, so
            // the control gain follows the scale span.
            c.iRawCtrl = c.iRawScale;
            c.dRawCtrl = c.dRawScale;
            c.iValCtrl = c.iValScale;
            c.dValCtrl = c.dValScale;
        }
    }
    // The readings are built after that copy, so a channel without a control uses its scale
    // reading as its control.
    Readings readings[2] = {ChannelReadings(engine.m_sCalibValues[0], bSigned),
                            ChannelReadings(engine.m_sCalibValues[1], bSigned)};
    m_iDigitsA = std::atol(m_strDigitsA);
    m_iDigitsB = std::atol(m_strDigitsB);
    // The text digits go through unsigned, so a text of "-1" becomes 4294967295.
    const double adDigits[2] = {static_cast<double>(static_cast<unsigned>(m_iDigitsA)),
                                static_cast<double>(static_cast<unsigned>(m_iDigitsB))};
    for (int iChannel : {0, 1})
    {
        const Readings& r = readings[iChannel];
        if (r.llScale <= r.llZero + static_cast<long long>(adDigits[iChannel] * DIGITS_SCALE_SHARE))
        {
            iErrors |= iChannel == 0 ? ERROR_SCALE_READING_A : ERROR_SCALE_READING_B;
            bIsCalibTrue = false;
        }
    }
    if (bIsCalibTrue)
    {
        for (int iChannel : {0, 1})
        {
            // The offset moves the zero to 32768; a zero of 32000 gives an offset of 768.
            engine.m_sCalibValues[iChannel].slOffset =
                static_cast<int>(ZERO_CENTRE - readings[iChannel].llZero);
            // The percentage is ratio over upper range; an upper range of 0 gives 0 and later a
            // scale gain of 0.
            adPercent[iChannel] = adUpper[iChannel] == 0.0 ? 0.0 : adRatio[iChannel] / adUpper[iChannel];
        }
        for (int iChannel : {0, 1})
        {
            CalibValuesStruct& c = engine.m_sCalibValues[iChannel];
            // Adding the offset makes the span equal to control minus zero. For 20000 digits over
            // a span of 20000 the gain is 1.0, or 32768 in Q15; a negative span fails ToQ15.
            const long long llCtrlSpan = readings[iChannel].llCtrl + c.slOffset - ZERO_CENTRE;
            adGainCtrl[iChannel] =
                llCtrlSpan == 0 ? 0.0 : adDigits[iChannel] / static_cast<double>(llCtrlSpan);
            if (!ToQ15(adGainCtrl[iChannel], &c.dGainCtrl))
            {
                iErrors |= iChannel == 0 ? ERROR_CTRL_GAIN_A : ERROR_CTRL_GAIN_B;
                bIsCalibTrue = false;
            }
        }
        for (int iChannel : {0, 1})
        {
            CalibValuesStruct& c = engine.m_sCalibValues[iChannel];
            const double dSpan = static_cast<double>(readings[iChannel].llScale - readings[iChannel].llZero);
            const double dRatio = adRatio[iChannel];
            // Since percent equals ratio over upper, the formula reduces to digits over span
            // whenever both are nonzero. For 20000 digits over a span of 25000 that is 0.8, or
            // 26214.
            adGainScale[iChannel] =
                dRatio == 0.0 || dSpan * adPercent[iChannel] == 0.0
                    ? 0.0
                    : ((adDigits[iChannel] / dRatio) / dSpan) * adPercent[iChannel] * adUpper[iChannel];
            if (!ToQ15(adGainScale[iChannel], &c.dCtrl))
            {
                iErrors |= iChannel == 0 ? ERROR_SCALE_GAIN_A : ERROR_SCALE_GAIN_B;
                bIsCalibTrue = false;
            }
        }
        if (bIsCalibTrue)
        {
            // The new digits are digits ÷ ratio × upper, truncated; 20000 ÷ 2 × 5 gives 50000.
            const double adNewDigits[2] = {std::trunc(adDigits[0] / m_dRatioA * adUpper[0]),
                                           std::trunc(adDigits[1] / m_dRatioB * adUpper[1])};
            // Both channels are checked separately so that both range error bits can be set.
            const bool bFitA = CheckFieldRanges(0, adNewDigits[0], &iErrors);
            const bool bFitB = CheckFieldRanges(1, adNewDigits[1], &iErrors);
            bIsCalibTrue = bFitA && bFitB;
            if (bIsCalibTrue)
            {
                // m_iDigits keeps the parsed text values unless every check passed.
                m_iDigitsA = static_cast<int>(adNewDigits[0]);
                m_iDigitsB = static_cast<int>(adNewDigits[1]);
            }
        }
    }
    // The trace is written for every outcome, successful or not.
    TraceCalibValues(bIsCalibTrue, adPercent, adGainCtrl, adGainScale);
    *piErrors = iErrors;
    return bIsCalibTrue;
}

// The calibration block holds the gains and the digits as unsigned and the offset as signed 16 bits; a
// value that does not fit, or a gain of 0, would be written wrapped or would switch the channel off.
bool CDlgSensorCalibration::CheckFieldRanges(int iChannel, double dDigits, int* piErrors) const
{
    const CalibValuesStruct& c = Engine().m_sCalibValues[iChannel];
    // A gain of 0 is refused here along with any value outside its field.
    const bool bFit = c.dGainCtrl > 0 && c.dGainCtrl <= FIELD_UNSIGNED_MAX && c.dCtrl > 0 &&
                      c.dCtrl <= FIELD_UNSIGNED_MAX && c.slOffset >= FIELD_SIGNED_MIN &&
                      c.slOffset <= FIELD_SIGNED_MAX && dDigits >= 0.0 && dDigits <= FIELD_UNSIGNED_MAX;
    if (bFit)
        return true;
    *piErrors |= iChannel == 0 ? ERROR_FIELD_RANGE_A : ERROR_FIELD_RANGE_B;
    CString strLine;
    strLine.Format("\t Channel %d:  refused, a value does not fit its 16-bit field:  slOffset = %d    "
                   "dGainCtrl = %d     dCtrl = %d     digits = %0.0f",
                   iChannel, c.slOffset, c.dGainCtrl, c.dCtrl, dDigits);
    m_pMainFrame->AddTraceLine(strLine);
    return false;
}

void CDlgSensorCalibration::TraceCalibValues(bool bIsCalibTrue, const double adPercent[2],
                                             const double adGainCtrl[2], const double adGainScale[2])
{
    // Three blank trace lines go before the block and two after it.
    for (int i = 0; i < 3; ++i)
        m_pMainFrame->AddTraceLine(CString());
    CString strLine;
    strLine.Format("bool CDlgSensorCalibration::CalcualteCalibValues( void ) \t\t\t bIsCalibTrue = %d "
                   "dPercentOfUpperRangeValueChA = %3.2f dPercentOfUpperRangeValueChB = %3.2f",
                   bIsCalibTrue ? 1 : 0, adPercent[0], adPercent[1]);
    m_pMainFrame->AddTraceLine(strLine);
    for (int iChannel : {0, 1})
    {
        const CalibValuesStruct& c = Engine().m_sCalibValues[iChannel];
        strLine.Format("\t Channel %d:  slOffset = %d    dGainCtrl = %0.6f  /  %5d     dCtrl = %0.6f  /  %5d",
                       iChannel, c.slOffset, adGainCtrl[iChannel], c.dGainCtrl, adGainScale[iChannel],
                       c.dCtrl);
        m_pMainFrame->AddTraceLine(strLine);
    }
    for (int i = 0; i < 2; ++i)
        m_pMainFrame->AddTraceLine(CString());
}

// ---- The calibration sequence

void CDlgSensorCalibration::RunCalibrationSequence(BYTE ucKind)
{
    m_ucCalibKind = ucKind;
    ResetCalibSequence();
    m_bFirstDlgShow = 1;
    m_bSingleChannel = IsSingleChannelSensor() ? 1 : 0;
    m_bNewCalibReady = 0;
    // The dialogs live on this stack frame. The two pointers let the engine's callbacks reach
    // them, and both are cleared before return.
    CDlgCalibMsgDoCalib dlgStart(this);
    CDlgCalibMsgGetValueZero dlgZero(this);
    CDlgCalibMsgGetValueEnd dlgEnd(this);
    CDlgCalibMsgWrongScaleValue dlgWrongScale(this);
    m_pZeroDialog = &dlgZero;
    m_pEndDialog = &dlgEnd;
    // The steps run 0 for the start dialog, 1 for the zero reading, 2 for the end value and 3 for
    // the wrong-scale message.
    m_iCalibStep = 0;
    if (dlgStart.DoModal() == IDOK)
    {
        m_iCalibStep = 1;
        if (dlgZero.DoModal() == IDOK)
        {
            m_pMainFrame->EndWaitCursorOnce();
            // A zero outside the tolerance window only shows the message, and the sequence ends
            // there.
            if (CheckZeroWindow() != 0)
            {
                CString strText;
                // The language offset selects the string in the interface language.
                strText.LoadString(IDS_ZERO_OUT_OF_TOLERANCE + static_cast<UINT>(GetLanguageOffset()));
                AfxMessageBox(strText, MB_OK);
            }
            else
                RunEndValueSteps(dlgEnd, dlgWrongScale);
        }
    }
    // Every exit, a successful one included, idles the engine and clears the ready flag.
    AbandonCalibReading();
    m_pZeroDialog = nullptr;
    m_pEndDialog = nullptr;
}

void CDlgSensorCalibration::RunEndValueSteps(CDlgCalibMsgGetValueEnd& dlgEnd,
                                             CDlgCalibMsgWrongScaleValue& dlgWrongScale)
{
    // The loop ends on IDOK from the second reading or on IDCANCEL from the first; any other
    // result repeats the end-value step.
    INT_PTR r = IDCANCEL;
    while (r != IDOK)
    {
        m_iCalibStep = 2;
        m_bCalibEndProgress = 1;
        r = dlgEnd.DoModal();
        if (r == IDOK && m_bScaleCheckFailed == 1)
        {
            m_pMainFrame->EndWaitCursorOnce();
            m_iCalibStep = 3;
            // After the wrong-scale message, r is set to IDCANCEL so the end-value dialog is shown
            // again.
            dlgWrongScale.DoModal();
            r = IDCANCEL;
        }
        else if (r == IDOK)
        {
            // The second showing of the end dialog starts its measurement at once.
            m_bMeasureOnShow = 1;
            r = dlgEnd.DoModal();
            // A reading cancelled halfway is given up; the end-value step comes again.
            if (r != IDOK)
                AbandonCalibReading();
        }
        else if (r == IDCANCEL)
            r = IDOK;
    }
}

void CDlgSensorCalibration::AbandonCalibReading()
{
    CComPort& engine = Engine();
    // The reading is abandoned before idling, so a late computation fails the idle test in
    // Calib_IsNewCalibReady.
    engine.COM_AbandonCalibReading();
    engine.COM_SetCalibIdle();
    m_bNewCalibReady = 0;
    m_bCalibEndProgress = 0;
    m_pMainFrame->EndWaitCursorOnce();
}

// ---- The uncertainty loop

void CDlgSensorCalibration::DefineUncertainty(BYTE ucKind)
{
    CDlgCalibInaccuracyRangeFailure dlgRangeFailure(this);
    CDlgCalibInaccuracyWarning dlgWarning(this);
    INT_PTR r = IDCANCEL;
    m_bSingleChannel = IsSingleChannelSensor() ? 1 : 0;
    m_bFirstDlgShow = 1;
    m_ucUncertaintyKind = ucKind;
    while (r != IDOK)
    {
        m_dUncertaintyValue = 0.0;
        // A fresh define dialog is built on each pass; the uncertainty value is reset before it.
        CDlgCalibInaccuracyDefine dlgDefine(this);
        r = dlgDefine.DoModal();
        if (r == IDCANCEL)
            r = IDOK;
        else if (r == IDOK)
        {
            BYTE ucValid = 0;
            // The engine reports whether the entered uncertainty is valid; an invalid one shows
            // the failure dialog and asks again.
            Engine().COM_GetCalibInaccuracy(&ucValid, nullptr, &m_dUncertaintyValue, 1);
            if (!ucValid)
            {
                dlgRangeFailure.DoModal();
                r = IDCANCEL;
            }
            else
                dlgWarning.DoModal();
        }
    }
}

// ---- Delete and restore

void CDlgSensorCalibration::DeleteCalibration(BYTE ucKind)
{
    CDlgCalibMsgDeleteCalib dlgDelete(this);
    // The delete dialog receives the kind: 1 for user, 0 for factory.
    dlgDelete.m_ucCalibKind = ucKind;
    dlgDelete.DoModal();
}

void CDlgSensorCalibration::OnBtnUserRestore()
{
    Engine().COM_ZMCOMConfgUserCalibActivate();
}

// ---- The engine's calibration role

bool CDlgSensorCalibration::Calib_CalcualteCalibValues(BYTE ucAsk, BYTE ucSigned, int& iErrorBits)
{
    const bool bIsCalibTrue = CalcualteCalibValues(ucAsk, ucSigned, &iErrorBits);
    // Only a successful user run (kind 1) flags a write; factory runs never flag one.
    m_bNewCalibReady = bIsCalibTrue && m_ucCalibKind == 1 ? 1 : 0;
    return bIsCalibTrue;
}

bool CDlgSensorCalibration::Calib_IsNewCalibReady()
{
    // Only a computation of the running sequence is written; one that completed after its reading was
    // given up is not.
    const bool bReady = m_bNewCalibReady == 1 && !Engine().COM_IsCalibIdle();
    // The flag is read once: each query clears it, so the engine sees a computation at most once.
    m_bNewCalibReady = 0;
    return bReady;
}

bool CDlgSensorCalibration::Calib_IsUncertaintyConfirmed()
{
    const bool bConfirmed = m_bUncertaintyConfirmed == 1;
    // Like the ready flag, this confirmation is cleared by reading it.
    m_bUncertaintyConfirmed = 0;
    return bConfirmed;
}

void CDlgSensorCalibration::Calib_GetBlockValues(int& iCalib23, int& iCalib25)
{
    // Channel A's digits go to the first output and channel B's to the second.
    iCalib23 = m_iDigitsA;
    iCalib25 = m_iDigitsB;
}

CDlgCalibMsgGetValueZero* CDlgSensorCalibration::OpenZeroDialog() const
{
    // The pointer alone is not enough, because it is set before DoModal creates the window and
    // kept after the window closes.
    return m_pZeroDialog != nullptr && m_pZeroDialog->GetSafeHwnd() ? m_pZeroDialog : nullptr;
}

CDlgCalibMsgGetValueEnd* CDlgSensorCalibration::OpenEndDialog() const
{
    return m_pEndDialog != nullptr && m_pEndDialog->GetSafeHwnd() ? m_pEndDialog : nullptr;
}

void CDlgSensorCalibration::CalibZero_CloseFromProtocol()
{
    // When no zero dialog is open the protocol's close request does nothing.
    if (CDlgCalibMsgGetValueZero* pZero = OpenZeroDialog())
        pZero->CloseFromProtocol();
}

void CDlgSensorCalibration::CalibEnd_CloseFromProtocol()
{
    if (CDlgCalibMsgGetValueEnd* pEnd = OpenEndDialog())
        pEnd->CloseFromProtocol();
}
