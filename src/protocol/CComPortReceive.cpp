// Receive path: buffering, synchronisation on STX, removal of the doubled 0x02, the answer check,
// the dispatch to the handler of the expected answer, and the handlers of the framed answers.
// A handler sees a complete frame with correct check bytes at the start of m_strReceiveCOM; a frame
// that no handler takes is dropped, so it never swallows the next answer.
#include "protocol/CComPort.h"

#include "framework/CFlagScope.h"
#include "framework/CModalFreeStep.h"
#include "protocol/CComPortAdjustRole.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/CComPortConnectionRole.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/CComPortStartUpRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"

namespace
{
// In a configuration write or restart, a buffer holding fewer bytes than this when a chunk arrives
// is written to the diagnostic log as a short answer; processing still goes on.
constexpr int SLOW_ANSWER_BYTES = 5;
// A status-long frame shorter than this is not decoded; its handler returns without taking it, and
// the dispatch then drops it.
constexpr int MIN_STATUS_BYTES = 2;
// The length a configuration-block answer must reach before its handler decodes it. The stored
// software-configuration block is also cut back to this length after its doubled 0x02 bytes are
// removed.
constexpr int BLOCK_LENGTH = 40;
// Once this many unstuffed bytes are collected, the last header byte gives the frame's total
// length as that byte plus FRAME_OVERHEAD. For example, a length byte of 33 gives 33 + 7 = 40
// bytes, which is one BLOCK_LENGTH block.
constexpr int FRAME_HEADER_LENGTH = 5;
constexpr int FRAME_OVERHEAD = 7;
// The answer length set in m_iAnswerLength when an ACK, NAK or hello is taken in place of the
// expected command.
constexpr int ACK_LENGTH = 7;
constexpr int NAK_LENGTH = 8;
constexpr int HELLO_LENGTH = 8;
// The position of the interface's address in a status-long answer. A search records it and
// addresses the interface with it.
constexpr int INDEX_ADDRESS = 3;
// The position of the bus address inside the operation block (block 2).
constexpr int INDEX_BUS_ADDRESS = 13;
// Bus addresses run from 1 to this value. A value outside that range is replaced by 1.
constexpr BYTE LAST_BUS_ADDRESS = 249;
// Delays before the restart that follows an acknowledged baud-rate, inaccuracy or low-pass write.
constexpr UINT BAUDRATE_RESTART_MS = 100;
constexpr UINT INACCURACY_RESTART_MS = 200;
constexpr UINT LOW_PASS_RESTART_MS = 100;

// One row of the block table in ZMCOMConfg_SelectAnalyse: a configuration block number and the
// handler that decodes its answer.
struct BlockHandler
{
    BYTE ucBlockNr;
    CComPort::ZMHandler pfnHandler;
};

// Gives the next block of the configuration read chain: 0, 1, 2, 3, then 0x80, 0x81, 0x82, 0x83.
// Block 3 is the only step that is not plus one. Block 4 is never reached by the chain, and 0x83
// ends it because its handler requests nothing further.
BYTE NextBlockOfChain(BYTE ucBlockNr)
{
    switch (ucBlockNr)
    {
        case 0:
        case 1:
        case 2:
            return static_cast<BYTE>(ucBlockNr + 1);
        // After the last St block (3), the chain jumps to the first Rt block, the RtHeader at
        // 0x80.
        case 3:
            return 0x80;
        default:
            return static_cast<BYTE>(ucBlockNr + 1);
    }
}
} // namespace

// ---- Entry

int CComPort::COM_OnReceiveData(UINT uiCount, const BYTE* pucBytes)
{
    const CModalFreeStep step;
    // Every chunk is appended first, even one that arrives while the buffer is being processed. No
    // byte is lost to a nested call.
    if (pucBytes && uiCount > 0)
        m_strReceiveCOM += CString(reinterpret_cast<const char*>(pucBytes), static_cast<int>(uiCount));
    // Bytes that arrive while a handler waits in a modal loop are taken when it returns.
    if (m_bReceiving)
    {
        // A nested call only flags that more came. The outer loop below runs again and picks up
        // the bytes that were just appended.
        m_bMoreReceived = true;
        return 0;
    }
    const CFlagScope receiving(m_bReceiving);
    // The loop repeats while a nested call during processing set m_bMoreReceived. Each pass
    // handles everything in the buffer that can be handled now.
    do
    {
        m_bMoreReceived = false;
        ZMCOMConfg_ProcessReceiveBuffer();
    } while (m_bMoreReceived);
    // Runs once per outermost call, after the whole buffer has been worked through, not once per
    // frame.
    COM_TakeTurns();
    return 0;
}

void CComPort::ZMCOMConfg_ProcessReceiveBuffer()
{
    if (ZMCOMConfg_IsSlowState(m_iZMCOMConfgFlow) && m_strReceiveCOM.GetLength() < SLOW_ANSWER_BYTES)
        ZMCOMConfg_LogShortAnswer();
    // Frames are taken one after another until ZMCOMConfg_ProcessOnce finds no complete frame or
    // the state takes the buffer in one go.
    while (ZMCOMConfg_ProcessOnce())
    {
    }
}

// Handles what the buffer holds in the current state; true when a frame was taken and more may follow.
bool CComPort::ZMCOMConfg_ProcessOnce()
{
    const int iState = m_iZMCOMConfgFlow;
    switch (iState)
    {
        // In these stream states the stream analysers read the raw buffer themselves, without
        // framing. Exactly one selected channel picks the one-channel analyser; two or none pick
        // the two-channel one. Returning false ends the loop after one pass.
        case ZM_START_MEASURE_SOSM:
        case ZM_TRIGGER_ACTIV:
        case ZM_SET_CTRL_ON_SOSM:
        case ZM_SET_CTRL_OFF_SOSM:
        {
            bool bChannelA = true;
            bool bChannelB = true;
            m_pAdjust->Adjust_GetChannelSelection(bChannelA, bChannelB);
            MAIN_FKTPTR = bChannelA != bChannelB ? &CComPort::ZMCOMConfg_AnalyseMeasureStreamOneChannel
                                                 : &CComPort::ZMCOMConfg_AnalyseMeasureStream;
            // Kept in ZMCOMC_PREV as well, where a hello handled during init restores it from.
            ZMCOMC_PREV = MAIN_FKTPTR;
            (this->*MAIN_FKTPTR)();
            return false;
        }
        case ZM_CNFG_NEW_BAUDRATE_IS_SETTED:
            // What a sensor restarting at another rate sends is dropped.
            ZMCOMConfg_ClearReceiveBuffer();
            return false;
        default:
            break;
    }
    // At least three bytes are needed, because framing reads the code byte at index 1 and a frame
    // is longer than STX plus code.
    if (m_strReceiveCOM.GetLength() <= 2 || !ZMCOMConfg_SyncFrame())
        return false;
    // Returns true even when ZMCOMConfg_NoteAnswer declines the frame, so the loop looks at the
    // buffer once more.
    if (ZMCOMConfg_NoteAnswer())
        ZMCOMConfg_Dispatch();
    return true;
}

// The frame at the start of the buffer goes to the handler of its answer; one no handler takes is dropped.
void CComPort::ZMCOMConfg_Dispatch()
{
    // A handler runs only if three things hold: the code has a handler, the state lets handlers
    // take frames, and the handler pointer is set. A block answer naming another block clears that
    // pointer.
    if (ZMCOMConfg_SelectAnalyse() && ZMCOMConfg_HandlerTakesFrames(m_iZMCOMConfgFlow) && MAIN_FKTPTR)
        (this->*MAIN_FKTPTR)();
    // A handler that consumed its frame called ZMCOMConfg_TakeFrame, which reset m_iFrameInBuffer.
    // For example, an ACK in a state AnalyseAck has no case for leaves the count above 0, so the
    // frame is dropped here rather than blocking the next answer.
    if (m_iFrameInBuffer > 0)
    {
        COM_Trace("ZMCOMConfg: Antwort ohne Empfänger verworfen");
        ZMCOMConfg_TakeFrame();
    }
}

// In the listed states, frames go to no handler and the dispatch drops them. Otherwise, only
// states from ZM_DEL_BUF to ZM_CNFG_SET_NEW_LOW_PASS_FILTER pass them on. The explicit cases win
// over that range.
bool CComPort::ZMCOMConfg_HandlerTakesFrames(int iState) const
{
    switch (iState)
    {
        case ZM_START_MEASURE_NO_SOSM:
        case ZM_STOP_MEASURE:
        case 10:
        case 11:
        case 13:
        case 15:
        case ZM_CNFG_NEW_BAUDRATE_IS_SETTED:
        case ZM_SET_OTHER_ADDRESS_OF_INTERFACE:
            return false;
        case ZM_CNFG_NEW_LOW_PASS_IS_SETTED:
            // Its greeting ends the restart.
            return true;
        default:
            return iState >= ZM_DEL_BUF && iState <= ZM_CNFG_SET_NEW_LOW_PASS_FILTER;
    }
}

// The states of configuration writes and sensor restarts, in which the answer may come in pieces.
// These are also the states in which a short buffer is logged.
bool CComPort::ZMCOMConfg_IsSlowState(int iState)
{
    switch (iState)
    {
        case ZM_RESTART_SENSOR:
        case ZM_USERCALIB_DEACTIVATE:
        case ZM_USERCALIB_ACTIVATE:
        case ZM_SET_NEW_USERCALIB:
        case ZM_SET_NEW_FACCALIB:
        case ZM_SET_INACCURACY_USERCALIB:
        case ZM_SET_INACCURACY_FACTORYCALIB:
        case ZM_CNFG_ST_OPERATION_BLOCK:
        case ZM_CNFG_RT_FACTORY_CALIB_NEW:
        case ZM_FACTORYCALIB_ACTIVATE:
        case ZM_FACTORYCALIB_DEACTIVATE:
        case ZM_RESTART_SENSOR_AFTER_INIT:
            return true;
        default:
            return false;
    }
}

// An incomplete answer during a configuration write or restart goes to the diagnostic log; the rest
// of the answer comes with a later chunk.
void CComPort::ZMCOMConfg_LogShortAnswer()
{
    CString strCount;
    strCount.Format("%d Zeichen in Empfangskette", m_strReceiveCOM.GetLength());
    // The log entry carries the buffer's byte count, the state name and the panel's button states,
    // for reading the situation afterwards.
    CString strState = "ZM steht auf: \t" + COM_GetZMStateName(m_iZMCOMConfgFlow) +
                       "\r\n\r\n\tButton String:\r\n\t--------------\r\n" +
                       m_pPanel->Panel_GetButtonStateText();
    m_pHost->Frame_WriteDiagnosticLog(m_sSensor, strCount, strState);
}

// ---- Framing

bool CComPort::ZMCOMConfg_SyncFrame()
{
    // Every byte discarded while searching for a frame is collected here and reported once, after
    // the search ends.
    CString strDropped;
    const auto drop = [&](int iCount)
    {
        strDropped += m_strReceiveCOM.Left(iCount);
        m_strReceiveCOM.Delete(0, iCount);
    };
    bool bFound = false;
    while (!bFound)
    {
        // With no STX in the buffer, all of it is dropped. With an STX further in, only the bytes
        // before it are dropped.
        const int iStx = m_strReceiveCOM.Find(static_cast<char>(STX));
        if (iStx != 0)
            drop(iStx < 0 ? m_strReceiveCOM.GetLength() : iStx);
        // Fewer than two bytes leave no code byte to look at. A lone STX stays in the buffer for
        // the next chunk.
        if (m_strReceiveCOM.GetLength() < 2)
            break;
        const BYTE ucCode = ByteAt(m_strReceiveCOM, 1);
        const bool bOwed = COM_IsCodeOwed(ucCode);
        const bool bAnswerCode = ucCode == CODE_HELLO || ucCode == CODE_ACK || ucCode == CODE_NAK;
        // An STX followed by a code nobody waits for drops only that one byte. The search then
        // goes on from the next byte, so a 0x02 inside stray data cannot swallow a real frame that
        // follows.
        if (ucCode != m_ucCommand && !bOwed && !bAnswerCode)
        {
            drop(1);
            continue;
        }
        CString strFrame;
        int iRawLength = 0;
        const FrameScan scan = ZMCOMConfg_ScanFrame(m_strReceiveCOM, 0, strFrame, iRawLength);
        // An incomplete frame stays in the buffer as it is, and the rest is awaited.
        if (scan == FrameScan::Incomplete)
        {
            ZMCOMConfgERRDataFrameToSmall();
            break;
        }
        // A broken frame is either a single STX inside the frame or a length above
        // MAX_ANSWER_LENGTH. Only its leading STX goes, and synchronisation starts again from the
        // next byte.
        if (scan == FrameScan::Broken)
        {
            drop(1);
            continue;
        }
        // The check runs on the unstuffed frame. On failure, the raw bytes of that frame are
        // deleted and the search goes on with what follows.
        const int iCheck = TerSend_CheckAnswer(strFrame, FALSE);
        if (iCheck != ANSWER_OK)
        {
            ZMCOMConfg_NoteSpoiledAnswer(ucCode, FrameDataByte(strFrame));
            ZMCOMConfgERRCheckCmdFailed(iRawLength, iCheck);
            continue;
        }
        // From here, the buffer starts with the unstuffed frame, and m_iFrameInBuffer holds that
        // frame's length.
        ZMCOMConfg_PlaceFrame(iRawLength, strFrame);
        // An answer an exchange holds or drops as late leaves the expectation of the request on its way.
        if (ucCode != m_ucCommand &&
            COM_PeekAnswer(ucCode, FrameDataByte(strFrame)) == CSensorExchange::Step::Take)
        {
            // An ACK, NAK or hello taken in place of the expected code switches m_ucCommand, so
            // that ZMCOMConfg_SelectAnalyse picks its handler.
            if (bAnswerCode)
            {
                m_ucCommand = ucCode;
                m_iAnswerLength =
                    ucCode == CODE_ACK ? ACK_LENGTH : (ucCode == CODE_NAK ? NAK_LENGTH : HELLO_LENGTH);
            }
            else if (!ZMCOMConfg_ExpectAnswerOfExchange(ucCode, FrameDataByte(strFrame)))
            {
                COM_Trace("ZMCOMConfg: Antwort ohne Empfänger verworfen");
                ZMCOMConfg_TakeFrame();
                continue;
            }
        }
        // The frame at the buffer's start is handed on to the dispatch.
        bFound = true;
    }
    if (!strDropped.IsEmpty())
        ZMCOMConfgERRCmdNotFound(strDropped);
    return bFound;
}

// Walks the raw bytes from iStart and copies them into strFrame, turning each doubled STX into
// one, until the header's length is reached. For example, a length byte of 1 gives 8 frame bytes;
// with one doubled 0x02 among them, iRawLength is 9.
CComPort::FrameScan CComPort::ZMCOMConfg_ScanFrame(const CString& str, int iStart, CString& strFrame,
                                                   int& iRawLength)
{
    const int iLength = str.GetLength();
    if (iStart >= iLength)
        return FrameScan::Incomplete;
    // The leading STX is copied unchecked; only the STX bytes after it are tested for doubling.
    strFrame = CString(str.GetAt(iStart));
    // Stays -1 until the header is complete, since only then is the total length known.
    int iTotal = -1;
    int i = iStart + 1;
    while (iTotal < 0 || strFrame.GetLength() < iTotal)
    {
        if (i >= iLength)
            return FrameScan::Incomplete;
        const char ch = str.GetAt(i);
        if (static_cast<BYTE>(ch) == STX)
        {
            // Whether an STX is doubled depends on the byte after it. If that byte has not arrived
            // yet, the frame is reported incomplete rather than broken.
            if (i + 1 >= iLength)
                return FrameScan::Incomplete;
            // A single 0x02 inside a frame starts a new one.
            if (static_cast<BYTE>(str.GetAt(i + 1)) != STX)
                return FrameScan::Broken;
            // Steps over the second STX of a pair, so that only one copy goes into the frame.
            ++i;
        }
        ++i;
        strFrame += ch;
        if (strFrame.GetLength() == FRAME_HEADER_LENGTH)
        {
            iTotal = ByteAt(strFrame, FRAME_HEADER_LENGTH - 1) + FRAME_OVERHEAD;
            if (iTotal > MAX_ANSWER_LENGTH)
                return FrameScan::Broken;
        }
    }
    // The raw length includes the skipped stuffing bytes, so it can exceed strFrame's length.
    iRawLength = i - iStart;
    return FrameScan::Complete;
}

// The frame at the start of the buffer is replaced by its unstuffed form.
void CComPort::ZMCOMConfg_PlaceFrame(int iRawLength, const CString& strFrame)
{
    // Whatever followed the raw frame in the buffer is kept behind the unstuffed frame.
    m_strReceiveCOM = strFrame + m_strReceiveCOM.Mid(iRawLength);
    m_iFrameInBuffer = strFrame.GetLength();
}

// While a frame is dispatched it is that frame; a caller that puts a stored answer into the buffer
// and calls a handler directly hands over the whole buffer.
int CComPort::ZMCOMConfg_FrameLength() const
{
    // For example, with a placed 8-byte frame followed by 5 more bytes, the result is 8. With
    // m_iFrameInBuffer at 0, it is all 13.
    return m_iFrameInBuffer > 0 ? m_iFrameInBuffer : m_strReceiveCOM.GetLength();
}

CString CComPort::ZMCOMConfg_CurrentFrame() const
{
    return m_strReceiveCOM.Left(ZMCOMConfg_FrameLength());
}

void CComPort::ZMCOMConfg_TakeFrame()
{
    // This matches ZMCOMConfg_FrameLength: a placed frame removes only its own bytes, and a
    // directly handed buffer is emptied.
    if (m_iFrameInBuffer > 0)
        m_strReceiveCOM.Delete(0, m_iFrameInBuffer);
    else
        m_strReceiveCOM.Empty();
    m_iFrameInBuffer = 0;
}

void CComPort::ZMCOMConfg_ClearReceiveBuffer()
{
    // Also drops any bytes after the current frame.
    m_strReceiveCOM.Empty();
    m_iFrameInBuffer = 0;
}

// Keeps the first byte and turns each later doubled STX into one, stopping at iExpectedLength
// output bytes. For example, STX X STX STX Y with 4 expected gives STX X STX Y.
CString CComPort::ZMCOMConfg_RemoveStuffing(const CString& strIn, int iExpectedLength)
{
    if (strIn.IsEmpty())
        return strIn;
    CString strOut(strIn.GetAt(0));
    for (int i = 1; i < strIn.GetLength() && strOut.GetLength() < iExpectedLength; ++i)
    {
        strOut += strIn.GetAt(i);
        if (ByteAt(strIn, i) == STX && i + 1 < strIn.GetLength() && ByteAt(strIn, i + 1) == STX)
            ++i;
    }
    return strOut;
}

bool CComPort::ZMCOMConfg_SelectAnalyse()
{
    // The handlers of configuration-block answers, chosen by the block number asked for in
    // m_ucBlockNr.
    static const BlockHandler BLOCK_HANDLERS[] = {
        {0, &CComPort::ZMCOMConfg_AnalyseReadConfigStHeader},
        {1, &CComPort::ZMCOMConfg_AnalyseReadConfigStHardware},
        {2, &CComPort::ZMCOMConfg_AnalyseReadConfigStOperation},
        {3, &CComPort::ZMCOMConfg_AnalyseReadConfigStSoftwareConfiguration},
        {4, &CComPort::ZMCOMConfg_AnalyseReadConfigBlock4},
        {0x80, &CComPort::ZMCOMConfg_AnalyseReadConfigRtHeader},
        {0x81, &CComPort::ZMCOMConfg_AnalyseReadConfigRtFactCalib},
        {0x82, &CComPort::ZMCOMConfg_AnalyseReadConfigRtUserCalib},
        {0x83, &CComPort::ZMCOMConfg_AnalyseReadConfigRtOperation},
    };
    switch (m_ucCommand)
    {
        case CODE_NAK:
            MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseNack;
            return true;
        case CODE_ACK:
            MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseAck;
            return true;
        case CODE_HELLO:
            // The handler that was current is saved, so that a hello during init can hand control
            // back to it.
            ZMCOMC_PREV = MAIN_FKTPTR;
            MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseHello;
            return true;
        case CODE_STATUS_LONG:
            MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseStatusLong;
            return true;
        case CODE_READ_RAW:
        {
            const int iState = m_iZMCOMConfgFlow;
            // Raw reads that belong to init, to the raw calibration init or to a control change go
            // to the init analyser. All other raw reads go to the plain one.
            const bool bInit = iState == ZM_START_INIT || iState == ZM_READ_RAW_CALIB_INIT ||
                               iState == ZM_LIST_CTRL_CHANGE_READ_RAW;
            MAIN_FKTPTR =
                bInit ? &CComPort::ZMCOMConfg_AnalyseReadRawInit : &CComPort::ZMCOMConfg_AnalyseReadRaw;
            ZMCOMC_PREV = MAIN_FKTPTR;
            return true;
        }
        case CODE_READ_CONFIG:
            for (const BlockHandler& block : BLOCK_HANDLERS)
            {
                if (block.ucBlockNr == m_ucBlockNr)
                    MAIN_FKTPTR = block.pfnHandler;
            }
            // The answer's data byte must name the block that was asked for. Otherwise no handler
            // runs, and ZMCOMConfg_Dispatch drops the frame.
            if (ZMCOMConfg_FrameLength() <= INDEX_FRAME_DATA ||
                ByteAt(m_strReceiveCOM, INDEX_FRAME_DATA) != m_ucBlockNr)
                MAIN_FKTPTR = nullptr;
            return true;
        default:
            // An unknown code is only traced. Returning false keeps any handler from running, so
            // the frame is dropped.
            ZMCOMConfgERRCmdMissingAtSwitch();
            return false;
    }
}

// ---- Error reactions: no handler sees faulty data.

void CComPort::ZMCOMConfgERRCheckCmdFailed(int iRawLength, int iCheck)
{
    CString strTrace;
    strTrace.Format("ZMCOMConfgERRCheckCmdFailed: Prüfbytes falsch (%d), %d Zeichen verworfen", iCheck,
                    iRawLength);
    COM_Trace(strTrace);
    // The frame was not placed yet, so the buffer still holds its stuffed bytes, and iRawLength of
    // them are removed.
    m_strReceiveCOM.Delete(0, iRawLength);
}

void CComPort::ZMCOMConfgERRDataFrameToSmall()
{
    // The rest of the frame comes with a later chunk.
}

void CComPort::ZMCOMConfgERRCmdNotFound(const CString& strDropped)
{
    CString strTrace;
    strTrace.Format("ZMCOMConfgERRCmdNotFound: %d Zeichen ohne Rahmenanfang verworfen",
                    strDropped.GetLength());
    COM_Trace(strTrace);
    // Besides the trace, the dropped bytes themselves go to ZMCOMConfg_NoteStrayBytes.
    ZMCOMConfg_NoteStrayBytes(strDropped);
}

void CComPort::ZMCOMConfgERRCmdMissingAtSwitch()
{
    CString strTrace;
    strTrace.Format("ZMCOMConfgERRCmdMissingAtSwitch: keine Auswertung für 0x%02X", m_ucCommand);
    COM_Trace(strTrace);
}

// ---- Negative acknowledgement, acknowledgement, hello

void CComPort::ZMCOMConfg_ClearSoftwareConfigFlags()
{
    // Used when a sensor refuses the software-configuration block: its record then holds no
    // software configuration.
    m_sSensor.ucSwCfgActive = 0;
    m_sSensor.ucSwScalingA = 0;
    m_sSensor.ucSwScalingB = 0;
    m_sSensor.ucSwCfgValid = 0;
    m_sSensor.ucSwCfgRead = 0;
}

// A read of the configuration cannot go on without the status or a block it was refused (only a sensor
// without the software configuration's block refuses that one, and the chain goes on without it): the refusal
// answers its send as a spoiled answer would, and the request goes again when its wait runs out. Its reason
// is the record's.
bool CComPort::ZMCOMConfg_RefusedInChain(BYTE ucReason, DWORD dwNow)
{
    COM_Trace("ZMCOMConfg: Anfrage der Konfiguration abgelehnt, wird wiederholt");
    m_sSensor.ucNakCode = ucReason;
    if (m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED)
        COM_MarkSearchActivity();
    m_exchange.TakeSpoiledAnswer(dwNow);
    ZMCOMConfg_TakeFrame();
    COM_ArmDeadlines();
    return false;
}

bool CComPort::COM_IsSoftwareConfigBlockAsked() const
{
    // True while the exchange's current request is a configuration read of the
    // software-configuration block.
    const CSensorExchange::Request& request = m_exchange.GetRequest();
    return request.ucAnswerCode == CODE_READ_CONFIG && request.ucBlockNr == BLOCK_ST_SOFTWARE_CONFIG;
}

void CComPort::ZMCOMConfg_AnalyseNack()
{
    // Too short to hold a reason: nothing is taken, and the dispatch drops the frame.
    if (ZMCOMConfg_FrameLength() <= INDEX_FRAME_DATA)
        return;
    // The refusal's reason is recorded in every state, before the state decides what follows.
    m_sSensor.ucNakCode = ByteAt(m_strReceiveCOM, INDEX_FRAME_DATA);
    switch (m_iZMCOMConfgFlow)
    {
        // During init or a search, only a refused software-configuration block lets the chain skip
        // ahead. The flags are cleared, a software-scaling unit is added, and the read goes on at
        // block 0x80.
        case ZM_START_INIT:
        case ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED:
            ZMCOMConfg_TakeFrame();
            // The software configuration was refused (a sensor without that block): go on with the rotor
            // blocks. Any other request of the read is asked again (ZMCOMConfg_RefusedInChain), never passed
            // over.
            if (!COM_IsSoftwareConfigBlockAsked())
            {
                // Any other refused request of the chain is left to be asked again; nothing is
                // requested from here.
                MAIN_FKTPTR = nullptr;
                break;
            }
            if (m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED)
            {
                COM_MarkSearchActivity();
                COM_SearchProgress().StartUp_AdvanceSearchProgress(0);
            }
            ZMCOMConfg_ClearSoftwareConfigFlags();
            m_pHost->Frame_AddSoftwareScalingUnit();
            COM_RequestBlock(0x80);
            break;
        // A write, or the restart after it, was refused. Which of the two it was depends on
        // whether the write's block had already been taken.
        case ZM_CNFG_SET_NEW_BAUDRATE:
        case ZM_SET_SERIAL_NUBMER_ROTOR_OPERATION:
        case ZM_CNFG_SET_NEW_LOW_PASS_FILTER:
        case ZM_CNFG_NEW_LOW_PASS_IS_SETTED:
        case ZM_USERCALIB_DEACTIVATE:
        case ZM_USERCALIB_ACTIVATE:
        case ZM_SET_NEW_USERCALIB:
        case ZM_SET_INACCURACY_USERCALIB:
            ZMCOMConfg_TakeFrame();
            MAIN_FKTPTR = nullptr;
            // The write refused, the sensor keeps what it held; or its block taken and the restart after it
            // refused, the block is stored.
            if (m_oWriteUnderWay && m_oWriteUnderWay->bBlockTaken)
                ZMCOMConfg_RestartRefused("abgelehnt");
            else if (m_oWriteUnderWay)
                ZMCOMConfg_WriteRefused();
            break;
        // A refused software-configuration write ends the exchange. The state returns to idle, and
        // the sensor's own block is shown again.
        case ZM_CNFG_SW_CONFIG_SET_SCALING_A:
        case ZM_CNFG_SW_CONFIG_SET_SCALING_B:
        case ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS:
        case ZM_CNFG_SW_CONFIG_DELETE_BLOCK:
            // The sensor will not take it: it is not asked again.
            COM_Trace("ZMCOMConfg: Software-Konfiguration vom Sensor abgelehnt");
            ZMCOMConfg_TakeFrame();
            MAIN_FKTPTR = nullptr;
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            ZMCOMConfg_SoftwareConfigRefused();
            break;
        // These states leave the frame in place, and ZMCOMConfg_Dispatch drops it afterwards.
        case ZM_SET_NEW_FACCALIB:
        case ZM_SET_INACCURACY_FACTORYCALIB:
        case ZM_CONFIGURE_SENSOR:
        case ZM_FACTORYCALIB_ACTIVATE:
        case ZM_FACTORYCALIB_DEACTIVATE:
            break;
        default:
            ZMCOMConfg_TakeFrame();
            MAIN_FKTPTR = nullptr;
            break;
    }
}

void CComPort::ZMCOMConfg_AnalyseAck()
{
    // Takes the frame and clears the handler: the exchange has nothing further to receive.
    auto done = [this]
    {
        ZMCOMConfg_TakeFrame();
        MAIN_FKTPTR = nullptr;
    };
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_SET_CTRL_ON:
        case ZM_SET_CTRL_OFF:
        {
            // The control-signal LED follows the acknowledged state. If calibration is idle, the
            // next single shot follows.
            const bool bOn = m_iZMCOMConfgFlow == ZM_SET_CTRL_ON;
            m_pPanel->Panel_ShowControlLed(bOn);
            ZMCOMConfg_TakeFrame();
            const CalibValuesStruct& a = m_sCalibValues[0];
            const CalibValuesStruct& b = m_sCalibValues[1];
            if (COM_IsCalibIdle())
            {
                COM_ZMCOMConfgSingleShot();
                MAIN_FKTPTR = nullptr;
            }
            else if (bOn)
            {
                // During a calibration with the signal on, the raw calibration read starts only
                // when neither channel has its control value yet. With the signal off, it starts
                // only when neither has its zero value; otherwise zero calibration is closed.
                if (!a.bCtrlRead && !b.bCtrlRead)
                    COM_ZMCOMConfgReadRawCalibInit(2);
            }
            else if (!a.bZeroRead && !b.bZeroRead)
                COM_ZMCOMConfgReadRawCalibInit(0);
            else
                m_pCalib->CalibZero_CloseFromProtocol();
            break;
        }
        case ZM_SET_CTRL_ON_SOSM:
        case ZM_SET_CTRL_OFF_SOSM:
            // While streaming, the control change is followed by resetting the mean lists with
            // reasons 4 and 5 and sending the stream start again. This handler does not take the
            // frame, so the dispatch drops it.
            m_pPanel->Panel_ShowControlLed(m_iZMCOMConfgFlow == ZM_SET_CTRL_ON_SOSM);
            m_iZMCOMConfgFlow = ZM_START_MEASURE_SOSM;
            m_pHost->Frame_ResetMeanLists(4);
            m_pHost->Frame_ResetMeanLists(5);
            COM_ZMCOMConfgSendStartStream();
            break;
        case ZM_USERCALIB_DEACTIVATE:
        case ZM_USERCALIB_ACTIVATE:
        case ZM_FACTORYCALIB_ACTIVATE:
        case ZM_FACTORYCALIB_DEACTIVATE:
        case ZM_SET_INACCURACY_FACTORYCALIB:
            // A calibration write was acknowledged: its block counts as taken, and the sensor
            // restarts at once.
            done();
            COM_NoteBlockTaken();
            COM_ZMCOMConfgRestartSensor();
            break;
        case ZM_SET_NEW_USERCALIB:
        case ZM_SET_NEW_FACCALIB:
            // New calibrations also advance the calibration progress by one step before the
            // restart.
            m_pCalib->Calib_AdvanceCalibProgress(1);
            done();
            COM_NoteBlockTaken();
            COM_ZMCOMConfgRestartSensor();
            break;
        case ZM_SET_INACCURACY_USERCALIB:
            done();
            COM_NoteBlockTaken();
            // The restart after an inaccuracy write waits for the timer instead of starting at
            // once.
            COM_ArmRestartTimer(TIMER_INACCURACY_RESTART, INACCURACY_RESTART_MS);
            break;
        case ZM_START_INIT:
            ZMCOMConfg_TakeFrame();
            // The acknowledgement clears any earlier refusal reason, and init goes on with the raw
            // read.
            m_sSensor.ucNakCode = 0;
            COM_ZMCOMConfgReadRaw();
            break;
        case ZM_CNFG_SET_NEW_BAUDRATE:
            done();
            COM_NoteBlockTaken();
            COM_ArmRestartTimer(TIMER_BAUDRATE_RESTART, BAUDRATE_RESTART_MS);
            break;
        case ZM_CNFG_SET_NEW_LOW_PASS_FILTER:
            done();
            COM_NoteBlockTaken();
            COM_ArmRestartTimer(TIMER_LOW_PASS_RESTART, LOW_PASS_RESTART_MS);
            break;
        case ZM_SET_SERIAL_NUBMER_ROTOR_OPERATION:
            done();
            // The serial-number write needs no restart. The exchange ends here, and the panel
            // shows the sensor as connected.
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            COM_EndWriteExchange();
            m_pPanel->Panel_OnSensorConnected();
            break;
        case ZM_CNFG_SW_CONFIG_SET_SCALING_A:
        case ZM_CNFG_SW_CONFIG_SET_SCALING_B:
        case ZM_CNFG_SW_CONFIG_DELETE_BLOCK:
            done();
            m_pendingSwConfig.NoteTaken();
            // The written copy, cut to one block without its stuffing, becomes the stored block.
            // It is decoded again as if it had been read, and the settings controls are refreshed.
            m_strStSoftwareConfigBlock =
                ZMCOMConfg_RemoveStuffing(m_strStSoftwareConfigBlockToWrite, BLOCK_LENGTH);
            ZMCOMConfg_ReanalyseSoftwareConfiguration();
            m_pAdjust->Adjust_UpdateControls(m_pHost->Frame_GetLanguageOffset());
            break;
        case ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS:
            // Here the stored block is replaced without decoding it again.
            m_strStSoftwareConfigBlock =
                ZMCOMConfg_RemoveStuffing(m_strStSoftwareConfigBlockToWrite, BLOCK_LENGTH);
            done();
            m_pendingSwConfig.NoteTaken();
            break;
        default:
            // The frame stays in place, and ZMCOMConfg_Dispatch drops it.
            break;
    }
}

void CComPort::ZMCOMConfg_AnalyseHello()
{
    // The greeting is taken first in every state, so the cases below start from the bytes that
    // follow it.
    ZMCOMConfg_TakeFrame();
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_START_INIT:
        {
            // Init resumes with the handler saved when the hello was selected, and asks for the
            // status again. The unsent text is not used.
            MAIN_FKTPTR = ZMCOMC_PREV;
            CString strUnsent;
            TerSend_ReadStatusLong(strUnsent);
            break;
        }
        case ZM_STOP_MEASURE:
            // A greeting while idle also discards anything received after it.
            ZMCOMConfg_ClearReceiveBuffer();
            MAIN_FKTPTR = nullptr;
            break;
        case ZM_RESTART_SENSOR_AFTER_INIT:
            COM_ZMCOMConfgStartInit();
            break;
        case ZM_RESTART_SENSOR:
            m_pPanel->Panel_OnSensorConnected();
            ZMCOMConfg_ClearReceiveBuffer();
            MAIN_FKTPTR = nullptr;
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            // The sensor is back after a plain restart: it is shown as connected, and a single
            // measurement is requested.
            COM_SingleShot();
            break;
        case ZM_USERCALIB_DEACTIVATE:
        case ZM_USERCALIB_ACTIVATE:
        case ZM_SET_NEW_USERCALIB:
        case ZM_SET_NEW_FACCALIB:
        case ZM_SET_INACCURACY_USERCALIB:
        case ZM_SET_INACCURACY_FACTORYCALIB:
        case ZM_CNFG_ST_OPERATION_BLOCK:
        case ZM_CNFG_RT_FACTORY_CALIB_NEW:
        case ZM_FACTORYCALIB_ACTIVATE:
        case ZM_FACTORYCALIB_DEACTIVATE:
        case ZM_CNFG_SET_NEW_LOW_PASS_FILTER:
            // The sensor is back after a configuration write: its whole configuration is read again.
            ZMCOMConfg_ClearReceiveBuffer();
            MAIN_FKTPTR = nullptr;
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            COM_ReadConfigurationAgain();
            break;
        case ZM_CNFG_NEW_LOW_PASS_IS_SETTED:
            // The sensor is back with its new filters: the requests that waited for it go now.
            ZMCOMConfg_ClearReceiveBuffer();
            MAIN_FKTPTR = nullptr;
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            COM_EndWriteExchange();
            break;
        case ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED:
            // A greeting during the connection check ends the search as failed and drops its wait
            // cursor.
            COM_SearchProgress().StartUp_ShowSearchFailed();
            COM_EndSearchWaitCursor();
            break;
        default:
            break;
    }
}

// ---- Status long

void CComPort::ZMCOMConfg_AnalyseStatusLong()
{
    if (ZMCOMConfg_FrameLength() < MIN_STATUS_BYTES)
        return;
    // Copied before the frame is taken, because taking it deletes those bytes from the buffer.
    const CString strAnswer = ZMCOMConfg_CurrentFrame();
    const BOOL bDecoded = TerSend_ReadStatusLongIntoSensor(strAnswer, m_sSensor);
    ZMCOMConfg_TakeFrame();
    MAIN_FKTPTR = nullptr;
    // An answer that does not decode leaves the state as it was.
    if (!bDecoded)
        return;
    const BYTE ucAddress = ByteAt(strAnswer, INDEX_ADDRESS);
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_START_INIT:
            // Init locks the pages and starts the configuration read chain at block 0.
            m_bInitLocksPages = true;
            COM_LockPages();
            COM_RequestBlock(0);
            break;
        case ZM_GET_STATUS_LONG:
            m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
            break;
        case ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED:
        {
            COM_MarkSearchActivity();
            // The hit gets the default baud rate and the answering address, which the engine
            // addresses from now on. The no-answer timer stops before the interface is checked.
            ComPortStruct& entry = COM_Entry(m_iCountHits);
            entry.lComPortBaudrate = m_lDefaultBaudrate;
            entry.ucInterfaceAddress = ucAddress;
            TerSend_SetAddress(ucAddress, OWN_ADDRESS);
            m_pHost->Frame_KillTimer(TIMER_SEARCH_PORT_NO_ANSWER);
            ZMQBXUSBTQ5_CheckInterface();
            break;
        }
        case ZM_CHECK_IF_QBX_USB_TQ5_CHECK_ADDRESSES:
        {
            COM_MarkSearchActivity();
            ComPortStruct& entry = COM_Entry(m_iCountHits);
            // Each address scanned keeps its own answer and an answered mark, and the last one to
            // answer becomes the interface address.
            entry.strAddressAnswer[ucAddress] = strAnswer;
            entry.ucAddressAnswered[ucAddress] = 1;
            entry.ucInterfaceAddress = ucAddress;
            m_bScanAnswered = true;
            // While the scan still writes, its end starts the analysis.
            if (m_iScanAddress == 0)
                ZMQBXUSBTQ5_ScanFinished();
            break;
        }
        default:
            break;
    }
}

// ---- Configuration blocks

bool CComPort::ZMCOMConfg_TakeBlock(BYTE ucBlockNr, CString& strStored)
{
    // A frame shorter than one block is not decoded. It stays for the dispatch to drop, and the
    // chain does not advance.
    if (ZMCOMConfg_FrameLength() < BLOCK_LENGTH)
        return false;
    const CString strBlock = ZMCOMConfg_CurrentFrame();
    TerSend_ReadBlockIntoSensor(strBlock, ucBlockNr, m_sSensor);
    // The stored copy is the unstuffed frame as placed at the start of the buffer.
    strStored = strBlock;
    return true;
}

void CComPort::ZMCOMConfg_ContinueReadChain(BYTE ucBlockNr)
{
    ZMCOMConfg_TakeFrame();
    MAIN_FKTPTR = nullptr;
    // Only init and the search go on to the next block, for example from block 0 to block 1. In
    // other states the read ends with this block.
    if (m_iZMCOMConfgFlow == ZM_START_INIT)
        COM_RequestBlock(NextBlockOfChain(ucBlockNr));
    else if (m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED)
    {
        COM_MarkSearchActivity();
        COM_SearchProgress().StartUp_AdvanceSearchProgress(0);
        COM_RequestBlock(NextBlockOfChain(ucBlockNr));
    }
}

void CComPort::ZMCOMConfg_AnalyseReadConfigStHeader()
{
    if (ZMCOMConfg_TakeBlock(0, m_strStHeaderBlock))
        ZMCOMConfg_ContinueReadChain(0);
}

void CComPort::ZMCOMConfg_AnalyseReadConfigStHardware()
{
    if (ZMCOMConfg_TakeBlock(1, m_strStHardwareBlock))
        ZMCOMConfg_ContinueReadChain(1);
}

// The bus address must lie in 1..249; the copy that writes start from gets 1 otherwise.
void CComPort::ZMCOMConfg_AnalyseReadConfigStOperation()
{
    if (!ZMCOMConfg_TakeBlock(2, m_strStOperationBlock))
        return;
    // Writes start from this copy. An invalid address is replaced in the copy only, while
    // m_strStOperationBlock keeps what the sensor sent.
    m_strStOperationBlockToWrite = m_strStOperationBlock;
    const BYTE ucAddress = ByteAt(m_strStOperationBlock, INDEX_BUS_ADDRESS);
    if (ucAddress < 1 || ucAddress > LAST_BUS_ADDRESS)
        m_strStOperationBlockToWrite.SetAt(INDEX_BUS_ADDRESS, 1);
    // The decoded record is checked on its own. For example, an address of 0 in both becomes 1 in
    // each.
    if (m_sSensor.ucBusAddress < 1 || m_sSensor.ucBusAddress > LAST_BUS_ADDRESS)
        m_sSensor.ucBusAddress = 1;
    ZMCOMConfg_ContinueReadChain(2);
}

void CComPort::ZMCOMConfg_AnalyseReadConfigStSoftwareConfiguration()
{
    if (!ZMCOMConfg_TakeBlock(3, m_strStSoftwareConfigBlock))
        return;
    // Only init adds a software-scaling unit to the frame for this block.
    if (m_iZMCOMConfgFlow == ZM_START_INIT)
        m_pHost->Frame_AddSoftwareScalingUnit();
    ZMCOMConfg_ContinueReadChain(3);
}

void CComPort::ZMCOMConfg_AnalyseReadConfigBlock4()
{
    // Block 4 has no contents.
}

void CComPort::ZMCOMConfg_AnalyseReadConfigRtHeader()
{
    if (ZMCOMConfg_TakeBlock(0x80, m_strRtHeaderBlock))
        ZMCOMConfg_ContinueReadChain(0x80);
}

void CComPort::ZMCOMConfg_AnalyseReadConfigRtFactCalib()
{
    if (ZMCOMConfg_TakeBlock(0x81, m_strRtFactCalibBlock))
        ZMCOMConfg_ContinueReadChain(0x81);
}

void CComPort::ZMCOMConfg_AnalyseReadConfigRtUserCalib()
{
    if (ZMCOMConfg_TakeBlock(0x82, m_strRtUserCalibBlock))
        ZMCOMConfg_ContinueReadChain(0x82);
}

// The last block of the chain.
void CComPort::ZMCOMConfg_AnalyseReadConfigRtOperation()
{
    if (!ZMCOMConfg_TakeBlock(0x83, m_strRtOperationBlock))
        return;
    ZMCOMConfg_TakeFrame();
    MAIN_FKTPTR = nullptr;
    if (m_iZMCOMConfgFlow == ZM_START_INIT)
    {
        // At the end of init, the channels and their scale factors are set up from the read
        // blocks, and then the raw read starts.
        COM_SetupChannelsFromSensor();
        COM_UpdateScaleFactors();
        COM_ZMCOMConfgReadRaw();
    }
    else if (m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED)
    {
        // In a search, the hit records the whole sensor. The search then checks a stream on the
        // line, or goes on with the available ports.
        COM_Entry(m_iCountHits).sSensor = m_sSensor;
        COM_SearchProgress().StartUp_AdvanceSearchProgress(0);
        if (m_bStreamOnLine)
            ZMQBXUSBTQ5_StreamOnLine();
        else
            ZMQBXUSBTQ5_AvailablePorts();
    }
}

// After an acknowledged software-configuration write the written block is decoded as if read.
void CComPort::ZMCOMConfg_ReanalyseSoftwareConfiguration()
{
    ReadConfig(nullptr, 3);
    // The stored block is placed as the whole buffer with no frame count, so the handler's length
    // checks and its take cover the entire block. Anything else in the buffer is replaced.
    m_strReceiveCOM = m_strStSoftwareConfigBlock;
    m_iFrameInBuffer = 0;
    ZMCOMConfg_AnalyseReadConfigStSoftwareConfiguration();
    ZMCOMConfg_ApplySoftwareScalingUnits();
    // The handler may leave bytes behind, for example when the block is short, so the buffer is
    // emptied afterwards.
    ZMCOMConfg_ClearReceiveBuffer();
}

// The sensor keeps the block it had: the record takes it back, and the channels, the settings page and the
// bars show it, as a connection sets them up. The operator is told once the engine's step has returned.
void CComPort::ZMCOMConfg_SoftwareConfigRefused()
{
    // The pending write is dropped, so the stored block, which was not replaced, is what is
    // decoded again.
    m_pendingSwConfig.Drop();
    ZMCOMConfg_ReanalyseSoftwareConfiguration();
    m_pHost->Frame_SetupChannels(1, &m_sSensor);
    COM_UpdateScaleFactors();
    const int iOffset = m_pHost->Frame_GetLanguageOffset();
    m_pAdjust->Adjust_UpdateControls(iOffset);
    m_pHost->Frame_ShowChannelBars();
    COM_ShowMessage(LoadText(IDS_SETTING_REFUSED + iOffset));
}

void CComPort::ZMCOMConfg_ApplySoftwareScalingUnits()
{
    m_pHost->Frame_SetSoftwareScalingUnit(0, m_sSensor.dSwScaleA, m_sSensor.strSwUnitA);
    // Channel B's unit table gets no software-scaling entry while that channel carries the digital
    // input.
    if (!ZMCOMConfg_HasDigitalInput())
        m_pHost->Frame_SetSoftwareScalingUnit(1, m_sSensor.dSwScaleB, m_sSensor.strSwUnitB);
}

// Channel B carries the digital input of a QBX interface with stator type 5.
bool CComPort::ZMCOMConfg_HasDigitalInput() const
{
    // All three conditions must hold: a kind-1 interface, a digital input present, and stator type
    // 5.
    return m_sSensor.ucInterfaceKind == 1 && m_sSensor.ucNoDigitalInput == 0 && m_sSensor.ucStatorType == 5;
}
