// Measures every text that the visible windows of this process show, with the font the control draws it
// in, against the room the control gives it: its client area less its frame, check mark, arrow or
// margins, and clipped by the client areas of its ancestors. Runs on the thread that owns the windows.
#pragma once

#include "framework/AfxWin32.h"

#include <string>
#include <vector>

struct MeasuredText
{
    std::string strKind; // "static", "button", "check box", "group box", "edit", "combo item", ...
    int iControlId = 0;
    std::string strOwner; // the parent's control id and the top-level window's title
    std::string strText;
    SIZE sizeNeed = {};
    SIZE sizeRoom = {};

    bool Fits() const { return sizeNeed.cx <= sizeRoom.cx && sizeNeed.cy <= sizeRoom.cy; }
    // One report line: kind, id, owner, text, need and room, separated by TABs.
    std::string ReportLine() const;
};

class CTextFitWalker
{
public:
    // Every visible top-level window of this process and its visible descendants.
    std::vector<MeasuredText> MeasureProcessWindows();
    // hTop (its title when it has one) and its visible descendants.
    std::vector<MeasuredText> MeasureWindow(HWND hTop);

private:
    void MeasureTree(HWND hWnd);
    void MeasureControl(HWND hWnd);
    void MeasureStatic(HWND hWnd);
    void MeasureButton(HWND hWnd);
    void MeasureEdit(HWND hWnd);
    void MeasureCombo(HWND hWnd);
    void MeasureTreeItems(HWND hWnd);
    void MeasureTabs(HWND hWnd);
    void MeasureHeader(HWND hWnd);
    void MeasureListCells(HWND hWnd);
    void MeasureStatusPanes(HWND hWnd);
    void MeasureBarCaption(HWND hWnd);
    void MeasureCaption(HWND hTop);
    // A text of the control: its need (measured with DrawText in the format) and its room.
    void Add(HWND hWnd, const char* pszKind, const std::string& strText, SIZE sizeNeed, SIZE sizeRoom);
    // The room left of sizeRoom where an ancestor's client area clips the rectangle rcText (client
    // coordinates of hWnd).
    static SIZE ClipByAncestors(HWND hWnd, const RECT& rcText, SIZE sizeRoom);

    std::vector<MeasuredText> m_texts;
};
