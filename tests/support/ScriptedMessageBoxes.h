// Replaces message boxes for the lifetime of the object: records each box and answers from a script. The
// boxes of the CMessageBoxQueue open once the code that told them has returned; Calls() first shows those
// still waiting (the test reads them after its call), and so does the end of the object's life.
#pragma once

#include "framework/CString.h"
#include "framework/CWinApp.h"

#include <deque>
#include <vector>

struct MessageBoxCall
{
    CString strText;
    CString strCaption;
    UINT nType;
};

class ScriptedMessageBoxes
{
public:
    // Boxes beyond the scripted answers get nDefaultAnswer.
    explicit ScriptedMessageBoxes(std::deque<int> answers = {}, int nDefaultAnswer = IDOK);
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    const std::vector<MessageBoxCall>& Calls() const;

private:
    std::deque<int> m_answers;
    int m_nDefaultAnswer;
    std::vector<MessageBoxCall> m_calls;
    AFX_MSGBOX_HOOK m_previousHook;
};

// Shows the queue's boxes still waiting, unless a step or a box of the queue is under way.
void ShowQueuedMessageBoxes();
