/*
 * Static rules without state of their own: ConditionState folds the four limit texts into a code
 * that IsConditionOff reads, and ClassifyLimitText judges a typed limit. ReadMeasurandIndex and
 * ConditionsToSwitchOff turn a stored measurand and the channel checks into the conditions to
 * switch off.
 */
#include "measurement/CLimitRules.h"

#include <cstdlib>

int CLimitRules::ConditionState(const CString astrLimit[4])
{
    const bool bFirst = !astrLimit[0].IsEmpty() || !astrLimit[1].IsEmpty();
    const bool bSecond = !astrLimit[2].IsEmpty() || !astrLimit[3].IsEmpty();
    if (!bFirst && !bSecond)
        return 0;
    if (!bSecond)
        return 1;
    // Example: with only the texts of condition 2 filled, bFirst is false and bSecond true, so the
    // state is 2.
    return bFirst ? 3 : 2;
}

bool CLimitRules::IsConditionOff(int iConditionState, int iWhich)
{
    switch (iWhich)
    {
        case 0:
            return iConditionState == 0;
        case 1:
            return iConditionState == 0 || iConditionState == 2;
        case 2:
            return iConditionState == 0 || iConditionState == 1;
        default:
            return true;
    }
}

CLimitRules::LimitText CLimitRules::ClassifyLimitText(const CString& strText)
{
    if (strText.IsEmpty())
        return LIMIT_EMPTY;
    int i = strText[0] == '+' || strText[0] == '-' ? 1 : 0;
    int nDigits = 0;
    int nSeparators = 0;
    for (; i < strText.GetLength(); ++i)
    {
        const char ch = strText[i];
        if (ch >= '0' && ch <= '9')
            ++nDigits;
        else if ((ch == ',' || ch == '.') && nSeparators == 0)
            ++nSeparators;
        else
            return LIMIT_INVALID;
    }
    return nDigits > 0 ? LIMIT_NUMBER : LIMIT_INCOMPLETE;
}

int CLimitRules::ReadMeasurandIndex(const CString& strStored)
{
    const long lIndex = std::strtol(strStored, nullptr, 10);
    return lIndex == 0 || lIndex == 1 ? static_cast<int>(lIndex) : -1;
}

CLimitRules::SwitchOff CLimitRules::ConditionsToSwitchOff(bool bCheckedA, bool bCheckedB, int iMeasurand1)
{
    if (bCheckedA && bCheckedB)
        return {false, false};
    // Example: A checked, B not, measurand 1 (B) switches the first condition off; with measurand
    // -1 it stays on, while the second goes off either way.
    const bool bFirst = (iMeasurand1 == 0 && !bCheckedA) || (iMeasurand1 == 1 && !bCheckedB);
    return {bFirst, true};
}
