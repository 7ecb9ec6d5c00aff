// The measure-configuration page: the diagram's axes and the averaging count.
#include "measurement/CDlgMeasureAdjust.h"

#include "measurement/CAdjustHost.h"
#include "measurement/CDiagramAxisRules.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementConstants.h"
#include "protocol/CComPort.h"
#include "protocol/ComPortTimers.h"
#include "resources/resource_adjust.h"
#include "shell/CPageHost.h"

namespace
{
// Number of quantities an axis combo can offer. FillDiagramGroup reads entries 0 to 3 of each
// axis's item table.
constexpr int AXIS_QUANTITIES = 4;
// Delay in milliseconds passed to COM_WriteAfterTyping each time the averaging field changes.
constexpr UINT AVERAGING_WRITE_DELAY_MS = 1000;

// Links each axis's caption label to the string resource of its caption. AXES is in X, Y1, Y2
// order, the same order as m_cbAxis and the axes table in FillDiagramGroup.
struct AxisControls
{
    int iLabelId;
    int iStringId;
};
constexpr AxisControls AXES[3] = {{IDC_ADJ_AXIS_X_LABEL, IDS_X_AXIS},
                                  {IDC_ADJ_AXIS_Y1_LABEL, IDS_Y1_AXIS},
                                  {IDC_ADJ_AXIS_Y2_LABEL, IDS_Y2_AXIS}};
} // namespace

void CDlgMeasureAdjust::ApplyXAxisRule(int iMode)
{
    CDiagramAxisRules::ApplyXAxisRule(*m_psMeasureAdjust, iMode);
}

// CDiagramAxisRules changes the struct, and it also receives m_iLastAxisX. The whole group is then
// refilled so the labels and combos of all three axes show the new settings.
void CDlgMeasureAdjust::ChangeAxisQuantity(int iAxis, int iQuantity)
{
    CDiagramAxisRules::ChangeAxisQuantity(*m_psMeasureAdjust, m_iLastAxisX, iAxis, iQuantity);
    FillDiagramGroup(m_iLanguageOffsetCopy);
}

// The result is the averaging label's SetText result ANDed with one check per axis that its
// caption text is not empty. A missing caption makes the result FALSE even when that axis is
// hidden.
BOOL CDlgMeasureAdjust::FillDiagramGroup(int iLanguage)
{
    BOOL bAll = SetText(IDC_ADJ_AVERAGING_LABEL, IDS_AVERAGING_REDUCTION, iLanguage);
    FillAveragingUnit(iLanguage);
    MeasureAdjustStruct& s = *m_psMeasureAdjust;
    // Holds each axis's current quantity, its shown flag and its availability flags per quantity.
    // The index order matches AXES and m_cbAxis.
    const struct
    {
        int iQuantity;
        BYTE bShown;
        const BYTE* pbItem;
    } axes[3] = {{s.iAxisX, s.bAxisXShown, s.bAxisXItem},
                 {s.iAxisY1, s.bAxisY1Shown, s.bAxisY1Item},
                 {s.iAxisY2, s.bAxisY2Shown, s.bAxisY2Item}};
    for (int i = 0; i < 3; ++i)
    {
        const CString strCaption = Text(AXES[i].iStringId, iLanguage);
        bAll &= !strCaption.IsEmpty();
        SetLabelText(AXES[i].iLabelId, axes[i].bShown ? strCaption + ":" : CString());
        CKombiBox& combo = m_cbAxis[i];
        // The combo is emptied before the shown check, so a hidden axis keeps no old items.
        combo.ResetContent();
        if (!axes[i].bShown)
        {
            combo.ShowWindow(SW_HIDE);
            continue;
        }
        combo.ShowWindow(SW_SHOW);
        for (int iQuantity = 0; iQuantity < AXIS_QUANTITIES; ++iQuantity)
        {
            // Only quantities flagged as available become items, and each item's data is the
            // quantity number. List index and quantity can therefore differ: with flags {1,0,1,1},
            // quantity 2 is at index 1.
            if (axes[i].pbItem[iQuantity])
                combo.AddItem(Text(GetAxisQuantityStringId(iQuantity), iLanguage),
                              static_cast<DWORD_PTR>(iQuantity));
        }
        combo.SetCurSel(combo.FindItemData(static_cast<DWORD_PTR>(axes[i].iQuantity)));
    }
    return bAll;
}

// One handler serves all three axis combos, and nId picks the axis. A quantity equal to the stored
// one, such as a reselected item, changes nothing.
void CDlgMeasureAdjust::OnSelChangeAxis(UINT nId)
{
    const int aiIds[3] = {IDC_ADJ_AXIS_X, IDC_ADJ_AXIS_Y1, IDC_ADJ_AXIS_Y2};
    // The stored quantities are copied first, because ChangeAxisQuantity rewrites the struct and
    // refills the combos.
    const int32_t aiQuantity[3] = {m_psMeasureAdjust->iAxisX, m_psMeasureAdjust->iAxisY1,
                                   m_psMeasureAdjust->iAxisY2};
    for (int i = 0; i < 3; ++i)
    {
        const int iIndex = m_cbAxis[i].GetCurSel();
        if (aiIds[i] != static_cast<int>(nId) || iIndex < 0)
            continue;
        const int iQuantity = static_cast<int>(m_cbAxis[i].GetItemData(iIndex));
        if (iQuantity != aiQuantity[i])
            ChangeAxisQuantity(i, iQuantity);
    }
}

// "Werte." behind a count above 1, "Wert." otherwise.
void CDlgMeasureAdjust::FillAveragingUnit(int iLanguage)
{
    // A count of 0 or 1 gets the singular unit text.
    const bool bSeveral = Pipeline().m_iAveragingCount > 1;
    SetText(IDC_ADJ_AVERAGING_UNIT, bSeveral ? IDS_AVERAGING_VALUES : IDS_AVERAGING_VALUE, iLanguage);
}

void CDlgMeasureAdjust::ShowAveragingCount()
{
    CString strCount;
    strCount.Format("%d", Pipeline().m_iAveragingCount);
    // The field is written through WriteField with FLAG_AVERAGING, the flag OnChangeAveraging
    // checks before it reacts to an edit.
    WriteField(m_edAveraging, FLAG_AVERAGING, strCount);
}

// The sensor gets the new count a second after the last change; a run under way keeps its count.
void CDlgMeasureAdjust::OnChangeAveraging()
{
    if (m_abUpdateFlag[FLAG_AVERAGING] || RefusesChannelChange())
        return;
    CValuePipeline& pipeline = Pipeline();
    const double dTyped = ReadField(m_edAveraging, FLAG_AVERAGING, DIGITS);
    // The count kept is whatever ReadAveragingCount makes of the typed number, so it can differ
    // from the field's text.
    pipeline.m_iAveragingCount = CDiagramAxisRules::ReadAveragingCount(dTyped);
    Engine().COM_WriteAfterTyping(TIMER_WAIT_UPDATE_MSR_RATE_SW_CONFIG_BLOCK, AVERAGING_WRITE_DELAY_MS);
    // The field shows the count the measurement uses.
    CString strShown;
    m_edAveraging.GetWindowText(strShown);
    CString strCount;
    strCount.Format("%d", pipeline.m_iAveragingCount);
    // The field is rewritten only when its text differs from the count as formatted. Example:
    // typing "05" with a count read as 5 gives "5".
    if (strShown != strCount)
        ShowAveragingCount();
    FillAveragingUnit(m_iLanguageOffsetCopy);
    // Both info texts are built from the averaging count, so they are refreshed after it changes.
    ShowCountInfo();
    ShowDurationInfo();
}
