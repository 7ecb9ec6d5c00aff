/*
 * Draws a caption strip on a resizable docking bar and hosts a pane whose child controls it lays
 * out and fits fonts to. The caption (solid or gradient background, rotated title when docked at
 * top or bottom, close button) is painted into the non-client image, and its active look follows
 * keyboard focus. OnPaint drives the pane layout: LinkToFrame first clears the cached rectangles
 * and font sizes after a suspension, then LayoutHostedPane splits the client area into a value
 * area and two rows of three cells, places the channel controls in them and refits the fonts. Hide
 * and close events are passed to the frame link so its record of shown bars stays current.
 */
#include "controls/CResizableBarCF.h"

#include "controls/CViewBarHost.h"
#include "framework/CPaintDC.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CResizableBarCF, CResizableBarG)

BEGIN_MESSAGE_MAP(CResizableBarCF, CResizableBarG)
ON_MESSAGE(WM_SETTEXT, OnSetTextCF)
ON_MESSAGE(WM_NCLBUTTONUP, OnNcLButtonUpCF)
ON_WM_WINDOWPOSCHANGED()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

const UINT CResizableBarCF::s_nChannelControlIds[FONT_COUNT] = {1006, 1003, 1004, 1005, 1000, 1001, 1002};

namespace
{
// Any reported family sets the flag; returning 0 ends the enumeration after the first match.
int CALLBACK OnFontFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    return 0;
}

// The face is copied with at most LF_FACESIZE-1 characters into the zeroed LOGFONT, so lfFaceName
// stays terminated even for long names.
bool IsFontFamilyInstalled(LPCSTR lpszFace)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    bool bFound = false;
    ::EnumFontFamiliesExA(hDC, &lf, OnFontFamily, reinterpret_cast<LPARAM>(&bFound), 0);
    ::DeleteDC(hDC);
    return bFound;
}

// Mixes c1 toward c2 in 64ths per channel: i=0 gives c1; with a=0, b=128 and i=32 the result is
// (128*32)>>6 = 64. Since i stops at 63, c2 is only approached (255*63>>6 = 251).
COLORREF BlendBand(COLORREF c1, COLORREF c2, int i)
{
    auto blend = [i](int a, int b) { return (a * (64 - i) + b * i) >> 6; };
    return RGB(blend(GetRValue(c1), GetRValue(c2)), blend(GetGValue(c1), GetGValue(c2)),
               blend(GetBValue(c1), GetBValue(c2)));
}
} // namespace

CResizableBarCF::CResizableBarCF() : m_strCaptionFace(IsFontFamilyInstalled("Tahoma") ? "Tahoma" : "Arial") {}

// --- caption ----------------------------------------------------------------------------------------

CRect CResizableBarCF::CalcCaptionRect(const CRect& rcClient) const
{
    // rcClient is in window coordinates. Docked at top or bottom the caption is a vertical strip
    // 11 px wide (13 after inflating) in the gripper space left of the client, starting 3 px below
    // the close button; otherwise a horizontal strip above the client that ends 3 px left of the
    // button.
    const CRect rcButton = GetCloseButtonRect();
    CRect rcCaption;
    if (IsDockedHorizontally())
    {
        rcCaption.left = rcClient.left - m_nGripperSize - 1;
        rcCaption.right = rcCaption.left + 11;
        rcCaption.top = rcButton.bottom + 3;
        rcCaption.bottom = rcClient.bottom;
        rcCaption.InflateRect(1, 0);
    }
    else
    {
        rcCaption.top = rcClient.top - m_nGripperSize - 1;
        rcCaption.bottom = rcCaption.top + 11;
        rcCaption.left = rcClient.left;
        rcCaption.right = rcButton.left - 3;
        rcCaption.InflateRect(0, 1);
    }
    return rcCaption;
}

CRect CResizableBarCF::CalcCaptionRect() const
{
    // The client rectangle is taken to screen coordinates and then shifted by the window origin,
    // giving the window-relative rectangle the non-client painting uses.
    CRect rcWindow, rcClient;
    GetWindowRect(rcWindow);
    GetClientRect(rcClient);
    ClientToScreen(rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    return CalcCaptionRect(rcClient);
}

BOOL CResizableBarCF::CreateCaptionFont(CFont& font, CDC* pDC, BOOL bHorz) const
{
    // CreatePointFont converts by the DC's DPI; scaling 8.5 pt by 96/DPI cancels that, so the
    // caption keeps its 96-DPI pixel height (at 120 DPI: MulDiv(85,96,120) = 68 tenths).
    if (!font.CreatePointFont(::MulDiv(85, 96, pDC->GetDeviceCaps(LOGPIXELSX)), m_strCaptionFace, pDC))
        return FALSE;
    if (!bHorz)
        return TRUE;
    // Docked at the top or bottom the caption runs up the left side.
    LOGFONTA lf;
    font.GetLogFont(&lf);
    // 900 tenths of a degree turns the text 90 degrees, so it reads from bottom to top.
    lf.lfEscapement = 900;
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}

void CResizableBarCF::PaintGripper(CDC* pDC, const CRect& rcClient)
{
    if (!HasGripper())
        return;
    const BOOL bHorz = IsDockedHorizontally();
    const CRect rcCaption = CalcCaptionRect(rcClient);
    PaintCaptionBackground(pDC, rcCaption, bHorz);

    CFont font;
    if (CreateCaptionFont(font, pDC, bHorz))
    {
        CString strTitle;
        GetWindowText(strTitle);
        CFont* pOldFont = pDC->SelectObject(&font);
        const COLORREF crOld =
            pDC->SetTextColor(::GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        // Rotated text starts near the caption's bottom and runs upward; ETO_CLIPPED keeps a long
        // title inside the caption rectangle.
        if (bHorz)
            pDC->ExtTextOut(rcCaption.left - 1, rcCaption.bottom - CAPTION_TEXT_INDENT, ETO_CLIPPED,
                            rcCaption, strTitle, nullptr);
        else
            pDC->ExtTextOut(rcCaption.left + CAPTION_TEXT_INDENT, rcCaption.top - 1, ETO_CLIPPED, rcCaption,
                            strTitle, nullptr);
        pDC->SetBkMode(nOldMode);
        pDC->SetTextColor(crOld);
        pDC->SelectObject(pOldFont);
    }
    // The close button is painted even when the caption font could not be created.
    PaintCloseButton(pDC);
}

void CResizableBarCF::PaintCaptionBackground(CDC* pDC, const CRect& rcCaption, BOOL bHorz)
{
    const COLORREF c1 = ::GetSysColor(m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    BOOL bGradient = FALSE;
    ::SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &bGradient, 0);
    if (!bGradient)
    {
        pDC->FillSolidRect(rcCaption, c1);
        return;
    }
    const COLORREF c2 =
        ::GetSysColor(m_bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    const int w = rcCaption.Width(), h = rcCaption.Height();
    // Band edges are integer fractions of the caption size, so bands tile without gaps; with h=13,
    // band 0 spans (13*1)/64 = 0 rows and is skipped, while band 4 covers one row in colour step
    // 4.
    for (int i = 0; i < 64; ++i)
    {
        // Docked at the top or bottom the bands run from the bottom up, else from the left.
        CRect rcBand(rcCaption);
        if (bHorz)
        {
            rcBand.top = rcCaption.bottom - (h * (i + 1)) / 64;
            rcBand.bottom = rcCaption.bottom - (h * i) / 64;
        }
        else
        {
            rcBand.left = rcCaption.left + (w * i) / 64;
            rcBand.right = rcCaption.left + (w * (i + 1)) / 64;
        }
        if (!rcBand.IsRectEmpty())
            pDC->FillSolidRect(rcBand, BlendBand(c1, c2, i));
    }
}

void CResizableBarCF::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CResizableBarG::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    if (!HasGripper())
        return;
    HWND hFocus = ::GetFocus();
    // IsChild also holds for deeper descendants, so focus anywhere inside the bar counts as
    // active.
    const BOOL bActive = hFocus != nullptr && ::IsChild(m_hWnd, hFocus);
    // The non-client area is repainted only when the state changes, not on every command UI
    // update.
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    SendMessage(WM_NCPAINT);
}

void CResizableBarCF::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A client click moves focus to the first child and shows the caption as active at once,
    // without waiting for the next command UI update.
    if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
        ::SetFocus(hChild);
    m_bActive = TRUE;
    SendMessage(WM_NCPAINT);
    CResizableBarG::OnLButtonDown(nFlags, point);
}

LRESULT CResizableBarCF::OnSetTextCF(WPARAM wParam, LPARAM lParam)
{
    // The caption shows the window text, so it is repainted after the text changes.
    const LRESULT lResult = OnSetText(wParam, lParam);
    SendMessage(WM_NCPAINT);
    return lResult;
}

// --- the hosted pane --------------------------------------------------------------------------------

void CResizableBarCF::LinkToFrame()
{
    // Zeroed font sizes never match a newly computed height (at least 1), and an empty last client
    // rectangle never matches the real one, so the next layout rebuilds every rectangle and font.
    if (!m_bSuspended || !HasFrameLink())
        return;
    for (int k = 0; k < FONT_COUNT; ++k)
    {
        m_bFirstUse[k] = TRUE;
        m_lfDesc[k].lfHeight = m_lfDesc[k].lfWidth = 0;
        m_lfMade[k].lfHeight = m_lfMade[k].lfWidth = 0;
    }
    m_rcClient.SetRectEmpty();
    m_rcLastClient.SetRectEmpty();
    m_rects = PaneRects();
    m_rcLastFittedValue.SetRectEmpty();
    m_dWidthPerHeight = 3.0;
    m_dHeightPerWidth = 1.0 / 3.0;
    m_bSuspended = FALSE;
}

void CResizableBarCF::OnPaint()
{
    CPaintDC dc(this);
    // The caches must be reset before layout, or LayoutHostedPane would see an unchanged client
    // rectangle and return early.
    if (m_bSuspended)
        LinkToFrame();
    if (HasFrameLink() && !m_bSuspended && !m_pFrameLink->IsInitPending() && IsWindowVisible())
        LayoutHostedPane(this);
}

void CResizableBarCF::LayoutHostedPane(CWnd* pBarWnd)
{
    CRect rcClient;
    pBarWnd->GetClientRect(rcClient);
    // Layout runs only when the client rectangle changes; the bar's identity decides whether
    // channel controls are placed or the diagram is resized.
    if (rcClient == m_rcLastClient || !HasFrameLink())
        return;
    m_rcClient = m_rcLastClient = rcClient;
    CalcPaneRects(rcClient, m_dWidthPerHeight, m_dHeightPerWidth, m_rects);
    if (pBarWnd == m_pFrameLink->GetViewBar(VIEWBAR_CHANNEL_A))
        PlaceChannelControls(m_pFrameLink->GetChannelPane(VIEWBAR_CHANNEL_A));
    else if (pBarWnd == m_pFrameLink->GetViewBar(VIEWBAR_CHANNEL_B))
        PlaceChannelControls(m_pFrameLink->GetChannelPane(VIEWBAR_CHANNEL_B));
    else if (pBarWnd == m_pFrameLink->GetViewBar(VIEWBAR_DIAGRAM))
        m_pFrameLink->ResizeDiagramInBar(pBarWnd, rcClient);
}

void CResizableBarCF::CalcPaneRects(const CRect& rcClient, double dWidthPerHeight, double dHeightPerWidth,
                                    PaneRects& rects)
{
    const int l = rcClient.left, t = rcClient.top, r = rcClient.right, b = rcClient.bottom;
    int x, y, W, H;
    // Compares right and bottom, which are width and height for a client rectangle at the origin.
    // Example 900x100: wide case, W = 100*3-12 = 288, H = 88, x = (900-288)/2 = 306, y = 4; value
    // 288x44; cells cw = 93, ch = 18 at x = 306, 403, 500, rows y = 52 and 74.
    if (r < 3 * b) // less than three times as wide as high
    {
        W = r - l - 12;
        H = (int)(r * dHeightPerWidth) - 12;
        x = l + 4;
        y = t + 4;
    }
    else
    {
        W = (int)(b * dWidthPerHeight) - 12;
        H = b - t - 12;
        x = (r - W) / 2 + l;
        y = t + 4;
    }
    rects.rcDisplay = CRect(CPoint(x, y), CSize(W, H));
    rects.rcValue = CRect(CPoint(x, y), CSize(W, H / 2));
    const int cw = (W - 8) / 3, ch = (H / 2 - 8) / 2;
    const int y1 = y + H / 2 + 4, y2 = y1 + ch + 4;
    for (int i = 0; i < 3; ++i)
    {
        const int xCell = x + i * (cw + 4);
        rects.rcFields[i] = CRect(CPoint(xCell, y1), CSize(cw, ch));
        rects.rcButtons[i] = CRect(CPoint(xCell, y2), CSize(cw, ch));
    }
}

const CRect& CResizableBarCF::GetKindRect(int nKind) const
{
    if (nKind <= 0)
        return m_rects.rcValue;
    // Kinds 1 to 3 are the field cells, 4 to 6 the buttons; larger kinds fall back to the last
    // button.
    return nKind <= 3 ? m_rects.rcFields[nKind - 1] : m_rects.rcButtons[std::min(nKind, 6) - 4];
}

void CResizableBarCF::PlaceChannelControls(CWnd* pPane)
{
    if (pPane == nullptr)
        return;
    for (int k = 0; k < FONT_COUNT; ++k)
        if (CWnd* pControl = pPane->GetDlgItem(s_nChannelControlIds[k]))
        {
            const CRect& rc = GetKindRect(k);
            pControl->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    // Every cell derives from the same W and H as the value area, so an unchanged value size means
    // unchanged cells and the fonts are left alone.
    if (m_rects.rcValue.Size() == m_rcLastFittedValue.Size())
        return;
    m_rcLastFittedValue = m_rects.rcValue;
    for (int k = 0; k < FONT_COUNT; ++k)
        ApplyControlFont(k, pPane->GetDlgItem(s_nChannelControlIds[k]));
}

void CResizableBarCF::CalcFontSize(int nKind, int cx, int cy, LONG& lfWidth, LONG& lfHeight, LONG& lfWeight)
{
    if (nKind == 0)
    {
        // Example for a 93x18 field: width 93/19.0 = 4, height 18/1.05 = 17; a button of that size
        // gets 5 and 12, bold.
        lfWidth = (LONG)(cx / 18.7);
        lfHeight = (LONG)(cy / 1.05);
        lfWeight = FW_NORMAL;
    }
    else if (nKind <= 3)
    {
        lfWidth = (LONG)(cx / 19.0);
        lfHeight = (LONG)(cy / 1.05);
        lfWeight = FW_NORMAL;
    }
    else
    {
        lfWidth = (LONG)(cx / 17.5);
        lfHeight = (LONG)(cy / 1.45);
        lfWeight = FW_BOLD;
    }
}

BOOL CResizableBarCF::ComputeControlFont(int nKind, int cyFrame)
{
    const CRect& rc = GetKindRect(nKind);
    LOGFONTA& lf = m_lfDesc[nKind];
    CalcFontSize(nKind, rc.Width(), rc.Height(), lf.lfWidth, lf.lfHeight, lf.lfWeight);
    // A field's border takes room from the cell: a font the height of the cell would lose its lower edge.
    lf.lfHeight = std::max<LONG>(1, std::min<LONG>(lf.lfHeight, rc.Height() - cyFrame));
    // Matching the last made font returns FALSE, so no font is recreated or sent.
    if (lf.lfWidth == m_lfMade[nKind].lfWidth && lf.lfHeight == m_lfMade[nKind].lfHeight)
        return FALSE;
    // These fields are filled once per kind; later calls change only width, height and weight of
    // the kept descriptor.
    if (m_bFirstUse[nKind])
    {
        // The face stays unset: the platform's Swiss default of the size.
        lf.lfEscapement = lf.lfOrientation = 0;
        lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = lf.lfCharSet = 0;
        lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = 0;
        lf.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
        m_bFirstUse[nKind] = FALSE;
    }
    m_lfMade[nKind] = lf;
    return TRUE;
}

void CResizableBarCF::ApplyControlFont(int nKind, CWnd* pControl)
{
    int cyFrame = 0;
    if (pControl != nullptr)
    {
        CRect rcWindow, rcClient;
        pControl->GetWindowRect(rcWindow);
        pControl->GetClientRect(rcClient);
        // The control's non-client height (its borders); zero when the control is absent.
        cyFrame = rcWindow.Height() - rcClient.Height();
    }
    if (!ComputeControlFont(nKind, cyFrame))
        return;
    // m_lfMade already holds width 4 here, so the next identical computation matches it and the
    // narrowed font is not rebuilt.
    if (nKind >= 1 && nKind <= 3 && m_lfDesc[nKind].lfHeight == 13 && m_lfDesc[nKind].lfWidth == 4)
        m_lfDesc[nKind].lfWidth = 3;
    m_fonts[nKind].DeleteObject();
    if (m_fonts[nKind].CreateFontIndirect(&m_lfDesc[nKind]) && pControl != nullptr)
        pControl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[nKind].m_hObject), TRUE);
}

// --- the frame's record of shown and hidden bars ------------------------------------------------------

void CResizableBarCF::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CResizableBarG::OnWindowPosChanged(lpwndpos);
    // Only hides that also carry SWP_NOREDRAW are reported, and only while linked, not suspended
    // and past initialisation.
    if (HasFrameLink() && !m_bSuspended && !m_pFrameLink->IsInitPending() &&
        (lpwndpos->flags & SWP_HIDEWINDOW) && (lpwndpos->flags & SWP_NOREDRAW))
        m_pFrameLink->OnViewBarHidden(lpwndpos);
}

LRESULT CResizableBarCF::OnNcLButtonUpCF(WPARAM wParam, LPARAM lParam)
{
    const UINT nHitTest = (UINT)wParam;
    // The coordinates are read as signed shorts so points left of or above the primary monitor
    // stay negative.
    OnNcLButtonUp(nHitTest, CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
    if (HasFrameLink() && !m_bSuspended && !m_pFrameLink->IsInitPending() && nHitTest == HTCLOSE)
        CheckClosedBars();
    return 0;
}

void CResizableBarCF::CheckClosedBars()
{
    // A bar recorded as shown but no longer visible gets its show/hide command, which brings the record
    // in line.
    auto closed = [this](int nBar)
    {
        // Check state 1 marks a bar recorded as shown; testing WS_VISIBLE on its own style sees it
        // as closed even while an ancestor is visible.
        CWnd* pBar = m_pFrameLink->GetViewBar(nBar);
        return m_pFrameLink->GetViewBarCheckState(nBar) == 1 && pBar != nullptr &&
               !(pBar->GetStyle() & WS_VISIBLE);
    };
    // Each channel bar from A through C is checked and gets its own show/hide command id.
    for (int i = VIEWBAR_CHANNEL_A; i <= VIEWBAR_CHANNEL_C; ++i)
        if (closed(i))
            m_pFrameLink->OnViewChannelBar(m_pFrameLink->GetChannelBarCommandId(i));
    if (closed(VIEWBAR_DIAGRAM))
        m_pFrameLink->OnViewDiagramBar();
    if (closed(VIEWBAR_NAVIGATION))
        m_pFrameLink->OnViewNavigationBar();
}
