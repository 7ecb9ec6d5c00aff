/*
 * Collects trace lines in a rich edit control and formats helper lines such as hex dumps and a
 * block of system information. AddTraceLine and AddTraceLinePtr append through AppendAtEnd, which
 * keeps any selection the user made. DropOldestLines then trims whole lines from the start to cap
 * the length. The control is resized with the dialog whenever the dialog is shown.
 */
#include "shell/CDlgTrace.h"

#include "framework/AfxInitControls.h"
#include "framework/CDataExchange.h"
#include "framework/CPaintDC.h"
#include "resources/resource.h"
#include "shell/CEnvironment.h"
#include "shell/CPageHost.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgTrace, CDialog)

BEGIN_MESSAGE_MAP(CDlgTrace, CDialog)
ON_BN_CLICKED(IDC_BTN_CLEAR_TRACE, OnClearField)
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
CString TraceDashLine()
{
    return CString("\t\t") + CString('-', 216);
}

CString RectLine(const char* pszName, const CRect& rc)
{
    CString str;
    // Example: the rectangle (10, 20, 110, 70) reads "(  10|  20| 100|  50)", that is left, top,
    // width and height, each padded to four.
    str.Format("\t\t%s= (%4d|%4d|%4d|%4d)", pszName, (int)rc.left, (int)rc.top, rc.Width(), rc.Height());
    return str;
}
} // namespace

// m_pHost starts at CPageHost::None(), so PreTranslateMessage never calls through a null host.
CDlgTrace::CDlgTrace(CWnd* pParent) : CDialog(IDD_DLG_TRACE, pParent), m_pHost(&CPageHost::None())
{
    AfxInitRichEdit2();
}

CDlgTrace::~CDlgTrace() = default;

// The frame's hot keys first; Escape is left to the dialog, which hides the window as its Cancel does.
BOOL CDlgTrace::PreTranslateMessage(MSG* pMsg)
{
    const bool bEscape = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE;
    if (!bEscape && m_pHost->TranslateHotKeys(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgTrace::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RICHEDIT_TRACE, m_richEdit);
}

BOOL CDlgTrace::OnInitDialog()
{
    CDialog::OnInitDialog();
    ClearText();
    return TRUE;
}

void CDlgTrace::ClearText()
{
    m_richEdit.ResetNewLineCount();
    if (m_richEdit.GetSafeHwnd())
        m_richEdit.SetWindowText("");
}

void CDlgTrace::OnClearField()
{
    ClearText();
}

void CDlgTrace::OnShowWindow(BOOL bShow, UINT /*nStatus*/)
{
    Default();
    m_bShown = bShow ? 1 : 0;
    // Sizes taken while hidden are applied when the window shows again.
    if (bShow)
        LayoutRichEdit();
}

void CDlgTrace::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/)
{
    Default();
    if (IsWindowVisible() || m_bShown)
        LayoutRichEdit();
}

void CDlgTrace::OnPaint()
{
    // Only validates: BeginPaint and EndPaint; the controls paint themselves.
    CPaintDC dc(this);
}

void CDlgTrace::LayoutRichEdit()
{
    if (!m_richEdit.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The margins are 10 left, 45 top, 5 right and 5 bottom: a 400 by 300 client gives a 385 by
    // 250 control at (10, 45).
    m_richEdit.SetWindowPos(nullptr, rc.left + 10, rc.top + 45, rc.Width() - 15, rc.Height() - 50,
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG CDlgTrace::TextLength()
{
    GETTEXTLENGTHEX gtl{GTL_NUMCHARS, CP_ACP};
    return static_cast<LONG>(m_richEdit.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gtl)));
}

void CDlgTrace::AppendAtEnd(const CString& strText)
{
    // New lines go to the end; a selection the user made (to copy it) stays as it is.
    CHARRANGE crUser{};
    m_richEdit.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crUser));
    // The caret counts as at the end only with an empty selection at or past the text length. Only
    // then is it left at the new end.
    const bool bCaretAtEnd = crUser.cpMin == crUser.cpMax && crUser.cpMax >= TextLength();

    m_richEdit.SetSel(-1, -1);
    m_richEdit.AppendText(strText, 0, 0);
    m_richEdit.AppendNewLines(1);
    const LONG nDropped = DropOldestLines();
    if (!bCaretAtEnd)
    {
        // Example: a selection from 500 to 520 with 300 characters dropped becomes 200 to 220.
        // With 600 dropped, both ends clamp to 0.
        crUser.cpMin = std::max(0L, crUser.cpMin - nDropped);
        crUser.cpMax = std::max(0L, crUser.cpMax - nDropped);
        m_richEdit.SetSel(crUser);
    }
}

// Whole lines from the start, so that TEXT_KEPT - TRIM_STEP characters or a little more remain.
LONG CDlgTrace::DropOldestLines()
{
    const LONG nLength = TextLength();
    if (nLength <= TEXT_KEPT)
        return 0;
    // Finds the line holding the character TRIM_STEP past the excess, then cuts up to the start of
    // the following line, so no line is cut in half.
    const LRESULT nLine = m_richEdit.SendMessage(EM_EXLINEFROMCHAR, 0, nLength - TEXT_KEPT + TRIM_STEP);
    const LRESULT nNext = m_richEdit.SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine + 1));
    // EM_LINEINDEX gives -1 when no next line exists; that, or 0, cuts the whole text.
    const LONG nCut = nNext > 0 ? static_cast<LONG>(nNext) : nLength;
    m_richEdit.SetSel(0, nCut);
    m_richEdit.ReplaceSel("", FALSE);
    m_richEdit.SetSel(-1, -1);
    return nCut;
}

int CDlgTrace::AddTraceLinePtr(LPCSTR lpszText)
{
    if (!m_richEdit.GetSafeHwnd())
        return m_richEdit.GetNewLineCount(FALSE);
    // A null text appends m_strTraceLine instead.
    AppendAtEnd(lpszText ? CString(lpszText) : m_strTraceLine);
    const int nCount = m_richEdit.GetNewLineCount(FALSE);
    m_richEdit.LineScroll(nCount - 2);
    return nCount;
}

int CDlgTrace::AddTraceLine(CString strText)
{
    return AddTraceLinePtr(strText);
}

CString CDlgTrace::FormatHexDump(const CString& strBytes, bool bLineBreak)
{
    CString strDump;
    // Example: the two bytes 0x41 and 0x42 give "\t\t\t  2: 41|42|".
    strDump.Format("\t\t\t %2d: ", strBytes.GetLength());
    for (int i = 0; i < strBytes.GetLength(); ++i)
        strDump += FormatHexByte(static_cast<BYTE>(strBytes[i]));
    if (bLineBreak)
        strDump += "\n";
    return strDump;
}

CString CDlgTrace::FormatHexByte(BYTE ucByte)
{
    CString str;
    // Lower-case hex padded with a space, not a zero: 10 gives " a|" and 255 gives "ff|".
    str.Format("%2x|", ucByte);
    return str;
}

void CDlgTrace::DumpSystemInfo(CEnvironment* pEnvironment)
{
    // A null argument keeps the environment stored by an earlier call. Without any environment,
    // only the headings and dash lines are written.
    if (pEnvironment)
        m_pEnvironment = pEnvironment;
    const CString strDash = TraceDashLine();
    for (const char* pszLine : {"", ""})
        AddTraceLinePtr(pszLine);
    AddTraceLine(strDash);
    AddTraceLinePtr("\t\tSystem Informationen");
    AddTraceLine(strDash);
    if (m_pEnvironment)
    {
        for (int nLine = 4; nLine <= 16; ++nLine)
            AddTraceLine(m_pEnvironment->GetSystemInfoLine(nLine));
        CRect rectWindow;
        CRect rectClient;
        if (CWnd* pParent = GetParent())
        {
            pParent->GetWindowRect(&rectWindow);
            pParent->GetClientRect(&rectClient);
        }
        AddTraceLine(RectLine("rectWindow\t\t\t\t", rectWindow));
        AddTraceLine(RectLine("rectClient\t\t\t\t\t", rectClient));
        for (int nLine = 17; nLine <= 20; ++nLine)
            AddTraceLine(m_pEnvironment->GetSystemInfoLine(nLine));
        AddTraceLinePtr("");
        AddTraceLinePtr("");
        for (int nLine = 22; nLine <= 25; ++nLine)
            AddTraceLine(m_pEnvironment->GetSystemInfoLine(nLine));
        AddTraceLinePtr("");
        AddTraceLinePtr("");
        for (int nLine = 27; nLine <= 29; ++nLine)
            AddTraceLine(m_pEnvironment->GetSystemInfoLine(nLine));
    }
    AddTraceLinePtr("");
    AddTraceLine(strDash);
    AddTraceLinePtr("");
    AddTraceLinePtr("");
}
