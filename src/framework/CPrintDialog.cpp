/*
 * Wraps the common print dialog. The constructor fills the PRINTDLG for setup or printing. DoModal
 * disables the program's windows for the dialog's life and runs an installed hook if there is one,
 * else PrintDlgA. The settings handles the dialog returns are freed when the object goes.
 */
#include "framework/CPrintDialog.h"

#include "framework/CProgramWindowsLock.h"

#include <utility>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace
{
AFX_PRINTDIALOG_HOOK& PrintModalHook()
{
    static AFX_PRINTDIALOG_HOOK s_hook;
    return s_hook;
}
} // namespace

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd()
{
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(m_pd);
    // Print setup only asks for settings; otherwise PD_RETURNDC asks the dialog for a printer DC
    // as well.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    FreeSettings();
}

void CPrintDialog::FreeSettings()
{
    // GlobalFree also frees the settings GetDevMode left locked.
    if (m_pd.hDevMode != nullptr)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr)
        ::GlobalFree(m_pd.hDevNames);
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
}

AFX_PRINTDIALOG_HOOK CPrintDialog::SetModalHook(AFX_PRINTDIALOG_HOOK hook)
{
    // Returns the previous hook so that a caller can put it back; an empty hook makes DoModal use
    // PrintDlgA.
    return std::exchange(PrintModalHook(), std::move(hook));
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = GetModalOwner();
    // The lock is taken after the owner is known and lasts until DoModal returns, on the hook's
    // path as well.
    const CProgramWindowsLock programWindows(m_pd.hwndOwner);
    if (PrintModalHook())
        return PrintModalHook()(*this);
    return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

LPDEVMODEA CPrintDialog::GetDevMode() const
{
    // Null until the dialog has returned settings, since the constructor zeroes m_pd.
    return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODEA>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}
