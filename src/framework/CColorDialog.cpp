/*
 * Wraps the system colour picker. The constructor fills the picker's structure from the initial
 * colour and flags, with custom colours kept for the whole run. DoModal sets the owner and keeps
 * the program's windows locked for the call. It then hands the dialog to an installed hook, or
 * runs ChooseColorA and maps its result to IDOK or IDCANCEL.
 */
#include "framework/CColorDialog.h"

#include "framework/CProgramWindowsLock.h"

#include <utility>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace
{
// One hook for the whole program, created on first use; while it tests false, DoModal shows the
// real dialog.
AFX_COLORDIALOG_HOOK& ColorModalHook()
{
    static AFX_COLORDIALOG_HOOK s_hook;
    return s_hook;
}

// The custom colours the user defined, kept for the whole run as the dialog expects.
COLORREF s_aCustomColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
} // namespace

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_cc()
{
    m_pParentWnd = pParentWnd;
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = s_aCustomColors;
    // CC_RGBINIT is always added, so the dialog opens on clrInit whatever flags were passed.
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.rgbResult = clrInit;
}

// Returns the hook that was in place, so a caller can put it back afterwards.
AFX_COLORDIALOG_HOOK CColorDialog::SetModalHook(AFX_COLORDIALOG_HOOK hook)
{
    return std::exchange(ColorModalHook(), std::move(hook));
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = GetModalOwner();
    const CProgramWindowsLock programWindows(m_cc.hwndOwner);
    if (ColorModalHook())
        return ColorModalHook()(*this);
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
