// The colour a picture of the program shows at its centre, read from the screen: the pass/fail light's
// bar and the trigger LED.
#pragma once

#include "framework/AfxWin32.h"

#include <cstdlib>

// The docking bar of the pass/fail light.
constexpr int BAR_LIGHT = 122;

enum class Light
{
    GREEN,
    RED,
    GREY, // not lit: the lamp's grey, not the face around it
    OTHER
};

inline Light LightAtCentre(HWND hLight)
{
    RECT rc = {};
    ::GetWindowRect(hLight, &rc);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF cr = ::GetPixel(hScreen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::ReleaseDC(nullptr, hScreen);
    const int r = GetRValue(cr);
    const int g = GetGValue(cr);
    if (g > r + 60)
        return Light::GREEN;
    if (r > g + 60)
        return Light::RED;
    const int b = GetBValue(cr);
    if (std::abs(r - g) <= 16 && std::abs(g - b) <= 16 && r >= 130 && r <= 190)
        return Light::GREY;
    return Light::OTHER;
}
