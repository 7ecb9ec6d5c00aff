/*
 * Installs a message-box hook for the object's lifetime that logs each box and answers it from the
 * script, then, on destruction, shows boxes the queue still holds and puts back the hook it
 * replaced.
 */
#include "support/ScriptedMessageBoxes.h"

#include "framework/CMessageBoxQueue.h"

ScriptedMessageBoxes::ScriptedMessageBoxes(std::deque<int> answers, int nDefaultAnswer)
    : m_answers(std::move(answers)), m_nDefaultAnswer(nDefaultAnswer)
{
    m_previousHook = AfxSetMessageBoxHook(
        [this](HWND, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
        {
            // A null caption is recorded as empty text.
            m_calls.push_back({lpszText, lpszCaption ? lpszCaption : "", nType});
            if (m_answers.empty())
                return m_nDefaultAnswer;
            const int nAnswer = m_answers.front();
            m_answers.pop_front();
            return nAnswer;
        });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    // Waiting boxes are shown before the previous hook returns, so this object's hook records and
    // answers them rather than the earlier one.
    ShowQueuedMessageBoxes();
    AfxSetMessageBoxHook(std::move(m_previousHook));
}

const std::vector<MessageBoxCall>& ScriptedMessageBoxes::Calls() const
{
    ShowQueuedMessageBoxes();
    return m_calls;
}

void ShowQueuedMessageBoxes()
{
    CMessageBoxQueue& queue = CMessageBoxQueue::Get();
    if (queue.IsBusy() && !queue.IsInStep())
        queue.OnShowMessage();
}
