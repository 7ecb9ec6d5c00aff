/*
 * Walks visible windows of the current process and, for each text a control or title bar shows,
 * records the extent the text needs beside the room the control gives it; ReportLine turns each
 * record into a report line. MeasureProcessWindows or MeasureWindow clears m_texts, measures each
 * top-level caption, then recurses through the children, choosing a measurer by window class.
 * Measurers use the control's own font and device context through CMeasureDC and pass results to
 * Add, which cuts the room to the part of the control its ancestors leave visible. Bar and window
 * captions skip Add and report widths only.
 */
#include "TextFitWalker.h"

#include "controls/CPathBrowseCtrl.h"
#include "controls/CResizableBarCF.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/CWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace
{
// Room a control keeps around its text (pixels at 96 dpi): a push button's edge and focus frame on each
// side, the space between a check mark and its text, a group box's frame line and indent, an item's
// margin in a list, a tree, a combo box or a tab.
constexpr int PUSH_MARGIN_X = 3;
constexpr int PUSH_MARGIN_Y = 2;
constexpr int CHECK_GAP = 4;
constexpr int GROUP_INDENT = 8;
constexpr int ITEM_MARGIN = 2;
// Tabs and list cells keep CELL_MARGIN on each side of their text; column titles keep
// HEADER_MARGIN on each side, and a title's image adds one more.
constexpr int CELL_MARGIN = 6;
constexpr int HEADER_MARGIN = 6;

std::string ClassOf(HWND hWnd)
{
    // Class names longer than 63 characters are cut, so IsClass compares only their first 63.
    char sz[64] = {};
    ::GetClassNameA(hWnd, sz, sizeof(sz));
    return sz;
}

bool IsClass(HWND hWnd, const char* pszClass)
{
    // Case-insensitive, so "static" matches "Static".
    return ::lstrcmpiA(ClassOf(hWnd).c_str(), pszClass) == 0;
}

std::string TextOf(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthA(hWnd);
    // One extra byte for the terminator GetWindowTextA writes; the string is then cut to the count
    // it returns, which can be shorter than the length reported.
    std::string str(static_cast<size_t>(nLength) + 1, '\0');
    str.resize(static_cast<size_t>(::GetWindowTextA(hWnd, str.data(), nLength + 1)));
    return str;
}

SIZE ClientSize(HWND hWnd)
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

HFONT FontOf(HWND hWnd)
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control using the system font, so that font is measured instead.
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

// A bold copy of a font; null when it cannot be made.
HFONT MakeBold(HFONT hFont)
{
    LOGFONTA lf = {};
    if (::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        return nullptr;
    lf.lfWeight = FW_BOLD;
    return ::CreateFontIndirectA(&lf);
}

// Measures in the window's own device context with the font selected.
class CMeasureDC
{
public:
    // The device context is held for the object's lifetime; the previous font is selected back
    // before release so the context is returned as it was.
    CMeasureDC(HWND hWnd, HFONT hFont) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd))
    {
        m_hOldFont = static_cast<HFONT>(::SelectObject(m_hDC, hFont));
    }
    ~CMeasureDC()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    CMeasureDC(const CMeasureDC&) = delete;
    CMeasureDC& operator=(const CMeasureDC&) = delete;

    // The extent DrawText gives the text in the format; cxWrap > 0 wraps the lines at that width.
    SIZE Text(const std::string& strText, UINT nFormat, int cxWrap = 0) const
    {
        // Without a wrap width the rectangle is 0x7FFF wide and DT_WORDBREAK is dropped, so each
        // line keeps its full length; DT_CALCRECT makes DrawTextA set rc to the extent without
        // drawing.
        RECT rc = {0, 0, cxWrap > 0 ? cxWrap : 0x7FFF, 0};
        if (cxWrap <= 0)
            nFormat &= ~static_cast<UINT>(DT_WORDBREAK);
        ::DrawTextA(m_hDC, strText.c_str(), static_cast<int>(strText.size()), &rc, nFormat | DT_CALCRECT);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }
    int LineHeight() const
    {
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_hDC, &tm);
        // Full line height of the selected font, used as the least height a line of text takes
        // even when the text is empty.
        return tm.tmHeight;
    }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HFONT m_hOldFont;
};

SIZE Shrink(SIZE size, int cx, int cy)
{
    return {size.cx - cx, size.cy - cy};
}

// A text's width with its margins.
SIZE Widen(SIZE size, int cx)
{
    return {size.cx + cx, size.cy};
}

std::string Owner(HWND hWnd)
{
    HWND hParent = ::GetParent(hWnd);
    HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
    std::string strTitle = TextOf(hTop);
    // An untitled top-level window is named by its class.
    if (strTitle.empty())
        strTitle = ClassOf(hTop);
    // A parent that is the top-level window itself, or is not a child window, adds nothing;
    // otherwise the parent's control id precedes the title.
    if (hParent == nullptr || hParent == hTop || (::GetWindowLongA(hParent, GWL_STYLE) & WS_CHILD) == 0)
        return strTitle;
    return std::to_string(::GetDlgCtrlID(hParent)) + " in " + strTitle;
}
} // namespace

std::string MeasuredText::ReportLine() const
{
    // Tabs become spaces and line breaks become '|', so each entry stays one line of tab-separated
    // fields; e.g. "a\tb\r\nc" becomes "a b||c".
    std::string strFlat = strText;
    for (char& c : strFlat)
    {
        if (c == '\t' || c == '\n' || c == '\r')
            c = c == '\t' ? ' ' : '|';
    }
    return strKind + "\t" + std::to_string(iControlId) + "\t" + strOwner + "\t" + strFlat + "\t" +
           std::to_string(sizeNeed.cx) + "x" + std::to_string(sizeNeed.cy) + "\t" +
           std::to_string(sizeRoom.cx) + "x" + std::to_string(sizeRoom.cy);
}

std::vector<MeasuredText> CTextFitWalker::MeasureProcessWindows()
{
    // Results of an earlier walk are dropped, so each call returns only this walk's texts.
    m_texts.clear();
    std::vector<HWND> tops;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL
        {
            DWORD dwProcessId = 0;
            ::GetWindowThreadProcessId(hWnd, &dwProcessId);
            // EnumWindows lists top-level windows only; hidden ones and those of other processes
            // are skipped.
            if (dwProcessId == ::GetCurrentProcessId() && ::IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    for (HWND hTop : tops)
    {
        MeasureCaption(hTop);
        MeasureTree(hTop);
    }
    return m_texts;
}

std::vector<MeasuredText> CTextFitWalker::MeasureWindow(HWND hTop)
{
    m_texts.clear();
    MeasureCaption(hTop);
    MeasureTree(hTop);
    return m_texts;
}

void CTextFitWalker::MeasureTree(HWND hWnd)
{
    // A hidden window hides its whole subtree, so the recursion stops here.
    if (!::IsWindowVisible(hWnd))
        return;
    // Top-level windows are only descended into; their titles are measured by MeasureCaption.
    if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
        MeasureControl(hWnd);
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        MeasureTree(hChild);
}

void CTextFitWalker::MeasureControl(HWND hWnd)
{
    // Any class not matched here goes to MeasureBarCaption, which ignores windows that are not
    // resizable bars with a gripper.
    if (IsClass(hWnd, "Static"))
        MeasureStatic(hWnd);
    else if (IsClass(hWnd, "Button"))
        MeasureButton(hWnd);
    else if (IsClass(hWnd, "Edit"))
        MeasureEdit(hWnd);
    else if (IsClass(hWnd, "ComboBox"))
        MeasureCombo(hWnd);
    else if (IsClass(hWnd, WC_TREEVIEWA))
        MeasureTreeItems(hWnd);
    else if (IsClass(hWnd, WC_TABCONTROLA))
        MeasureTabs(hWnd);
    else if (IsClass(hWnd, WC_HEADERA))
        MeasureHeader(hWnd);
    else if (IsClass(hWnd, WC_LISTVIEWA))
        MeasureListCells(hWnd);
    else if (IsClass(hWnd, STATUSCLASSNAMEA))
        MeasureStatusPanes(hWnd);
    else
        MeasureBarCaption(hWnd);
}

void CTextFitWalker::MeasureStatic(HWND hWnd)
{
    const std::string strText = TextOf(hWnd);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    // Only text types pass: left, center, right, simple and left-no-wordwrap; icons, bitmaps,
    // frames, owner-drawn and similar statics are skipped.
    if (strText.empty() || dwType > SS_LEFTNOWORDWRAP || (dwType > SS_RIGHT && dwType < SS_SIMPLE))
        return;
    // Left, center and right statics wrap at the client width unless SS_CENTERIMAGE is set; simple
    // and left-no-wordwrap statics are measured as unwrapped lines.
    const bool bWrap = dwType <= SS_RIGHT && !(dwStyle & SS_CENTERIMAGE);
    const UINT nFormat =
        DT_EXPANDTABS | (bWrap ? DT_WORDBREAK : 0) | ((dwStyle & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    const SIZE sizeRoom = ClientSize(hWnd);
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    Add(hWnd, "static", strText, dc.Text(strText, nFormat, bWrap ? sizeRoom.cx : 0), sizeRoom);
}

void CTextFitWalker::MeasureButton(HWND hWnd)
{
    const std::string strText = TextOf(hWnd);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    // Buttons showing a bitmap or icon, and any button whose permanent CWnd is a CPathBrowseCtrl,
    // are not measured.
    if (strText.empty() || (dwStyle & (BS_BITMAP | BS_ICON)) ||
        dynamic_cast<CPathBrowseCtrl*>(CWnd::FromHandlePermanent(hWnd)) != nullptr)
        return;
    const DWORD dwType = dwStyle & BS_TYPEMASK;
    const bool bWrap = (dwStyle & BS_MULTILINE) != 0;
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    const SIZE sizeClient = ClientSize(hWnd);
    // Push buttons lose their edge and focus frame on each side; e.g. a 75x23 client leaves 69x19
    // of room.
    SIZE sizeRoom = Shrink(sizeClient, 2 * PUSH_MARGIN_X, 2 * PUSH_MARGIN_Y);
    const char* pszKind = "button";
    if (dwType == BS_GROUPBOX)
    {
        pszKind = "group box";
        // A group box's text sits on its frame line indented from both ends; its full height
        // counts as room.
        sizeRoom = {sizeClient.cx - 2 * GROUP_INDENT, sizeClient.cy};
    }
    else if (!(dwStyle & BS_PUSHLIKE) && dwType != BS_PUSHBUTTON && dwType != BS_DEFPUSHBUTTON &&
             dwType != BS_OWNERDRAW)
    {
        // Every other non-push type is reported as a radio button or check box and loses the check
        // mark's width plus the gap.
        pszKind = dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON ? "radio button" : "check box";
        sizeRoom = {sizeClient.cx - ::GetSystemMetrics(SM_CXMENUCHECK) - CHECK_GAP, sizeClient.cy};
    }
    // DT_WORDBREAK takes effect only for BS_MULTILINE buttons, because Text drops it when no wrap
    // width is passed.
    SIZE sizeNeed = dc.Text(strText, DT_WORDBREAK, bWrap ? sizeRoom.cx : 0);
    Add(hWnd, pszKind, strText, sizeNeed, sizeRoom);
}

void CTextFitWalker::MeasureEdit(HWND hWnd)
{
    const std::string strText = TextOf(hWnd);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    // A field that scrolls its lines shows them by scrolling; the combo box measures its own edit.
    if (strText.empty() || ((dwStyle & ES_MULTILINE) && (dwStyle & (WS_VSCROLL | ES_AUTOVSCROLL))) ||
        IsClass(::GetParent(hWnd), "ComboBox"))
        return;
    // EM_GETMARGINS holds the left margin in the low word and the right in the high word; both
    // come off the width.
    const LRESULT lMargins = ::SendMessageA(hWnd, EM_GETMARGINS, 0, 0);
    const int cxMargins = LOWORD(lMargins) + HIWORD(lMargins);
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    const SIZE sizeRoom = Shrink(ClientSize(hWnd), cxMargins, 0);
    // A single-line field shows line breaks in its one line.
    SIZE sizeNeed = (dwStyle & ES_MULTILINE)
                        ? dc.Text(strText, DT_NOPREFIX | DT_EDITCONTROL | DT_WORDBREAK, sizeRoom.cx)
                        : dc.Text(strText, DT_NOPREFIX | DT_SINGLELINE);
    // A field never needs less than one line of height, even for text whose extent is smaller.
    sizeNeed.cy = std::max<LONG>(sizeNeed.cy, dc.LineHeight());
    Add(hWnd, "edit", strText, sizeNeed, sizeRoom);
}

void CTextFitWalker::MeasureCombo(HWND hWnd)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    // A window that does not answer as a combo box reports nothing.
    if (!::GetComboBoxInfo(hWnd, &info))
        return;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const bool bOwnerDrawn = (dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    // Owner-drawn items without stored strings have no text to read.
    if (bOwnerDrawn && !(dwStyle & CBS_HASSTRINGS))
        return;
    // Any item can be chosen and is then shown in the box's field.
    SIZE sizeRoom = {info.rcItem.right - info.rcItem.left - 2 * ITEM_MARGIN,
                     info.rcItem.bottom - info.rcItem.top};
    // A box with an edit field measures against the edit's client width less its margins instead
    // of the item rectangle.
    if (info.hwndItem != nullptr && IsClass(info.hwndItem, "Edit"))
    {
        const LRESULT lMargins = ::SendMessageA(info.hwndItem, EM_GETMARGINS, 0, 0);
        sizeRoom = Shrink(ClientSize(info.hwndItem), LOWORD(lMargins) + HIWORD(lMargins), 0);
    }
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    const int nCount = static_cast<int>(::SendMessageA(hWnd, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        const LRESULT lLength = ::SendMessageA(hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // Skips empty items and CB_ERR, which is negative.
        if (lLength <= 0)
            continue;
        std::string strItem(static_cast<size_t>(lLength) + 1, '\0');
        // The returned length excludes the terminator, so resizing drops it.
        strItem.resize(static_cast<size_t>(::SendMessageA(hWnd, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                                          reinterpret_cast<LPARAM>(strItem.data()))));
        SIZE sizeNeed = dc.Text(strItem, DT_NOPREFIX | DT_SINGLELINE);
        sizeNeed.cy = std::max<LONG>(sizeNeed.cy, dc.LineHeight());
        Add(hWnd, "combo item", strItem, sizeNeed, sizeRoom);
    }
}

void CTextFitWalker::MeasureTreeItems(HWND hWnd)
{
    const SIZE sizeClient = ClientSize(hWnd);
    const HFONT hFont = FontOf(hWnd);
    // The bold copy is deleted when the walk ends; when it cannot be made, bold items are measured
    // with the normal font.
    const std::unique_ptr<std::remove_pointer_t<HFONT>, decltype(&::DeleteObject)> bold(MakeBold(hFont),
                                                                                        &::DeleteObject);
    // Each level of depth moves an item's text right by this indent.
    const int cxIndent = static_cast<int>(::SendMessageA(hWnd, TVM_GETINDENT, 0, 0));
    // Items hidden in a collapsed folder are measured where they would stand when it is opened.
    struct Walk
    {
        HTREEITEM hItem;
        int iLeft; // the text's left edge
    };
    std::vector<Walk> stack;
    HTREEITEM hRoot = TreeView_GetRoot(hWnd);
    RECT rcRoot = {};
    // Without a root, or when the root's rectangle cannot be had, nothing is measured, since its
    // left edge is the base for every level.
    if (hRoot == nullptr || !TreeView_GetItemRect(hWnd, hRoot, &rcRoot, TRUE))
        return;
    // Roots are pushed in order, so the last sibling is popped first and entries come out in
    // reverse of their display order.
    for (HTREEITEM h = hRoot; h != nullptr; h = TreeView_GetNextSibling(hWnd, h))
        stack.push_back({h, rcRoot.left});
    while (!stack.empty())
    {
        const Walk walk = stack.back();
        stack.pop_back();
        char szText[256] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT | TVIF_STATE;
        item.hItem = walk.hItem;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        item.stateMask = TVIS_BOLD;
        TreeView_GetItem(hWnd, &item);
        RECT rcText = {};
        // An item whose rectangle is unavailable, as in a collapsed folder, stands at its parent's
        // edge plus the indent; e.g. a root text at 19 with indent 19 puts a hidden grandchild at
        // 57.
        const int iLeft = TreeView_GetItemRect(hWnd, walk.hItem, &rcText, TRUE) ? rcText.left : walk.iLeft;
        const CMeasureDC dc(hWnd, (item.state & TVIS_BOLD) && bold ? bold.get() : hFont);
        SIZE sizeNeed = dc.Text(szText, DT_NOPREFIX | DT_SINGLELINE);
        // Need is counted from the client's left edge: position plus text plus margins, set
        // against the full client width as room.
        sizeNeed.cx += iLeft + 2 * ITEM_MARGIN;
        Add(hWnd, "tree item", szText, sizeNeed, {sizeClient.cx, sizeNeed.cy});
        for (HTREEITEM h = TreeView_GetChild(hWnd, walk.hItem); h != nullptr;
             h = TreeView_GetNextSibling(hWnd, h))
            stack.push_back({h, iLeft + cxIndent});
    }
    // A horizontal scroll bar means the items are wider than the tree.
    if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_HSCROLL)
        Add(hWnd, "tree scroll bar", "(horizontal scroll bar)", {1, 0}, {0, 0});
}

void CTextFitWalker::MeasureTabs(HWND hWnd)
{
    const SIZE sizeClient = ClientSize(hWnd);
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    const int nCount = TabCtrl_GetItemCount(hWnd);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[128] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        RECT rcTab = {};
        // Tabs whose text or rectangle cannot be read are skipped.
        if (!TabCtrl_GetItem(hWnd, i, &item) || !TabCtrl_GetItemRect(hWnd, i, &rcTab))
            continue;
        // The tab holds its text, and the row of tabs lies within the control.
        const SIZE sizeNeed = Widen(dc.Text(szText, DT_SINGLELINE), 2 * CELL_MARGIN);
        // Room is the tab's width, cut to what the control leaves right of the tab's left edge;
        // e.g. a 90-wide tab at x 250 in a 300-wide control gets 50.
        const SIZE sizeRoom = {std::min<LONG>(rcTab.right - rcTab.left, sizeClient.cx - rcTab.left),
                               rcTab.bottom - rcTab.top};
        Add(hWnd, "tab", szText, sizeNeed, sizeRoom);
    }
}

void CTextFitWalker::MeasureHeader(HWND hWnd)
{
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    const int nCount = Header_GetItemCount(hWnd);
    for (int i = 0; i < nCount; ++i)
    {
        char szText[128] = {};
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        RECT rcItem = {};
        // Untitled columns are skipped, as are columns whose item or rectangle cannot be read.
        if (!Header_GetItem(hWnd, i, &item) || !Header_GetItemRect(hWnd, i, &rcItem) || szText[0] == '\0')
            continue;
        SIZE sizeNeed = Widen(dc.Text(szText, DT_SINGLELINE | DT_NOPREFIX), 2 * HEADER_MARGIN);
        // A title with an image shows it before the text, with a margin of its own.
        int cxImage = 0, cyImage = 0;
        HIMAGELIST hImages = Header_GetImageList(hWnd);
        // The image counts only when the column's format asks for one and the header has an image
        // list whose icon size can be read.
        if ((item.fmt & HDF_IMAGE) && hImages != nullptr &&
            ImageList_GetIconSize(hImages, &cxImage, &cyImage))
            sizeNeed.cx += cxImage + HEADER_MARGIN;
        Add(hWnd, "column title", szText, sizeNeed, {rcItem.right - rcItem.left, rcItem.bottom - rcItem.top});
    }
}

void CTextFitWalker::MeasureListCells(HWND hWnd)
{
    HWND hHeader = ListView_GetHeader(hWnd);
    // Columns are counted from the header, so a list without one reports no cells.
    const int nColumns = hHeader != nullptr ? Header_GetItemCount(hHeader) : 0;
    const int nRows = ListView_GetItemCount(hWnd);
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    for (int iRow = 0; iRow < nRows; ++iRow)
    {
        for (int iColumn = 0; iColumn < nColumns; ++iColumn)
        {
            char szText[256] = {};
            ListView_GetItemText(hWnd, iRow, iColumn, szText, sizeof(szText));
            RECT rcCell = {};
            // LVM_GETSUBITEMRECT takes the column in top and the kind of rectangle in left; cells
            // that are empty or whose rectangle fails are skipped.
            rcCell.top = iColumn;
            rcCell.left = LVIR_BOUNDS;
            if (szText[0] == '\0' || !::SendMessageA(hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iRow),
                                                     reinterpret_cast<LPARAM>(&rcCell)))
                continue;
            const SIZE sizeNeed = Widen(dc.Text(szText, DT_SINGLELINE | DT_NOPREFIX), 2 * CELL_MARGIN);
            // The first column's bounds are those of the whole row.
            const LONG cxCell = iColumn == 0 ? ListView_GetColumnWidth(hWnd, 0) : rcCell.right - rcCell.left;
            Add(hWnd, "list cell", szText, sizeNeed, {cxCell, rcCell.bottom - rcCell.top});
        }
    }
}

void CTextFitWalker::MeasureStatusPanes(HWND hWnd)
{
    const CMeasureDC dc(hWnd, FontOf(hWnd));
    // SB_GETPARTS with a zero count returns how many parts the bar has.
    const int nParts = static_cast<int>(::SendMessageA(hWnd, SB_GETPARTS, 0, 0));
    for (int i = 0; i < nParts; ++i)
    {
        const LRESULT lLength = ::SendMessageA(hWnd, SB_GETTEXTLENGTHA, static_cast<WPARAM>(i), 0);
        // The low word of SB_GETTEXTLENGTH is the text length; the high word holds drawing flags.
        if (LOWORD(lLength) == 0)
            continue;
        // One extra character for the terminator SB_GETTEXT writes; the resize afterwards drops
        // it.
        std::string strText(LOWORD(lLength) + 1u, '\0');
        ::SendMessageA(hWnd, SB_GETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(strText.data()));
        strText.resize(LOWORD(lLength));
        RECT rcPart = {};
        ::SendMessageA(hWnd, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rcPart));
        const SIZE sizeNeed = Widen(dc.Text(strText, DT_SINGLELINE | DT_NOPREFIX), 2 * ITEM_MARGIN);
        Add(hWnd, "status pane", strText, sizeNeed, {rcPart.right - rcPart.left, rcPart.bottom - rcPart.top});
    }
}

void CTextFitWalker::MeasureBarCaption(HWND hWnd)
{
    // Only a window whose permanent CWnd is a CResizableBarCF with a gripper has a caption to
    // measure.
    auto* pBar = dynamic_cast<CResizableBarCF*>(CWnd::FromHandlePermanent(hWnd));
    if (pBar == nullptr || !pBar->HasGripper())
        return;
    const std::string strTitle = TextOf(hWnd);
    CClientDC dc(pBar);
    CFont font;
    const BOOL bHorz = pBar->IsDockedHorizontally();
    if (strTitle.empty() || !pBar->CreateCaptionFont(font, &dc, FALSE))
        return;
    CFont* pOldFont = dc.SelectObject(&font);
    const CSize sizeText = dc.GetTextExtent(strTitle.c_str(), static_cast<int>(strTitle.size()));
    dc.SelectObject(pOldFont);
    // Room is the caption's height when the bar is docked horizontally and its width otherwise,
    // less the text indent.
    const CRect rcCaption = pBar->CalcCaptionRect();
    // The title runs along the caption from its start.
    const int cxRoom =
        (bHorz ? rcCaption.Height() : rcCaption.Width()) - CResizableBarCF::CAPTION_TEXT_INDENT;
    // Widths only, with heights 0, and pushed directly, so the ancestor clipping in Add is not
    // applied.
    const MeasuredText text{"bar caption", ::GetDlgCtrlID(hWnd), Owner(hWnd),
                            strTitle,      {sizeText.cx, 0},     {cxRoom, 0}};
    m_texts.push_back(text);
}

void CTextFitWalker::MeasureCaption(HWND hTop)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hTop, GWL_STYLE));
    const std::string strTitle = TextOf(hTop);
    // Only windows with a full caption style and a non-empty title are measured.
    if ((dwStyle & WS_CAPTION) != WS_CAPTION || strTitle.empty())
        return;
    TITLEBARINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetTitleBarInfo(hTop, &info))
        return;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const bool bTool = (::GetWindowLongA(hTop, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    // Tool windows take the small caption font; the font is deleted once the title is measured.
    HFONT hFont = ::CreateFontIndirectA(bTool ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
    SIZE sizeNeed = {};
    {
        const CMeasureDC dc(hTop, hFont);
        sizeNeed = dc.Text(strTitle, DT_SINGLELINE | DT_NOPREFIX);
    }
    ::DeleteObject(hFont);
    // The title bar less its icon and buttons (a system menu holds an icon and a close button at least).
    const int cxButton = bTool ? metrics.iSmCaptionWidth : metrics.iCaptionWidth;
    // One button with a system menu, two more when either the minimize or the maximize box is set;
    // e.g. WS_OVERLAPPEDWINDOW counts 3.
    int nButtons = (dwStyle & WS_SYSMENU) ? 1 : 0;
    nButtons += (dwStyle & WS_SYSMENU) && (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) ? 2 : 0;
    // The icon counts only for a system-menu window that is neither a tool window nor a
    // modal-frame dialog.
    const int cxIcon =
        (dwStyle & WS_SYSMENU) && !bTool && !(::GetWindowLongA(hTop, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME)
            ? ::GetSystemMetrics(SM_CXSMICON) + 2 * ITEM_MARGIN
            : 0;
    // E.g. a 400-wide title bar with 3 buttons of 36 and a 16-pixel icon: 400 - 108 - 20 - 4 = 268
    // of room.
    const SIZE sizeRoom = {info.rcTitleBar.right - info.rcTitleBar.left - nButtons * cxButton - cxIcon -
                               2 * ITEM_MARGIN,
                           info.rcTitleBar.bottom - info.rcTitleBar.top};
    // Control id 0, and the title stands as its own owner.
    m_texts.push_back({"window title", 0, strTitle, strTitle, {sizeNeed.cx, 0}, {sizeRoom.cx, 0}});
}

void CTextFitWalker::Add(HWND hWnd, const char* pszKind, const std::string& strText, SIZE sizeNeed,
                         SIZE sizeRoom)
{
    MeasuredText text{pszKind, ::GetDlgCtrlID(hWnd), Owner(hWnd), strText, sizeNeed, sizeRoom};
    // Where an ancestor cuts the control, only the part it shows is room.
    RECT rcShown = {};
    ::GetClientRect(hWnd, &rcShown);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcShown), 2);
    const SIZE sizeClient = {rcShown.right - rcShown.left, rcShown.bottom - rcShown.top};
    // Climbs the WS_CHILD ancestors, intersecting the visible rectangle with each parent's client
    // area in screen coordinates; the first non-child window ends the climb after its own client
    // area is intersected.
    for (HWND h = hWnd; ::GetWindowLongA(h, GWL_STYLE) & WS_CHILD;)
    {
        h = ::GetParent(h);
        if (h == nullptr)
            break;
        RECT rcParent = {};
        ::GetClientRect(h, &rcParent);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rcParent), 2);
        ::IntersectRect(&rcShown, &rcShown, &rcParent);
    }
    // Room shrinks by the clipped amount; e.g. a 120-wide control with 90 shown loses 30, and one
    // fully hidden loses its whole client size, since IntersectRect leaves an empty rectangle.
    text.sizeRoom.cx -= sizeClient.cx - (rcShown.right - rcShown.left);
    text.sizeRoom.cy -= sizeClient.cy - (rcShown.bottom - rcShown.top);
    m_texts.push_back(text);
}
