// A flag held for the life of a scope: set on entry and given back its value on exit, so a nested scope
// leaves the flag of an outer one set, and every way out of the scope clears what it set.
#pragma once

#include <utility>

class CFlagScope
{
public:
    explicit CFlagScope(bool& bFlag) : m_bFlag(bFlag), m_bBefore(std::exchange(bFlag, true)) {}
    ~CFlagScope() { m_bFlag = m_bBefore; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_bFlag;
    bool m_bBefore;
};
