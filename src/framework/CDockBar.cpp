/*
 * Keeps and lays out the bars docked on one side of a frame or in a floating frame. Docking,
 * removal and SetEntries edit m_arrBars, and Compact restores its shape: a leading null, a
 * trailing null and no two nulls together. A docked bar's m_pDockBar points back to the dock bar
 * holding it. OnSizeParent records the offered rectangle and whether only sizes are asked, around
 * the base handler. CalcFixedLayout sizes the bars through LayoutRows, which asks each visible bar
 * for its size and places the bars row by row with 2-pixel overlaps.
 */
#include "framework/CDockBar.h"

#include "framework/CFrameWnd.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    // Entry 0 is the leading row end, so rows start at index 1.
    m_arrBars.Add(nullptr);
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // m_dwStyle keeps only the CBRS_ bits; the window gets the other bits of dwStyle plus the
    // child flags.
    m_dwStyle = dwStyle & CBRS_ALL;
    // A docked side other than the bottom keeps a 2-pixel etched line at its top.
    if (!m_bFloating && !(m_dwStyle & CBRS_ALIGN_BOTTOM))
        m_dwStyle |= CBRS_BORDER_TOP | CBRS_BORDER_3D;
    // The background uses the COLOR_BTNFACE + 1 brush form of a system colour.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    const DWORD dwWndStyle =
        (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create(lpszClass, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// --- the array of rows ----------------------------------------------------------------------------

CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    // A placeholder is a control id stored as a pointer, so only values above 0xFFFF are taken as
    // bars.
    void* pEntry = m_arrBars[nPos];
    return pEntry == nullptr || IsPlaceHolder(pEntry) ? nullptr : static_cast<CControlBar*>(pEntry);
}

int CDockBar::FindBar(const CControlBar* pBar) const
{
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] == pBar)
            return i;
    return -1;
}

int CDockBar::FindPlaceHolder(UINT nID) const
{
    // Id 0 would be a row end and an id above 0xFFFF would be taken for a bar, so neither can be a
    // placeholder.
    if (nID == 0 || nID > 0xFFFF)
        return -1;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] == reinterpret_cast<void*>((UINT_PTR)nID))
            return i;
    return -1;
}

int CDockBar::GetDockedCount() const
{
    int nCount = 0;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        if (GetDockedControlBar(i) != nullptr)
            ++nCount;
    return nCount;
}

int CDockBar::GetDockedVisibleCount() const
{
    int nCount = 0;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        if (CControlBar* pBar = GetDockedControlBar(i); pBar != nullptr && pBar->IsVisible())
            ++nCount;
    return nCount;
}

void CDockBar::GetRowBounds(int nPos, int& nFirst, int& nLast) const
{
    nFirst = nPos;
    // Scans out to the nearest nulls: in [null, A, B, null, C, null], nPos 2 gives nFirst 1 and
    // nLast 2.
    while (nFirst > 0 && m_arrBars[nFirst - 1] != nullptr)
        --nFirst;
    nLast = nPos;
    while (nLast + 1 < (int)m_arrBars.GetSize() && m_arrBars[nLast + 1] != nullptr)
        ++nLast;
}

void CDockBar::InsertRowBreak(int nPos)
{
    // Does nothing at either end of the array or next to a row end, so no empty row is made:
    // InsertRowBreak(2) on [null, A, B, null] gives [null, A, null, B, null].
    if (nPos <= 0 || nPos >= (int)m_arrBars.GetSize() || m_arrBars[nPos - 1] == nullptr ||
        m_arrBars[nPos] == nullptr)
        return;
    m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
}

void CDockBar::Compact()
{
    // Puts back a missing leading null, then drops the second of each pair of nulls (an empty
    // row), then adds a trailing null: [A, null, null, B] becomes [null, A, null, B, null].
    if (m_arrBars.IsEmpty() || m_arrBars[0] != nullptr)
        m_arrBars.InsertAt(0, static_cast<void*>(nullptr));
    for (int i = 1; i < (int)m_arrBars.GetSize();)
    {
        if (m_arrBars[i] == nullptr && m_arrBars[i - 1] == nullptr)
            m_arrBars.RemoveAt(i);
        else
            ++i;
    }
    // The array cannot be empty here, as a null was just ensured at index 0.
    if (m_arrBars[m_arrBars.GetUpperBound()] != nullptr)
        m_arrBars.Add(nullptr);
}

// --- docking ----------------------------------------------------------------------------------------

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    CDockBar* pOld = pBar->m_pDockBar;
    if (pOld != nullptr)
        pOld->RemoveControlBar(pBar, pOld != this && !pOld->m_bFloating && m_bFloating);
    // Docking on a side drops the bar's placeholder here, so the bar never has both an entry and a
    // placeholder on this side.
    if (!m_bFloating)
        RemovePlaceHolder(pBar->GetDlgCtrlID());
    if (lpRect != nullptr)
    {
        CRect rect(lpRect);
        // lpRect is in screen coordinates; the rows are compared in client coordinates.
        ScreenToClient(rect);
        InsertByRect(pBar, rect);
    }
    else
    {
        // The array already ends with a null, so bar plus null makes exactly one new last row.
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
    }
    AttachBar(pBar);
}

void CDockBar::ReDockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    const UINT nID = pBar->GetDlgCtrlID();
    // With no placeholder here, this is plain docking.
    if (FindPlaceHolder(nID) < 0)
    {
        DockControlBar(pBar, lpRect);
        return;
    }
    // Removing the bar first may compact this array and shift positions, so the placeholder is
    // looked up again afterwards.
    if (pBar->m_pDockBar != nullptr)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    const int nPos = FindPlaceHolder(nID);
    // The bar takes the placeholder's slot, keeping its old row and order.
    m_arrBars[nPos] = pBar;
    RemovePlaceHolder(nID); // a second one, if any
    AttachBar(pBar);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, BOOL bAddPlaceHolder)
{
    const int nPos = FindBar(pBar);
    if (nPos < 0)
        return FALSE;
    // A bar with no window gives id 0, which never gets a placeholder.
    const UINT nID = pBar->m_hWnd != nullptr ? pBar->GetDlgCtrlID() : 0;
    // At most one placeholder per id: if one is already here, the entry is removed instead.
    if (bAddPlaceHolder && nID != 0 && nID <= 0xFFFF && FindPlaceHolder(nID) < 0)
        m_arrBars[nPos] = reinterpret_cast<void*>((UINT_PTR)nID);
    else
        m_arrBars.RemoveAt(nPos);
    Compact();
    // Cleared only when the link points here, so a bar already attached to another dock bar keeps
    // its link.
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    // A floating frame left showing no bar is hidden by its layout at once: a box may be up until the
    // idle update that destroys it.
    if (m_bFloating && GetDockedVisibleCount() == 0)
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout();
    }
    if (m_pDockSite != nullptr)
        m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

void CDockBar::RemovePlaceHolder(UINT nID)
{
    // Removes every placeholder of nID, then compacts any row this left empty.
    for (int nPos; (nPos = FindPlaceHolder(nID)) >= 0;)
        m_arrBars.RemoveAt(nPos);
    Compact();
}

void CDockBar::SetEntries(const CPtrArray& arrEntries)
{
    auto contains = [&arrEntries](const void* p)
    {
        for (int i = 0; i < (int)arrEntries.GetSize(); ++i)
            if (arrEntries[i] == p)
                return true;
        return false;
    };
    std::vector<CControlBar*> arrKept;
    // Bars docked here that arrEntries names neither by pointer nor by id are kept, to be appended
    // afterwards, each in its own row.
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        if (CControlBar* pBar = GetDockedControlBar(i);
            pBar != nullptr && !contains(pBar) &&
            !contains(reinterpret_cast<void*>((UINT_PTR)pBar->GetDlgCtrlID())))
            arrKept.push_back(pBar);
    m_arrBars.RemoveAll();
    // The leading null is put back first, since arrEntries comes without it.
    m_arrBars.Add(nullptr);
    for (int i = 0; i < (int)arrEntries.GetSize(); ++i)
        m_arrBars.Add(arrEntries[i]);
    // Compact ensures the trailing null, so each kept bar followed by a null makes one row.
    Compact();
    for (CControlBar* pBar : arrKept)
    {
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
    }
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
    {
        CControlBar* pBar = GetDockedControlBar(i);
        if (pBar == nullptr)
            continue;
        // A listed bar still on another dock bar is taken from there first, without a placeholder;
        // bars already here are attached again to refresh their parent and style.
        if (pBar->m_pDockBar != nullptr && pBar->m_pDockBar != this)
            pBar->m_pDockBar->RemoveControlBar(pBar);
        AttachBar(pBar);
    }
}

void CDockBar::InsertByRect(CControlBar* pBar, const CRect& rect)
{
    // On a horizontal side rows stack top to bottom and run left to right, so the row is chosen by
    // top and the place in it by left; a vertical side swaps them.
    const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const int nCross = bHorz ? rect.top : rect.left;
    const int nAlong = bHorz ? rect.left : rect.top;
    for (int nFirst = 1; nFirst < (int)m_arrBars.GetSize();)
    {
        int nFirstRow, nLast;
        GetRowBounds(nFirst, nFirstRow, nLast);
        // The row's extent across and the first visible bar that starts after the rectangle.
        int nRowStart = INT_MAX, nRowEnd = INT_MIN, nInsert = nLast + 1;
        // Scanning backwards leaves nInsert on the first visible bar starting after nAlong: with
        // bars at 0, 100 and 200 and nAlong 150, the bar at 200; hidden bars and placeholders are
        // ignored.
        for (int i = nLast; i >= nFirst; --i)
        {
            CControlBar* pRowBar = GetDockedControlBar(i);
            if (pRowBar == nullptr || !pRowBar->IsVisible())
                continue;
            CRect rcBar;
            pRowBar->GetWindowRect(rcBar);
            ScreenToClient(rcBar);
            nRowStart = std::min(nRowStart, int(bHorz ? rcBar.top : rcBar.left));
            nRowEnd = std::max(nRowEnd, int(bHorz ? rcBar.bottom : rcBar.right));
            if ((bHorz ? rcBar.left : rcBar.top) > nAlong)
                nInsert = i;
        }
        // A row with no visible bar leaves nRowStart above nRowEnd and is skipped.
        if (nRowStart <= nRowEnd)
        {
            // Above the row: inserting null then the bar at nFirst gives bar, null, old row, a new
            // row before it.
            if (nCross < nRowStart)
            {
                m_arrBars.InsertAt(nFirst, static_cast<void*>(nullptr));
                m_arrBars.InsertAt(nFirst, pBar);
                return;
            }
            // Within the row's extent across, the bar joins the row before nInsert, or at its end.
            if (nCross < nRowEnd)
            {
                m_arrBars.InsertAt(nInsert, pBar);
                return;
            }
        }
        // nLast + 1 is the row end, so nLast + 2 is the next row's first entry.
        nFirst = nLast + 2;
    }
    // Past every row: a new last row.
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
}

void CDockBar::AttachBar(CControlBar* pBar)
{
    if (::GetParent(pBar->m_hWnd) != m_hWnd)
        pBar->SetParent(this);
    pBar->m_pDockBar = this;
    // The bar's own alignment, borders and floating flag are replaced: alignment from this side,
    // CBRS_FLOATING in a floating frame, all 3D borders on a docked side.
    DWORD dwStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_FLOATING);
    dwStyle |= m_dwStyle & CBRS_ALIGN_ANY;
    dwStyle |= m_bFloating ? CBRS_FLOATING : (CBRS_BORDER_ANY | CBRS_BORDER_3D);
    pBar->SetBarStyle(dwStyle);
    if (m_bFloating)
    {
        CString strTitle;
        pBar->GetWindowText(strTitle);
        // A floating frame shows the bar's title; with several bars, the last one attached gives
        // it.
        SetWindowText(strTitle);
    }
}

// --- layout -----------------------------------------------------------------------------------------

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // m_bLayoutQuery is TRUE only during the base handler, and only when no deferred-position
    // handle is passed, so only sizes are asked then.
    m_rectLayout = pLayout->rect;
    m_bLayoutQuery = pLayout->hDWP == nullptr;
    const LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_bLayoutQuery = FALSE;
    return lResult;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL)
{
    // The second argument is ignored; the orientation comes from this bar's own style.
    const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const CSize ext = LayoutRows(bHorz); // cx along, cy across
    int nAlong = ext.cx, nCross = ext.cy;
    if (!m_bFloating)
    {
        const CRect rcBorder = GetBorderWidths();
        // Borders are added only when a row is shown, so an empty side takes no space.
        if (nCross > 0)
            nCross += bHorz ? rcBorder.top + rcBorder.bottom : rcBorder.left + rcBorder.right;
        // Stretching claims the whole length along (32767) for a docked side.
        if (bStretch)
            nAlong = 32767;
    }
    nAlong = std::max(0, nAlong);
    nCross = std::max(0, nCross);
    return bHorz ? CSize(nAlong, nCross) : CSize(nCross, nAlong);
}

CSize CDockBar::LayoutRows(BOOL bHorz)
{
    const DWORD dwMode =
        m_bFloating ? (LM_MRUWIDTH | (bHorz ? LM_HORZ : 0)) : (bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    // Asking a bar for its size may end its row before a later bar; then ask again with the new rows.
    std::map<CControlBar*, CSize> sizes;
    // A bar's CalcDynamicLayout may change m_arrBars (a row break), so sizes are taken again until
    // a pass leaves the array unchanged; after three passes, the last pass's sizes are used.
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        const std::vector<void*> arrBefore(m_arrBars.GetData(), m_arrBars.GetData() + m_arrBars.GetSize());
        sizes.clear();
        for (void* pEntry : arrBefore)
        {
            auto* pBar = static_cast<CControlBar*>(pEntry);
            // FindBar skips a bar an earlier call in this pass took out of the array.
            if (pEntry != nullptr && !IsPlaceHolder(pEntry) && FindBar(pBar) >= 0 && pBar->IsVisible())
                sizes[pBar] = pBar->CalcDynamicLayout(-1, dwMode);
        }
        if (std::equal(arrBefore.begin(), arrBefore.end(), m_arrBars.GetData(),
                       m_arrBars.GetData() + m_arrBars.GetSize()))
            break;
    }
    // Rows overlap their neighbours by 2 pixels, and so do the bars of a row; a side's first bar
    // starts 2 pixels before the dock bar, a floating frame's bars 2 pixels before it on both axes.
    int nCross = m_bFloating ? -2 : 0;
    int nAlongExtent = 0;
    BOOL bAnyRow = FALSE;
    for (int nFirst = 1; nFirst < (int)m_arrBars.GetSize();)
    {
        int nAlong = -2, nThick = 0, i = nFirst;
        BOOL bAny = FALSE;
        for (; i < (int)m_arrBars.GetSize() && m_arrBars[i] != nullptr; ++i)
        {
            CControlBar* pBar = GetDockedControlBar(i);
            if (pBar == nullptr)
                continue;
            auto it = sizes.find(pBar);
            if (it == sizes.end())
            {
                // A docked bar with no size (not visible) still gets CommitDelayedShow, but only
                // in a real layout, not a query.
                if (!m_bLayoutQuery)
                    pBar->CommitDelayedShow();
                continue;
            }
            const CSize size = it->second;
            const CRect rect =
                bHorz ? CRect(CPoint(nAlong, nCross), size) : CRect(CPoint(nCross, nAlong), size);
            if (!m_bLayoutQuery)
                PlaceBar(pBar, rect);
            // Each bar overlaps the one before by 2: widths 100 and 80 from -2 put the second bar
            // at 96 and leave nAlong at 174.
            nAlong += (bHorz ? size.cx : size.cy) - 2;
            nThick = std::max(nThick, int(bHorz ? size.cy : size.cx));
            bAny = TRUE;
        }
        if (bAny)
        {
            // Rows overlap by 2 as well; a docked side adds the 2 back on both axes: one 100 by 26
            // bar gives an extent of 98 by 26.
            nCross += nThick - 2;
            nAlongExtent = std::max(nAlongExtent, m_bFloating ? nAlong : nAlong + 2);
            bAnyRow = TRUE;
        }
        nFirst = i + 1;
    }
    // With no visible bar at all the size is zero, so the side collapses.
    if (!bAnyRow)
        return CSize(0, 0);
    return CSize(nAlongExtent, m_bFloating ? nCross : nCross + 2);
}

void CDockBar::PlaceBar(CControlBar* pBar, const CRect& rect)
{
    CRect rcOld;
    pBar->GetWindowRect(rcOld);
    ScreenToClient(rcOld);
    UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    // An unchanged rectangle neither moves nor resizes the bar.
    if (rcOld == rect)
        nFlags |= SWP_NOMOVE | SWP_NOSIZE;
    // The bar is shown when a delayed show is pending or it is not visible yet.
    if ((pBar->m_nStateFlags & delayShow) || !(pBar->GetStyle() & WS_VISIBLE))
        nFlags |= SWP_SHOWWINDOW;
    // Both delay flags are cleared here, so neither delayed change is applied later.
    pBar->m_nStateFlags &= ~(delayShow | delayHide);
    // Returns early only when the bar neither moves nor needs showing.
    if ((nFlags & (SWP_NOMOVE | SWP_SHOWWINDOW)) == SWP_NOMOVE)
        return;
    pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
}
