/*
 * Signals requests and their acknowledgements between two threads over a pair of events.
 */
#include "ports/CEventPair.h"

void CEventPair::Request()
{
    // Cleared first, so an acknowledgement left from an earlier request is not taken as this
    // one's.
    m_ack.ResetEvent();
    m_request.SetEvent();
}

void CEventPair::Acknowledge()
{
    m_ack.SetEvent();
}

void CEventPair::Reset()
{
    m_request.ResetEvent();
    m_ack.ResetEvent();
}
