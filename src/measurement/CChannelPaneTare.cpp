/*
 * Resolves a possibly null pane to itself or to one shared do-nothing object.
 */
#include "measurement/CChannelPaneTare.h"

CChannelPaneTare& CChannelPaneTare::Of(CChannelPaneTare* pPane)
{
    static CChannelPaneTare s_none;
    return pPane != nullptr ? *pPane : s_none;
}
