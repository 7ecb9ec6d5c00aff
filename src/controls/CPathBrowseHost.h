// What the browse control needs of its page: the page hook chosen by a control's notification id
// (180, 220, 181 the documentation page's directories; 311, 312 the measurement page's programs; other
// ids call no hook). The window a browse control lies on implements it and hands itself to the control
// once; until then the control talks to None(), which hooks nothing. User-interface thread only.
#pragma once

#include "framework/AfxWin32.h"

class CEdit;

class CPathBrowseHost
{
public:
    virtual ~CPathBrowseHost() = default;

    static CPathBrowseHost& None()
    {
        static CPathBrowseHost s_none;
        return s_none;
    }

    // The text of the path field pEdit of a browse control with notification id nNotifyCode changed.
    virtual void OnPathBrowseChange(UINT /*nNotifyCode*/, CEdit* /*pEdit*/) {}
};
