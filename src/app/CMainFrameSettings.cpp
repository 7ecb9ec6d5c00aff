// The main frame's settings in the registry: loaded at creation and in the one-time initialisation,
// saved once when the frame's window is destroyed; "Reset Views" deletes the view state.
#include "app/CMainFrame.h"

#include "framework/CWinApp.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/MeasureDgrmStruct.h"
#include "measurement/StoredRecord.h"
#include "ports/CPortManGui.h"
#include "protocol/PendingSoftwareConfigStruct.h"
#include "shell/CStoredRecord.h"
#include "app/TreeCtrlStruct.h"
#include "storage/CDlgDocumentation.h"
#include "storage/DocumentationStruct.h"

#include <optional>

namespace
{
// Values in this section lie outside AllViewState and Language, which are the only sections
// ResetViewState deletes, so they outlast a "Reset Views".
const char* const SECTION_DESPITE_RESET = "DespiteReset";
const char* const SECTION_VIEW_STATE = "AllViewState";
// Configs and TreeState are subkeys of AllViewState, so deleting the AllViewState tree removes
// them as well.
const char* const SECTION_CONFIGS = "AllViewState\\Configs";
const char* const SECTION_TREE_STATE = "AllViewState\\Configs\\TreeState";
const char* const SECTION_LANGUAGE = "Language";
const char* const SECTION_COM = "COM Einstellungen";
const char* const PENDING_SOFTWARE_CONFIG = "PendingSoftwareConfig";
// Compared as a whole against the stored "IsFirstTimeOfApp" value in SaveSettings; only on an
// exact match is the Language tree deleted there.
const char* const FIRST_TIME_MARKER = "666666176937360451STR_FIRST_TIME_OF_APP_1";
// Value names of the four limit texts, written in this order from adjust.m_strLimitText[0] to [3]
// by SaveDespiteReset.
const char* const LIMIT_VALUES[4] = {"IOLowerLimitOfMeasurand_1", "IOUpperLimitOfMeasurand_1",
                                     "IOLowerLimitOfMeasurand_2", "IOUpperLimitOfMeasurand_2"};

// Appends the decimal index to a name, e.g. Indexed("FolderState_", 3) gives "FolderState_3";
// LoadSettings and SaveViewState build their names the same way, so what is read back matches what
// was written.
CString Indexed(const char* pszName, int i)
{
    CString str;
    str.Format("%s%i", pszName, i);
    return str;
}

// Writes the record's raw bytes, sizeof(record) of them, as one binary value under
// SECTION_DESPITE_RESET, so the record outlasts a reset of the views.
template <class T> void WriteRecord(CWinApp* pApp, const char* pszValue, T& record)
{
    pApp->WriteProfileBinary(SECTION_DESPITE_RESET, pszValue, reinterpret_cast<LPBYTE>(&record),
                             sizeof(record));
}
} // namespace

// The row prefix of port-table row k: "%3d_" with blanks as zeros ("000_" to "255_").
CString CMainFrame::PortRowPrefix(int k)
{
    CString str;
    str.Format("%3d_", k);
    // Format pads 7 to "  7_"; replacing the blanks gives "007_", so LoadSettings and SavePortRows
    // build the same names.
    str.Replace(' ', '0');
    return str;
}

// Builds the path below HKEY_CURRENT_USER from the application's registry key, profile name and
// the section; SaveSettings and ResetViewState pass it to DeleteRegistryTree to remove that
// section with all its subkeys.
CString CMainFrame::GetAppRegistryPath(LPCSTR lpszSection)
{
    CWinApp* pApp = AfxGetApp();
    return "Software\\" + pApp->m_strRegistryKey + "\\" + pApp->m_strProfileName + "\\" + lpszSection;
}

// ---- Loading --------------------------------------------------------------------------------------------

bool CMainFrame::LoadSettingsPrepare()
{
    SetDecimalSeparatorIds(0, 1);
    SetColumnSeparatorIds(0, 1, 2, 3, 4);
    // The result picks the language source in LoadSettings: true takes the system language offset,
    // false reads the stored value.
    return CollectSystemInfo(AfxGetApp(), GetSafeHwnd()) != FALSE;
}

bool CMainFrame::LoadSettings()
{
    CWinApp* pApp = AfxGetApp();
    // When the preparation succeeds the stored "Language" value is ignored; only on failure is it
    // read, with the system offset as its default.
    if (LoadSettingsPrepare())
        SetLanguage(m_sEnvReg.iSysLanguageOffset);
    else
        SetLanguage(static_cast<int>(
            pApp->GetProfileInt(SECTION_LANGUAGE, "Language", m_sEnvReg.iSysLanguageOffset)));
    // Defaults to 1; Frame_WriteDiagnosticLog returns at once while this is 1, so a profile
    // without the value writes no diagnostic log.
    m_iWriteLogFile = static_cast<int>(pApp->GetProfileInt(SECTION_LANGUAGE, "WriteLogFile", 1));
    // The current m_iActiveMode is the default, so a missing value leaves it unchanged.
    m_iActiveMode = static_cast<int>(pApp->GetProfileInt(SECTION_CONFIGS, "ActivDisplayMenu", m_iActiveMode));
    TreeCtrlStruct& tree = *m_psTreeCtrlStruct;
    // Each folder, check and previous-check state defaults to 1 when absent; the binary
    // TreeCtrlStruct written by SaveViewState is not read here, only these per-index values.
    for (int i = 0; i < TREE_FOLDER_COUNT; ++i)
        tree.iFolderState[i] =
            static_cast<int>(pApp->GetProfileInt(SECTION_TREE_STATE, Indexed("FolderState_", i), 1));
    for (int j = 0; j < VIEW_BAR_COUNT; ++j)
    {
        tree.iCheckState[j] =
            static_cast<int>(pApp->GetProfileInt(SECTION_TREE_STATE, Indexed("CheckState_", j), 1));
        tree.iPrevCheckStateWasOn[j] =
            static_cast<int>(pApp->GetProfileInt(SECTION_TREE_STATE, Indexed("PrevCheckStateWasOn_", j), 1));
    }
    // All PORT_TABLE_SIZE rows are read into strStoredName and iStoredSearch, not into strComPort
    // and iSearch that SavePortRows writes from; a row never saved reads "n.a." and -11.
    for (int k = 0; k < PORT_TABLE_SIZE; ++k)
    {
        ComPortStruct& entry = m_sComPort.at(static_cast<size_t>(k));
        const CString strPrefix = PortRowPrefix(k);
        entry.strStoredName = pApp->GetProfileString(SECTION_COM, strPrefix + "Name", "n.a.");
        entry.iStoredSearch = static_cast<int>(pApp->GetProfileInt(SECTION_COM, strPrefix + "Disabled", -11));
    }
    // Returns true in every case.
    return true;
}

bool CMainFrame::LoadLastConnection()
{
    CWinApp* pApp = AfxGetApp();
    // An empty port name and serial 0 when SaveLastConnection has never written them.
    m_strLastUsedComPort = pApp->GetProfileString(SECTION_DESPITE_RESET, "LastUsedComPort", "");
    m_iLastUsedSerialNo = static_cast<int>(pApp->GetProfileInt(SECTION_DESPITE_RESET, "LastUsedSerialNo", 0));
    // The last port and serial are read before COM_KnowLastSessionSensor runs, and the pending
    // configuration is loaded before any search.
    COM_KnowLastSessionSensor();
    LoadPendingSoftwareConfig();
    CDlgMeasureAdjust* pAdjust = m_sPointer.pDlgMeasureAdjust;
    pAdjust->m_bViewUseShowWindow = static_cast<int>(
        pApp->GetProfileInt(SECTION_LANGUAGE, "ViewUseShowWindow", pAdjust->m_bViewUseShowWindow));
    // Any nonzero result of RestoreWindowPlacement gives true.
    return RestoreWindowPlacement(this, pApp) != 0;
}

// ---- Saving ---------------------------------------------------------------------------------------------

bool CMainFrame::SaveSettings()
{
    CWinApp* pApp = AfxGetApp();
    // Before the one-time initialisation the pages' records are not complete: nothing is saved.
    if (pApp == nullptr || m_bInitPending)
        return false;
    // The check sums are stored into each record before SaveDespiteReset and SaveViewState write
    // the records' raw bytes, so the written copies carry current sums.
    m_sPointer.pDlgMeasureAdjust->m_psMeasureAdjust->StoreCheckSums();
    m_sPointer.pDlgMeasureDiagram->m_psMeasureDgrmStruct->StoreCheckSums();
    StoreRecordCheckSums(*m_sPointer.pDlgDocumentation->m_psDocumentation);
    StoreRecordCheckSums(*m_psTreeCtrlStruct);
    // These writes run even with a reset pending, so after "Reset Views" the view state and port
    // rows are written again at exit.
    SaveSystemInfo(this, pApp);
    SaveDespiteReset();
    SaveViewState();
    SavePortRows();
    // With a reset pending, the bar state and the window placement are left unsaved.
    if (m_sEnvReg.bIsRegResetedFromView)
    {
        // The default "Unklar" differs from the marker, so without a stored value the Language
        // tree stays.
        if (pApp->GetProfileString(SECTION_LANGUAGE, "IsFirstTimeOfApp", "Unklar") == FIRST_TIME_MARKER)
            m_sEnvReg.bIsRegResetedFromView =
                DeleteRegistryTree(HKEY_CURRENT_USER, GetAppRegistryPath(SECTION_LANGUAGE));
        // True only on the reset path; every other path returns false.
        return true;
    }
    // Bar sizes go first, then the bar state, both into BAR_STATE_SECTION.
    CResizableBar::SaveAllSizes(this, BAR_STATE_SECTION);
    SaveBarState(BAR_STATE_SECTION);
    // A window never shown (no sensor found) keeps the placement stored before.
    if (m_bMainWindowShown)
        SaveWindowPlacement(this, pApp);
    return false;
}

void CMainFrame::SaveDespiteReset()
{
    CWinApp* pApp = AfxGetApp();
    CDlgMeasureAdjust& adjust = *m_sPointer.pDlgMeasureAdjust;
    CDlgDocumentation& docu = *m_sPointer.pDlgDocumentation;
    SaveLastConnection(adjust);
    SavePendingSoftwareConfig();
    pApp->WriteProfileString(SECTION_DESPITE_RESET, "ApplicationVersion", APPLICATION_VERSION);
    // Without a diagram the stored graphics version is left as it was.
    if (m_sPointer.pDiagram != nullptr)
        pApp->WriteProfileString(SECTION_DESPITE_RESET, "GrafikklasseVersion",
                                 m_sPointer.pDiagram->m_wndGraph.getVersion());
    // Raw bytes of each record, whose check sums SaveSettings has stored just before.
    WriteRecord(pApp, "MeasureAdjustStruct", *adjust.m_psMeasureAdjust);
    WriteRecord(pApp, "MeasureDgrmStruct", *m_sPointer.pDlgMeasureDiagram->m_psMeasureDgrmStruct);
    WriteRecord(pApp, "DocumentationStruct", *docu.m_psDocumentation);
    // Each entry pairs a value name with a pointer to a CString member of CDlgDocumentation;
    // docu.*text.pMember reads that member of this dialog.
    for (const CDlgDocumentation::StoredText& text : CDlgDocumentation::s_storedTexts)
        pApp->WriteProfileString(SECTION_DESPITE_RESET, text.pszValue, docu.*text.pMember);
    pApp->WriteProfileString(SECTION_DESPITE_RESET, "PartOfMeasureStartAddProg", adjust.m_strStartProgram);
    pApp->WriteProfileString(SECTION_DESPITE_RESET, "PartOfMeasureStopAddProg", adjust.m_strStopProgram);
    // Names count from 1: indices 0 and 1 are stored as "IndexOfLimitedMeasurand_1" and "_2"; any
    // negative index is written as "-1", e.g. -5 becomes "-1".
    for (int i = 0; i < 2; ++i)
    {
        CString strIndex;
        strIndex.Format("%d", adjust.m_iLimitMeasurandIndex[i] >= 0 ? adjust.m_iLimitMeasurandIndex[i] : -1);
        pApp->WriteProfileString(SECTION_DESPITE_RESET, Indexed("IndexOfLimitedMeasurand_", i + 1), strIndex);
    }
    for (int i = 0; i < 4; ++i)
        pApp->WriteProfileString(SECTION_DESPITE_RESET, LIMIT_VALUES[i], adjust.m_strLimitText[i]);
}

// The sensor connected now; without one, the last one connected (the one the trigger settings were made
// for), so that a set-up survives an exit during a loss; a run that connected none leaves both values.
void CMainFrame::SaveLastConnection(const CDlgMeasureAdjust& adjust)
{
    // The sensor recorded in the adjust dialog is the fallback; a ready sensor replaces it.
    std::optional<CTriggerRules::LastConnection> last = adjust.GetLastConnectedSensor();
    if (COM_IsSensorReady())
        last = CTriggerRules::LastConnection{COM_GetPortDisplayName(), m_sSensor.ulSerialNo};
    // Neither a ready sensor nor a recorded one: the stored values stay.
    if (!last)
        return;
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileString(SECTION_DESPITE_RESET, "LastUsedComPort", last->strPort);
    // The unsigned serial is cast to int; LoadLastConnection reads it back as an int.
    pApp->WriteProfileInt(SECTION_DESPITE_RESET, "LastUsedSerialNo", static_cast<int>(last->ulSerialNo));
}

// A record with nothing pending is removed.
void CMainFrame::SavePendingSoftwareConfig()
{
    CWinApp* pApp = AfxGetApp();
    PendingSoftwareConfigStruct record;
    // False from COM_StorePendingSoftwareConfig means nothing is pending.
    if (!COM_StorePendingSoftwareConfig(record))
    {
        pApp->WriteProfileString(SECTION_DESPITE_RESET, PENDING_SOFTWARE_CONFIG, nullptr);
        return;
    }
    // Sums are stored so that HasValidRecordCheckSums in LoadPendingSoftwareConfig accepts the
    // record.
    StoreRecordCheckSums(record);
    WriteRecord(pApp, PENDING_SOFTWARE_CONFIG, record);
}

// Before the first search, so that the sensor it is meant for gets it at its connection. A record that is
// absent, of another size or program version, or damaged means that nothing is pending.
void CMainFrame::LoadPendingSoftwareConfig()
{
    PendingSoftwareConfigStruct record;
    if (CStoredRecord::Load(*this, PENDING_SOFTWARE_CONFIG, &record, sizeof(record)) &&
        HasValidRecordCheckSums(record))
        COM_LoadPendingSoftwareConfig(record);
}

void CMainFrame::SaveViewState()
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(SECTION_CONFIGS, "ActivDisplayMenu", m_iActiveMode);
    TreeCtrlStruct& tree = *m_psTreeCtrlStruct;
    // The whole tree record is written raw, and its folder and check states again as separate
    // values, which are the ones LoadSettings reads.
    pApp->WriteProfileBinary(SECTION_TREE_STATE, "TreeCtrlStruct", reinterpret_cast<LPBYTE>(&tree),
                             sizeof(tree));
    for (int i = 0; i < TREE_FOLDER_COUNT; ++i)
        pApp->WriteProfileInt(SECTION_TREE_STATE, Indexed("FolderState_", i), tree.iFolderState[i]);
    for (int j = 0; j < VIEW_BAR_COUNT; ++j)
    {
        pApp->WriteProfileInt(SECTION_TREE_STATE, Indexed("CheckState_", j), tree.iCheckState[j]);
        pApp->WriteProfileInt(SECTION_TREE_STATE, Indexed("PrevCheckStateWasOn_", j),
                              tree.iPrevCheckStateWasOn[j]);
    }
    // LoadSettings reads this value only when LoadSettingsPrepare fails.
    pApp->WriteProfileInt(SECTION_LANGUAGE, "Language", m_iLanguageOffset);
    pApp->WriteProfileInt(SECTION_LANGUAGE, "ViewUseShowWindow",
                          m_sPointer.pDlgMeasureAdjust->m_bViewUseShowWindow);
    pApp->WriteProfileInt(SECTION_LANGUAGE, "WriteLogFile", m_iWriteLogFile);
}

// Rows of the port table up to the first free entry; rows stored earlier beyond it stay.
void CMainFrame::SavePortRows()
{
    CWinApp* pApp = AfxGetApp();
    for (int k = 0; k < PORT_TABLE_SIZE; ++k)
    {
        const ComPortStruct& entry = m_sComPort.at(static_cast<size_t>(k));
        // A negative iTervaneState marks the first free entry: with rows 0 to 2 used and row 3
        // negative, only "000_" to "002_" are written.
        if (entry.iTervaneState < 0)
            break;
        const CString strPrefix = PortRowPrefix(k);
        pApp->WriteProfileString(SECTION_COM, strPrefix + "Name", entry.strComPort);
        pApp->WriteProfileInt(SECTION_COM, strPrefix + "Disabled", entry.iSearch);
        pApp->WriteProfileInt(SECTION_COM, strPrefix + "Baudrate", static_cast<int>(entry.lComPortBaudrate));
        // The value name "State  ID" with two blanks is used as it stands; LoadSettings does not
        // read it, nor "Baudrate".
        pApp->WriteProfileInt(SECTION_COM, strPrefix + "State  ID", entry.iTervaneState);
    }
}

// ---- Reset Views ----------------------------------------------------------------------------------------

int CMainFrame::ResetViewState(LPCSTR lpszSection)
{
    // A null section is treated as empty, which matches neither deletable section.
    const CString strSection(lpszSection ? lpszSection : "");
    // Only these two sections are deleted; the flag becomes 1 when the delete works and 0 when it
    // fails.
    if (strSection == SECTION_VIEW_STATE || strSection == SECTION_LANGUAGE)
    {
        m_sEnvReg.bIsRegResetedFromView =
            DeleteRegistryTree(HKEY_CURRENT_USER, GetAppRegistryPath(strSection)) ? 1 : 0;
        return m_sEnvReg.bIsRegResetedFromView;
    }
    // Any other section after a successful delete clears the flag and shows the message.
    if (m_sEnvReg.bIsRegResetedFromView == 1)
    {
        m_sEnvReg.bIsRegResetedFromView = 0;
        AfxShowMessageBox(GetSafeHwnd(), "Registry was not successfully reseted!!!", AfxGetAppName(), MB_OK);
    }
    // 0 after the message; otherwise the flag as it was.
    return m_sEnvReg.bIsRegResetedFromView;
}
