/*
 * Defines the exception for an unavailable resource and a helper that throws it.
 */
#include "framework/CResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CException)

CResourceException::CResourceException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyErrorMessage("A required resource was unavailable.", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowResourceException()
{
    // Thrown by pointer to a new object, so the handler that catches it owns it.
    throw new CResourceException;
}
