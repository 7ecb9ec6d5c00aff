// The measure-configuration page: the two pass/fail (IO/NIO) conditions and the programs run at
// measurement start and stop.
#include "controls/CViewBarHost.h"
#include "framework/CWinApp.h"
#include "controls/ControlTexts.h"
#include "measurement/CDlgMeasureAdjust.h"

#include "measurement/CAdjustHost.h"
#include "measurement/CLimitRules.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementConstants.h"
#include "measurement/MeasurementTexts.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "shell/CPageHost.h"

namespace
{
// Check states passed for VIEWBAR_CHANNEL_C. 1 is set when a condition gets a measurand; 2 is set
// when a condition is cleared while the other one is unchecked.
constexpr int LIGHT_SHOWN = 1;
constexpr int LIGHT_NO_CONDITION = 2;
// Style bits that SetupProgramBrowser ORs into a program browser; the bits in PROGRAM_STYLE_OFF
// are then removed.
constexpr DWORD PROGRAM_STYLE_ON = PBS_PICTURE | PBS_FLAT | PBS_PICTURE_3 | PBS_EDITABLE;
constexpr DWORD PROGRAM_STYLE_OFF = PBS_PICTURE_1 | PBS_PICTURE_2;
constexpr UINT PROGRAM_FOLDER_FLAGS = 0x100 | 0x40;

// Per condition: the lower and upper limit edit, their captions and unit labels.
struct ConditionControls
{
    int iLower;
    int iUpper;
    int iLowerLabel;
    int iUpperLabel;
    int iLowerUnit;
    int iUpperUnit;
    int iGroup;
};
// Indexed by condition, 0 or 1. The matching limit edits are m_edLimit[2*i] for the lower limit
// and m_edLimit[2*i+1] for the upper.
constexpr ConditionControls CONDITIONS[2] = {
    {IDC_ADJ_LOWER1, IDC_ADJ_UPPER1, IDC_ADJ_LOWER1_LABEL, IDC_ADJ_UPPER1_LABEL, IDC_ADJ_LOWER1_UNIT,
     IDC_ADJ_UPPER1_UNIT, IDC_ADJ_CONDITION1_GROUP},
    {IDC_ADJ_LOWER2, IDC_ADJ_UPPER2, IDC_ADJ_LOWER2_LABEL, IDC_ADJ_UPPER2_LABEL, IDC_ADJ_LOWER2_UNIT,
     IDC_ADJ_UPPER2_UNIT, IDC_ADJ_CONDITION2_GROUP}};
} // namespace

// Each combo offers channel A with item data 0 and channel B with item data 1. A stored index of
// -1 leaves no selection, and the condition's check box unchecked and hidden.
void CDlgMeasureAdjust::FillMeasurandCombos(int iLanguage)
{
    for (int i = 0; i < 2; ++i)
    {
        CKombiBox& combo = m_cbLimitMeasurand[i];
        combo.ResetContent();
        combo.SetWindowText("");
        combo.AddItem(Text(IDS_CHANNEL_A, iLanguage), 0);
        combo.AddItem(Text(IDS_CHANNEL_B, iLanguage), 1);
        const bool bChosen = m_iLimitMeasurandIndex[i] >= 0;
        if (bChosen)
            combo.SetCurSel(m_iLimitMeasurandIndex[i]);
        m_chkCondition[i].SetChecked(bChosen);
        m_chkCondition[i].SetVisible(bChosen);
    }
}

// iWhich 0 refills both combos and then handles both conditions. 1 handles only condition 0 and 2
// handles only condition 1, because condition i is skipped when iWhich equals 2 - i.
void CDlgMeasureAdjust::UpdateLimitConditions(int iWhich)
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (iWhich == 0)
        FillMeasurandCombos(m_iLanguageOffsetCopy);
    for (int i = 0; i < 2; ++i)
    {
        if (iWhich == 2 - i)
            continue;
        // The edit texts are copied into m_strLimitText before ClearCondition can empty the edits,
        // so the copy keeps the texts as they were.
        TakeLimitTexts();
        const int iSelected = m_cbLimitMeasurand[i].GetCurSel();
        CString strUnit;
        if (iSelected < 0)
            ClearCondition(i, true);
        else
        {
            m_cbLimitMeasurand[i].SetCurSel(iSelected);
            // Measurand 0 takes its unit from m_cbUnit[0]; any other selection takes it from
            // m_cbUnit[1].
            m_cbUnit[iSelected == 0 ? 0 : 1].GetWindowText(strUnit);
        }
        ShowConditionUnits(i, strUnit);
        // This message is sent once for each condition handled.
        GetPageHost().SendToFrame(WM_COMMAND, ID_VIEW_CHANNEL_C, 0);
    }
}

void CDlgMeasureAdjust::ShowConditionUnits(int iCondition, const CString& strUnit)
{
    for (int iId : {CONDITIONS[iCondition].iLowerUnit, CONDITIONS[iCondition].iUpperUnit})
    {
        GetDlgItem(iId)->SetWindowText(strUnit);
        GetDlgItem(iId)->ShowWindow(SW_SHOW);
    }
}

// Without its other condition checked, the light pane has nothing to show.
void CDlgMeasureAdjust::ClearCondition(int iCondition, bool bDisable)
{
    // Empties both limit edits and hides their unit labels. With bDisable set, it also disables
    // the edits and hides the condition's check box.
    const ConditionControls& c = CONDITIONS[iCondition];
    m_edLimit[2 * iCondition].SetWindowText("");
    m_edLimit[2 * iCondition + 1].SetWindowText("");
    GetDlgItem(c.iLowerUnit)->ShowWindow(SW_HIDE);
    GetDlgItem(c.iUpperUnit)->ShowWindow(SW_HIDE);
    if (bDisable)
    {
        m_edLimit[2 * iCondition].EnableWindow(FALSE);
        m_edLimit[2 * iCondition + 1].EnableWindow(FALSE);
        m_chkCondition[iCondition].SetVisible(false);
    }
    if (!m_chkCondition[1 - iCondition].IsChecked())
        m_pAdjustHost->SetViewBarCheckState(VIEWBAR_CHANNEL_C, LIGHT_NO_CONDITION);
}

// CLimitRules decides, from the two channel checks and condition 0's measurand, whether the second
// condition, and perhaps the first, must go. The second condition's controls are shown or hidden
// to match.
void CDlgMeasureAdjust::UpdateSecondConditionAvailability()
{
    const bool bCheckedA = m_chkChannel[0].IsChecked();
    const bool bCheckedB = m_chkChannel[1].IsChecked();
    const ConditionControls& second = CONDITIONS[1];
    const CLimitRules::SwitchOff off =
        CLimitRules::ConditionsToSwitchOff(bCheckedA, bCheckedB, m_cbLimitMeasurand[0].GetCurSel());
    const int iShow = off.bSecond ? SW_HIDE : SW_SHOW;
    for (int iId : {second.iGroup, second.iLowerLabel, second.iUpperLabel, second.iLower, second.iUpper,
                    static_cast<int>(IDC_ADJ_MEASURAND2)})
        GetDlgItem(iId)->ShowWindow(iShow);
    if (!off.bSecond)
        return;
    GetDlgItem(second.iLowerUnit)->ShowWindow(SW_HIDE);
    GetDlgItem(second.iUpperUnit)->ShowWindow(SW_HIDE);
    m_chkCondition[1].SetVisible(false);
    SwitchOffCondition(1);
    // Here the first condition is switched off only together with the second.
    if (off.bFirst)
        SwitchOffCondition(0);
}

// Only channels 0 and 1 have unit combos. Each condition whose measurand index equals the channel
// gets that channel's unit text on both unit labels.
void CDlgMeasureAdjust::UpdateLimitUnits(int iChannel)
{
    if (iChannel != 0 && iChannel != 1)
        return;
    CString strUnit;
    m_cbUnit[iChannel].GetWindowText(strUnit);
    for (int i = 0; i < 2; ++i)
    {
        if (m_cbLimitMeasurand[i].GetCurSel() == iChannel)
        {
            GetDlgItem(CONDITIONS[i].iLowerUnit)->SetWindowText(strUnit);
            GetDlgItem(CONDITIONS[i].iUpperUnit)->SetWindowText(strUnit);
        }
    }
}

void CDlgMeasureAdjust::TakeLimitTexts()
{
    // m_strLimitText has the same order as m_edLimit: lower 1, upper 1, lower 2, upper 2.
    for (int i = 0; i < 4; ++i)
        m_edLimit[i].GetWindowText(m_strLimitText[i]);
}

void CDlgMeasureAdjust::UpdateLimitConditionState()
{
    TakeLimitTexts();
    // The state comes from the four texts alone, not from the numeric limits in the struct.
    m_iIONIOConditionState = CLimitRules::ConditionState(m_strLimitText);
}

bool CDlgMeasureAdjust::IsIONIOConditionOff(int iWhich) const
{
    return CLimitRules::IsConditionOff(m_iIONIOConditionState, iWhich);
}

// abSet asks about condition i as i + 1, and a measurand of -1 means none. The limit texts are
// those last taken by TakeLimitTexts and can lag the edits.
CMeasurementResult::Conditions CDlgMeasureAdjust::GetConditions() const
{
    CMeasurementResult::Conditions conditions;
    for (int i = 0; i < 2; ++i)
    {
        conditions.abSet[i] = !IsIONIOConditionOff(i + 1);
        conditions.aiMeasurand[i] = m_iLimitMeasurandIndex[i];
    }
    for (int i = 0; i < 4; ++i)
        conditions.astrLimit[i] = m_strLimitText[i];
    return conditions;
}

// ---- Handlers ---------------------------------------------------------------------------------------------

void CDlgMeasureAdjust::OnSelChangeMeasurand1()
{
    OnSelChangeMeasurand(0);
}

void CDlgMeasureAdjust::OnSelChangeMeasurand2()
{
    OnSelChangeMeasurand(1);
}

// A new measurand empties both limits of this condition. UpdateLimitConditions(iCondition + 1)
// handles only this condition.
void CDlgMeasureAdjust::OnSelChangeMeasurand(int iCondition)
{
    UpdateLimitConditions(iCondition + 1);
    m_edLimit[2 * iCondition].SetWindowText("");
    m_edLimit[2 * iCondition + 1].SetWindowText("");
    const int iSelected = m_cbLimitMeasurand[iCondition].GetCurSel();
    // -1 stands for no measurand; in that case nothing below is enabled or checked.
    m_iLimitMeasurandIndex[iCondition] = iSelected >= 0 ? iSelected : -1;
    if (iSelected < 0)
        return;
    m_edLimit[2 * iCondition].EnableWindow(TRUE);
    m_edLimit[2 * iCondition + 1].EnableWindow(TRUE);
    m_chkCondition[iCondition].SetChecked(true);
    m_chkCondition[iCondition].SetVisible(true);
    // Any chosen measurand sets the light to state 1, whatever the other condition's state.
    m_pAdjustHost->SetViewBarCheckState(VIEWBAR_CHANNEL_C, LIGHT_SHOWN);
}

void CDlgMeasureAdjust::OnClickCondition1()
{
    SwitchOffCondition(0);
}

void CDlgMeasureAdjust::OnClickCondition2()
{
    SwitchOffCondition(1);
}

// The condition loses its measurand and its limits; the second one's box is unchecked even without.
void CDlgMeasureAdjust::SwitchOffCondition(int iCondition)
{
    CKombiBox& combo = m_cbLimitMeasurand[iCondition];
    // The combo's selection decides this, not m_iLimitMeasurandIndex.
    if (combo.GetCurSel() >= 0)
    {
        combo.SetCurSel(-1);
        m_iLimitMeasurandIndex[iCondition] = -1;
        ClearCondition(iCondition, true);
    }
    else if (iCondition == 1)
        m_chkCondition[1].SetChecked(false);
}

// A number (or nothing) is taken; the start of a number waits for the rest; anything else is refused.
void CDlgMeasureAdjust::OnChangeLimit(UINT nId)
{
    // The limit index is the ID's distance from IDC_ADJ_LOWER1. Only distances 0 to 3 are handled,
    // and a write made under the field's update flag is ignored.
    const int iLimit = static_cast<int>(nId) - IDC_ADJ_LOWER1;
    if (iLimit < 0 || iLimit > 3 || m_abUpdateFlag[FLAG_LIMIT_1 + iLimit])
        return;
    // Read before the refusal check, so a refused text leaves its value unused.
    const double dValue = ReadField(m_edLimit[iLimit], FLAG_LIMIT_1 + iLimit, NUMBER_CHARS);
    CString strText;
    m_edLimit[iLimit].GetWindowText(strText);
    // An invalid text is replaced by the last valid one, and the handler stops there.
    if (RefuseLimitTexts(false, iLimit))
        return;
    // An incomplete text stays in the field but updates neither the last valid text nor the stored
    // limit.
    if (CLimitRules::ClassifyLimitText(strText) != CLimitRules::LIMIT_INCOMPLETE)
    {
        m_strLimitValid[iLimit] = strText;
        MeasureAdjustStruct& s = *m_psMeasureAdjust;
        // Maps the limit index to its struct field, in the same order as m_edLimit.
        double* const apdLimit[4] = {&s.dLowerLimit1, &s.dUpperLimit1, &s.dLowerLimit2, &s.dUpperLimit2};
        *apdLimit[iLimit] = dValue;
    }
    // Runs for incomplete texts too, so the condition state follows the edits as typed.
    UpdateLimitConditionState();
}

// A field left with the start of a number alone is refused.
void CDlgMeasureAdjust::OnKillFocusLimit(UINT nId)
{
    const int iLimit = static_cast<int>(nId) - IDC_ADJ_LOWER1;
    if (iLimit >= 0 && iLimit <= 3)
        RefuseLimitTexts(true, iLimit);
}

// Checks every limit edit that exists, or only iOnlyLimit when it is 0 or more. Refused fields are
// rewritten with m_strLimitValid, and the return value tells whether any field was refused.
bool CDlgMeasureAdjust::RefuseLimitTexts(bool bIncompleteToo, int iOnlyLimit)
{
    bool bRefused = false;
    for (int i = 0; i < 4; ++i)
    {
        // Edits whose window does not exist yet are skipped.
        if (m_edLimit[i].GetSafeHwnd() == nullptr || (iOnlyLimit >= 0 && i != iOnlyLimit))
            continue;
        CString strText;
        m_edLimit[i].GetWindowText(strText);
        const CLimitRules::LimitText kind = CLimitRules::ClassifyLimitText(strText);
        if (kind == CLimitRules::LIMIT_INVALID || (bIncompleteToo && kind == CLimitRules::LIMIT_INCOMPLETE))
        {
            WriteField(m_edLimit[i], FLAG_LIMIT_1 + i, m_strLimitValid[i]);
            bRefused = true;
        }
    }
    if (!bRefused)
        return false;
    UpdateLimitConditionState();
    // A stored text that is no number is dropped while the page is hidden at start.
    if (IsWindowVisible())
        AfxMessageBox(Text(IDS_LIMIT_NOT_A_NUMBER, m_iLanguageOffsetCopy), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// ---- Programs ---------------------------------------------------------------------------------------------

void CDlgMeasureAdjust::SetupProgramBrowser(CPathBrowseCtrl& browse, const CString& strTip,
                                            const CString& strPrompt, const CString& strTitle,
                                            BYTE& bSetupFlag)
{
    if (browse.GetSafeHwnd() == nullptr)
        return;
    // The caller's flag is 1 while the browser is being set up and goes back to 0 afterwards.
    bSetupFlag = 1;
    // The ON bits are ORed in first, then the OFF bits are cleared, so a bit in both sets ends up
    // cleared.
    browse.SetStyleBits((browse.GetStyleBits() | PROGRAM_STYLE_ON) & ~PROGRAM_STYLE_OFF);
    browse.SetFolderDialogFlags(browse.GetFolderDialogFlags() | PROGRAM_FOLDER_FLAGS);
    browse.SetButtonTip(strTip);
    browse.SetFolderPrompt(strPrompt);
    browse.SetFileDialogTitle(strTitle);
    bSetupFlag = 0;
}

// Writes the stored start and stop paths into the browsers, but only where they differ from the
// path last written (m_strProgramShown). A browser without a window is skipped and tried again on
// the next call.
void CDlgMeasureAdjust::ApplyProgramPaths()
{
    const CString* apstrProgram[2] = {&m_strStartProgram, &m_strStopProgram};
    for (int i = 0; i < 2; ++i)
    {
        if (*apstrProgram[i] == m_strProgramShown[i] || m_browseProgram[i].GetSafeHwnd() == nullptr)
            continue;
        m_browseProgram[i].SetPathText(*apstrProgram[i]);
        m_strProgramShown[i] = *apstrProgram[i];
    }
}

void CDlgMeasureAdjust::OnBrowseStartProgram()
{
    // The path is taken from the browser's edit unless the field's update flag is set.
    if (!m_abUpdateFlag[FLAG_START_PROGRAM])
        m_browseProgram[0].GetEdit().GetWindowText(m_strStartProgram);
}

void CDlgMeasureAdjust::OnBrowseStopProgram()
{
    if (!m_abUpdateFlag[FLAG_STOP_PROGRAM])
        m_browseProgram[1].GetEdit().GetWindowText(m_strStopProgram);
}

void CDlgMeasureAdjust::OnPathBrowseChange(UINT nNotifyCode, CEdit*)
{
    if (nNotifyCode == NOTIFY_START_PROGRAM)
        OnBrowseStartProgram();
    else if (nNotifyCode == NOTIFY_STOP_PROGRAM)
        OnBrowseStopProgram();
}

LRESULT CDlgMeasureAdjust::OnBrowseNotify(WPARAM, LPARAM lParam)
{
    // lParam carries the browser that sent the notice, and its notify code picks start or stop. A
    // null lParam is ignored; the result is always 0.
    const auto* pBrowse = reinterpret_cast<const CPathBrowseCtrl*>(lParam);
    if (pBrowse != nullptr)
        OnPathBrowseChange(pBrowse->GetNotifyCode(), nullptr);
    return 0;
}
