/*
 * Registers CPtrList for run-time class checks as derived from CObject.
 */
#include "framework/CPtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
