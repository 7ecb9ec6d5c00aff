/*
 * Turns the raw counts in the port's measured-value record into the value, extremes and tare shown
 * in two channel panes, and runs the start/stop trigger on the same samples. ProcessMeasuredValues
 * is the entry point: depending on the reason, it either takes a new sample or only refreshes the
 * fields. For a new sample, ComputeValue scales it, averages it in the channel's mean ring,
 * applies the sign and the tare, and then ProcessChannel tests the trigger, widens the extremes
 * and writes the changed fields. Every path shares the record in m_port and the settings in
 * m_sChannel; SetupChannels fills m_sChannel from the unit tables and the sensor record, and
 * StoreDisplaySettings writes it back. Pane commands pressed after a stop, while the run's last
 * records are still coming, are queued and then replayed by TakeDeferredPaneCommands.
 */
#include "measurement/CValuePipeline.h"

#include "framework/CFlagScope.h"
#include "measurement/CChannelPaneFields.h"
#include "measurement/CDisplayHelper.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/CMeasureHost.h"
#include "measurement/CMovingAverageRing.h"
#include "measurement/CPipelineClock.h"
#include "measurement/CPipelineDiagram.h"
#include "measurement/CPipelinePanel.h"
#include "measurement/CUnitTable.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurePanelState.h"
#include "measurement/MeasurementConstants.h"
#include "protocol/CComPort.h"
#include "protocol/CComPortHost.h"
#include "protocol/Language.h"
#include "protocol/ProtocolConstants.h"

#include <climits>
#include <cmath>
#include <utility>

namespace
{
// Reset marks for the extremes: any finite value lies below MIN_RESET and above MAX_RESET, so the
// next TakeValueIntoExtremes replaces a mark.
constexpr double MIN_RESET = 1e99;
constexpr double MAX_RESET = -1e99;
// Markers that SetupChannel stores in a channel's iUnitId slots in place of a string id.
constexpr int UNIT_ID_UNKNOWN_CODE = -6;
constexpr int UNIT_ID_SOFTWARE_SCALING = 1;
constexpr int UNIT_ID_AFTER_DIGITAL_INPUT = -7;
constexpr int DEFAULT_MEAN_CODE = 2;
constexpr int DEFAULT_AVERAGING_COUNT = 1;
constexpr int DEFAULT_RATE_CODE = 6;
constexpr int FULL_SCALE_NOT_ADJUSTED = 2;

// One channel's part of the protocol's measured-value record.
struct ChannelValues
{
    // These are references into one channel's fields of the record, so even a const ChannelValues
    // writes through to the record.
    int& iRaw;
    int& iPrevious;
    double& dScale;
    double& dValue;
    double& dShownValue;
    double& dTare;
    double& dShownTare;
    double& dMin;
    double& dShownMin;
    double& dMax;
    double& dShownMax;

    // An unset extreme (its reset mark) is shown as the value, as after a reset outside a run: no mark is
    // ever shown.
    double MaxToShow() const { return dMax == MAX_RESET ? dValue : dMax; }
    double MinToShow() const { return dMin == MIN_RESET ? dValue : dMin; }
    // A reset mark is always replaced, because any finite value compares past it; otherwise an
    // extreme widens only when the value goes beyond it.
    void TakeValueIntoExtremes() const
    {
        if (dMax < dValue)
            dMax = dValue;
        if (dMin > dValue)
            dMin = dValue;
    }
};

// Channel 0 is A; any other index gives B's fields.
ChannelValues ValuesOf(MeasuredValuesStruct& m, int iChannel)
{
    if (iChannel == 0)
        return {m.iValueA,     m.iPrevA, m.dScaleA,    m.dValueA, m.dShownValueA, m.dTareA,
                m.dShownTareA, m.dMinA,  m.dShownMinA, m.dMaxA,   m.dShownMaxA};
    return {m.iValueB,     m.iPrevB, m.dScaleB,    m.dValueB, m.dShownValueB, m.dTareB,
            m.dShownTareB, m.dMinB,  m.dShownMinB, m.dMaxB,   m.dShownMaxB};
}

// The count of values to take, truncated; counts beyond the int range stop never or at once.
int CountLimit(double dCount)
{
    // The negated tests also catch NaN, which never stops (INT_MAX). Examples: 12.7 gives 12, 1e12
    // gives INT_MAX, and -1e12 gives INT_MIN, which any point count reaches at once.
    if (!(dCount < static_cast<double>(INT_MAX)))
        return INT_MAX;
    if (!(dCount > static_cast<double>(INT_MIN)))
        return INT_MIN;
    return static_cast<int>(dCount);
}

// A NaN or infinite scaling factor becomes 0 before it reaches a unit slot.
double FiniteOrZero(double d)
{
    return std::isfinite(d) ? d : 0.0;
}
} // namespace

// m_pHost and m_pClock start on objects that always exist, so neither is ever null. The mean and
// reduce rings start with one slot, and the four calibration rings with CALIB_RING_SIZE.
CValuePipeline::CValuePipeline(CComPort& port)
    : m_port(port), m_pHost(&CMeasureHost::None()), m_pClock(&CPipelineClock::System())
{
    for (auto& pList : m_pMeanList)
        pList = std::make_unique<CMovingAverageRing>(1);
    for (auto& pList : m_pReduceList)
        pList = std::make_unique<CMovingAverageRing>(1);
    for (auto& pList : m_pCalibList)
        pList = std::make_unique<CMovingAverageRing>(CALIB_RING_SIZE);
    ResetChannelStructs();
}

CValuePipeline::~CValuePipeline() = default;

CValuePipeline& CValuePipeline::None()
{
    // A single pipeline on its own port, made on the first call and shared by every caller.
    static CComPort s_engine;
    static CValuePipeline s_none(s_engine);
    return s_none;
}

// Nothing is checked here; IsAttached later tells whether all five pointers were given.
void CValuePipeline::Attach(CMeasureHost& host, MeasureAdjustStruct* psMeasureAdjust, CPipelinePanel* pPanel,
                            CChannelPaneFields* pChannelA, CChannelPaneFields* pChannelB,
                            CPipelineDiagram* pDiagram)
{
    m_pHost = &host;
    m_psMeasureAdjust = psMeasureAdjust;
    m_pPanel = pPanel;
    m_pChannelPane[0] = pChannelA;
    m_pChannelPane[1] = pChannelB;
    m_pDiagram = pDiagram;
}

void CValuePipeline::SetClock(CPipelineClock* pClock)
{
    // A null clock brings back the system clock, so m_pClock is never null.
    m_pClock = pClock ? pClock : &CPipelineClock::System();
}

bool CValuePipeline::IsAttached() const
{
    // The host is not tested, because m_pHost is never null.
    return m_psMeasureAdjust && m_pPanel && m_pChannelPane[0] && m_pChannelPane[1] && m_pDiagram;
}

// ---- Values

void CValuePipeline::ProcessMeasuredValues(unsigned uiReason)
{
    // Until Attach has supplied every pointer, each reason is dropped, including REASON_INIT's
    // reset of the record.
    if (!IsAttached())
        return;
    const MeasurePanelState& panel = m_pPanel->GetPanelState();
    const int iLanguage = m_pHost->GetLanguageOffset();
    switch (uiReason)
    {
        case REASON_STREAM:
            // Once a triggered measurement has reached its duration, its records only test the stop.
            if (m_psMeasureAdjust->iStopSource == MeasureAdjustStruct::STOP_DURATION && m_bDurationReached &&
                panel.bTriggerActive)
            {
                EvaluateTrigger(0);
                return;
            }
            // Outside a run, each streamed record clears the countdown first, so that shows() can
            // write its fields at once.
            if (!panel.bRunning)
                m_port.COM_ClearDisplayCountdown();
            ProcessChannels(Step::NewSample, iLanguage, true);
            return;
        case REASON_SINGLE:
        {
            // A value asked for by itself is shown whatever the fields' ready flags say: none follows soon
            // that would show it instead.
            const CFlagScope single(m_bSingleValue);
            m_port.COM_ClearDisplayCountdown();
            ProcessChannels(Step::NewSample, iLanguage, true);
            return;
        }
        // REASON_INIT resets the port's record before the refresh rebuilds value, extremes and
        // tare from its raw counts.
        case REASON_INIT:
            m_port.COM_ResetMeasuredValues();
            [[fallthrough]];
        case REASON_REFRESH:
        case REASON_LANGUAGE:
            RefreshChannel(0, iLanguage, uiReason == REASON_LANGUAGE);
            RefreshChannel(1, iLanguage, uiReason == REASON_LANGUAGE);
            return;
        case REASON_MIN_MAX:
        case REASON_TARE:
            // During a run, also once it is stopped until its last records have come, the current sample was
            // taken already: only the fields follow the change.
            if (m_pPanel->IsRunUnderWay())
            {
                ProcessChannels(Step::FieldsOnly, iLanguage, false);
                return;
            }
            m_port.COM_ClearDisplayCountdown();
            // A tare restarts both mean rings at one slot, so the re-taken sample is not averaged
            // with samples from the old tare. The rings keep one slot until ResetMeanLists(0), 4
            // or 5 sizes them from the mean code again.
            if (uiReason == REASON_TARE)
                ResetMeanLists(1);
            // A tare takes the current raw sample again. A min/max reset only refreshes the fields
            // (NoNewValue), so the value field is not rewritten.
            ProcessChannels(uiReason == REASON_TARE ? Step::NewSample : Step::NoNewValue, iLanguage, true);
            return;
        default:
            return;
    }
}

// The run flag is cleared even when nothing is attached, so the first record of the next run still
// counts as the run's first sample.
void CValuePipeline::ResetRunExtremes()
{
    m_port.COM_ResetMeasuredValues();
    m_bRunSampleTaken = false;
    if (!IsAttached())
        return;
    // The run's first record may be a while coming: meanwhile the fields show no earlier run's extremes.
    const int iLanguage = m_pHost->GetLanguageOffset();
    ShowExtremes(0, iLanguage);
    ShowExtremes(1, iLanguage);
}

void CValuePipeline::ProcessChannels(Step step, int iLanguage, bool bHandOver)
{
    MeasuredValuesStruct& m = m_port.m_sMeasuredValues;
    // The previous raw counts are saved on every step, including steps that compute no value.
    m.iPrevA = m.iValueA;
    m.iPrevB = m.iValueB;
    // Both values before either channel's trigger: a start event takes the sample into both channels'
    // extremes.
    if (step != Step::NoNewValue)
    {
        ComputeValue(0, step);
        ComputeValue(1, step);
    }
    ProcessChannel(0, step, iLanguage);
    ProcessChannel(1, step, iLanguage);
    // From the run's first new sample on, pane commands during the run also widen the extremes.
    if (step == Step::NewSample)
        m_bRunSampleTaken = true;
    // MIN_MAX and TARE during a run pass false, so a pane command in a run never hands a pair to
    // the host.
    if (bHandOver)
        m_pHost->RecordValuePair(m.dValueA, m.dValueB);
}

// Scaled, averaged (a new sample joins the ring, otherwise the ring's mean is taken as it is), signed and
// tared.
void CValuePipeline::ComputeValue(int iChannel, Step step)
{
    // Example: raw 1000 at scale 0.01 is 10.0, and a one-slot ring averages it to 10.0. Sign code
    // 1 then gives -10.0, and a tare of 2.0 leaves -12.0. Without a new sample, an empty ring
    // leaves raw times scale.
    const ChannelValues v = ValuesOf(m_port.m_sMeasuredValues, iChannel);
    CMovingAverageRing& ring = *m_pMeanList[iChannel];
    double dValue = static_cast<double>(v.iRaw) * v.dScale;
    if (step == Step::NewSample)
    {
        ring.AddValue(dValue);
        ring.GetAverage(&dValue);
    }
    else if (ring.GetFilled() > 0)
        ring.GetAverage(&dValue);
    if (m_sChannel[iChannel].iSign == 1)
        dValue = -dValue;
    v.dValue = dValue - v.dTare;
}

void CValuePipeline::ProcessChannel(int iChannel, Step step, int iLanguage)
{
    const ChannelValues v = ValuesOf(m_port.m_sMeasuredValues, iChannel);
    CChannelPaneFields& pane = *m_pChannelPane[iChannel];
    // The trigger may clear the countdown, so it is read at each field.
    const int& iCountdown = m_port.m_iDisplayCountdown;
    // A field is written only when its value differs from what it shows, the field is ready or a
    // single value is being shown, and the countdown is zero.
    auto shows = [&](int iField, double dValue, double dShown)
    { return dValue != dShown && (m_bSingleValue || pane.IsFieldReady(iField)) && iCountdown == 0; };
    // The trigger runs before any field is written, so a start or stop it fires, and any countdown
    // it clears, already apply to this sample.
    if (step == Step::NewSample)
        EvaluateTrigger(iChannel);
    // A min/max reset outside a run (NoNewValue) leaves the value field alone.
    if (step != Step::NoNewValue && shows(CChannelPaneFields::FIELD_VALUE, v.dValue, v.dShownValue))
    {
        v.dShownValue = v.dValue;
        pane.SetValueText(FieldText(iChannel, v.dValue, iLanguage));
    }
    // A pane command before the run's first sample recomputes the value shown before the run: no record
    // brought it, so the run's extremes stay unset.
    if (step != Step::FieldsOnly || m_bRunSampleTaken)
        v.TakeValueIntoExtremes();
    // A reset mark shows as the current value. TakeValueIntoExtremes above has already replaced
    // the mark, except on a FieldsOnly step before the run's first sample.
    if (shows(CChannelPaneFields::FIELD_MAX, v.MaxToShow(), v.dShownMax))
    {
        v.dShownMax = v.MaxToShow();
        pane.SetMaxText(FieldText(iChannel, v.dShownMax, iLanguage));
    }
    if (shows(CChannelPaneFields::FIELD_MIN, v.MinToShow(), v.dShownMin))
    {
        v.dShownMin = v.MinToShow();
        pane.SetMinText(FieldText(iChannel, v.dShownMin, iLanguage));
    }
    if (shows(CChannelPaneFields::FIELD_TARE, v.dTare, v.dShownTare))
    {
        v.dShownTare = v.dTare;
        pane.SetTareText(FieldText(iChannel, v.dTare, iLanguage));
    }
}

// All four fields are written whatever their ready flags and the countdown say. A language switch
// keeps value, minimum and maximum and shows them in the new language.
void CValuePipeline::RefreshChannel(int iChannel, int iLanguage, bool bKeepValues)
{
    const ChannelValues v = ValuesOf(m_port.m_sMeasuredValues, iChannel);
    const ChannelSettingsStruct& channel = m_sChannel[iChannel];
    // The value is recomputed straight from the raw counts without the mean ring, so a refresh
    // shows the unaveraged value, and the extremes restart at it.
    if (!bKeepValues)
    {
        double dValue = static_cast<double>(v.iRaw) * v.dScale;
        if (channel.iSign == 1)
            dValue = -dValue;
        v.dValue = dValue - v.dTare;
        v.dMax = v.dValue;
        v.dMin = v.dValue;
    }
    v.dShownValue = v.dValue;
    v.dShownTare = v.dTare;
    CChannelPaneFields& pane = *m_pChannelPane[iChannel];
    pane.SetValueText(FieldText(iChannel, v.dShownValue, iLanguage));
    ShowExtremes(iChannel, iLanguage);
    pane.SetTareText(FieldText(iChannel, v.dShownTare, iLanguage));
}

// Both extremes' fields at once, whatever their ready flags and the countdown say.
void CValuePipeline::ShowExtremes(int iChannel, int iLanguage)
{
    const ChannelValues v = ValuesOf(m_port.m_sMeasuredValues, iChannel);
    CChannelPaneFields& pane = *m_pChannelPane[iChannel];
    v.dShownMax = v.MaxToShow();
    v.dShownMin = v.MinToShow();
    pane.SetMaxText(FieldText(iChannel, v.dShownMax, iLanguage));
    pane.SetMinText(FieldText(iChannel, v.dShownMin, iLanguage));
}

CString CValuePipeline::FieldText(int iChannel, double dValue, int iLanguage) const
{
    return CMeasureAdjustHelpers::FormatNumber(dValue, m_sChannel[iChannel].iDecimals, iLanguage);
}

void CValuePipeline::ResetMeanLists(unsigned uiHow)
{
    auto fromMeanCode = [this](int iChannel) {
        ResizeList(*m_pMeanList[iChannel],
                   CMeasureAdjustHelpers::GetMeanFactor(m_sChannel[iChannel].iMeanCode));
    };
    // uiHow 0 sizes both mean rings from their mean codes and all three reduce rings from the
    // averaging count (at least 1), and restarts each reduce count at 1. uiHow 1 shrinks both mean
    // rings to one slot; 2 and 3 shrink channel A's or B's; 4 and 5 resize A's or B's from its
    // mean code; any other value does nothing. Example: 3 selects m_pMeanList[1].
    switch (uiHow)
    {
        case 0:
            fromMeanCode(0);
            fromMeanCode(1);
            for (int i = 0; i < 3; ++i)
            {
                m_iReduceSize[i] = m_iAveragingCount > 1 ? m_iAveragingCount : 1;
                m_iReduceCount[i] = 1;
                ResizeList(*m_pReduceList[i], m_iReduceSize[i]);
            }
            break;
        case 1:
            ResizeList(*m_pMeanList[0], 1);
            ResizeList(*m_pMeanList[1], 1);
            break;
        case 2:
        case 3:
            ResizeList(*m_pMeanList[uiHow - 2], 1);
            break;
        case 4:
        case 5:
            fromMeanCode(static_cast<int>(uiHow) - 4);
            break;
        default:
            break;
    }
}

void CValuePipeline::ResizeList(CMovingAverageRing& ring, int iSize)
{
    ring.Clear();
    ring.SetSize(iSize);
}

bool CValuePipeline::ReduceValue(int iIndex, double dValue, double* pdOut)
{
    // An index outside the three reduce rings returns false and leaves *pdOut unwritten.
    if (iIndex < 0 || iIndex > 2)
        return false;
    const int iSize = m_iReduceSize[iIndex];
    // A single slot passes the value straight through without touching the ring.
    if (iSize == 1)
    {
        *pdOut = dValue;
        return true;
    }
    CMovingAverageRing& ring = *m_pReduceList[iIndex];
    ring.AddValue(dValue);
    // Example with size 3, once the host has seen its first pair: calls one and two add their
    // values, raise the count to 2 and then 3, and return false. Call three adds its value, finds
    // 3 not below 3, writes the ring's mean and restarts the count at 1. Before the first pair the
    // count never rises, so values fill the ring but none is returned.
    if (m_iReduceCount[iIndex] < iSize)
    {
        if (IsValueListActive())
            ++m_iReduceCount[iIndex];
        return false;
    }
    ring.GetAverage(pdOut);
    m_iReduceCount[iIndex] = 1;
    return true;
}

bool CValuePipeline::IsValueListActive()
{
    return m_pHost->IsFirstPairSeen();
}

void CValuePipeline::ResetCalibLists()
{
    for (auto& pList : m_pCalibList)
        ResizeList(*pList, CALIB_RING_SIZE);
}

void CValuePipeline::AddCalibSample(double dRawA, double dRawB, double dValueA, double dValueB)
{
    // Rings 0 to 3 hold raw A, raw B, value A and value B. GetCalibAverages reports them in that
    // order, together with each ring's fill count.
    m_pCalibList[0]->AddValue(dRawA);
    m_pCalibList[1]->AddValue(dRawB);
    m_pCalibList[2]->AddValue(dValueA);
    m_pCalibList[3]->AddValue(dValueB);
}

CalibRingAverages CValuePipeline::GetCalibAverages() const
{
    CalibRingAverages averages;
    for (int i = 0; i < 4; ++i)
    {
        m_pCalibList[i]->GetAverage(&averages.adAverage[i]);
        averages.aiCount[i] = m_pCalibList[i]->GetFilled();
    }
    return averages;
}

// ---- Trigger

// Exactly one condition is tested: this channel's start or stop threshold, else (channel A only) the
// first shown value, the start time, the duration or the count.
void CValuePipeline::EvaluateTrigger(int iIndex)
{
    if (!m_pPanel->GetPanelState().bTriggerActive)
        return;
    const MeasureAdjustStruct& s = *m_psMeasureAdjust;
    const MeasuredValuesStruct& m = m_port.m_sMeasuredValues;
    const double dValue = iIndex == 0 ? m.dValueA : m.dValueB;
    // Because iSource is the index plus one, sources 1 and 2 are the thresholds of channels A and
    // B. The time, duration and count branches are reached only from channel A's records.
    const int iSource = iIndex + 1;
    auto takeFirstValue = [this]
    {
        // The countdown is cleared only while m_bTrgFirstValuePending is set, and the flag is then
        // dropped, so later records that wait for the start leave the countdown alone.
        if (!m_bTrgFirstValuePending)
            return;
        m_port.COM_ClearDisplayCountdown();
        m_bTrgFirstValuePending = 0;
    };
    // If the channel is the start source but the run has already started, the test falls through
    // to the stop test. A channel B record that matches neither source returns without any test.
    if (s.iStartSource == iSource && !m_bTrgStarted)
    {
        takeFirstValue();
        if (TriggerCrossed(dValue, s.iStartDirection, m_dTrgStartValue, m_dTrgStartHysteresis,
                           m_bTrgStartArmed))
            TriggerStart();
    }
    else if (s.iStopSource == iSource && m_bTrgStarted)
    {
        if (TriggerCrossed(dValue, s.iStopDirection, m_dTrgStopValue, m_dTrgStopHysteresis, m_bTrgStopArmed))
            TriggerStop();
    }
    else if (iIndex != 0)
        return;
    else if (s.iStartSource == MeasureAdjustStruct::SOURCE_OFF && !m_bTrgStarted)
        takeFirstValue();
    else if (s.iStartSource == MeasureAdjustStruct::START_SYSTEM_TIME && !m_bTrgStarted)
    {
        takeFirstValue();
        if (m_pClock->Now() >= s.tStartTime)
            TriggerStart();
    }
    else if (s.iStopSource == MeasureAdjustStruct::STOP_DURATION && m_bTrgStarted)
    {
        // The start time counts as reached when equal, but the duration stops only once strictly
        // exceeded. Example: started at 100 with m_iDurationSeconds 10, m_tMeasureEnd is 110, and
        // the first record after 110 stops the run.
        if (m_pClock->Now() > m_tMeasureEnd)
            TriggerStop();
    }
    else if (s.iStopSource == MeasureAdjustStruct::STOP_COUNT && m_bTrgStarted)
    {
        // Example: a count of 12.7 stops the run once 12 points are in use.
        if (PointsInUse() >= CountLimit(s.dCount))
            TriggerStop();
    }
}

// Arms when the value was beyond threshold and hysteresis on the far side; fires when armed and the
// threshold is reached.
bool CValuePipeline::TriggerCrossed(double dValue, int iDirection, double dThreshold, double dHysteresis,
                                    BYTE& bArmed) const
{
    // Example over-run with threshold 10 and hysteresis 2: a value of 7 (at most 8) arms the
    // trigger, and a later 10.5 fires it. A value first seen at 9 never arms it, so a later 12
    // does not fire. This method only ever sets bArmed, and an unknown direction neither arms nor
    // fires.
    if (iDirection == MeasureAdjustStruct::DIRECTION_OVER_RUN)
    {
        if (dValue <= dThreshold - dHysteresis)
            bArmed = 1;
        return dValue >= dThreshold && bArmed;
    }
    if (iDirection == MeasureAdjustStruct::DIRECTION_UNDER_RUN)
    {
        if (dValue >= dThreshold + dHysteresis)
            bArmed = 1;
        return dValue <= dThreshold && bArmed;
    }
    return false;
}

// The start resets the run's extremes: the sample that fired it is the run's first, in both channels, also
// in channel A's when channel B fired it.
void CValuePipeline::TriggerStart()
{
    m_pPanel->SetStartMarker(m_bStartedByOperator);
    m_pPanel->OnBtnMeasureStart();
    m_bTrgStarted = 1;
    // The end time is fixed here from the clock and m_iDurationSeconds; the duration stop in
    // EvaluateTrigger compares the clock against it.
    m_tMeasureEnd = m_pClock->Now() + m_iDurationSeconds;
    MeasuredValuesStruct& m = m_port.m_sMeasuredValues;
    ValuesOf(m, 0).TakeValueIntoExtremes();
    ValuesOf(m, 1).TakeValueIntoExtremes();
}

void CValuePipeline::TriggerStop()
{
    m_pPanel->OnBtnMeasureStop();
    m_bTrgStarted = 0;
    // Clearing the countdown lets shows() write fields again after the stop.
    m_port.COM_ClearDisplayCountdown();
}

// The points of the curve in use: Y1, or Y2 when Y1 is off.
int CValuePipeline::PointsInUse()
{
    const MeasureAdjustStruct& s = *m_psMeasureAdjust;
    // The count stop compares this number against the adjusted count.
    const bool bY1 = s.iAxisY1 != MeasureAdjustStruct::AXIS_OFF && s.bAxisY1Shown != 0;
    return bY1 ? m_pDiagram->GetPointsY1() : m_pDiagram->GetPointsY2();
}

// ---- Pane commands

// The button toggled the tare: off, or the channel's value without a tare (a tare is on only after the
// button was pressed while it was off, so the value is net of no tare then, unless the presses were
// deferred).
void CValuePipeline::OnTara(int iChannel)
{
    if (DefersPaneCommand(DeferredPaneCommand::Kind::Tare, iChannel))
        return;
    const ChannelValues v = ValuesOf(m_port.m_sMeasuredValues, iChannel);
    // Example with bTareOff clear: a value of 5.0 with tare 0 sets the tare to 5.0, so the
    // REASON_TARE recompute shows 0.0. With bTareOff set, the tare becomes 0 and the gross value
    // is shown. OnTara itself never changes bTareOff.
    v.dTare = m_sChannel[iChannel].bTareOff ? 0.0 : v.dValue + v.dTare;
    ProcessMeasuredValues(REASON_TARE);
}

void CValuePipeline::ResetMin(int iChannel)
{
    if (DefersPaneCommand(DeferredPaneCommand::Kind::MinReset, iChannel))
        return;
    ValuesOf(m_port.m_sMeasuredValues, iChannel).dMin = MIN_RESET;
    ProcessMeasuredValues(REASON_MIN_MAX);
}

void CValuePipeline::ResetMax(int iChannel)
{
    if (DefersPaneCommand(DeferredPaneCommand::Kind::MaxReset, iChannel))
        return;
    ValuesOf(m_port.m_sMeasuredValues, iChannel).dMax = MAX_RESET;
    ProcessMeasuredValues(REASON_MIN_MAX);
}

bool CValuePipeline::DefersPaneCommand(DeferredPaneCommand::Kind eKind, int iChannel)
{
    // Commands are deferred only after a stop while the run's last records are still coming; while
    // running, or when idle, a command acts at once. The button state is stored with each press so
    // that the replay can restore it.
    if (!IsAttached() || m_pPanel->GetPanelState().bRunning || !m_pPanel->IsRunUnderWay())
        return false;
    m_deferred.push_back({eKind, iChannel, m_sChannel[iChannel].bTareOff});
    return true;
}

// Each press as it would have been taken then: a Tara with the button's state after it, which leaves the
// state of the last press.
void CValuePipeline::TakeDeferredPaneCommands()
{
    // std::exchange empties m_deferred before the loop, so a replayed command that is deferred
    // again joins a fresh queue instead of the one being walked.
    for (const DeferredPaneCommand& command : std::exchange(m_deferred, {}))
    {
        switch (command.eKind)
        {
            case DeferredPaneCommand::Kind::Tare:
                m_sChannel[command.iChannel].bTareOff = command.bTareOff;
                OnTara(command.iChannel);
                break;
            case DeferredPaneCommand::Kind::MinReset:
                ResetMin(command.iChannel);
                break;
            case DeferredPaneCommand::Kind::MaxReset:
                ResetMax(command.iChannel);
                break;
        }
    }
}

// ---- Channel records

void CValuePipeline::SetupChannels(BYTE ucMode, SensorStruct* psSensor)
{
    // Mode 0 clears the channel settings when no sensor is there. Mode 1 builds them from a sensor
    // record: psSensor, or the port's own record when psSensor is null. Any other mode does
    // nothing.
    if (ucMode == 0)
    {
        // The channels shown stay those of the measurement set up: no pane comes or goes while no sensor
        // is there; the next sensor's set-up brings its own.
        const BYTE abShown[2] = {m_sChannel[0].byShown, m_sChannel[1].byShown};
        // ResetChannelStructs sets both shown bytes to 1, which is why they are saved beforehand
        // and put back afterwards.
        ResetChannelStructs();
        m_sChannel[0].byShown = abShown[0];
        m_sChannel[1].byShown = abShown[1];
        // Another sensor may follow: no tare is carried over to it, nor a command pressed for this one.
        m_deferred.clear();
        MeasuredValuesStruct& m = m_port.m_sMeasuredValues;
        m.dTareA = 0.0;
        m.dTareB = 0.0;
        for (int iChannel : {0, 1})
        {
            m_sChannel[iChannel].bTareOff = 1;
            // Also a Tara pressed since the run's stop and dropped here: the button says that none is
            // applied.
            if (m_pChannelPane[iChannel] != nullptr)
                m_pChannelPane[iChannel]->ShowTareCaption(true);
        }
    }
    else if (ucMode == 1)
    {
        // SetupChannel never touches iFullScaleCount, so the full-scale counts are set separately
        // here.
        SetChannelFullScaleCounts(psSensor);
        SetupChannelsFromSensor(psSensor);
    }
}

void CValuePipeline::ResetChannelStructs()
{
    ResetChannelStruct(m_sChannel, 0);
    ResetChannelStruct(m_sChannel, 1);
}

ChannelSettingsStruct* CValuePipeline::ResetChannelStruct(ChannelSettingsStruct* psFirst, int iChannel)
{
    // Resets one channel's unit slots and settings. Whichever index is given, it also resets the
    // shared averaging count and rate code and sets both channels' shown bytes. iFullScaleCount,
    // dBaseCountFactor and bTareOff keep their values.
    ChannelSettingsStruct& c = psFirst[iChannel];
    for (int i = 0; i < CHANNEL_UNIT_SLOTS; ++i)
    {
        c.iUnitId[i] = 0;
        c.strUnit[i] = "n.a.";
        c.dUnitFactor[i] = 0.0;
    }
    c.iUnitCount = 0;
    c.dRangeEndValue = 0.0;
    c.cTypeClass = 0;
    c.iSelectedUnit = 0;
    c.dCountFactor = 1.0;
    c.iDecimals = 0;
    c.iMeanCode = 0;
    c.iSign = 0;
    c.bAvailable = 0;
    m_iAveragingCount = DEFAULT_AVERAGING_COUNT;
    m_iMeasuringRate = DEFAULT_RATE_CODE;
    psFirst[0].byShown = 1;
    psFirst[1].byShown = 1;
    return psFirst;
}

void CValuePipeline::SetChannelFullScaleCounts(SensorStruct* psSensor)
{
    // The values come from psSensor when it is given, but the adjustment kind always comes from
    // the port's own sensor record. An unknown adjustment kind leaves both counts at 0.
    const SensorStruct& sRecord = psSensor ? *psSensor : m_port.m_sSensor;
    m_sChannel[0].iFullScaleCount = 0;
    m_sChannel[1].iFullScaleCount = 0;
    switch (m_port.m_sSensor.ucAdjustment)
    {
        case ADJUSTMENT_NONE:
            m_sChannel[0].iFullScaleCount = FULL_SCALE_NOT_ADJUSTED;
            m_sChannel[1].iFullScaleCount = FULL_SCALE_NOT_ADJUSTED;
            break;
        case ADJUSTMENT_FACTORY:
            m_sChannel[0].iFullScaleCount = sRecord.sFactoryCalib.iCalib23;
            m_sChannel[1].iFullScaleCount = sRecord.sFactoryCalib.iCalib25;
            break;
        case ADJUSTMENT_USER:
            m_sChannel[0].iFullScaleCount = sRecord.sUserCalib.iCalib23;
            m_sChannel[1].iFullScaleCount = sRecord.sUserCalib.iCalib25;
            break;
        default:
            break;
    }
}

void CValuePipeline::SetupChannelsFromSensor(SensorStruct* psSensor)
{
    SensorStruct& s = psSensor ? *psSensor : m_port.m_sSensor;
    // An unread software configuration is zeroed first, so the args below carry zeros instead of
    // whatever the record held.
    ClearUnreadSoftwareConfig(&s);
    const int iLanguage = m_pHost->GetLanguageOffset();
    for (int i = 0; i < 2; ++i)
    {
        ChannelSetupArgs args;
        args.iChannel = i;
        args.cTypeClass = static_cast<char>(i == 0 ? s.ucTypeClassA : s.ucTypeClassB);
        args.dRangeEndValue = i == 0 ? s.dRangeA : s.dRangeB;
        args.iRangeCode = i == 0 ? s.iRangeCodeA : s.iRangeCodeB;
        args.strSwUnit = i == 0 ? s.strSwUnitA : s.strSwUnitB;
        args.dSwScale = i == 0 ? s.dSwScaleA : s.dSwScaleB;
        args.iDecimals = i == 0 ? s.ucDecimalsA : s.ucDecimalsB;
        args.iUnit = i == 0 ? s.ucUnitA : s.ucUnitB;
        args.iMeanCode = i == 0 ? s.ucMeanCodeA : s.ucMeanCodeB;
        args.iSign = i == 0 ? s.ucSignA : s.ucSignB;
        args.iAveragingCount = s.iAveragingCount;
        args.iRateCode = s.iMeasuringRateCode;
        // Both shown bytes go into each channel's call, because SetupChannel writes both channels'
        // shown bytes each time it runs.
        args.byShownA = s.ucDisplayA;
        args.byShownB = s.ucDisplayB;
        args.psChannel = m_sChannel;
        args.iLanguageOffset = iLanguage;
        args.psSensor = &s;
        SetupChannel(args);
    }
}

bool CValuePipeline::IsStatorQbx5(const SensorStruct& sSensor) const
{
    return sSensor.ucStatorType == 5 && sSensor.ucInterfaceKind == 1;
}

void CValuePipeline::SetupChannel(const ChannelSetupArgs& args)
{
    const SensorStruct& sConnected = m_port.m_sSensor;
    // The stator check, the digital input, the scaling flags and the configuration-valid flag all
    // come from the port's connected sensor, even when args.psSensor is a different record.
    const bool bQbx5 = IsStatorQbx5(sConnected);
    const bool bDigitalInput = bQbx5 && sConnected.ucNoDigitalInput == 0;
    const bool bChannelB = args.iChannel == 1;
    ChannelSettingsStruct* psChannel = args.psChannel;
    ChannelSettingsStruct& c = psChannel[bChannelB ? 1 : 0];
    c.dRangeEndValue = args.dRangeEndValue;
    c.cTypeClass = args.cTypeClass;

    const CUnitTable& table = CUnitTable::ForTypeClass(args.cTypeClass);
    int iCount = 0;
    // Codes past the table's end keep factor 1.0 from CodeToId but are marked UNIT_ID_UNKNOWN_CODE
    // with "n.a.". A string that fails to load leaves the slot's previous text. iCount ends one
    // past the last table code.
    for (int iCode = 0; iCode < CHANNEL_UNIT_SLOTS; ++iCode)
    {
        const int iId = table.CodeToId(iCode, &c.dUnitFactor[iCode]);
        if (iId < 0)
        {
            c.iUnitId[iCode] = UNIT_ID_UNKNOWN_CODE;
            c.strUnit[iCode] = "n.a.";
            continue;
        }
        c.iUnitId[iCode] = iId;
        CString strUnit;
        if (strUnit.LoadString(static_cast<UINT>(iId + args.iLanguageOffset)))
            c.strUnit[iCode] = strUnit;
        iCount = iCode + 1;
    }

    c.iUnitCount = iCount;
    // The software-scaling unit takes the slot right after the table's units; when scaling is not
    // enabled, its factor is 0.
    const int iScalingSlot = iCount;
    c.iUnitId[iScalingSlot] = UNIT_ID_SOFTWARE_SCALING;
    const bool bScaling = (bChannelB ? sConnected.ucSwScalingB : sConnected.ucSwScalingA) != 0;
    c.strUnit[iScalingSlot] = bScaling ? args.strSwUnit : CString("n.a.");
    c.dUnitFactor[iScalingSlot] = bScaling ? FiniteOrZero(args.dSwScale) : 0.0;

    c.bAvailable = bChannelB && bQbx5 ? 0 : 1;

    const bool bQbx5WithoutInput = bQbx5 && !bDigitalInput;
    if (sConnected.ucSwCfgValid)
    {
        c.iDecimals = args.iDecimals;
        // A unit beyond the software-scaling slot is not one of this channel's.
        c.iSelectedUnit = args.iUnit >= 0 && args.iUnit <= iScalingSlot ? args.iUnit : 0;
        c.iMeanCode = args.iMeanCode;
        c.iSign = args.iSign;
        m_iAveragingCount = args.iAveragingCount;
        m_iMeasuringRate = args.iRateCode;
        // A stator without a digital input never offers channel B, and channel A is then offered
        // even when its shown byte says not offered.
        psChannel[0].byShown = bQbx5WithoutInput && args.byShownA == SHOWN_NOT_OFFERED ? 1 : args.byShownA;
        psChannel[1].byShown = bQbx5WithoutInput ? SHOWN_NOT_OFFERED : args.byShownB;
    }
    else
    {
        // Without a valid software configuration, the decimals and the unit code are derived from
        // the range text through CDisplayHelper. The scaling slot cannot be chosen here, because
        // the unit must be below iCount.
        CString strRange;
        CTervane_Send::TerSend_RangeCodeToText(strRange, static_cast<UINT>(args.iRangeCode));
        CDisplayHelper helper;
        helper.m_pMainFrame = m_pHost;
        int iUnitCode = 0;
        int iDecimals = 0;
        helper.FormatByTypeClass(args.iChannel, strRange, &args.cTypeClass, CDisplayHelper::MODE_FORMAT,
                                 nullptr, nullptr, nullptr, &iUnitCode, &iDecimals, nullptr);
        c.iDecimals = iDecimals;
        // A unit the table lacks (torque from 10^10 cN·m) selects the table's first unit.
        c.iSelectedUnit = iUnitCode >= 0 && iUnitCode < iCount ? iUnitCode : 0;
        c.iMeanCode = DEFAULT_MEAN_CODE;
        c.iSign = 0;
        m_iAveragingCount = DEFAULT_AVERAGING_COUNT;
        m_iMeasuringRate = DEFAULT_RATE_CODE;
        psChannel[0].byShown = 1;
        psChannel[1].byShown = bQbx5WithoutInput ? SHOWN_NOT_OFFERED : 1;
    }

    if (bChannelB && bDigitalInput)
    {
        // Channel B as a digital input gets the single unit "IN" and no table units. Slot 1 is
        // marked, and the scaling slot's factor is set to 1.0.
        c.strUnit[0] = "IN";
        c.iUnitCount = 0;
        c.iUnitId[0] = UNIT_ID_SOFTWARE_SCALING;
        c.iUnitId[1] = UNIT_ID_AFTER_DIGITAL_INPUT;
        c.dUnitFactor[iScalingSlot] = 1.0;
        c.iDecimals = 0;
        c.iSelectedUnit = 0;
        c.iMeanCode = 0;
        c.iSign = 0;
    }

    // A shown byte other than 0, 1 and 2 is taken as 1.
    const bool bUnknownShown = c.byShown > SHOWN_NOT_OFFERED;
    if (bUnknownShown)
        c.byShown = 1;
    if (m_psMeasureAdjust)
    {
        // A channel that is not offered is unchecked, disabled and hidden in the adjust settings.
        // The spare flag records that an unknown shown byte was corrected.
        const BYTE bOffered = c.byShown == SHOWN_NOT_OFFERED ? 0 : 1;
        MeasureAdjustStruct& s = *m_psMeasureAdjust;
        (bChannelB ? s.bCheckedB : s.bCheckedA) = bOffered;
        (bChannelB ? s.bEnabledB : s.bEnabledA) = bOffered;
        (bChannelB ? s.bVisibleB : s.bVisibleA) = bOffered;
        (bChannelB ? s.bSpareB : s.bSpareA) = bUnknownShown ? 1 : 0;
    }
    // The host's tree, and the sensor record when one is given, receive the corrected shown byte.
    m_pHost->SetChannelTreeState(args.iChannel, c.byShown);
    if (args.psSensor)
        (bChannelB ? args.psSensor->ucDisplayB : args.psSensor->ucDisplayA) = c.byShown;
}

void CValuePipeline::ClearUnreadSoftwareConfig(SensorStruct* psSensor)
{
    // A null record, or one whose software configuration was read, is left as it is.
    if (!psSensor || psSensor->ucSwCfgRead)
        return;
    SensorStruct& s = *psSensor;
    s.ucUnitA = s.ucUnitB = 0;
    s.ucDecimalsA = s.ucDecimalsB = 0;
    s.ucMeanCodeA = s.ucMeanCodeB = 0;
    s.ucSignA = s.ucSignB = 0;
    s.iMeasuringRateCode = 0;
    s.ucDisplayA = s.ucDisplayB = 0;
}

void CValuePipeline::AddSoftwareScalingUnit()
{
    const SensorStruct& s = m_port.m_sSensor;
    const bool bDigitalInput = IsStatorQbx5(s) && s.ucNoDigitalInput == 0;
    for (int i = 0; i < 2; ++i)
    {
        ChannelSettingsStruct& c = m_sChannel[i];
        // Channel B as a digital input is skipped, and so is any channel whose unit count IsSlot
        // rejects.
        if ((i == 1 && bDigitalInput) || !IsSlot(c.iUnitCount))
            continue;
        if ((i == 0 ? s.ucSwScalingA : s.ucSwScalingB) != 0)
            SetSoftwareScalingUnit(i, i == 0 ? s.dSwScaleA : s.dSwScaleB,
                                   i == 0 ? s.strSwUnitA : s.strSwUnitB);
        else
            c.dUnitFactor[c.iUnitCount] = 0.0;
    }
}

void CValuePipeline::StoreDisplaySettings()
{
    SensorStruct& s = m_port.m_sSensor;
    const ChannelSettingsStruct& a = m_sChannel[0];
    const ChannelSettingsStruct& b = m_sChannel[1];
    // Each setting is narrowed to a byte, so a selected unit of 300 would be stored as 44. These
    // bytes are what the valid-configuration branch of SetupChannel reads back.
    s.ucUnitA = static_cast<BYTE>(a.iSelectedUnit);
    s.ucUnitB = static_cast<BYTE>(b.iSelectedUnit);
    s.ucDecimalsA = static_cast<BYTE>(a.iDecimals);
    s.ucDecimalsB = static_cast<BYTE>(b.iDecimals);
    s.ucMeanCodeA = static_cast<BYTE>(a.iMeanCode);
    s.ucMeanCodeB = static_cast<BYTE>(b.iMeanCode);
    s.ucSignA = static_cast<BYTE>(a.iSign);
    s.ucSignB = static_cast<BYTE>(b.iSign);
    s.iAveragingCount = m_iAveragingCount;
    s.iMeasuringRateCode = m_iMeasuringRate;
    s.ucDisplayA = a.byShown;
    s.ucDisplayB = b.byShown;
}

// ---- What the protocol reads and writes

void CValuePipeline::SetSoftwareScalingUnit(int iChannel, double dFactor, const CString& strUnit)
{
    // Writes the slot right after the table's units, the one SetupChannel fills; a non-finite
    // factor is stored as 0.
    if (iChannel != 0 && iChannel != 1)
        return;
    ChannelSettingsStruct& c = m_sChannel[iChannel];
    if (!IsSlot(c.iUnitCount))
        return;
    c.strUnit[c.iUnitCount] = strUnit;
    c.dUnitFactor[c.iUnitCount] = FiniteOrZero(dFactor);
}

int CValuePipeline::GetUnitCount(int iChannel) const
{
    return iChannel == 0 || iChannel == 1 ? m_sChannel[iChannel].iUnitCount : 0;
}

bool CValuePipeline::GetChannelScaleSource(int iChannel, ChannelScaleSource& source) const
{
    if (iChannel != 0 && iChannel != 1)
        return false;
    const ChannelSettingsStruct& c = m_sChannel[iChannel];
    // When a check fails, source is left untouched. On success, source also receives the first
    // three unit factors, whatever the size of the table.
    if (!IsSlot(c.iSelectedUnit) || !std::isfinite(c.dUnitFactor[c.iSelectedUnit]))
        return false;
    source.cTypeClass = c.cTypeClass;
    source.iFullScaleCount = c.iFullScaleCount;
    source.iSelectedUnitStringId = c.iUnitId[c.iSelectedUnit];
    source.dSelectedUnitFactor = c.dUnitFactor[c.iSelectedUnit];
    for (int i = 0; i < 3; ++i)
        source.adUnitFactor[i] = c.dUnitFactor[i];
    return true;
}

void CValuePipeline::SetChannelScale(int iChannel, double dCountFactor, double dBaseCountFactor)
{
    if (iChannel != 0 && iChannel != 1)
        return;
    m_sChannel[iChannel].dCountFactor = dCountFactor;
    m_sChannel[iChannel].dBaseCountFactor = dBaseCountFactor;
}
