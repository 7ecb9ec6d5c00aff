/*
 * Rules that edit the axis fields of a MeasureAdjustStruct in place. Each axis has a chosen
 * quantity, a shown flag and a four-byte item array, indexed by quantity (off, time, A, B), that
 * marks which list entries are offered. ApplyXAxisRule dispatches to the per-quantity layouts;
 * ChangeAxisQuantity applies one operator choice, adjusts the other Y list's offers, then applies
 * fallbacks that keep a Y quantity on the plot.
 */
#include "measurement/CDiagramAxisRules.h"

#include "measurement/MeasureAdjustStruct.h"

#include <cstring>

namespace
{
using S = MeasureAdjustStruct;
constexpr int MAX_AVERAGING_COUNT = 9999;

bool IsChannel(int iQuantity)
{
    return iQuantity == S::AXIS_CHANNEL_A || iQuantity == S::AXIS_CHANNEL_B;
}

bool IsQuantity(int iQuantity)
{
    return iQuantity >= S::AXIS_OFF && iQuantity <= S::AXIS_CHANNEL_B;
}

void SetItems(BYTE* pbItem, BYTE bOff, BYTE bTime, BYTE bA, BYTE bB)
{
    const BYTE abItem[4] = {bOff, bTime, bA, bB};
    // The items are written in quantity order, so each item array needs at least four bytes.
    std::memcpy(pbItem, abItem, sizeof(abItem));
}

void Offer(BYTE* pbItem, int iQuantity, BYTE bOffered)
{
    // Quantities outside off to B are ignored, which keeps the index within the four items.
    if (IsQuantity(iQuantity))
        pbItem[iQuantity] = bOffered;
}

int CheckedChannels(const S& s)
{
    return (s.bCheckedA ? 1 : 0) + (s.bCheckedB ? 1 : 0);
}

// Y1 takes a channel the plot is left without, which the Y2 list then no longer offers.
void FallBackY1(S& s, int iQuantity)
{
    s.iAxisY1 = iQuantity;
    Offer(s.bAxisY2Item, iQuantity, 0);
}
} // namespace

void CDiagramAxisRules::ApplyXAxisRule(MeasureAdjustStruct& s, int iMode)
{
    if (iMode == MODE_FORCE_TIME)
    {
        s.iAxisX = S::AXIS_TIME;
        SetAxisLayoutTime(s, MODE_SET);
        return;
    }
    const int iLayoutMode = iMode == MODE_KEEP ? MODE_KEEP : MODE_SET;
    switch (s.iAxisX)
    {
        case S::AXIS_CHANNEL_A:
            SetAxisLayoutChannelA(s, iLayoutMode);
            break;
        case S::AXIS_CHANNEL_B:
            SetAxisLayoutChannelB(s, iLayoutMode);
            break;
        // Any X quantity but A or B, off included, becomes time.
        default:
            s.iAxisX = S::AXIS_TIME;
            SetAxisLayoutTime(s, iLayoutMode);
            break;
    }
}

void CDiagramAxisRules::SetAxisLayoutTime(MeasureAdjustStruct& s, int iMode)
{
    // The Y choices can only be kept with both channels checked; otherwise, or in set mode, the
    // record's full time layout is applied.
    if (iMode != MODE_KEEP || CheckedChannels(s) != 2)
    {
        s.SetAxisLayout(S::AXIS_TIME);
        return;
    }
    s.iAxisX = S::AXIS_TIME;
    s.bAxisXShown = 1;
    SetItems(s.bAxisXItem, 0, 1, 1, 1);
    // X offers time, A and B; a Y1 that is not a channel leaves both Y axes as they are.
    if (!IsChannel(s.iAxisY1))
        return;
    // Y1 keeps its channel and Y2 takes the other when off or equal: Y1 A and Y2 A becomes Y2 B,
    // Y1 offering off and A, Y2 offering off and B.
    const int iOther = s.iAxisY1 == S::AXIS_CHANNEL_A ? S::AXIS_CHANNEL_B : S::AXIS_CHANNEL_A;
    s.bAxisY1Shown = 1;
    SetItems(s.bAxisY1Item, 1, 0, 0, 0);
    Offer(s.bAxisY1Item, s.iAxisY1, 1);
    s.bAxisY2Shown = 1;
    if (s.iAxisY2 == s.iAxisY1 || s.iAxisY2 == S::AXIS_OFF)
        s.iAxisY2 = iOther;
    SetItems(s.bAxisY2Item, 1, 0, 0, 0);
    Offer(s.bAxisY2Item, iOther, 1);
}

void CDiagramAxisRules::SetAxisLayoutChannelA(MeasureAdjustStruct& s, int iMode)
{
    if (iMode == MODE_KEEP)
    {
        // With only one channel checked a kept channel X falls back to the time layout; with two,
        // nothing changes.
        if (CheckedChannels(s) == 1)
            SetAxisLayoutTime(s, MODE_SET);
        return;
    }
    s.SetAxisLayout(S::AXIS_CHANNEL_A);
}

void CDiagramAxisRules::SetAxisLayoutChannelB(MeasureAdjustStruct& s, int iMode)
{
    if (iMode == MODE_KEEP)
    {
        if (CheckedChannels(s) == 1)
            SetAxisLayoutTime(s, MODE_SET);
        return;
    }
    s.SetAxisLayout(S::AXIS_CHANNEL_B);
}

void CDiagramAxisRules::ChangeAxisQuantity(MeasureAdjustStruct& s, int& iLastAxisX, int iAxis, int iQuantity)
{
    if (iAxis == AXIS_X)
    {
        s.iAxisX = iQuantity;
        // Only a quantity differing from the last relayouts, so choosing the same X again keeps
        // the Y choices; off matches no layout and only updates iLastAxisX.
        if (s.iAxisX != iLastAxisX)
        {
            iLastAxisX = s.iAxisX;
            if (s.iAxisX == S::AXIS_TIME)
                SetAxisLayoutTime(s, MODE_SET);
            else if (s.iAxisX == S::AXIS_CHANNEL_A)
                SetAxisLayoutChannelA(s, MODE_SET);
            else if (s.iAxisX == S::AXIS_CHANNEL_B)
                SetAxisLayoutChannelB(s, MODE_SET);
        }
    }
    else if (iAxis == AXIS_Y1 || iAxis == AXIS_Y2)
    {
        int32_t& iThis = iAxis == AXIS_Y1 ? s.iAxisY1 : s.iAxisY2;
        BYTE* pbOtherItem = iAxis == AXIS_Y1 ? s.bAxisY2Item : s.bAxisY1Item;
        const int iPrevious = iThis;
        iThis = iQuantity;
        // Off frees the previous quantity in the other Y list; a channel is withdrawn there and a
        // previous channel freed. Time changes no offers.
        if (iQuantity == S::AXIS_OFF)
            Offer(pbOtherItem, iPrevious, 1);
        else if (IsChannel(iQuantity))
        {
            Offer(pbOtherItem, iQuantity, 0);
            if (IsChannel(iPrevious))
                Offer(pbOtherItem, iPrevious, 1);
        }
    }
    const bool bY1Off = s.iAxisY1 == S::AXIS_OFF;
    const bool bBothOff = bY1Off && s.iAxisY2 == S::AXIS_OFF;
    // For example, X on A with A unchecked and Y1 off puts B on Y1 and withdraws B from the Y2
    // list.
    if (s.iAxisX == S::AXIS_TIME && bBothOff)
        FallBackY1(s, S::AXIS_CHANNEL_A);
    else if (s.iAxisX == S::AXIS_CHANNEL_A && s.bCheckedA && bBothOff)
        FallBackY1(s, S::AXIS_CHANNEL_A);
    else if (s.iAxisX == S::AXIS_CHANNEL_A && !s.bCheckedA && bY1Off)
        FallBackY1(s, S::AXIS_CHANNEL_B);
    else if (s.iAxisX == S::AXIS_CHANNEL_B && bY1Off)
        FallBackY1(s, S::AXIS_CHANNEL_A);
}

int CDiagramAxisRules::ReadAveragingCount(double dValue)
{
    // The negated test also sends NaN to 1; 12.7 reads as 12 and 20000 as 9999.
    if (!(dValue >= 1.0))
        return 1;
    return dValue >= MAX_AVERAGING_COUNT ? MAX_AVERAGING_COUNT : static_cast<int>(dValue);
}

int CDiagramAxisRules::LimitAveragingCount(int iCount)
{
    return iCount >= 1 && iCount <= MAX_AVERAGING_COUNT ? iCount : 1;
}
