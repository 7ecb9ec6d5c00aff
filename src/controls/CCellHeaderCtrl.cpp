/*
 * Draws a header control entirely by itself. OnPaint, either straight to the screen or through a
 * memory context when m_bDoubleBuffered is set, and WM_PRINTCLIENT both go to PaintHeader.
 * PaintHeader fills the clip box with the face colour and walks the items in display order. Each
 * item is either handed to DrawItem as owner-draw or laid out by PaintItem as a check or image at
 * the left, a bitmap at the right and the text in between, each part narrowing the room left for
 * the next. System colours are cached in members and reread on WM_SYSCOLORCHANGE, and the icon
 * size of the image list is cached when a list is set.
 */
#include "controls/CCellHeaderCtrl.h"

#include "framework/CBrush.h"
#include "framework/CFont.h"
#include "framework/CMemDC_Tervane.h"
#include "framework/CPaintDC.h"
#include "framework/CPen.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCellHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CCellHeaderCtrl, CHeaderCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(HDM_SETIMAGELIST, OnSetImageList)
ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

namespace
{
// Frame colour of the painted check boxes; it is fixed and does not follow the system colours.
const COLORREF CHECK_FRAME_COLOUR = RGB(0x33, 0x66, 0x99);
// Size of the buffer an item's text is read into, terminator included; GetItem cuts longer texts
// to fit.
constexpr int ITEM_TEXT_CHARS = 80;
} // namespace

// m_crText is the colour PaintItemText draws with; it starts as the button text colour but, unlike
// m_crBtnText, ReadSystemColours never refreshes it.
CCellHeaderCtrl::CCellHeaderCtrl() : m_crText(::GetSysColor(COLOR_BTNTEXT))
{
    ReadSystemColours();
}

CCellHeaderCtrl::~CCellHeaderCtrl() = default;

// Caches the four system colours PaintHeader uses; it runs at construction and again after each
// system colour change.
void CCellHeaderCtrl::ReadSystemColours()
{
    m_cr3DHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_cr3DShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnText = ::GetSysColor(COLOR_BTNTEXT);
}

void CCellHeaderCtrl::PaintTick(CDC* pDC, int x, int y, COLORREF crTick)
{
    // Seven strokes of three pixels: four going down to the left, then three going up to the left.
    static const POINT strokes[] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
    // Each stroke runs three pixels down from y + s.y, since LineTo leaves out its end point, so
    // the tick covers columns x+3..x+9 and rows y+3..y+9 of the box.
    CPen pen(PS_SOLID, 1, crTick);
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (const POINT& s : strokes)
    {
        pDC->MoveTo(x + s.x, y + s.y);
        pDC->LineTo(x + s.x, y + s.y + 3);
    }
    pDC->SelectObject(pOldPen);
}

// The box is filled with the window colour and framed in the fixed frame colour; the tick is drawn
// only when bTicked.
void CCellHeaderCtrl::PaintCheckBox(CDC* pDC, const CRect& rcBox, bool bTicked, COLORREF crTick)
{
    pDC->FillSolidRect(&rcBox, ::GetSysColor(COLOR_WINDOW));
    CBrush brFrame(CHECK_FRAME_COLOUR);
    pDC->FrameRect(&rcBox, &brFrame);
    if (bTicked)
        PaintTick(pDC, rcBox.left, rcBox.top, crTick);
}

// Nothing is erased here; PaintHeader fills the whole clip box itself, so the background is
// painted only once.
BOOL CCellHeaderCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCellHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    // Without double buffering, the header is drawn straight into the paint context.
    if (!m_bDoubleBuffered)
    {
        PaintHeader(&dc);
        return;
    }
    // Composed off screen over the clip box and copied when the memory context goes.
    CMemDC_Tervane memDC(&dc, 0);
    PaintHeader(&memDC);
}

LRESULT CCellHeaderCtrl::OnPrintClient(WPARAM wParam, LPARAM)
{
    // wParam carries the HDC to print into; it is drawn directly, with no memory buffer.
    PaintHeader(CDC::FromHandle((HDC)wParam));
    return 0;
}

void CCellHeaderCtrl::PaintHeader(CDC* pDC)
{
    CRect rcClip;
    // When no clip box can be read, nothing is drawn and the DC is left untouched.
    if (pDC->GetClipBox(&rcClip) == ERROR)
        return;
    pDC->FillSolidRect(&rcClip, m_crFace);

    CPen penHighlight(PS_SOLID, 1, m_cr3DHighlight);
    CPen penShadow(PS_SOLID, 1, m_cr3DShadow);
    // The current pen is saved so the two divider pens can be selected in turn, and it is restored
    // at the end, before those pens are destroyed.
    CPen* pOldPen = pDC->GetCurrentPen();
    HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
    // The font is selected only when the control has one; otherwise the DC keeps its own font and
    // nothing is restored.
    HGDIOBJ hOldFont = hFont != nullptr ? pDC->SelectObject((HGDIOBJ)hFont) : nullptr;
    pDC->SetBkColor(m_crFace);
    pDC->SetTextColor(m_crBtnText);

    int x = 0;
    const int nItems = GetItemCount();
    for (int iOrder = 0; iOrder < nItems; ++iOrder)
    {
        // iOrder follows display order and OrderToIndex maps it to the item index, so reordered
        // columns are painted where they appear.
        const int iItem = OrderToIndex(iOrder);
        char szText[ITEM_TEXT_CHARS] = "";
        HDITEMA item = {};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
        item.pszText = szText;
        item.cchTextMax = ITEM_TEXT_CHARS;
        GetItem(iItem, &item);
        CRect rcItem;
        GetItemRect(iItem, &rcItem);
        // Owner-draw items get a DRAWITEMSTRUCT covering the whole item rectangle and are drawn by
        // DrawItem instead of PaintItem.
        if (item.fmt & HDF_OWNERDRAW)
        {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = (UINT)GetDlgCtrlID();
            dis.itemID = (UINT)iItem;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = m_hWnd;
            dis.hDC = pDC->m_hDC;
            dis.rcItem = rcItem;
            DrawItem(&dis);
        }
        else
        {
            // The item is inset by m_iSpacing on both sides before its parts are laid out.
            PaintItem(pDC, rcItem.left + m_iSpacing, rcItem.top, rcItem.right - m_iSpacing, rcItem.bottom,
                      item);
        }
        // Dividers go after every item but the last: a shadow line at right-1 and a highlight line
        // at right, each shortened by 2 pixels at top and bottom.
        if (m_bDividerLines && iOrder < nItems - 1)
        {
            pDC->SelectObject(&penShadow);
            pDC->MoveTo(rcItem.right - 1, rcItem.top + 2);
            pDC->LineTo(rcItem.right - 1, rcItem.bottom - 2);
            pDC->SelectObject(&penHighlight);
            pDC->MoveTo(rcItem.right, rcItem.top + 2);
            pDC->LineTo(rcItem.right, rcItem.bottom - 2);
        }
        // x sums the item widths; for items 100 and 60 wide it ends at 160, and the frame below
        // spans client left to left+160.
        x += item.cxy;
    }
    if (x > 0)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        rcClient.right = rcClient.left + x;
        pDC->Draw3dRect(&rcClient, m_cr3DHighlight, m_cr3DShadow);
    }
    if (hOldFont != nullptr)
        pDC->SelectObject(hOldFont);
    pDC->SelectObject(pOldPen);
}

// The bitmap is used only when HDF_BITMAP is set and GetObjectA can read it, which also fills bm
// with its size. Spacing is added after a part only when that part was drawn: for room 0..200, a
// 16-pixel image and spacing 4 give c=20, and a 24-pixel bitmap gives b=28, so the text gets
// 20..172.
void CCellHeaderCtrl::PaintItem(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, const HDITEMA& item)
{
    HBITMAP hBitmap = nullptr;
    BITMAP bm = {};
    if ((item.fmt & HDF_BITMAP) && item.hbm != nullptr && ::GetObjectA(item.hbm, sizeof(bm), &bm) != 0)
        hBitmap = item.hbm;
    int c = PaintItemCheck(pDC, CRect(iLeft, iTop, iRight, iBottom), item, SIDE_LEFT);
    if (c > 0)
        c += m_iSpacing;
    int b = PaintItemBitmap(pDC, CRect(iLeft + c, iTop, iRight, iBottom), hBitmap, bm, SIDE_RIGHT);
    if (b > 0)
        b += m_iSpacing;
    PaintItemText(pDC, CRect(iLeft + c, iTop, iRight - b, iBottom), item);
}

int CCellHeaderCtrl::PaintItemCheck(CDC* pDC, const CRect& rc, const HDITEMA& item, Side side)
{
    // iImage 0 means the item shows no check or image, and no room is taken.
    if (item.iImage == 0 || rc.Width() <= 0)
        return 0;
    HIMAGELIST hImages = GetImageList();
    if (hImages != nullptr)
    {
        // With an image list, iImage selects the image, which is vertically centred and clipped to
        // the rectangle's width.
        const int x = side == SIDE_RIGHT ? rc.right - m_sizeImage.cx : rc.left;
        // (cy+1)/2 rounds up: for rows 0..20 and a 15-pixel image, y = 10 - 8 = 2.
        const int y = (rc.top + rc.bottom) / 2 - (m_sizeImage.cy + 1) / 2;
        // The list's background is set to the DC's background for this draw and then put back.
        const COLORREF crOld = ::ImageList_SetBkColor(hImages, pDC->GetBkColor());
        ::ImageList_DrawEx(hImages, item.iImage, pDC->m_hDC, x, y, std::min((int)m_sizeImage.cx, rc.Width()),
                           m_sizeImage.cy, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
        ::ImageList_SetBkColor(hImages, crOld);
        // The full image width is returned even when the drawn image was clipped narrower.
        return m_sizeImage.cx;
    }
    // Without an image list, a painted check box stands in for the image, ticked only when iImage
    // is 2.
    const CRect rcBox(CPoint(rc.left, rc.top + (rc.Height() - CHECK_BOX_SIZE) / 2),
                      CSize(CHECK_BOX_SIZE, CHECK_BOX_SIZE));
    const COLORREF crOldBk = pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    PaintCheckBox(pDC, rcBox, item.iImage == 2, CHECK_TICK_COLOUR);
    pDC->SetBkColor(crOldBk);
    return CHECK_BOX_SIZE;
}

int CCellHeaderCtrl::PaintItemBitmap(CDC* pDC, const CRect& rc, HBITMAP hBitmap, const BITMAP& bm, Side side)
{
    // The bitmap is drawn only when it fits entirely; its width is returned only when BitBlt
    // succeeded, so the text gets room back when nothing was copied.
    if (hBitmap == nullptr || rc.Width() < bm.bmWidth || rc.Width() <= 0)
        return 0;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return 0;
    HGDIOBJ hOld = memDC.SelectObject((HGDIOBJ)hBitmap);
    const int x = side == SIDE_RIGHT ? rc.right - bm.bmWidth : rc.left;
    const int y = (rc.top + rc.bottom) / 2 - bm.bmHeight / 2;
    const BOOL bCopied = pDC->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(hOld);
    return bCopied ? bm.bmWidth : 0;
}

// An m_iTextAlign of -1 follows each item's own justification; any other value is used as DT_
// flags directly. The returned width is the text's extent cut to the rectangle, and it is returned
// even when the text is not drawn.
int CCellHeaderCtrl::PaintItemText(CDC* pDC, const CRect& rc, const HDITEMA& item)
{
    const CString strText = (item.mask & HDI_TEXT) && item.pszText != nullptr ? item.pszText : "";
    const CSize sizeText = pDC->GetTextExtent(strText);
    if (rc.Width() > 0 && (item.mask & HDI_TEXT) && (item.fmt & HDF_STRING))
    {
        UINT nAlign = (UINT)m_iTextAlign;
        if (m_iTextAlign == -1)
        {
            const int nJustify = item.fmt & HDF_JUSTIFYMASK;
            nAlign = nJustify == HDF_CENTER ? DT_CENTER : nJustify == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
        }
        CRect rcText = rc;
        const COLORREF crOld = pDC->SetTextColor(m_crText);
        pDC->DrawText(strText, &rcText, nAlign | DT_END_ELLIPSIS | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(crOld);
    }
    // A 90-pixel text in a 60-wide rectangle gives 60; a rectangle of zero or negative width gives
    // 0.
    const int nUsed = std::min((int)sizeText.cx, rc.Width());
    return nUsed > 0 ? nUsed : 0;
}

LRESULT CCellHeaderCtrl::OnSysColorChange(WPARAM, LPARAM)
{
    // The control handles the message first, then the cached colours are reread.
    Default();
    ReadSystemColours();
    return 0;
}

void CCellHeaderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click acts as a second click.
    SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

LRESULT CCellHeaderCtrl::OnSetImageList(WPARAM, LPARAM lParam)
{
    // Every image of a list has the size of image 0.
    int cx = 0;
    int cy = 0;
    HIMAGELIST hImages = (HIMAGELIST)lParam;
    // A null list, or one whose icon size cannot be read, leaves the cached size at 0×0; the
    // message then goes on to the control.
    if (hImages == nullptr || !::ImageList_GetIconSize(hImages, &cx, &cy))
        cx = cy = 0;
    m_sizeImage = CSize(cx, cy);
    return Default();
}

LRESULT CCellHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam)
{
    HDLAYOUT* pLayout = reinterpret_cast<HDLAYOUT*>(lParam);
    // With m_bStaticBorder, the rectangle given to the default layout is widened on the right by
    // two border widths before the control computes its layout.
    if (m_bStaticBorder && pLayout != nullptr && pLayout->prc != nullptr)
        pLayout->prc->right += 2 * ::GetSystemMetrics(SM_CXBORDER);
    return DefWindowProc(HDM_LAYOUT, wParam, lParam);
}
