/*
 * Shows the machine's serial ports in a cell list, one row per filled entry of the protocol
 * engine's port table, and turns the operator's row actions into connect, disconnect and baud-rate
 * requests to that engine. FillPortList rebuilds columns and rows from the table, SetPortRow
 * writes one row's cells according to its state, and UpdateLayout sizes the list, its columns and
 * the button to the group box. ClickedListCtrlItem acts on a row's status text. A baud-rate change
 * may close the open port first and continue from a frame timer; it sets m_bBaudChangePending,
 * which blocks further row actions until the engine clears it. The engine also reads and writes
 * cells through the Connection_ methods and shows search progress in the status column.
 */
#include "sensorpages/CDlgSensorConnection.h"

#include "controls/CellListMessages.h"
#include "controls/ControlTexts.h"
#include "framework/AfxRes.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/CDataExchange.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "measurement/MeasurementTexts.h"
#include "ports/CPortManGui.h"
#include "protocol/CComPort.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/CDlgSensorInformationQbx.h"
#include "sensorpages/CDlgStartUp.h"
#include "sensorpages/SensorPageTexts.h"
#include "shell/CPageHost.h"
#include "shell/CPageText.h"
#include "shell/PointerTable.h"
#include "shell/ShellMessages.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgSensorConnection, CSensorPage)

BEGIN_MESSAGE_MAP(CDlgSensorConnection, CSensorPage)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_CONN_REFRESH, OnRefresh)
ON_MESSAGE(CDlgSensorConnection::WM_BAUDRATE_CHANGED, OnMsgBaudrateChanged)
ON_NOTIFY(NM_DBLCLK, IDC_CONN_LIST, OnDblClickList)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_CONN_LIST, OnColumnClickList)
ON_REGISTERED_MESSAGE(WM_CELLLIST_COMBO_SELECTION, OnComboSelection)
ON_REGISTERED_MESSAGE(WM_CELLLIST_EDIT_END, OnEditEnd)
END_MESSAGE_MAP()

namespace
{
// The group box's minimum size, handed to CSensorPage in the constructor.
constexpr int CONNECTION_GROUP_MIN_WIDTH = 350;
constexpr int CONNECTION_GROUP_MIN_HEIGHT = 350;
// Offsets of the list inside the group box and of the button below it; UpdateLayout traces an
// example.
constexpr int LIST_INSET_X = 10;
constexpr int LIST_INSET_TOP = 20;
constexpr int LIST_LESS_WIDTH = 20;
constexpr int LIST_LESS_HEIGHT = 65;
constexpr int BUTTON_GAP = 10;
constexpr int BUTTON_HEIGHT = 23;
// Pixels of the list width that no column share gets; with LAST_COLUMN_SPARE, the columns together
// fill the list width less 100.
constexpr int LIST_FREE_WIDTH = 98;
constexpr int LAST_COLUMN_SPARE = 2;
// Of the free pixels, room for the list's scroll bar stays when columns widen to their titles.
constexpr int FREE_WIDTH_KEPT = 20;
// One share per column, in Column order; COLUMN_SHARE_SUM must stay their sum (36+10+4+12+12+17+30
// = 121), or the columns no longer fill the rest.
constexpr int COLUMN_SHARES[CDlgSensorConnection::COLUMN_COUNT] = {36, 10, 4, 12, 12, 17, 30};
constexpr int COLUMN_SHARE_SUM = 121;
// Widths at insertion only; UpdateLayout replaces them once the list has its size.
constexpr int INITIAL_WIDTHS[CDlgSensorConnection::COLUMN_COUNT] = {2, 4, 4, 6, 8, 12, 10};
// Titles and alignments in Column order; each title id is offset by the language when it is
// loaded.
constexpr UINT COLUMN_TEXTS[CDlgSensorConnection::COLUMN_COUNT] = {
    IDS_COLUMN_INTERFACE, IDS_COLUMN_BAUDRATE, IDS_COLUMN_ADDRESS, IDS_COLUMN_SERIAL,
    IDS_RANGE_END,        IDS_COLUMN_STATE,    IDS_SENSOR_TYPE};
constexpr int COLUMN_FORMATS[CDlgSensorConnection::COLUMN_COUNT] = {
    LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER, LVCFMT_CENTER};
constexpr int HEADER_IMAGE_SIZE = 13;
// A title's room besides its text: the header's margins around the image and the text.
constexpr int TITLE_MARGINS = HEADER_IMAGE_SIZE + 3 * 6;
constexpr int HEADER_IMAGES = 3;
// Pixels of this colour in the header bitmap are masked out as transparent.
constexpr COLORREF HEADER_IMAGE_MASK = RGB(255, 0, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr int COMBO_DROP_ROWS = 2;
// Delays of the frame timers set in Connect and OnMsgBaudrateChanged.
constexpr UINT LIST_CONNECT_MS = 100;
constexpr UINT WAIT_BAUDRATE_CHANGED_MS = 100;
// The only two rates the combo offers; list texts are compared with these exactly.
const char* const BAUD_TEXT_115200 = "115,2k";
const char* const BAUD_TEXT_230400 = "230,4k";
} // namespace

// IDC_CONN_GROUP is the group box that the base page sizes, never below the minimum above.
CDlgSensorConnection::CDlgSensorConnection(CWnd* pParent, void*)
    : CSensorPage(IDD_DLG_SENSOR_CONNECTION, pParent, IDC_CONN_GROUP,
                  CSize(CONNECTION_GROUP_MIN_WIDTH, CONNECTION_GROUP_MIN_HEIGHT))
{
}

void CDlgSensorConnection::AttachRoles(CComPort& engine, bool bAttach)
{
    // While attached, the engine writes rows through this page's Connection_ methods; detaching
    // hands it null instead of this page.
    engine.COM_AttachConnection(bAttach ? this : nullptr);
}

void CDlgSensorConnection::DoDataExchange(CDataExchange* pDX)
{
    CSensorPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONN_GROUP, m_wndGroup);
    DDX_Control(pDX, IDC_CONN_LIST, m_listPorts);
    DDX_Control(pDX, IDC_CONN_REFRESH, m_btnRefresh);
}

BOOL CDlgSensorConnection::OnInitDialog()
{
    CSensorPage::OnInitDialog();
    // InitColumns returns early while the list has no window, so the columns are built here once
    // the controls are attached.
    InitColumns();
    return TRUE;
}

void CDlgSensorConnection::OnDestroy()
{
    // Rows are deleted only while the list's window still exists; the check skips this when it was
    // never created.
    if (m_listPorts.GetSafeHwnd())
        m_listPorts.DeleteAllRows();
    CSensorPage::OnDestroy();
}

// ---- Helpers ----------------------------------------------------------------------------------------------

int CDlgSensorConnection::GetLanguage() const
{
    return GetLanguageOffset();
}

CString CDlgSensorConnection::LoadText(UINT nId) const
{
    CString str;
    // Each language's strings sit at the base id plus the page's language offset.
    str.LoadString(nId + static_cast<UINT>(GetLanguage()));
    return str;
}

CComPort& CDlgSensorConnection::GetEngine() const
{
    return GetPageHost().GetComPort();
}

// The start-up dialog mirrors its progress into the list once it has registered.
void CDlgSensorConnection::SetListProgress(bool bMirror)
{
    // Null until the start-up dialog has registered itself; the mirroring is switched on or off
    // there.
    if (CDlgStartUp* pStartUp = Pointers().pDlgStartUp)
        pStartUp->SetListProgress(bMirror);
}

void CDlgSensorConnection::SetTitle(bool bModified)
{
    CString strTitle;
    strTitle.LoadString(AFX_IDS_APP_TITLE);
    // The title gains " *" while the list holds unsaved marks; ResetListMarks sets it back.
    SetWindowText(bModified ? strTitle + " *" : strTitle);
}

// ---- Texts, columns and layout ------------------------------------------------------------------------

BOOL CDlgSensorConnection::UpdateLanguageTexts()
{
    const int iLanguage = GetLanguage();
    BOOL bAll = CPageText::SetItemText(this, IDC_CONN_GROUP, IDS_TREE_SENSOR_CONNECTION, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_CONN_REFRESH, IDS_REFRESH, iLanguage);
    return bAll;
}

BOOL CDlgSensorConnection::RefreshTexts()
{
    const BOOL bAll = UpdateLanguageTexts();
    // Mode 0 rebuilds the columns, whose titles are loaded in the new language, and the rows from
    // their stored states.
    FillPortList(0);
    return bAll;
}

void CDlgSensorConnection::InitColumns()
{
    // m_bColumnsNeedInit keeps the columns from being inserted twice; ResetList sets it again
    // after deleting them.
    if (!m_bColumnsNeedInit || !m_listPorts.GetSafeHwnd())
        return;
    m_listPorts.SetExtendedStyle(m_listPorts.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_listPorts.ModifyStyle(0, LVS_SHOWSELALWAYS);
    for (int iCol = 0; iCol < COLUMN_COUNT; ++iCol)
        m_listPorts.InsertColumn(iCol, LoadText(COLUMN_TEXTS[iCol]), COLUMN_FORMATS[iCol],
                                 INITIAL_WIDTHS[iCol]);
    // The image list is made once and outlives ResetList, which deletes only columns; the header
    // gets it again after each rebuild.
    if (m_ilHeader.GetSafeHandle() == nullptr &&
        m_ilHeader.Create(HEADER_IMAGE_SIZE, HEADER_IMAGE_SIZE, ILC_COLOR24 | ILC_MASK, HEADER_IMAGES, 1))
    {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(IDB_LIST_HEADER))
            m_ilHeader.Add(&bitmap, HEADER_IMAGE_MASK);
    }
    if (CHeaderCtrl* pHeader = m_listPorts.GetHeaderCtrl())
    {
        pHeader->SetImageList(m_ilHeader.GetSafeHandle());
        for (int iCol = 0; iCol < COLUMN_COUNT; ++iCol)
        {
            // The current format is read first, so adding HDF_IMAGE keeps each column's alignment;
            // every title shows image 0.
            HDITEMA item = {};
            item.mask = HDI_FORMAT;
            pHeader->GetItem(iCol, &item);
            item.mask = HDI_FORMAT | HDI_IMAGE;
            item.fmt |= HDF_IMAGE;
            item.iImage = 0;
            pHeader->SetItem(iCol, &item);
        }
    }
    // While the page's initialisation is pending, the layout is left for later; otherwise the new
    // columns get their widths at once.
    if (!IsInitPending())
        UpdateLayout();
    m_bColumnsNeedInit = 0;
}

std::array<int, CDlgSensorConnection::COLUMN_COUNT>
CDlgSensorConnection::ColumnWidths(int iListWidth, const std::array<int, COLUMN_COUNT>& aiTitleWidths)
{
    std::array<int, COLUMN_COUNT> aiWidths = {};
    // For a 619-pixel list whose titles all fit: the rest is 521, the first six columns get 155,
    // 43, 17, 51, 51 and 73 (rounded down), and the last gets 521 − 390 − 2 = 129, so the columns
    // cover 519 pixels.
    const int iRest = iListWidth - LIST_FREE_WIDTH;
    int iSum = 0;
    for (int iCol = 0; iCol < COLUMN_COUNT - 1; ++iCol)
    {
        aiWidths[iCol] = iRest * COLUMN_SHARES[iCol] / COLUMN_SHARE_SUM;
        iSum += aiWidths[iCol];
    }
    aiWidths[COLUMN_COUNT - 1] = iRest - iSum - LAST_COLUMN_SPARE;
    // Each column is widened to its title; iDeficit counts the pixels added that way.
    int iDeficit = 0;
    for (size_t i = 0; i < aiWidths.size(); ++i)
    {
        iDeficit += std::max(0, aiTitleWidths[i] - aiWidths[i]);
        aiWidths[i] = std::max(aiWidths[i], aiTitleWidths[i]);
    }
    // Up to 78 of those pixels come out of the 98 free ones, keeping 20 for the scroll bar; only
    // the remainder must be taken from other columns.
    iDeficit -= std::min(iDeficit, LIST_FREE_WIDTH - FREE_WIDTH_KEPT);
    // iRoom is the total by which columns exceed their titles, the most that can be taken back.
    int iRoom = 0;
    for (size_t i = 0; i < aiWidths.size(); ++i)
        iRoom += std::max(0, aiWidths[i] - aiTitleWidths[i]);
    for (size_t i = 0; i < aiWidths.size() && iDeficit > 0 && iRoom > 0; ++i)
    {
        const int iSpare = std::max(0, aiWidths[i] - aiTitleWidths[i]);
        // Each column gives its share of the deficit, rounded up and capped by its spare and by
        // what is left. With a deficit of 10 and room 100, a column with 30 spare gives 3; then 7
        // remain with room 70, and a column with 70 spare gives 7. If the room runs out first, the
        // columns stay wider than the list.
        const int iTake = std::min({iSpare, (iDeficit * iSpare + iRoom - 1) / iRoom, iDeficit});
        aiWidths[i] -= iTake;
        iDeficit -= iTake;
        iRoom -= iSpare;
    }
    return aiWidths;
}

std::array<int, CDlgSensorConnection::COLUMN_COUNT> CDlgSensorConnection::TitleWidths()
{
    std::array<int, COLUMN_COUNT> aiWidths = {};
    CHeaderCtrl* pHeader = m_listPorts.GetHeaderCtrl();
    if (pHeader == nullptr)
        return aiWidths;
    // Titles are measured in the header's own font, and the old font is put back afterwards. Each
    // width adds TITLE_MARGINS, so a 60-pixel title needs 91.
    CClientDC dc(pHeader);
    CFont* pOldFont = dc.SelectObject(pHeader->GetFont());
    for (int iCol = 0; iCol < COLUMN_COUNT; ++iCol)
        aiWidths[static_cast<size_t>(iCol)] =
            dc.GetTextExtent(LoadText(COLUMN_TEXTS[iCol])).cx + TITLE_MARGINS;
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return aiWidths;
}

void CDlgSensorConnection::UpdateLayout()
{
    // Layout is skipped before both windows exist; later calls from InitColumns and OnPageShown
    // redo it.
    if (!GetSafeHwnd() || !m_listPorts.GetSafeHwnd())
        return;
    // Redraw stays off while the list moves and each column changes width, so the list repaints
    // once at the end.
    m_listPorts.SendMessage(WM_SETREDRAW, FALSE);
    CSensorPage::UpdateLayout();
    const CRect rcGroup = GetGroupRect();
    // For a 400 × 350 group box, the list is 380 × 285 pixels, 10 in from the left and 20 down.
    // The button, 10 below the list and 23 high, ends 12 pixels above the group's bottom.
    const CRect rcList(rcGroup.left + LIST_INSET_X, rcGroup.top + LIST_INSET_TOP,
                       rcGroup.left + LIST_INSET_X + rcGroup.Width() - LIST_LESS_WIDTH,
                       rcGroup.top + LIST_INSET_TOP + rcGroup.Height() - LIST_LESS_HEIGHT);
    m_listPorts.MoveWindow(rcList, TRUE);
    // The columns are computed from the list's new width, so they follow each resize.
    const std::array<int, COLUMN_COUNT> aiWidths = ColumnWidths(rcList.Width(), TitleWidths());
    for (int iCol = 0; iCol < COLUMN_COUNT; ++iCol)
        m_listPorts.SetColumnWidth(iCol, aiWidths[static_cast<size_t>(iCol)]);
    m_btnRefresh.MoveWindow(rcList.left, rcList.bottom + BUTTON_GAP, rcList.Width(), BUTTON_HEIGHT, TRUE);
    m_listPorts.SendMessage(WM_SETREDRAW, TRUE);
    m_listPorts.Invalidate();
}

void CDlgSensorConnection::OnPageShown()
{
    UpdateLayout();
    CComPort& engine = GetEngine();
    // When the engine marks its port list as outdated, showing the page starts a new search.
    if (engine.m_bPortListOutdated)
        engine.COM_CheckConnection(CHECK_SEARCH);
}

// ---- Baud rates -------------------------------------------------------------------------------------------

BYTE CDlgSensorConnection::BaudTextToCode(const CString& strText, long* plBaudrate)
{
    // Starts as the 115200 code, which an unknown text keeps.
    BYTE ucCode = BAUD_CODE_115200;
    if (strText == BAUD_TEXT_230400)
        ucCode = BAUD_CODE_230400;
    else if (strText != BAUD_TEXT_115200)
    {
        CString strMessage;
        // The message shows the unknown text and the rate passed in (−1 without a pointer), before
        // *plBaudrate is overwritten below. For "9600" it reports the text and returns the 115200
        // code, with *plBaudrate set to 115200.
        strMessage.Format("Fehler 321KLM4354\n\n%s\n%ld", strText.GetString(),
                          plBaudrate ? *plBaudrate : -1L);
        AfxPostMessageBox(strMessage, MB_OK);
    }
    if (plBaudrate != nullptr)
        *plBaudrate = ucCode == BAUD_CODE_230400 ? 230400 : 115200;
    return ucCode;
}

int CDlgSensorConnection::BaudToText(long lBaudrate, CString* pstrText, BYTE* pucCode)
{
    // The return value doubles as the combo's selected index, since SetUsableRowCells adds the
    // 115200 text first and the 230400 text second.
    const bool bFast = lBaudrate == 230400;
    if (!bFast && lBaudrate != 115200)
        return -1;
    if (pstrText != nullptr)
        *pstrText = bFast ? BAUD_TEXT_230400 : BAUD_TEXT_115200;
    if (pucCode != nullptr)
        *pucCode = bFast ? BAUD_CODE_230400 : BAUD_CODE_115200;
    return bFast ? 1 : 0;
}

// ---- Rows -------------------------------------------------------------------------------------------------

UINT CDlgSensorConnection::StateTextId(int iState)
{
    // A state without a text maps to 0; SetPortRow then shows a fixed error text instead of
    // loading one.
    switch (iState)
    {
        case ID_PORT_AVAILABLE:
            return IDS_PORT_AVAILABLE;
        case ID_PORT_ACTIVE:
            return IDS_PORT_ACTIVE;
        case ID_PORT_WRONG_DEVICE:
            return IDS_NOT_SUPPORTED;
        case ID_PORT_NO_ANSWER:
            return IDS_NOT_AVAILABLE;
        case ID_PORT_CHECK_INTERFACE:
            return IDS_CHECK_INTERFACE;
        default:
            return 0;
    }
}

CString CDlgSensorConnection::RangeEndText(const SensorStruct& sSensor, int iLanguageOffset)
{
    // Channel 0 is always shown; channel 1 follows after "/" unless the interface has a single
    // channel.
    const CString strA = CDlgSensorInformationQbx::RangeEndText(sSensor, 0, iLanguageOffset);
    if (CDlgSensorInformationQbx::IsSingleChannelInterface(sSensor))
        return strA;
    return strA + "/" + CDlgSensorInformationQbx::RangeEndText(sSensor, 1, iLanguageOffset);
}

CString CDlgSensorConnection::DeviceText(const SensorStruct& sSensor, const CString& strPortKey,
                                         bool bRenameSerial, int iLanguageOffset)
{
    CString strName;
    CTervane_Send::TerSend_StatorTypeToDeviceName(strName, sSensor.ucStatorType, sSensor.ucStatorRev,
                                                  sSensor.ucInterfaceKind, sSensor.ucNoDigitalInput,
                                                  iLanguageOffset);
    // With bRenameSerial set, a port key that does not contain the USB port name turns "TK-USB" in
    // the name into "TK-RS485"; unsupported rows pass false and keep the name as returned.
    if (bRenameSerial && strPortKey.Find(USB_PORT_NAME) < 0)
        strName.Replace("TK-USB", "TK-RS485");
    CString strRevision;
    // The revision is always appended, e.g. " (Rev.: 3)" for revision 3.
    strRevision.Format(" (Rev.: %d)", sSensor.ucStatorRev);
    return strName + strRevision;
}

bool CDlgSensorConnection::SetCell(int iRow, int iColumn, const CString& strText, bool bBlackOnWhite)
{
    // Black-on-white cells are written with explicit colours; other cells keep the list's default
    // colours.
    if (bBlackOnWhite)
        return m_listPorts.SetCellTextAndColors(iRow, iColumn, strText, BLACK, WHITE) != FALSE;
    return m_listPorts.SetCellText(iRow, iColumn, strText) != FALSE;
}

bool CDlgSensorConnection::SetPortRow(const CString& strDisplay, int iRow, int iState, int iSerialNumber)
{
    // Row numbers index the port table, so only 0 to PORT_TABLE_SIZE − 1 are written.
    if (iRow < 0 || iRow >= PORT_TABLE_SIZE)
        return false;
    const ComPortStruct& entry = GetEngine().m_sComPort.at(static_cast<size_t>(iRow));
    const UINT nStateText = StateTextId(iState);
    const CString strState = nStateText != 0 ? LoadText(nStateText) : CString("ERROR 1266656");
    // A port that gave no answer keeps the default colours in its first and status cells; every
    // other state is black on white.
    const bool bColoured = iState != ID_PORT_NO_ANSWER;
    const int iNew = bColoured ? m_listPorts.InsertColoredRow(iRow, strDisplay, BLACK, WHITE)
                               : m_listPorts.InsertRow(iRow, strDisplay);
    // The row must land at index iRow, matching its port-table entry; otherwise its other cells
    // are not written and false is returned.
    if (iNew != iRow)
        return false;
    bool bAll = SetCell(iRow, COL_STATE, strState, bColoured);
    // Available and active rows get the editable baud-rate combo and the sensor's data.
    if (iState == ID_PORT_AVAILABLE || iState == ID_PORT_ACTIVE)
        return SetUsableRowCells(iRow, entry, iSerialNumber) && bAll;
    // Rows without a usable sensor; a sensor that is not supported still names its interface.
    const bool bBlackOnWhite = iState == ID_PORT_WRONG_DEVICE || iState == ID_PORT_CHECK_INTERFACE;
    for (int iCol : {COL_BAUDRATE, COL_ADDRESS, COL_SERIAL, COL_RANGE})
        bAll &= SetCell(iRow, iCol, NOT_AVAILABLE, bBlackOnWhite);
    // An unsupported device still shows the device found, without the serial rename; all other
    // cells show the not-available text.
    const CString strType = iState == ID_PORT_WRONG_DEVICE
                                ? DeviceText(entry.sSensor, entry.strComPort, false, GetLanguage())
                                : CString(NOT_AVAILABLE);
    bAll &= SetCell(iRow, COL_SENSOR_TYPE, strType, bBlackOnWhite);
    return bAll;
}

bool CDlgSensorConnection::SetUsableRowCells(int iRow, const ComPortStruct& entry, int iSerialNumber)
{
    // The items live in a member array per row and are passed to the list by pointer; the array is
    // emptied first so a refill does not add the two texts twice.
    CStringArray& items = m_aComboItems[static_cast<size_t>(iRow)];
    items.RemoveAll();
    items.Add(BAUD_TEXT_115200);
    items.Add(BAUD_TEXT_230400);
    bool bAll =
        m_listPorts.SetCellCombo(iRow, COL_BAUDRATE, TRUE, &items, COMBO_DROP_ROWS,
                                 BaudToText(entry.lComPortBaudrate, nullptr, nullptr), FALSE) != FALSE;
    m_listPorts.SetCellColors(iRow, COL_BAUDRATE, BLACK, WHITE);
    CString strNumber;
    strNumber.Format("%d", entry.ucInterfaceAddress);
    bAll &= SetCell(iRow, COL_ADDRESS, strNumber, true);
    strNumber.Format("%d", iSerialNumber);
    bAll &= SetCell(iRow, COL_SERIAL, strNumber, true);
    const int iLanguage = GetLanguage();
    bAll &= SetCell(iRow, COL_RANGE, RangeEndText(entry.sSensor, iLanguage), true);
    bAll &=
        SetCell(iRow, COL_SENSOR_TYPE, DeviceText(entry.sSensor, entry.strComPort, true, iLanguage), true);
    return bAll;
}

bool CDlgSensorConnection::ResetList()
{
    m_listPorts.DeleteAllRows();
    bool bDeleted = true;
    // Columns are deleted from the last one down, so the indexes of the remaining ones do not
    // shift.
    for (int iCol = m_listPorts.GetColumnCount() - 1; iCol >= 0; --iCol)
        bDeleted &= m_listPorts.DeleteColumn(iCol) != FALSE;
    // Setting the flag lets InitColumns insert the columns again, with titles in the current
    // language.
    m_bColumnsNeedInit = 1;
    InitColumns();
    return bDeleted;
}

bool CDlgSensorConnection::FillPortList(int iMode)
{
    CComPort& engine = GetEngine();
    if (!m_listPorts.GetSafeHwnd())
        return false;
    // Rows are deleted here and again in BeginRefill; the return value reports only the column
    // deletion.
    const bool bDeleted = ResetList();
    BeginRefill();
    for (int i = 0; i < PORT_TABLE_SIZE; ++i)
    {
        const ComPortStruct& entry = engine.m_sComPort.at(static_cast<size_t>(i));
        // The table is filled from its front, so the first empty port name ends the rows.
        if (entry.strComPort.IsEmpty())
            break;
        SetPortRow(engine.COM_PortKeyToDisplayText(entry.strComPort), i,
                   iMode == 1 ? ID_PORT_CHECK_INTERFACE : entry.iTervaneState,
                   static_cast<int>(entry.sSensor.ulSerialNo));
    }
    EndRefill();
    return bDeleted;
}

void CDlgSensorConnection::ResetListMarks()
{
    // Every cell's modified flag is cleared as well as the list's, so the red marks from OnEditEnd
    // go with the repaint forced below.
    m_listPorts.m_bListModified = FALSE;
    for (int iRow = 0; iRow < m_listPorts.GetItemCount(); ++iRow)
    {
        for (int iCol = 0; iCol < COLUMN_COUNT; ++iCol)
            m_listPorts.SetCellModified(iRow, iCol, FALSE);
    }
    if (m_listPorts.GetSafeHwnd())
        m_listPorts.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SetTitle(false);
}

void CDlgSensorConnection::BeginRefill()
{
    m_listPorts.SendMessage(WM_SETREDRAW, FALSE);
    m_listPorts.DeleteAllRows();
}

void CDlgSensorConnection::EndRefill()
{
    m_listPorts.SendMessage(WM_SETREDRAW, TRUE);
    m_listPorts.Invalidate();
}

// ---- The list as the protocol engine writes it -----------------------------------------------------------

void CDlgSensorConnection::Connection_SetPortRow(const CString& strListText, int iRow, int iState,
                                                 ULONG ulSerialNo)
{
    SetPortRow(strListText, iRow, iState, static_cast<int>(ulSerialNo));
}

int CDlgSensorConnection::Connection_GetRowCount()
{
    return GetProgressRowCount();
}

CString CDlgSensorConnection::Connection_GetCellText(int iRow, int iColumn)
{
    // Without a list window the engine reads empty cells.
    return m_listPorts.GetSafeHwnd() ? m_listPorts.GetItemText(iRow, iColumn) : CString();
}

void CDlgSensorConnection::Connection_SetCellText(int iRow, int iColumn, const CString& strText)
{
    // Written without colours, so the cell keeps the colours it had.
    m_listPorts.SetCellText(iRow, iColumn, strText);
}

// ---- Search progress in the status column ----------------------------------------------------------

int CDlgSensorConnection::GetProgressRowCount()
{
    // Zero rows without a window, so no progress is drawn before the list exists.
    return m_listPorts.GetSafeHwnd() ? m_listPorts.GetItemCount() : 0;
}

void CDlgSensorConnection::BeginRowProgress(int iRow)
{
    // Progress is drawn in the status cell of the row being checked and removed there by
    // EndRowProgress.
    m_listPorts.SetCellProgress(iRow, COL_STATE, TRUE, nullptr);
}

void CDlgSensorConnection::SetRowProgress(int iRow, int iPercent)
{
    m_listPorts.UpdateCellProgress(iRow, COL_STATE, iPercent);
}

void CDlgSensorConnection::EndRowProgress(int iRow)
{
    m_listPorts.RemoveCellProgress(iRow, COL_STATE);
}

// ---- Operator actions -------------------------------------------------------------------------------------

void CDlgSensorConnection::OnRefresh()
{
    // Mirroring is switched on before the search starts, so its progress reaches the list.
    SetListProgress(true);
    GetEngine().COM_CheckConnection(CHECK_SEARCH);
}

BOOL CDlgSensorConnection::PreTranslateMessage(MSG* pMsg)
{
    // Enter or Space released on the list acts like a double-click on the selected row, and
    // returning TRUE keeps the dialog from handling the key as well. With no selection the row is
    // −1, so no row action is taken and the progress mirroring is switched on and off again.
    if (pMsg->message == WM_KEYUP && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE) &&
        pMsg->hwnd == m_listPorts.GetSafeHwnd())
    {
        ClickedListCtrlItem(m_listPorts.GetSelectionMark(), 0);
        return TRUE;
    }
    return CSensorPage::PreTranslateMessage(pMsg);
}

void CDlgSensorConnection::OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // Double-clicks outside any row carry −1 and are ignored.
    if (pActivate->iItem >= 0 && pActivate->iSubItem >= 0)
        ClickedListCtrlItem(pActivate->iItem, 0);
    *pResult = 0;
}

void CDlgSensorConnection::OnColumnClickList(NMHDR*, LRESULT* pResult)
{
    // Clicking a column title marks the page title as modified.
    SetTitle(true);
    *pResult = 0;
}

// A combo choice of another rate than the entry's changes the sensor's baud rate.
LRESULT CDlgSensorConnection::OnComboSelection(WPARAM wParam, LPARAM lParam)
{
    const int iRow = static_cast<int>(wParam);
    const int iCol = static_cast<int>(lParam);
    // Only a changed baud-rate cell of a table row counts; choosing the rate the entry already has
    // does nothing.
    if (iCol != COL_BAUDRATE || !m_listPorts.IsCellModified(iRow, iCol) || iRow >= PORT_TABLE_SIZE)
        return 0;
    long lBaudrate = 0;
    BaudTextToCode(m_listPorts.GetItemText(iRow, iCol), &lBaudrate);
    if (lBaudrate != GetEngine().m_sComPort.at(static_cast<size_t>(iRow)).lComPortBaudrate)
        ClickedListCtrlItem(iRow, 1);
    return 0;
}

LRESULT CDlgSensorConnection::OnEditEnd(WPARAM wParam, LPARAM lParam)
{
    const int iRow = static_cast<int>(wParam);
    const int iCol = static_cast<int>(lParam);
    // A modified cell's text turns red and the page title gets its mark; an unmodified cell turns
    // black; the background is kept either way.
    const bool bModified = m_listPorts.IsCellModified(iRow, iCol) != FALSE;
    COLORREF crText = BLACK;
    COLORREF crBack = WHITE;
    m_listPorts.GetCellColors(iRow, iCol, crText, crBack);
    m_listPorts.SetCellColors(iRow, iCol, bModified ? RED : BLACK, crBack);
    if (bModified)
        SetTitle(true);
    return 0;
}

bool CDlgSensorConnection::NoRowShowsStatus(const CString& strStatus)
{
    // Rows fill from the front, so the first empty status cell ends the search for the given text.
    for (int iRow = 0; iRow < PORT_TABLE_SIZE; ++iRow)
    {
        const CString strCell = m_listPorts.GetItemText(iRow, COL_STATE);
        if (strCell.IsEmpty())
            return true;
        if (strCell == strStatus)
            return false;
    }
    return true;
}

void CDlgSensorConnection::TellPanelDisconnected()
{
    GetEngine().COM_Panel().Panel_OnSensorDisconnected();
}

void CDlgSensorConnection::AwaitBaudrateChange(int iRow)
{
    // The wait cursor starts here; posting the row lets OnMsgBaudrateChanged run only after the
    // current handler has returned.
    GetEngine().COM_Host().Frame_BeginWaitCursor();
    PostMessage(WM_BAUDRATE_CHANGED, static_cast<WPARAM>(iRow), 0);
}

void CDlgSensorConnection::ClickedListCtrlItem(int iRow, int bComboIsModified)
{
    SetListProgress(true);
    CComPort& engine = GetEngine();
    // While a baud-rate change waits, row actions are ignored until the engine clears the flag
    // through Connection_ClearBaudChangePending.
    if (m_bBaudChangePending)
        return;
    // Set by Connect when the other port had to close first: this call continues that connection
    // instead of acting on iRow.
    if (m_bConnectAfterClose)
    {
        ConnectAfterClose();
        return;
    }
    // Kept for ConnectAfterClose, which connects this row once the timer fires.
    m_iSavedRow = iRow;
    // No row action is taken while the engine is in its start-up configuration state.
    if (engine.COM_GetZMCOMConfgFlow() == ZM_START_INIT)
    {
        SetListProgress(false);
        return;
    }
    // The open port's name, or else the name of the port closed last, tells whether the row's
    // entry is the connected sensor.
    const CString strCurrentPort =
        engine.m_pPort ? engine.m_pPort->GetCurrentDisplayName() : engine.m_strClosedPortName;
    // A rate change on the row that is active and whose port is the open one needs no
    // reconnection; only the write is awaited.
    if (bComboIsModified == 1 && iRow == engine.m_iActiveArray && iRow >= 0 && iRow < PORT_TABLE_SIZE &&
        strCurrentPort == engine.m_sComPort.at(static_cast<size_t>(iRow)).strComPort)
    {
        // The rate of the connected sensor changes: written once its configuration is known.
        AwaitBaudrateChange(iRow);
        return;
    }
    if (iRow >= 0)
    {
        // The action follows the status text, compared in the current language; this works because
        // RefreshTexts refills the rows after a language change.
        const CString strKey = engine.COM_DisplayTextToPortKey(m_listPorts.GetItemText(iRow, COL_INTERFACE));
        const CString strStatus = m_listPorts.GetItemText(iRow, COL_STATE);
        if (strStatus == LoadText(IDS_PORT_ACTIVE))
            Disconnect(engine, strKey);
        else if (strStatus == LoadText(IDS_PORT_AVAILABLE))
        {
            // When Connect returns false, the progress mirroring stays on, since the connection
            // goes on through a timer or the baud-rate wait.
            if (!Connect(engine, iRow, strKey, strCurrentPort, bComboIsModified))
                return;
        }
        else if (strStatus == LoadText(IDS_NOT_AVAILABLE))
            ReportBusyPort(engine, strKey);
    }
    SetListProgress(false);
}

// Timer 34 fired after the other port was closed for a baud-rate change: the saved row is connected, its
// configuration read, and the new rate written after that.
void CDlgSensorConnection::ConnectAfterClose()
{
    CComPort& engine = GetEngine();
    const int iRow = m_iSavedRow;
    m_bConnectAfterClose = false;
    // Marks the sensor configuration as not yet read before the port is selected.
    engine.COM_Host().Frame_SetSensorConfigRead(false);
    TellPanelDisconnected();
    // A port other than the one open before: the connection reads the sensor's configuration, which the
    // baud-rate write waits for and patches.
    engine.COM_SelectPort(m_strSavedPortKey, engine.m_strClosedPortName);
    engine.COM_UpdateConnectionListRow(m_strSavedPortKey, 1);
    if (ActivateRow(engine, iRow, m_strSavedPortKey))
        AwaitBaudrateChange(iRow);
    else
        SetListProgress(false);
}

// A port that cannot be opened (taken by another program, or gone) is shown as not answering and reported.
bool CDlgSensorConnection::ActivateRow(CComPort& engine, int iRow, const CString& strKey)
{
    // The port is opened for row iRow; any state but active counts as a failure.
    const int iState = engine.COM_ActivateComPort(strKey, iRow, ID_PORT_AVAILABLE);
    if (iState == ID_PORT_ACTIVE)
        return true;
    // The failing state is stored in the table entry, so later refills show the same text as the
    // status cell written here.
    engine.m_sComPort.at(static_cast<size_t>(iRow)).iTervaneState = iState;
    engine.COM_DeselectPort();
    SetCell(iRow, COL_STATE, LoadText(StateTextId(iState)), true);
    ReportBusyPort(engine, strKey);
    return false;
}

void CDlgSensorConnection::Disconnect(CComPort& engine, const CString& strKey)
{
    // The port is closed only when one is open; the selection is dropped and the row updated in
    // every case.
    if (engine.m_pPort)
        engine.m_pPort->ClosePort(false);
    engine.COM_DeselectPort();
    engine.COM_UpdateConnectionListRow(strKey, 0);
    TellPanelDisconnected();
    // The information page, when it exists, is updated so that it follows the disconnection.
    if (CDlgSensorInformationQbx* pInfo = Pointers().pDlgSensorInformationQbx)
        pInfo->UpdatePage();
}

bool CDlgSensorConnection::Connect(CComPort& engine, int iRow, const CString& strKey,
                                   const CString& strCurrentPort, int bComboIsModified)
{
    // Another row shows active, so its port is closed first and its row updated.
    if (!NoRowShowsStatus(LoadText(IDS_PORT_ACTIVE)))
    {
        engine.COM_UpdateConnectionListRow(strCurrentPort, 2);
        if (engine.m_pPort)
            engine.m_pPort->ClosePort(false);
        // For a baud-rate change the connection waits: the key is saved, and the frame timer
        // continues through ConnectAfterClose once the port is closed.
        if (bComboIsModified == 1)
        {
            GetPageHost().SetFrameTimer(TIMER_LIST_CONNECT, LIST_CONNECT_MS);
            m_bConnectAfterClose = true;
            m_strSavedPortKey = strKey;
            return false;
        }
    }
    TellPanelDisconnected();
    // The same key takes over the record the search read; a baud-rate change reads the configuration
    // again, since its write waits for that read and patches the block it brings.
    engine.COM_SelectPort(strKey, bComboIsModified == 1 ? engine.m_strClosedPortName : strKey);
    engine.COM_UpdateConnectionListRow(strKey, 1);
    // A port that cannot be opened has already been reported; true lets the caller end the
    // progress.
    if (!ActivateRow(engine, iRow, strKey))
        return true;
    GetPageHost().RefreshInformationPageOnShow();
    // A rate change on the row that is now active reads the configuration again before the rate is
    // written.
    if (bComboIsModified == 1 && iRow == engine.m_iActiveArray)
    {
        engine.COM_Host().Frame_SetSensorConfigRead(false);
        AwaitBaudrateChange(iRow);
        return false;
    }
    return true;
}

void CDlgSensorConnection::ReportBusyPort(CComPort& engine, const CString& strKey)
{
    CString strMessage;
    // The message is built from two language texts around the port's display name in quotes.
    strMessage.Format("%s \"%s\" %s", LoadText(IDS_PORT_BUSY_BEFORE).GetString(),
                      engine.COM_PortKeyToDisplayText(strKey).GetString(),
                      LoadText(IDS_PORT_BUSY_AFTER).GetString());
    AfxPostMessageBox(strMessage, MB_OK);
}

LRESULT CDlgSensorConnection::OnMsgBaudrateChanged(WPARAM wParam, LPARAM lParam)
{
    // AwaitBaudrateChange always posts column 0; the row and column are kept in members.
    m_iBaudChangeRow = static_cast<int>(wParam);
    m_iBaudChangeColumn = static_cast<int>(lParam);
    m_bBaudChangePending = true;
    // The pending flag blocks ClickedListCtrlItem until the engine clears it; the timer fires 100
    // ms later.
    GetPageHost().SetFrameTimer(TIMER_WAIT_BAUDRATE_CHANGED, WAIT_BAUDRATE_CHANGED_MS);
    return 0;
}
