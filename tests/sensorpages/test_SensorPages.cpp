// The sensor pages as windows on a view, with a frame that holds a protocol engine without a port: the
// connection page's rows, row actions and layout, the information page's texts and the diagnostic
// page's telegram buttons.
#include "support/FakePageHost.h"

#include "controls/ListCell.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/CDlgDiagnostic.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "sensorpages/CDlgSensorInformationQbx.h"
#include "shell/ShellMessages.h"
#include "support/PumpUntil.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
// With GroupRect's margins an 800 x 500 view gives the group (10, 5, 791, 490), that is 781 x 485,
// which LayoutFollowsTheView relies on.
constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 500;

// Reads a control's window text through the page's GetDlgItemText, so it fails quietly for an id
// the page lacks.
std::string Text(CWnd& page, int iControl)
{
    CString str;
    page.GetDlgItemText(iControl, str);
    return str.GetString();
}

// Both channels are class 'D', so the information page names "Drehmoment / Drehmoment" and range
// B, code 0x2500, reads "5.00 N·m" on the connection page. Adjustment 2 makes the factory
// calibration active.
SensorStruct Sensor(BYTE ucStatorType, BYTE ucDeviceBit)
{
    SensorStruct s;
    s.ucStatorType = ucStatorType;
    s.ucStatorRev = 6;
    s.ucInterfaceKind = ucDeviceBit;
    s.iStHeaderNo = 500;
    s.ulSerialNo = 123456;
    s.ucTypeClassA = 'D';
    s.iRangeCodeA = 0x3200;
    s.ucTypeClassB = 'D';
    s.iRangeCodeB = 0x2500;
    s.ucAccuracyA = s.ucAccuracyB = 200;
    s.ucAdjustment = 2;
    return s;
}

// The view and the frame are created before any page. The frame is handed to the host so that a
// page's timers land on it, where the tests take them with TakeTimer.
class SensorPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.Create(VIEW_WIDTH, VIEW_HEIGHT));
        ASSERT_TRUE(m_frame.Create(100, 100));
        m_host.m_pFrame = &m_frame;
    }
    // Writes one entry of the engine's port table in place. at() throws for an index past the
    // table's end. The rate and address default to 115200 and 1.
    void SetEntry(int i, const char* pszKey, int iState, const SensorStruct& sSensor, LONG lBaudrate = 115200,
                  BYTE ucAddress = 1)
    {
        ComPortStruct& entry = m_host.GetComPort().m_sComPort.at(static_cast<size_t>(i));
        entry.strComPort = pszKey;
        entry.iTervaneState = iState;
        entry.sSensor = sSensor;
        entry.lComPortBaudrate = lBaudrate;
        entry.ucInterfaceAddress = ucAddress;
    }

    CFakePageHost m_host;
    CPlainWindow m_view;
    CPlainWindow m_frame;
};

class ConnectionPageTest : public SensorPageTest
{
protected:
    // Every key is emptied first because the list ends at the first empty key. The five entries
    // below are then the only rows: no answer, an active QBX-USB at address 2, a TK-USB on the
    // maker's USB interface at 230400, a wrong device and a candidate. SetPageHost must come
    // before Create.
    void SetUp() override
    {
        SensorPageTest::SetUp();
        for (ComPortStruct& entry : m_host.GetComPort().m_sComPort)
            entry.strComPort.Empty();
        SetEntry(0, "COM1   \\Device\\Serial0", ID_PORT_NO_ANSWER, SensorStruct());
        SetEntry(1, "COM5   \\Device\\Serial4", ID_PORT_ACTIVE, Sensor(5, 1), 115200, 2);
        SetEntry(2, "COM7   Tervane USB sensor interface port", ID_PORT_AVAILABLE, Sensor(5, 0), 230400, 3);
        SensorStruct wrong = Sensor(3, 0);
        wrong.ucStatorRev = 2;
        SetEntry(3, "COM8   other", ID_PORT_WRONG_DEVICE, wrong);
        SetEntry(4, "COM9   odd", ID_PORT_CANDIDATE, SensorStruct());
        m_page.SetPageHost(m_host);
        ASSERT_TRUE(m_page.Create(IDD_DLG_SENSOR_CONNECTION, &m_view));
        m_page.ShowWindow(SW_SHOW);
        // Argument 0 fills each row from the table's results. Argument 1 shows every row as being
        // checked.
        ASSERT_TRUE(m_page.FillPortList(0));
    }
    std::string Cell(int iRow, int iColumn)
    {
        return m_page.GetList().GetItemText(iRow, iColumn).GetString();
    }

    CDlgSensorConnection m_page;
};
} // namespace

// Columns: 0 port, 1 baud rate, 2 address, 3 serial number, 4 range, 5 status, 6 device.
TEST_F(ConnectionPageTest, RowsShowWhatTheSearchFoundOnEachPort)
{
    CCellListCtrl& list = m_page.GetList();
    ASSERT_EQ(5, list.GetItemCount());
    ASSERT_EQ(CDlgSensorConnection::COLUMN_COUNT, list.GetColumnCount());
    // A port without an answer.
    EXPECT_EQ("\\Device\\Serial0   [COM1]", Cell(0, 0));
    EXPECT_EQ("not available", Cell(0, 5));
    for (int iCol : {1, 2, 3, 4, 6})
        EXPECT_EQ("n.a.", Cell(0, iCol)) << iCol;
    // The connected sensor: its interface's rate, address, serial number, range and device.
    EXPECT_EQ("115,2k", Cell(1, 1));
    // Only the rate cell of a row with a sensor offers a combo box for choosing the rate.
    EXPECT_TRUE(list.GetCell(1, 1)->comboOn);
    EXPECT_EQ("2", Cell(1, 2));
    EXPECT_EQ("123456", Cell(1, 3));
    EXPECT_EQ("20.0 N·m", Cell(1, 4)) << "one channel on a QBX-USB";
    EXPECT_EQ("active", Cell(1, 5));
    CString strDevice;
    // The expected device name is built with the same call and arguments (type 5, revision 6,
    // device bit 1) rather than written out.
    CTervane_Send::TerSend_StatorTypeToDeviceName(strDevice, 5, 6, 1, 1, LANGUAGE_ENGLISH);
    EXPECT_EQ(std::string(strDevice.GetString()) + " (Rev.: 6)", Cell(1, 6));
    // A TK-USB on the maker's USB interface, at 230400 baud.
    EXPECT_EQ("Tervane USB   [COM7]", Cell(2, 0));
    EXPECT_EQ("230,4k", Cell(2, 1));
    EXPECT_EQ("20.0 N·m/5.00 N·m", Cell(2, 4));
    EXPECT_EQ("available", Cell(2, 5));
    EXPECT_EQ("TK-USB (Rev.: 6)", Cell(2, 6));
    // An interface that is not supported names itself; a state without a text is an error.
    EXPECT_EQ("not supported", Cell(3, 5));
    EXPECT_EQ("n.a.", Cell(3, 1));
    EXPECT_EQ("MW-VARIA (Rev.: 2)", Cell(3, 6));
    // The candidate state has no status text id, so the cell reads "ERROR" followed by the state's
    // number.
    EXPECT_EQ("ERROR 1266656", Cell(4, 5));
    EXPECT_EQ("n.a.", Cell(4, 6));
}

TEST_F(ConnectionPageTest, ASearchShowsEveryRowAsBeingChecked)
{
    // During a search the rates are hidden too: every rate cell reads "n.a.".
    ASSERT_TRUE(m_page.FillPortList(1));
    for (int iRow = 0; iRow < 5; ++iRow)
    {
        EXPECT_EQ("check interface", Cell(iRow, 5)) << iRow;
        EXPECT_EQ("n.a.", Cell(iRow, 1)) << iRow;
    }
    // The list stops at the first empty port key.
    m_host.GetComPort().m_sComPort.at(2).strComPort.Empty();
    // Emptying the key at index 2 stops the list after rows 0 and 1.
    m_page.FillPortList(0);
    EXPECT_EQ(2, m_page.GetList().GetItemCount());
}

TEST_F(ConnectionPageTest, LayoutFollowsTheView)
{
    CRect rcList;
    m_page.GetList().GetWindowRect(rcList);
    m_page.ScreenToClient(rcList);
    // Group (10, 5) 781 x 485; list 10 and 20 inside, 20 narrower and 65 lower.
    EXPECT_EQ(CRect(20, 25, 781, 445), rcList);
    CRect rcButton;
    m_page.GetDlgItem(IDC_CONN_REFRESH)->GetWindowRect(rcButton);
    m_page.ScreenToClient(rcButton);
    EXPECT_EQ(CRect(20, 455, 781, 478), rcButton);
    // The columns by their shares, each at least as wide as its title.
    const auto aiTitles = m_page.TitleWidths();
    // The list is 761 pixels wide. The columns must equal ColumnWidths for that width and the
    // page's title widths, so none is narrower than its title.
    const auto aiWidths = CDlgSensorConnection::ColumnWidths(rcList.Width(), aiTitles);
    for (int iCol = 0; iCol < CDlgSensorConnection::COLUMN_COUNT; ++iCol)
    {
        EXPECT_EQ(aiWidths[static_cast<size_t>(iCol)], m_page.GetList().GetColumnWidth(iCol)) << iCol;
        EXPECT_LE(aiTitles[static_cast<size_t>(iCol)], m_page.GetList().GetColumnWidth(iCol)) << iCol;
    }
}

TEST_F(ConnectionPageTest, ABusyPortIsExplainedAndOtherRowsWithoutASensorDoNothing)
{
    ScriptedMessageBoxes boxes;
    // Clicks on rows with no sensor to connect, and on row −1 (no row), show no message box.
    m_page.ClickedListCtrlItem(3, 0); // not supported
    m_page.ClickedListCtrlItem(4, 0); // no status text
    m_page.ClickedListCtrlItem(-1, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    // Row 0 did not answer, so a click explains it as busy and names the row's port text.
    m_page.ClickedListCtrlItem(0, 0);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_STREQ("The COM interface \"\\Device\\Serial0   [COM1]\" is busy. Can not activate it.",
                 boxes.Calls()[0].strText);
    // Enter on the list acts on its selection mark.
    m_page.GetList().SetSelectionMark(0);
    // A key-up of Enter on the list is swallowed by PreTranslateMessage, which returns true, and
    // it acts like a click on the selection mark's row, so a second box appears.
    MSG msg = {m_page.GetList().m_hWnd, WM_KEYUP, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(m_page.PreTranslateMessage(&msg));
    EXPECT_EQ(2u, boxes.Calls().size());
    // Nothing is done while a sensor is being initialised.
    m_host.GetComPort().COM_SetZMCOMConfgFlow(ZM_START_INIT);
    m_page.ClickedListCtrlItem(0, 0);
    EXPECT_EQ(2u, boxes.Calls().size());
}

// A port that cannot be opened (here there is no port at all) is shown as not answering and reported as
// busy; no sensor is selected.
TEST_F(ConnectionPageTest, ARowWhosePortCannotBeOpenedIsReportedAsBusy)
{
    ScriptedMessageBoxes boxes;
    CComPort& engine = m_host.GetComPort();
    // Marks "OffLine" as the closed-port name, the name the page compares against. After the
    // failed open the active key holds it, and the row is set back to no answer.
    engine.m_strClosedPortName = "OffLine";
    m_page.ClickedListCtrlItem(2, 0);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_STREQ("The COM interface \"Tervane USB   [COM7]\" is busy. Can not activate it.",
                 boxes.Calls()[0].strText);
    EXPECT_EQ("not available", Cell(2, 5));
    EXPECT_EQ(ID_PORT_NO_ANSWER, engine.m_sComPort.at(2).iTervaneState);
    EXPECT_EQ("OffLine", std::string(engine.m_strActivePortKey.GetString()));
}

// A baud-rate change on a row while another row is connected closes that port first; the frame's timer 34
// calls back with row 0, and the row of the change is connected (its port here cannot be opened).
TEST_F(ConnectionPageTest, ABaudRateChangeOnAnotherRowConnectsItAfterTheFramesTimer)
{
    ScriptedMessageBoxes boxes;
    // Column 1 on row 2 while row 1 is connected: nothing is shown yet, only the frame's connect
    // timer is started.
    m_page.ClickedListCtrlItem(2, 1);
    EXPECT_TRUE(m_frame.TakeTimer(TIMER_LIST_CONNECT));
    EXPECT_TRUE(boxes.Calls().empty());
    // The timer's callback comes in as a click with row 0. It connects the waiting row 2 (COM7)
    // instead of acting on row 0, and clears the pending flag.
    m_page.ClickedListCtrlItem(0, 1);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_NE(-1, boxes.Calls()[0].strText.Find("[COM7]")) << boxes.Calls()[0].strText.GetString();
    EXPECT_FALSE(m_page.m_bBaudChangePending);
    // The next action is an ordinary one again.
    m_page.ClickedListCtrlItem(0, 0);
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_NE(-1, boxes.Calls()[1].strText.Find("[COM1]"));
}

TEST_F(ConnectionPageTest, APendingBaudRateChangeStartsTheFramesTimerAndHoldsRowActions)
{
    ScriptedMessageBoxes boxes;
    // Posted, not sent, so the handler runs only once messages are pumped. wParam is the row whose
    // rate changed. PumpUntil stops after 2000 ms.
    m_page.PostMessage(CDlgSensorConnection::WM_BAUDRATE_CHANGED, 2, 0);
    ASSERT_TRUE(PumpUntil([this] { return m_page.m_bBaudChangePending; }, 2000));
    EXPECT_EQ(2, m_page.m_iBaudChangeRow);
    EXPECT_TRUE(m_frame.TakeTimer(TIMER_WAIT_BAUDRATE_CHANGED));
    // While the change is pending, row clicks do nothing.
    m_page.ClickedListCtrlItem(0, 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ConnectionPageTest, SearchProgressCellsInTheStatusColumn)
{
    // Every row of the list can take a progress cell.
    EXPECT_EQ(5, m_page.GetProgressRowCount());
    m_page.BeginRowProgress(1);
    // Progress is drawn in the status column's cell. The pointer stays valid across the calls
    // below, which change that same cell.
    const ListCell* pCell = m_page.GetList().GetCell(1, CDlgSensorConnection::COL_STATE);
    ASSERT_TRUE(pCell != nullptr);
    EXPECT_TRUE(pCell->progressOn);
    m_page.SetRowProgress(1, 40);
    EXPECT_EQ(40, pCell->progressPercent);
    m_page.EndRowProgress(1);
    EXPECT_FALSE(pCell->progressOn);
    // Ending the progress brings back the row's status text.
    EXPECT_EQ("active", Cell(1, 5));
}

TEST_F(ConnectionPageTest, TextsFollowTheLanguage)
{
    m_host.m_iLanguage = LANGUAGE_GERMAN;
    // RefreshTexts relabels the group, the button, the header and the cells from the host's
    // language. The range reads "20,0 N·m" with the German separator.
    EXPECT_TRUE(m_page.RefreshTexts());
    EXPECT_EQ("Sensorverbindung", Text(m_page, IDC_CONN_GROUP));
    EXPECT_EQ("Aktualisieren", Text(m_page, IDC_CONN_REFRESH));
    EXPECT_EQ("aktiv", Cell(1, 5));
    EXPECT_EQ("20,0 N·m", Cell(1, 4));
    HDITEMA item = {};
    char szText[64] = {};
    item.mask = HDI_TEXT | HDI_IMAGE | HDI_FORMAT;
    item.pszText = szText;
    // cchTextMax is the buffer's full 64 bytes, so a longer header text would be cut to fit.
    item.cchTextMax = sizeof(szText);
    ASSERT_TRUE(m_page.GetList().GetHeaderCtrl()->GetItem(5, &item));
    EXPECT_STREQ("Status", szText);
    // The status column's header keeps its image, index 0 with HDF_IMAGE, after the text changes.
    EXPECT_EQ(0, item.iImage);
    EXPECT_NE(0, item.fmt & HDF_IMAGE);
}

namespace
{
class InformationPageTest : public SensorPageTest
{
protected:
    // The information page is created but never shown.
    void SetUp() override
    {
        SensorPageTest::SetUp();
        m_page.SetPageHost(m_host);
        ASSERT_TRUE(m_page.Create(IDD_DLG_SENSOR_INFORMATION, &m_view));
    }
    // A sensor counts as selected only while the active key is non-empty and differs from the
    // closed-port name, as WithoutASelectedSensorEveryValueIsNotAvailable shows.
    void Select(const SensorStruct& s)
    {
        m_host.GetComPort().m_sSensor = s;
        m_host.GetComPort().m_strActivePortKey = "COM5   \\Device\\Serial4";
    }
    // Checks the WS_VISIBLE style bit itself, because the page is never shown and a visibility
    // query through its parents would be false for every control.
    bool IsShown(int iControl) { return (m_page.GetDlgItem(iControl)->GetStyle() & WS_VISIBLE) != 0; }

    CDlgSensorInformationQbx m_page;
};
} // namespace

TEST_F(InformationPageTest, ASelectedSensorsValuesAndLabelsInTheLanguage)
{
    m_host.m_iLanguage = LANGUAGE_GERMAN;
    Select(Sensor(5, 0));
    EXPECT_TRUE(m_page.UpdatePage());
    EXPECT_EQ("Sensorinformation", Text(m_page, IDC_INFO_GROUP));
    EXPECT_EQ("Seriennummer:", Text(m_page, IDC_INFO_SERIAL_LABEL));
    EXPECT_EQ("Seriennummer", Text(m_page, IDC_INFO_SERIAL_A_GROUP));
    EXPECT_EQ("123456", Text(m_page, IDC_INFO_SERIAL));
    // Sensor(5, 0) on the serial port key makes the device a TK-RS485. Both channels are class
    // 'D', so the same measurand is named twice.
    EXPECT_EQ("Sensor (TK-RS485: Drehmoment / Drehmoment)", Text(m_page, IDC_INFO_SENSOR_GROUP));
    EXPECT_EQ("20,0 N·m", Text(m_page, IDC_INFO_RANGE_A));
    EXPECT_EQ("aktiv", Text(m_page, IDC_INFO_FACTORY_STATE));
    EXPECT_TRUE(IsShown(IDC_INFO_CHANNEL_B_GROUP));
    EXPECT_TRUE(IsShown(IDC_INFO_UNCERTAINTY_B));

    // A single-channel interface hides the channel-B set.
    Select(Sensor(5, 1));
    m_host.m_iLanguage = LANGUAGE_ENGLISH;
    EXPECT_TRUE(m_page.UpdatePage());
    EXPECT_EQ("Serial number:", Text(m_page, IDC_INFO_SERIAL_LABEL));
    for (int iControl : {IDC_INFO_CHANNEL_B_GROUP, IDC_INFO_SERIAL_B_GROUP, IDC_INFO_RANGE_B_GROUP,
                         IDC_INFO_ACCURACY_B_GROUP, IDC_INFO_UNCERTAINTY_B_GROUP, IDC_INFO_SERIAL_B,
                         IDC_INFO_RANGE_B, IDC_INFO_ACCURACY_B, IDC_INFO_UNCERTAINTY_B})
        EXPECT_FALSE(IsShown(iControl)) << iControl;
    EXPECT_TRUE(IsShown(IDC_INFO_RANGE_A));
}

TEST_F(InformationPageTest, WithoutASelectedSensorEveryValueIsNotAvailable)
{
    Select(Sensor(5, 0));
    // An active key equal to the closed-port name counts as no sensor, and so does an empty key
    // below.
    m_host.GetComPort().m_strActivePortKey = m_host.GetComPort().m_strClosedPortName = "OffLine";
    EXPECT_TRUE(m_page.UpdatePage());
    EXPECT_EQ("Sensor", Text(m_page, IDC_INFO_SENSOR_GROUP));
    EXPECT_EQ("n.a.", Text(m_page, IDC_INFO_SERIAL));
    EXPECT_EQ("n.a.", Text(m_page, IDC_INFO_FACTORY_STATE));
    m_host.GetComPort().m_strActivePortKey.Empty();
    m_page.UpdatePage();
    EXPECT_EQ("n.a.", Text(m_page, IDC_INFO_RANGE_A));
}

TEST_F(InformationPageTest, TextOperationsUseTheConnectedSensor)
{
    Select(Sensor(5, 1));
    CString strDevice;
    // The null and true arguments make the page use the connected sensor: type number 500 of class
    // 'D' reads "500 (Torque)", and the device name is written to strDevice.
    EXPECT_STREQ("500 (Torque)", m_page.FormatRangeEndValue(nullptr, true, 500, 'D', nullptr, &strDevice));
    EXPECT_FALSE(strDevice.IsEmpty());
    EXPECT_STREQ("Torque:", m_page.GetMeasurandLabel(nullptr, true, 1, nullptr, nullptr));
}

namespace
{
class DiagnosticPageTest : public SensorPageTest
{
protected:
    void SetUp() override
    {
        SensorPageTest::SetUp();
        m_page.SetPageHost(m_host);
        ASSERT_TRUE(m_page.Create(IDD_DLG_DIAGNOSTIC, &m_view));
    }
    CDlgDiagnostic m_page;
};
} // namespace

// Without an open port nothing is written, but the receive buffer is emptied all the same, and the status
// request sets the state in which its answer is taken.
TEST_F(DiagnosticPageTest, ButtonsWithoutAnOpenPort)
{
    // The engine has no open port. ZM_STOP_MEASURE is set first so that a button which changed the
    // state would be seen.
    CComPort& engine = m_host.GetComPort();
    engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
    for (int iButton : {IDC_DIAG_ACK, IDC_DIAG_NAK, IDC_DIAG_RESTART})
    {
        engine.m_strReceiveCOM = "left over";
        // Sent as a real BN_CLICKED command with the button's window as lParam, the way a click
        // would arrive.
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(iButton, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_page.GetDlgItem(iButton)->m_hWnd));
        EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty()) << iButton;
        EXPECT_EQ(ZM_STOP_MEASURE, engine.COM_GetZMCOMConfgFlow()) << iButton;
    }
    // Run twice to show that a repeated request empties the buffer again and keeps
    // ZM_GET_STATUS_LONG, the state in which its answer is taken.
    for (int i = 0; i < 2; ++i)
    {
        engine.m_strReceiveCOM = "left over";
        m_page.OnReadStatusLong();
        EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
        EXPECT_EQ(ZM_GET_STATUS_LONG, engine.COM_GetZMCOMConfgFlow());
    }
}

TEST_F(DiagnosticPageTest, CaptionAndHiddenPortList)
{
    m_host.m_iLanguage = LANGUAGE_GERMAN;
    // The caption follows the language. The port combo box and its label stay hidden, and the
    // status button's text "ReadStatusLong" is the same in German.
    EXPECT_TRUE(m_page.UpdateLanguageTexts());
    EXPECT_EQ("Diagnosemodus", Text(m_page, IDC_PAGE_GROUP));
    EXPECT_EQ(0u, m_page.m_cbPorts.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0u, m_page.GetDlgItem(IDC_DIAG_PORTS_LABEL)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ("ReadStatusLong", Text(m_page, IDC_DIAG_STATUS_LONG));
}
