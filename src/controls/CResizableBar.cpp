/*
 * A control bar that the user resizes by dragging its edges while it is docked, keeping one size
 * for horizontal docking, one for vertical docking and one for floating, and storing them in the
 * application profile. The frame's layout pass calls CalcDynamicLayout and CalcFixedLayout; the
 * first visible sizing bar of a dock row then shares the row's length among the row's bars
 * (ShareRow) and moves them end to end (AlignRow). The non-client handlers reserve borders and
 * edge strips and paint them off screen. A left press on an edge strip starts tracking:
 * StartTracking fixes the limits, TrackToPoint rewrites the row's stored sizes as the mouse moves,
 * and StopTracking on button up, right press or lost capture asks the frame for a new layout.
 */
#include "controls/CResizableBar.h"

#include "framework/CBitmap.h"
#include "framework/CDockBar.h"
#include "framework/CDockContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "framework/CWindowDC.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CResizableBar, CControlBar)

BEGIN_MESSAGE_MAP(CResizableBar, CControlBar)
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeBar)
ON_MESSAGE(WM_NCPAINT, OnNcPaintBar)
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_CAPTURECHANGED()
ON_WM_WINDOWPOSCHANGING()
ON_WM_SETTINGCHANGE()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace
{
// Length is the extent along the dock row (cx when docked horizontally, cy otherwise); Thickness
// is the other extent, across the row.
int Length(CSize size, BOOL bHorz)
{
    return bHorz ? size.cx : size.cy;
}
int Thickness(CSize size, BOOL bHorz)
{
    return bHorz ? size.cy : size.cx;
}
void SetLength(CSize& size, BOOL bHorz, int n)
{
    (bHorz ? size.cx : size.cy) = n;
}
void SetThickness(CSize& size, BOOL bHorz, int n)
{
    (bHorz ? size.cy : size.cx) = n;
}
// How far a bar can shrink along the row before it reaches its minimum, never negative: length 150
// with minimum 40 gives 110, length 30 with minimum 40 gives 0.
int Spare(const CResizableBar::RowBar& bar, BOOL bHorz)
{
    return std::max(0, Length(bar.size, bHorz) - Length(bar.sizeMin, bHorz));
}
CSize AtLeast(CSize size, CSize sizeMin)
{
    return CSize(std::max(size.cx, sizeMin.cx), std::max(size.cy, sizeMin.cy));
}
// The left or top edge: dragging it toward lower coordinates grows the bar, which the tracking
// limits and thickness changes below depend on.
BOOL IsLeadingEdge(UINT nEdge)
{
    return nEdge == HTLEFT || nEdge == HTTOP;
}
} // namespace

// --- creation and stored sizes ----------------------------------------------------------------------

BOOL CResizableBar::CreateBar(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    // Only the CBRS_ bits are kept as the bar style; the other bits go to the window, together
    // with WS_CLIPCHILDREN so painting the bar does not draw over its children.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The class background brush is the button face; OnNcPaintBar reads this same class brush to
    // fill the area inside the borders.
    LPCSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    return CWnd::Create(lpszClass, lpszWindowName, (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                        pParentWnd, nID);
}

// The BOOL argument is ignored; all three sizes start at sizeDefault without a check against the
// minimums, which GetDockedSize, CalcDynamicLayout and LoadSizes apply later.
BOOL CResizableBar::CreateWithSize(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL, UINT nID,
                                   DWORD dwStyle)
{
    m_szHorz = m_szVert = m_szFloat = sizeDefault;
    return CreateBar(lpszWindowName, pParentWnd, nID, dwStyle);
}

// Only the sizeHorzCY entry is looked at: its absence, signalled by the default coming back, is
// taken to mean that no sizes are stored for this bar.
bool CResizableBar::HasStoredSizes(LPCSTR lpszProfileName) const
{
    constexpr int NOT_STORED = 0x7FFFFFFF;
    return AfxGetApp()->GetProfileInt(SizesSection(lpszProfileName), "sizeHorzCY", NOT_STORED) !=
           static_cast<UINT>(NOT_STORED);
}

// The section joins the profile name and the bar's control id, so "Main" with id 59421 gives
// "Main-ResBar-59421"; two bars with the same id share one section.
CString CResizableBar::SizesSection(LPCSTR lpszProfileName) const
{
    CString strSection;
    strSection.Format("%s-ResBar-%d", lpszProfileName, GetDlgCtrlID());
    return strSection;
}

void CResizableBar::LoadSizes(LPCSTR lpszProfileName)
{
    const CString strSection = SizesSection(lpszProfileName);
    CWinApp* pApp = AfxGetApp();
    // Each entry defaults to the current value, so a missing entry leaves that size as it is; the
    // value read is raised to the matching minimum, and reading it as int lets a negative stored
    // value fall to the minimum too.
    auto load = [&](LPCSTR lpszEntry, LONG& nValue, LONG nMin)
    { nValue = std::max<LONG>(nMin, (int)pApp->GetProfileInt(strSection, lpszEntry, nValue)); };
    load("sizeHorzCX", m_szHorz.cx, m_szMinHorz.cx);
    load("sizeHorzCY", m_szHorz.cy, m_szMinHorz.cy);
    load("sizeVertCX", m_szVert.cx, m_szMinVert.cx);
    load("sizeVertCY", m_szVert.cy, m_szMinVert.cy);
    load("sizeFloatCX", m_szFloat.cx, m_szMinFloat.cx);
    load("sizeFloatCY", m_szFloat.cy, m_szMinFloat.cy);
}

// All six entries are written every time, whether or not they differ from the defaults.
void CResizableBar::SaveSizes(LPCSTR lpszProfileName)
{
    const CString strSection = SizesSection(lpszProfileName);
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(strSection, "sizeHorzCX", m_szHorz.cx);
    pApp->WriteProfileInt(strSection, "sizeHorzCY", m_szHorz.cy);
    pApp->WriteProfileInt(strSection, "sizeVertCX", m_szVert.cx);
    pApp->WriteProfileInt(strSection, "sizeVertCY", m_szVert.cy);
    pApp->WriteProfileInt(strSection, "sizeFloatCX", m_szFloat.cx);
    pApp->WriteProfileInt(strSection, "sizeFloatCY", m_szFloat.cy);
}

// Walks the frame's list of control bars and loads only those that are CResizableBar; other bars
// are skipped.
void CResizableBar::LoadAllSizes(CFrameWnd* pFrame, LPCSTR lpszProfileName)
{
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (auto* pSizingBar = DYNAMIC_DOWNCAST(CResizableBar, pBar))
            pSizingBar->LoadSizes(lpszProfileName);
    }
}

void CResizableBar::SaveAllSizes(CFrameWnd* pFrame, LPCSTR lpszProfileName)
{
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (auto* pSizingBar = DYNAMIC_DOWNCAST(CResizableBar, pBar))
            pSizingBar->SaveSizes(lpszProfileName);
    }
}

// --- docking state ----------------------------------------------------------------------------------

bool CResizableBar::IsInFloatingBar(CWnd* pWnd)
{
    // Starts at pWnd's parent and stops at the nearest ancestor that is a CResizableBar, whose
    // floating state decides; no such ancestor, or a null pWnd, gives false.
    for (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr; pParent != nullptr;
         pParent = pParent->GetParent())
    {
        if (auto* pBar = dynamic_cast<CResizableBar*>(pParent))
            return pBar->IsFloatingBar() != FALSE;
    }
    return false;
}

// m_nDockBarID comes from UpdateDockBarID; it is 0 when the bar is not docked, in which case
// neither this nor IsDockedVertically holds.
BOOL CResizableBar::IsDockedHorizontally() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CResizableBar::IsDockedVertically() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}

void CResizableBar::UpdateDockBarID()
{
    // 0 when there is no dock bar or its window no longer exists.
    m_nDockBarID = m_pDockBar != nullptr && m_pDockBar->m_hWnd != nullptr ? m_pDockBar->GetDlgCtrlID() : 0;
}

// A stored size below the minimum is returned raised to it; the stored value itself is left
// unchanged.
CSize CResizableBar::GetDockedSize(BOOL bHorz) const
{
    return bHorz ? AtLeast(m_szHorz, m_szMinHorz) : AtLeast(m_szVert, m_szMinVert);
}

void CResizableBar::SetDockedSize(BOOL bHorz, CSize size)
{
    (bHorz ? m_szHorz : m_szVert) = size;
}

// All three stay -1 when the bar has no dock bar or is not in its list; otherwise nThis is the
// bar's slot in the dock bar and nFirst..nLast the inclusive slot range of its row.
void CResizableBar::FindRowBounds(int& nFirst, int& nLast, int& nThis) const
{
    nFirst = nLast = nThis = -1;
    if (m_pDockBar == nullptr || (nThis = m_pDockBar->FindBar(this)) < 0)
        return;
    m_pDockBar->GetRowBounds(nThis, nFirst, nLast);
}

// Collects only the visible CResizableBar bars of the row, in row order; nThis is this bar's index
// in that filtered list, -1 when the bar is hidden or not docked.
void CResizableBar::CollectRowSizingBars(std::vector<CResizableBar*>& arrBars, int& nThis) const
{
    arrBars.clear();
    nThis = -1;
    int nFirst, nLast, nPos;
    FindRowBounds(nFirst, nLast, nPos);
    // The nPos check keeps the loop from running with the -1 bounds of an undocked bar.
    for (int i = nFirst; nPos >= 0 && i <= nLast; ++i)
    {
        auto* pBar = DYNAMIC_DOWNCAST(CResizableBar, m_pDockBar->GetDockedControlBar(i));
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        if (pBar == this)
            nThis = (int)arrBars.size();
        arrBars.push_back(pBar);
    }
}

// Copies the bars into plain records so the row algorithms work on numbers only and ApplyRowModel
// can write the result back.
std::vector<CResizableBar::RowBar> CResizableBar::RowModel(const std::vector<CResizableBar*>& arrBars,
                                                           BOOL bHorz) const
{
    std::vector<RowBar> row;
    for (CResizableBar* pBar : arrBars)
    {
        RowBar bar;
        bar.bSizing = TRUE;
        bar.size = bHorz ? pBar->m_szHorz : pBar->m_szVert;
        bar.sizeMin = pBar->GetDockedMinSize(bHorz);
        bar.bKeepSize = pBar->m_bKeepSize;
        row.push_back(bar);
    }
    return row;
}

void CResizableBar::ApplyRowModel(const std::vector<CResizableBar*>& arrBars, const std::vector<RowBar>& row,
                                  BOOL bHorz)
{
    // Pairs bars and records by index, so the row must be the one RowModel built from the same
    // list.
    for (size_t i = 0; i < arrBars.size() && i < row.size(); ++i)
    {
        arrBars[i]->SetDockedSize(bHorz, row[i].size);
        arrBars[i]->m_bKeepSize = row[i].bKeepSize;
    }
}

// --- layout -----------------------------------------------------------------------------------------

CSize CResizableBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The dock id is refreshed first because GetDockedSize and the docking tests read it.
    UpdateDockBarID();
    // A stretched bar asks for the full length, 32767, and its stored thickness.
    if (bStretch)
        return bHorz ? CSize(32767, m_szHorz.cy) : CSize(m_szVert.cx, 32767);
    // Pending delayed shows and hides of the row are committed first, so the visibility tests
    // below see the row as it will be.
    CommitRowDelayedShows();
    // Row sharing happens only in a pass that CalcDynamicLayout marked with m_bParentSizing, and
    // only by the first visible sizing bar of the row, so each row is shared once per layout pass.
    if (IsVisible() && !IsFloatingBar() && m_bParentSizing)
    {
        std::vector<CResizableBar*> arrBars;
        int nThis;
        CollectRowSizingBars(arrBars, nThis);
        if (nThis == 0)
        {
            CRect rcLayout = m_pDockBar->m_rectLayout;
            // An empty layout rectangle falls back to the frame's client rectangle.
            if (rcLayout.IsRectEmpty() && m_pDockSite != nullptr)
                m_pDockSite->GetClientRect(rcLayout);
            // A 640-pixel-wide layout gives a total of 642 when docked horizontally; a
            // 480-pixel-high one gives 478 when docked vertically.
            const int nTotal = bHorz ? rcLayout.Width() + 2 : rcLayout.Height() - 2;
            if (ShareRowLength(nTotal, bHorz))
                AlignRowBars();
        }
    }
    // The mark is cleared on every call, so a later call without a preceding dock-sizing call does
    // no row work.
    m_bParentSizing = FALSE;
    return GetDockedSize(bHorz);
}

void CResizableBar::CommitRowDelayedShows()
{
    int nFirst, nLast, nThis;
    FindRowBounds(nFirst, nLast, nThis);
    if (nThis < 0)
        return;
    // Bars of the row with a delayed show or hide are committed together: one deferred
    // window-position batch when the dock bar is docked, none (null handle) when it floats.
    std::vector<CResizableBar*> arrPending;
    for (int i = nFirst; i <= nLast; ++i)
        if (auto* pBar = DYNAMIC_DOWNCAST(CResizableBar, m_pDockBar->GetDockedControlBar(i)))
            if (pBar->m_nStateFlags & (delayShow | delayHide))
                arrPending.push_back(pBar);
    if (arrPending.empty())
        return;
    HDWP hDWP = m_pDockBar->m_bFloating ? nullptr : ::BeginDeferWindowPos((int)arrPending.size());
    for (CResizableBar* pBar : arrPending)
        hDWP = pBar->CommitDelayedShow(hDWP);
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

CSize CResizableBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // Docked modes go to the base class; a length of -1 marks a call from the parent's layout,
    // which CalcFixedLayout then consumes.
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK))
    {
        if (nLength == -1)
            m_bParentSizing = TRUE;
        return CControlBar::CalcDynamicLayout(nLength, dwMode);
    }
    // For the most-recent width or a commit the floating size is returned as it is; otherwise the
    // dragged length replaces the height (LM_LENGTHY) or the width, and both are raised to the
    // floating minimum, so 50 against a minimum of 80 becomes 80.
    if (dwMode & (LM_MRUWIDTH | LM_COMMIT))
        return m_szFloat;
    ((dwMode & LM_LENGTHY) ? m_szFloat.cy : m_szFloat.cx) = nLength;
    m_szFloat = AtLeast(m_szFloat, m_szMinFloat);
    return m_szFloat;
}

// Does nothing: the bar has no command user interface to update.
void CResizableBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Unlike RowModel this includes every visible bar of the row: sizing bars with their stored size
// and minimum, other bars with their window length. An undocked bar returns TRUE with nothing
// changed.
BOOL CResizableBar::ShareRowLength(int nTotal, BOOL bHorz)
{
    int nFirst, nLast, nThis;
    FindRowBounds(nFirst, nLast, nThis);
    if (nThis < 0)
        return TRUE;
    std::vector<RowBar> row;
    std::vector<CControlBar*> arrBars;
    int nSelf = -1;
    for (int i = nFirst; i <= nLast; ++i)
    {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        RowBar bar;
        if (auto* pSizing = DYNAMIC_DOWNCAST(CResizableBar, pBar))
        {
            bar.bSizing = TRUE;
            bar.size = bHorz ? pSizing->m_szHorz : pSizing->m_szVert;
            bar.sizeMin = pSizing->GetDockedMinSize(bHorz);
            bar.bKeepSize = pSizing->m_bKeepSize;
        }
        else
        {
            CRect rcBar;
            pBar->GetWindowRect(rcBar);
            bar.nWindowLength = bHorz ? rcBar.Width() : rcBar.Height();
        }
        if (pBar == this)
            nSelf = (int)row.size();
        row.push_back(bar);
        arrBars.push_back(pBar);
    }
    // After ShareRow the new sizes and keep flags are written back to the sizing bars; a requested
    // break starts a new dock row before that bar, moving it and the bars after it out of this
    // row.
    int nBreakBefore = -1;
    const BOOL bResult = ShareRow(row, nSelf, nTotal, bHorz, nBreakBefore);
    for (size_t i = 0; i < row.size(); ++i)
        if (auto* pSizing = DYNAMIC_DOWNCAST(CResizableBar, arrBars[i]))
        {
            pSizing->SetDockedSize(bHorz, row[i].size);
            pSizing->m_bKeepSize = row[i].bKeepSize;
        }
    if (nBreakBefore >= 0 && nBreakBefore < (int)arrBars.size())
        m_pDockBar->InsertRowBreak(m_pDockBar->FindBar(arrBars[nBreakBefore]));
    return bResult;
}

// Sums each bar's minimum (or window length) less 2 from a start of 2 until the sum exceeds
// nTotal. If the overflow happens at a bar before this one, a break is asked for after that bar
// and FALSE is returned; at this bar, its length drops to its minimum; after it, a break is asked
// for before the overflowing bar and only the bars before it share. Example: total 300, minimums
// 100 and 150 and a 80-pixel plain bar give 100, 248, then 326 at the third bar, so it gets the
// break.
BOOL CResizableBar::ShareRow(std::vector<RowBar>& row, int nSelf, int nTotal, BOOL bHorz, int& nBreakBefore)
{
    nBreakBefore = -1;
    int nAvailable = nTotal, nActual = 0, nMinimum = 2, nWidest = 0;
    size_t nEnd = row.size();
    for (size_t i = 0; i < row.size(); ++i)
    {
        RowBar& bar = row[i];
        // Non-sizing bars keep their window length and reduce the length left for the sizing bars;
        // sizing bars add their current length to nActual and their thickness to nWidest.
        const int m = bar.bSizing ? Length(bar.sizeMin, bHorz) - 2 : bar.nWindowLength - 2;
        nMinimum += m;
        if (nMinimum > nTotal)
        {
            if ((int)i < nSelf)
            {
                nBreakBefore = (int)i + 1;
                return FALSE;
            }
            if ((int)i == nSelf)
            {
                SetLength(bar.size, bHorz, Length(bar.sizeMin, bHorz));
                return TRUE;
            }
            nBreakBefore = (int)i;
            nEnd = i;
            break;
        }
        if (bar.bSizing)
        {
            nActual += Length(bar.size, bHorz) - 2;
            nWidest = std::max(nWidest, Thickness(bar.size, bHorz));
        }
        else
            nAvailable -= m;
    }
    std::vector<RowBar*> sizing;
    for (size_t i = 0; i < nEnd; ++i)
        if (row[i].bSizing)
            sizing.push_back(&row[i]);
    // A single sizing bar takes the whole difference and loses its keep flag: 300 available
    // against 198 actual grows it by 102.
    if (sizing.size() == 1)
    {
        if (nAvailable != nActual)
        {
            sizing[0]->bKeepSize = FALSE;
            SetLength(sizing[0]->size, bHorz, Length(sizing[0]->size, bHorz) + nAvailable - nActual);
        }
        return TRUE;
    }
    // With several sizing bars, each gets the thickness of the thickest one so the row stays even.
    for (RowBar* pBar : sizing)
        SetThickness(pBar->size, bHorz, nWidest);
    // Pixel by pixel, one bar after the other; bars shown just now are spared while others can give.
    int d = nAvailable - nActual;
    // Each pass moves every eligible bar by one pixel, so a difference of 5 over two free bars
    // gives 3 and 2; bars with the keep flag, and bars at their minimum while shrinking, are
    // skipped. When a pass changes nothing or the difference is used up, every keep flag is
    // cleared, so kept bars give only after the others cannot; the loop ends once nothing changes
    // and nothing was kept.
    while (d != 0)
    {
        BOOL bChanged = FALSE;
        for (RowBar* pBar : sizing)
        {
            if (d == 0)
                break;
            if (pBar->bKeepSize || (d < 0 && Length(pBar->size, bHorz) <= Length(pBar->sizeMin, bHorz)))
                continue;
            SetLength(pBar->size, bHorz, Length(pBar->size, bHorz) + (d > 0 ? 1 : -1));
            d += d > 0 ? -1 : 1;
            bChanged = TRUE;
        }
        if (!bChanged || d == 0)
        {
            BOOL bAnyKept = FALSE;
            for (RowBar* pBar : sizing)
            {
                bAnyKept |= pBar->bKeepSize;
                pBar->bKeepSize = FALSE;
            }
            if (!bChanged && !bAnyKept)
                break; // every bar is at its minimum: nothing more to take
        }
    }
    return TRUE;
}

// Measures the row's visible bars relative to the dock bar, with sizing bars at their stored
// docked size, moves only the bars AlignRow reports, and asks the frame for a new layout when any
// moved. Returns whether a bar was moved.
BOOL CResizableBar::AlignRowBars()
{
    int nFirst, nLast, nThis;
    FindRowBounds(nFirst, nLast, nThis);
    if (nThis < 0)
        return FALSE;
    const BOOL bHorz = IsDockedHorizontally();
    CRect rcDock;
    m_pDockBar->GetWindowRect(rcDock);
    std::vector<CRect> rects;
    std::vector<CControlBar*> arrBars;
    for (int i = nFirst; i <= nLast; ++i)
    {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        CRect rcBar;
        pBar->GetWindowRect(rcBar);
        rcBar.OffsetRect(-rcDock.left, -rcDock.top);
        if (auto* pSizing = DYNAMIC_DOWNCAST(CResizableBar, pBar))
            rcBar = CRect(rcBar.TopLeft(), pSizing->GetDockedSize(bHorz));
        rects.push_back(rcBar);
        arrBars.push_back(pBar);
    }
    const auto moves = AlignRow(rects, bHorz, m_nDockBarID == AFX_IDW_DOCKBAR_TOP);
    for (const auto& move : moves)
        arrBars[move.first]->SetWindowPos(nullptr, move.second.left, move.second.top, move.second.Width(),
                                          move.second.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!moves.empty() && m_pDockSite != nullptr)
        m_pDockSite->DelayRecalcLayout();
    return !moves.empty();
}

// Lays the bars end to end with a 2-pixel overlap, starting at -2 when horizontal: widths 100 and
// 120 at lefts 0 and 200 give moves to -2 and to 96. Vertically the position compared is p but a
// moved bar goes to p - 2.
std::vector<std::pair<int, CRect>> CResizableBar::AlignRow(const std::vector<CRect>& rects, BOOL bHorz,
                                                           BOOL bDockedTop)
{
    std::vector<std::pair<int, CRect>> moves;
    int p = bHorz ? -2 : 0;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        CRect rect = rects[i];
        if (bHorz && rect.left != p)
        {
            // Window-relative to client coordinates: the top side's 2-pixel line.
            rect.OffsetRect(p - rect.left, bDockedTop ? -2 : 0);
            moves.emplace_back((int)i, rect);
        }
        else if (!bHorz && rect.top != p)
        {
            rect.OffsetRect(0, p - 2 - rect.top);
            moves.emplace_back((int)i, rect);
        }
        // The next expected position follows the bar's length less the 2-pixel overlap.
        p += (bHorz ? rect.Width() : rect.Height()) - 2;
    }
    return moves;
}

// --- non-client area --------------------------------------------------------------------------------

void CResizableBar::CalcClientArea(CRect& rc, UINT nDockBarID)
{
    rc.DeflateRect(3, 5, 3, 3);
    // The range from the top to the bottom dock id covers the four side dock bars; any other id
    // counts as not docked.
    const BOOL bDocked = nDockBarID >= AFX_IDW_DOCKBAR_TOP && nDockBarID <= AFX_IDW_DOCKBAR_BOTTOM;
    if (bDocked)
        rc.DeflateRect(2, 0, 2, 2);
    switch (nDockBarID)
    {
        case AFX_IDW_DOCKBAR_TOP:
            // These bits are only ever added here; OnNcCalcSizeBar clears all edge bits before
            // calling, so edges do not build up between calls.
            m_dwSizingStyle |= RBS_EDGEBOTTOM;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            m_dwSizingStyle |= RBS_EDGERIGHT;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            m_dwSizingStyle |= RBS_EDGELEFT;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            m_dwSizingStyle |= RBS_EDGETOP;
            break;
        default:
            break;
    }
    if (m_dwSizingStyle & RBS_SHOWEDGES)
        rc.DeflateRect((m_dwSizingStyle & RBS_EDGELEFT) ? m_nEdgeWidth : 0,
                       (m_dwSizingStyle & RBS_EDGETOP) ? m_nEdgeWidth : 0,
                       (m_dwSizingStyle & RBS_EDGERIGHT) ? m_nEdgeWidth : 0,
                       (m_dwSizingStyle & RBS_EDGEBOTTOM) ? m_nEdgeWidth : 0);
}

// Gives the strip of width m_nEdgeWidth along the edge named by nHitTest, inset by 1 when edges
// are shown; FALSE for other hit codes and for edges not active on this bar.
BOOL CResizableBar::EdgeStripRect(const CRect& rcWindow, UINT nHitTest, CRect& rcStrip) const
{
    DWORD dwEdge = 0;
    switch (nHitTest)
    {
        case HTLEFT:
            dwEdge = RBS_EDGELEFT;
            break;
        case HTRIGHT:
            dwEdge = RBS_EDGERIGHT;
            break;
        case HTTOP:
            dwEdge = RBS_EDGETOP;
            break;
        case HTBOTTOM:
            dwEdge = RBS_EDGEBOTTOM;
            break;
        default:
            return FALSE;
    }
    if (!(m_dwSizingStyle & dwEdge))
        return FALSE;
    rcStrip = rcWindow;
    if (m_dwSizingStyle & RBS_SHOWEDGES)
        rcStrip.DeflateRect(1, 1);
    const int w = m_nEdgeWidth;
    switch (nHitTest)
    {
        case HTLEFT:
            rcStrip.right = rcStrip.left + w;
            break;
        case HTRIGHT:
            rcStrip.left = rcStrip.right - w;
            break;
        case HTTOP:
            rcStrip.bottom = rcStrip.top + w;
            break;
        default:
            rcStrip.top = rcStrip.bottom - w;
            break;
    }
    // Strips running across the row lose w at both ends so they do not overlap the strips along
    // the row at the corners.
    if ((nHitTest == HTLEFT || nHitTest == HTRIGHT) && IsDockedHorizontally())
        rcStrip.DeflateRect(0, w);
    if ((nHitTest == HTTOP || nHitTest == HTBOTTOM) && IsDockedVertically())
        rcStrip.DeflateRect(w, 0);
    return TRUE;
}

// Tests the strips in the order left, top, right, bottom and returns the first that holds the
// point; any other point, borders included, reports HTCLIENT.
UINT CResizableBar::EdgeHitCode(const CRect& rcWindow, CPoint pt) const
{
    for (UINT nHit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM})
    {
        CRect rcStrip;
        if (EdgeStripRect(rcWindow, nHit, rcStrip) && rcStrip.PtInRect(pt))
            return nHit;
    }
    return HTCLIENT;
}

LRESULT CResizableBar::OnNcCalcSizeBar(WPARAM, LPARAM lParam)
{
    UpdateDockBarID();
    // Edge bits are rebuilt on every size calculation: among the row's visible sizing bars, every
    // bar but the first gets a leading edge and every bar but the last a trailing one, so the
    // middle of three horizontal bars gets both left and right.
    m_dwSizingStyle &= ~RBS_EDGEALL;
    if (!IsFloatingBar() && m_pDockBar != nullptr)
    {
        std::vector<CResizableBar*> arrBars;
        int nThis;
        CollectRowSizingBars(arrBars, nThis);
        const BOOL bHorz = IsDockedHorizontally();
        if (nThis > 0)
            m_dwSizingStyle |= bHorz ? RBS_EDGELEFT : RBS_EDGETOP;
        if (nThis >= 0 && nThis < (int)arrBars.size() - 1)
            m_dwSizingStyle |= bHorz ? RBS_EDGERIGHT : RBS_EDGEBOTTOM;
    }
    auto* pRect = reinterpret_cast<RECT*>(lParam); // the first rectangle of either form
    CRect rc(*pRect);
    CalcClientArea(rc, m_nDockBarID);
    // When the window is smaller than the insets the client rectangle collapses to zero size
    // instead of going negative.
    rc.right = std::max(rc.left, rc.right);
    rc.bottom = std::max(rc.top, rc.bottom);
    *pRect = rc;
    return 0;
}

// Works in window-relative coordinates: borders, the background fill, the edge strips and the
// gripper are composed in a memory bitmap, then copied with the client area clipped out so the
// client and children are not overdrawn.
LRESULT CResizableBar::OnNcPaintBar(WPARAM, LPARAM)
{
    CWindowDC dc(this);
    CRect rcWindow, rcClient;
    GetWindowRect(rcWindow);
    GetClientRect(rcClient);
    ClientToScreen(rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    if (rcWindow.IsRectEmpty())
        return 0;

    // Composed off screen and copied in one piece.
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, rcWindow.Width(), rcWindow.Height());
    CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
    CRect rcDraw(rcWindow);
    // DrawBorders shrinks rcDraw by the borders it draws, so the fill below covers only the
    // inside.
    DrawBorders(&dcMem, rcDraw);
    ::FillRect(dcMem.m_hDC, rcDraw, reinterpret_cast<HBRUSH>(::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND)));
    if (m_dwSizingStyle & RBS_SHOWEDGES)
        for (UINT nHit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM})
        {
            CRect rcStrip;
            if (EdgeStripRect(rcWindow, nHit, rcStrip))
                dcMem.Draw3dRect(rcStrip, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        }
    PaintGripper(&dcMem, rcClient);
    dc.IntersectClipRect(rcWindow);
    dc.ExcludeClipRect(rcClient);
    dc.BitBlt(0, 0, rcWindow.Width(), rcWindow.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOldBitmap);
    return 0;
}

// Draws nothing; it receives the client rectangle in window coordinates from OnNcPaintBar.
void CResizableBar::PaintGripper(CDC*, const CRect&) {}

// A floating bar reports client everywhere, so no edge tracking starts while it floats.
LRESULT CResizableBar::OnNcHitTest(CPoint point)
{
    if (IsFloatingBar())
        return HTCLIENT;
    CRect rcWindow;
    GetWindowRect(rcWindow);
    return EdgeHitCode(rcWindow, point);
}

// --- dragging an edge -------------------------------------------------------------------------------

BOOL CResizableBar::IsTrackingAlongRow() const
{
    const BOOL bSideEdge = m_nTrackEdge == HTLEFT || m_nTrackEdge == HTRIGHT;
    return IsDockedHorizontally() ? bSideEdge : !bSideEdge;
}

void CResizableBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Only sizing hit codes start tracking, and only when not already tracking and not floating;
    // everything else goes to the base class.
    if (!m_bTracking && !IsFloatingBar() && nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST)
        StartTracking(nHitTest, point);
    else
        CControlBar::OnNcLButtonDown(nHitTest, point);
}

void CResizableBar::StartTracking(UINT nHitTest, CPoint point)
{
    SetCapture();
    // Without full-window drag, pending painting is finished now so it cannot later overwrite the
    // inverted tracker line.
    if (!m_bDragShowContent)
        RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_nTrackEdge = nHitTest;
    m_bTracking = TRUE;
    const BOOL bAxisX = nHitTest == HTLEFT || nHitTest == HTRIGHT;
    m_nTrackPos = bAxisX ? point.x : point.y;
    CRect rcWindow, rcStrip;
    GetWindowRect(rcWindow);
    if (!EdgeStripRect(rcWindow, nHitTest, rcStrip))
        rcStrip = rcWindow;
    // The offset is the distance from the press point to the strip's centre, so the tracker keeps
    // that distance from the cursor as it moves.
    m_nTrackPosOffset = m_nTrackPos - (bAxisX ? rcStrip.CenterPoint().x : rcStrip.CenterPoint().y);
    m_nTrackPosMin = m_nTrackPosMax = m_nTrackPos;

    const BOOL bHorz = IsDockedHorizontally();
    std::vector<CResizableBar*> arrBars;
    int nThis;
    CollectRowSizingBars(arrBars, nThis);
    // When this bar is not among the row's visible sizing bars, both limits stay at the press
    // position and the drag cannot move.
    if (nThis >= 0 && IsTrackingAlongRow())
        CalcAlongRowLimits(RowModel(arrBars, bHorz), nThis, nHitTest, m_nTrackPos, bHorz, m_nTrackPosMin,
                           m_nTrackPosMax);
    else if (nThis >= 0 && m_pDockSite != nullptr)
    {
        int nMaxMin = 0;
        for (CResizableBar* pBar : arrBars)
            nMaxMin = std::max(nMaxMin, Thickness(pBar->GetDockedMinSize(bHorz), bHorz));
        CRect rcView;
        // The query computes the area left for the view without moving any bar; that extent less 2
        // is the room the row can grow into.
        m_pDockSite->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, rcView);
        const int nGrowRoom = (bHorz ? rcView.Height() : rcView.Width()) - 2;
        CalcAcrossRowLimits(Thickness(GetDockedSize(bHorz), bHorz), nMaxMin, nGrowRoom, nHitTest, m_nTrackPos,
                            m_nTrackPosMin, m_nTrackPosMax);
    }
    InvertTracker();
}

// Bars before the dragged edge can give their spare length toward lower positions, bars after it
// toward higher ones. Leading edge of bar 1 in a row with spares 60, 20 and 30, pressed at 500: k
// is 1, so the limits are 440 and 550.
void CResizableBar::CalcAlongRowLimits(const std::vector<RowBar>& bars, int nThis, UINT nEdge, int nPos,
                                       BOOL bHorz, int& nMin, int& nMax)
{
    const int k = IsLeadingEdge(nEdge) ? nThis : nThis + 1;
    nMin = nMax = nPos;
    for (int i = 0; i < (int)bars.size(); ++i)
    {
        if (i < k)
            nMin -= Spare(bars[i], bHorz);
        else
            nMax += Spare(bars[i], bHorz);
    }
}

// Shrinking stops at the thickest minimum of the row's bars, growing at the view's room. Thickness
// 120, thickest minimum 40, room 200, leading edge at 300: limits 100 and 380.
void CResizableBar::CalcAcrossRowLimits(int nThickness, int nMaxMinThickness, int nGrowRoom, UINT nEdge,
                                        int nPos, int& nMin, int& nMax)
{
    const int nShrinkRoom = std::max(0, nThickness - nMaxMinThickness);
    nGrowRoom = std::max(0, nGrowRoom);
    nMin = nPos - (IsLeadingEdge(nEdge) ? nGrowRoom : nShrinkRoom);
    nMax = nPos + (IsLeadingEdge(nEdge) ? nShrinkRoom : nGrowRoom);
}

void CResizableBar::TrackAlongRow(std::vector<RowBar>& bars, int nThis, UINT nEdge, int nDelta, BOOL bHorz)
{
    if (nDelta == 0)
        return;
    // The bar on the side the edge moves away from grows; the bars on the other side give the length
    // back, nearest first, each down to its minimum.
    const BOOL bLeading = IsLeadingEdge(nEdge);
    // j is the bar that grows. Moving a leading edge right grows the bar before this one, moving
    // it left grows this bar; moving a trailing edge right grows this bar, moving it left grows
    // the next one. Example: trailing edge of bar 0 moved by 10 with spares 4 and 20 behind it:
    // bar 0 gains 10, bar 1 gives 4 and bar 2 gives 6.
    const int j = bLeading ? (nDelta > 0 ? nThis - 1 : nThis) : (nDelta > 0 ? nThis : nThis + 1);
    if (j < 0 || j >= (int)bars.size())
        return;
    const BOOL bGrownLeadingSide = nDelta < 0;
    int d = std::abs(nDelta);
    SetLength(bars[j].size, bHorz, Length(bars[j].size, bHorz) + d);
    // A move toward lower coordinates takes from the bars before j, a move toward higher ones from
    // the bars after it.
    const int nStep = bGrownLeadingSide ? -1 : 1;
    for (int i = j + nStep; d > 0 && i >= 0 && i < (int)bars.size(); i += nStep)
    {
        const int nTake = std::min(d, Spare(bars[i], bHorz));
        SetLength(bars[i].size, bHorz, Length(bars[i].size, bHorz) - nTake);
        d -= nTake;
    }
}

// Moving a leading edge by nDelta changes the thickness by -nDelta: the top edge of a
// bottom-docked bar moved up by 30 turns 120 into 150.
int CResizableBar::ThicknessAfterTrack(int nThickness, UINT nEdge, int nDelta)
{
    return IsLeadingEdge(nEdge) ? nThickness - nDelta : nThickness + nDelta;
}

void CResizableBar::TrackToPoint(CPoint point)
{
    const BOOL bAxisX = m_nTrackEdge == HTLEFT || m_nTrackEdge == HTRIGHT;
    // The position is clamped to the limits from StartTracking; a clamped position equal to the
    // last one does nothing.
    const int nPos = std::clamp(int(bAxisX ? point.x : point.y), m_nTrackPosMin, m_nTrackPosMax);
    if (nPos == m_nTrackPos)
        return;
    // The tracker is inverted off before the sizes change and on again after, so it always sits at
    // the current position.
    InvertTracker();
    const int nDelta = nPos - m_nTrackPos;
    m_nTrackPos = nPos;
    const BOOL bHorz = IsDockedHorizontally();
    std::vector<CResizableBar*> arrBars;
    int nThis;
    CollectRowSizingBars(arrBars, nThis);
    if (nThis >= 0 && IsTrackingAlongRow())
    {
        std::vector<RowBar> row = RowModel(arrBars, bHorz);
        TrackAlongRow(row, nThis, m_nTrackEdge, nDelta, bHorz);
        ApplyRowModel(arrBars, row, bHorz);
    }
    else if (nThis >= 0)
    {
        // Across the row every visible sizing bar of the row gets the same new thickness.
        const int nThickness =
            ThicknessAfterTrack(Thickness(GetDockedSize(bHorz), bHorz), m_nTrackEdge, nDelta);
        for (CResizableBar* pBar : arrBars)
        {
            CSize size = bHorz ? pBar->m_szHorz : pBar->m_szVert;
            SetThickness(size, bHorz, nThickness);
            pBar->SetDockedSize(bHorz, size);
        }
    }
    InvertTracker();
    // With full-window drag the layout follows every move; otherwise it waits for StopTracking.
    if (m_bDragShowContent && m_pDockSite != nullptr)
        m_pDockSite->DelayRecalcLayout();
}

// Draws nothing with full-window drag. Across-row trackers span the dock bar less 1 pixel each
// side; the strip is centred on the track position less the press offset and drawn in frame window
// coordinates with PATINVERT, so each second call erases the first and calls must stay paired.
void CResizableBar::InvertTracker()
{
    if (m_bDragShowContent || m_pDockSite == nullptr || m_pDockBar == nullptr)
        return;
    CRect rcWindow, rcTracker;
    GetWindowRect(rcWindow);
    if (!EdgeStripRect(rcWindow, m_nTrackEdge, rcTracker))
        return;
    if (!IsTrackingAlongRow())
    {
        CRect rcDock;
        m_pDockBar->GetWindowRect(rcDock);
        if (IsDockedHorizontally())
        {
            rcTracker.left = rcDock.left + 1;
            rcTracker.right = rcDock.right - 1;
        }
        else
        {
            rcTracker.top = rcDock.top + 1;
            rcTracker.bottom = rcDock.bottom - 1;
        }
    }
    const int nCentre = m_nTrackPos - m_nTrackPosOffset;
    if (m_nTrackEdge == HTLEFT || m_nTrackEdge == HTRIGHT)
        rcTracker.OffsetRect(nCentre - rcTracker.CenterPoint().x, 0);
    else
        rcTracker.OffsetRect(0, nCentre - rcTracker.CenterPoint().y);
    CRect rcFrame;
    m_pDockSite->GetWindowRect(rcFrame);
    rcTracker.OffsetRect(-rcFrame.left, -rcFrame.top);
    // DCX_LOCKWINDOWUPDATE allows drawing on the frame even while its window update is locked.
    HDC hDC = ::GetDCEx(m_pDockSite->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hDC, GetHalftoneBrush());
    ::PatBlt(hDC, rcTracker.left, rcTracker.top, rcTracker.Width(), rcTracker.Height(), PATINVERT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_pDockSite->m_hWnd, hDC);
}

void CResizableBar::StopTracking()
{
    InvertTracker();
    // The flag is cleared before releasing capture, so the WM_CAPTURECHANGED that follows does not
    // stop tracking a second time.
    m_bTracking = FALSE;
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    if (m_pDockSite != nullptr)
        m_pDockSite->DelayRecalcLayout();
}

void CResizableBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        // Tracking limits and positions are screen coordinates, as taken from GetWindowRect.
        ClientToScreen(&point);
        TrackToPoint(point);
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CResizableBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        StopTracking();
    CControlBar::OnLButtonUp(nFlags, point);
}

void CResizableBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        StopTracking();
    CControlBar::OnRButtonDown(nFlags, point);
}

void CResizableBar::OnCaptureChanged(CWnd* pWnd)
{
    // Capture going to another window ends the drag as a button release would.
    if (m_bTracking && pWnd != this)
        StopTracking();
    CControlBar::OnCaptureChanged(pWnd);
}

// --- other messages ---------------------------------------------------------------------------------

int CResizableBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &m_bDragShowContent, 0);
    return 0;
}

void CResizableBar::OnPaint()
{
    CPaintDC dc(this); // validates the client area; the bar's children paint themselves
}

void CResizableBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // SWP_FRAMECHANGED forces a new non-client calculation on every position change, so the active
    // edges follow the bar's place in its row.
    lpwndpos->flags |= SWP_FRAMECHANGED;
    CControlBar::OnWindowPosChanging(lpwndpos);
    UpdateDockBarID();
    // A docked bar being shown gets the keep flag, so the next row share takes length from the
    // other bars first.
    if (!IsFloatingBar() && (lpwndpos->flags & SWP_SHOWWINDOW))
        m_bKeepSize = TRUE;
}

void CResizableBar::OnSettingChange(UINT uFlags, LPCSTR lpszSection)
{
    CControlBar::OnSettingChange(uFlags, lpszSection);
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &m_bDragShowContent, 0);
}

void CResizableBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // With RBS_SIZECHILD the first child window is stretched over the whole client area.
    if (!(m_dwSizingStyle & RBS_SIZECHILD))
        return;
    if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
        ::MoveWindow(hChild, 0, 0, cx, cy, TRUE);
}

LRESULT CResizableBar::OnSetText(WPARAM, LPARAM lParam)
{
    const LRESULT lResult = Default();
    // While floating, the dock bar gets the same text and its mini frame a new layout, so the
    // floating window's title follows the bar's.
    if (IsFloating())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, m_pDockBar->GetParent()))
        {
            m_pDockBar->SetWindowText(reinterpret_cast<LPCSTR>(lParam));
            pFrame->DelayRecalcLayout();
        }
    return lResult;
}

// Does nothing, so a WM_CLOSE sent to the bar does not destroy it.
void CResizableBar::OnClose() {}
