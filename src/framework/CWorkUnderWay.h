// Work of the program that a close of its frame waits for while it is under way (a measurement until its
// output is complete). Attached once to the thread's CCloseGate.
#pragma once

class CWorkUnderWay
{
public:
    virtual ~CWorkUnderWay() = default;
    virtual bool IsUnderWay() = 0;
    // A close waits for this work, once nothing else holds it: the work ends what it can (a running
    // measurement stops). Told once per close.
    virtual void OnCloseWaits() = 0;
};
