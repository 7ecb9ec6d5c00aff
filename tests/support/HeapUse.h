// The bytes in use in the process's heaps, walked block by block: the C runtime's heap, which every
// allocation of the program's own code takes (malloc, new, the framework's strings and containers), apart
// from the heaps of the platform's libraries.
#pragma once

#include "framework/AfxWin32.h"

#include <malloc.h>

#include <vector>

struct HeapUse
{
    long long llProgramBytes = 0;
    long long llProgramBlocks = 0;
    long long llPlatformBytes = 0;
    long long llPlatformBlocks = 0;
};

inline HeapUse WalkHeaps()
{
    HeapUse use;
    const HANDLE hProgramHeap = reinterpret_cast<HANDLE>(_get_heap_handle());
    std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE hHeap : heaps)
    {
        const bool bProgram = hHeap == hProgramHeap;
        if (!::HeapLock(hHeap))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (::HeapWalk(hHeap, &entry))
        {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) == 0)
                continue;
            (bProgram ? use.llProgramBytes : use.llPlatformBytes) += entry.cbData;
            ++(bProgram ? use.llProgramBlocks : use.llPlatformBlocks);
        }
        ::HeapUnlock(hHeap);
    }
    return use;
}
