// Marks a step that must not run a modal loop for its lifetime: the handling of received bytes, a timer or
// engine step, a device change. Boxes told meanwhile wait in the CMessageBoxQueue until the outermost
// step has ended.
#pragma once

#include "framework/CMessageBoxQueue.h"

class CModalFreeStep
{
public:
    CModalFreeStep() { CMessageBoxQueue::Get().EnterStep(); }
    ~CModalFreeStep() { CMessageBoxQueue::Get().LeaveStep(); }
    CModalFreeStep(const CModalFreeStep&) = delete;
    CModalFreeStep& operator=(const CModalFreeStep&) = delete;
};
