/*
 * Wraps the common font chooser. The constructor fills a CHOOSEFONTA that points at the object's
 * own LOGFONTA. DoModal sets the owner and holds a CProgramWindowsLock on it for the whole call.
 * It then hands the dialog to the process-wide hook when one is set, and otherwise shows the
 * system dialog.
 */
#include "framework/CFontDialog.h"

#include "framework/CProgramWindowsLock.h"

#include <utility>

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

namespace
{
AFX_FONTDIALOG_HOOK& FontModalHook()
{
    static AFX_FONTDIALOG_HOOK s_hook;
    return s_hook;
}
} // namespace

CFontDialog::CFontDialog(const LOGFONTA* lplfInitial, DWORD dwFlags, HDC hdcPrinter, CWnd* pParentWnd)
    : m_cf(), m_lf()
{
    m_pParentWnd = pParentWnd;
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    m_cf.hDC = hdcPrinter;
    if (lplfInitial != nullptr)
    {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

AFX_FONTDIALOG_HOOK CFontDialog::SetModalHook(AFX_FONTDIALOG_HOOK hook)
{
    return std::exchange(FontModalHook(), std::move(hook));
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = GetModalOwner();
    const CProgramWindowsLock programWindows(m_cf.hwndOwner);
    if (FontModalHook())
        return FontModalHook()(*this);
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
