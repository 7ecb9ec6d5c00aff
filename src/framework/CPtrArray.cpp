/*
 * Registers CPtrArray for run-time class checks as derived from CObject.
 */
#include "framework/CPtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
