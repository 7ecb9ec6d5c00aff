// What the measure-configuration page and its software-scaling dialog need of the main frame besides the
// page host: the value pipeline (channel records, averaging count, rate code, trigger thresholds), the
// host of the number and unit texts, the view bars' recorded states, the focus helper and the
// operator-panel layout. The main frame implements it; the view hands it to the page before it creates
// the page, and until then the page talks to None(), which does nothing and keeps an unattached
// pipeline. User-interface thread only.
#pragma once

#include "framework/AfxWin32.h"
#include "measurement/CMeasureTextHost.h"

class CValuePipeline;
class CWnd;

class CAdjustHost
{
public:
    virtual ~CAdjustHost() = default;

    static CAdjustHost& None()
    {
        static CAdjustHost s_none;
        return s_none;
    }

    virtual CValuePipeline& GetPipeline();
    virtual CMeasureTextHost& GetMeasureTextHost() { return CMeasureTextHost::None(); }
    // Records the state of view bar nBar (0 hidden, 1 shown, 2 hidden because nothing is offered).
    virtual void SetViewBarCheckState(int /*nBar*/, int /*iState*/) {}
    // Gives the edit the focus, selects its text and scrolls the caret into view.
    virtual void FocusEditSelectAll(CWnd* /*pEdit*/) {}
    // Shows or hides the view bars for the operator-panel layout (reason 3: the panel is in front).
    virtual void SetMeasureLayout(int /*iReason*/) {}
    // The ModePageId of the page in front.
    virtual int GetActiveMode() const { return 0; }
};
