/*
 * Hands back the given panel, or one shared do-nothing panel when the pointer is null.
 */
#include "measurement/CAdjustPanel.h"

CAdjustPanel& CAdjustPanel::Of(CAdjustPanel* pPanel)
{
    static CAdjustPanel s_none;
    return pPanel != nullptr ? *pPanel : s_none;
}
