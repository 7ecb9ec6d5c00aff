// The docking bar of the navigation tree; the frame creates the tree as the bar's child.
#pragma once

#include "controls/CResizableBarCF.h"

class CViewBarNavi : public CResizableBarCF
{
    DECLARE_DYNAMIC(CViewBarNavi)

public:
    // The bar's default width, docked or floating (a stored size wins).
    static constexpr int DEFAULT_WIDTH = 230;

    CViewBarNavi();
};
