/*
 * Sensor page for diagnostics. Its buttons build single telegrams (long status, acknowledge,
 * negative acknowledge, restart) with the engine's builders and write them straight to the
 * engine's open port. The answers then come back through the engine's ordinary receive path.
 * Attaching registers the page with the engine as its diagnostic target, and detaching clears it.
 * A port selection only presets serial settings on the engine's port object.
 */
#include "sensorpages/CDlgDiagnostic.h"

#include "controls/ControlTexts.h"
#include "framework/CDataExchange.h"
#include "ports/CPortManGui.h"
#include "protocol/CComPort.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_sensorpages.h"
#include "shell/CPageHost.h"
#include "shell/CPageText.h"

IMPLEMENT_DYNAMIC(CDlgDiagnostic, CSensorPage)

BEGIN_MESSAGE_MAP(CDlgDiagnostic, CSensorPage)
ON_BN_CLICKED(IDC_DIAG_STATUS_LONG, OnReadStatusLong)
ON_BN_CLICKED(IDC_DIAG_ACK, OnAck)
ON_BN_CLICKED(IDC_DIAG_NAK, OnNack)
ON_BN_CLICKED(IDC_DIAG_RESTART, OnRestartSensor)
ON_CBN_SELCHANGE(IDC_DIAG_PORTS, OnSelChangePorts)
END_MESSAGE_MAP()

namespace
{
constexpr int DIAGNOSTIC_GROUP_MIN_WIDTH = 500;
constexpr int DIAGNOSTIC_GROUP_MIN_HEIGHT = 400;
constexpr int NAK_BUFFER_BYTES = 40;
} // namespace

// The page group is given a minimum size of 500 by 400.
CDlgDiagnostic::CDlgDiagnostic(CWnd* pParent, void*)
    : CSensorPage(IDD_DLG_DIAGNOSTIC, pParent, IDC_PAGE_GROUP,
                  CSize(DIAGNOSTIC_GROUP_MIN_WIDTH, DIAGNOSTIC_GROUP_MIN_HEIGHT))
{
}

void CDlgDiagnostic::AttachRoles(CComPort& engine, bool bAttach)
{
    // Detaching passes nullptr, so the engine no longer reports to a page that is going away.
    engine.COM_AttachDiagnostic(bAttach ? this : nullptr);
}

void CDlgDiagnostic::DoDataExchange(CDataExchange* pDX)
{
    CSensorPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIAG_PORTS, m_cbPorts);
    DDX_Control(pDX, IDC_DIAG_PORTS_LABEL, m_wndPortsLabel);
    DDX_Control(pDX, IDC_PAGE_GROUP, m_wndGroup);
    DDX_Control(pDX, IDC_DIAG_INFO, m_editInfo);
}

BOOL CDlgDiagnostic::UpdateLanguageTexts()
{
    const int iLanguage = GetLanguageOffset();
    return CPageText::SetItemText(this, IDC_PAGE_GROUP, IDS_DIAGNOSTIC, iLanguage);
}

CComPort& CDlgDiagnostic::GetEngine() const
{
    return GetPageHost().GetComPort();
}

// A telegram is answered through the ordinary receive path, so what the receive buffer holds is dropped
// first. With no port open the port manager writes nothing and reports it; the page shows nothing.
void CDlgDiagnostic::WriteTelegram(CComPort& engine, const BYTE* pucTelegram, int iLength)
{
    // The receive buffer is emptied even when nothing is written; a zero or negative length also
    // writes nothing.
    engine.m_strReceiveCOM.Empty();
    if (engine.m_pPort && iLength > 0)
        engine.m_pPort->WriteBuffer(pucTelegram, static_cast<unsigned int>(iLength));
}

void CDlgDiagnostic::WriteTelegram(CComPort& engine, const CString& strTelegram)
{
    WriteTelegram(engine, reinterpret_cast<const BYTE*>(strTelegram.GetString()), strTelegram.GetLength());
}

// The answer is taken as a status-long answer.
void CDlgDiagnostic::OnReadStatusLong()
{
    CComPort& engine = GetEngine();
    CString strTelegram;
    engine.TerSend_ReadStatusLong(strTelegram);
    // The flow is set before the write, so an answer that arrives at once is already read as the
    // long status.
    engine.COM_SetZMCOMConfgFlow(ZM_GET_STATUS_LONG);
    WriteTelegram(engine, strTelegram);
}

void CDlgDiagnostic::OnAck()
{
    CComPort& engine = GetEngine();
    CString strTelegram;
    engine.TerSend_Ack(strTelegram, FALSE);
    WriteTelegram(engine, strTelegram);
}

void CDlgDiagnostic::OnNack()
{
    CComPort& engine = GetEngine();
    // A zeroed 40-byte buffer; TerSend_Nack returns the length it filled, and that many bytes are
    // written.
    BYTE aucTelegram[NAK_BUFFER_BYTES] = {};
    WriteTelegram(engine, aucTelegram, engine.TerSend_Nack(aucTelegram, NAK_BUFFER_BYTES));
}

void CDlgDiagnostic::OnRestartSensor()
{
    CComPort& engine = GetEngine();
    CString strTelegram;
    engine.TerSend_RestartSensor(strTelegram);
    WriteTelegram(engine, strTelegram);
}

// Presets the serial settings the port manager applies when it next opens a port; nothing is opened.
void CDlgDiagnostic::OnSelChangePorts()
{
    CComPort& engine = GetEngine();
    if (!engine.m_pPort)
        return;
    DCB& dcb = engine.m_pPort->m_dcb;
    // The engine's default baud rate with 8 data bits, no parity and one stop bit.
    dcb.BaudRate = static_cast<DWORD>(engine.m_lDefaultBaudrate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
}
