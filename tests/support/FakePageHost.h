// A main frame as the pages see it: a language, the window table, a protocol engine (its own, without a
// port, or the test's), and a window that takes the frame's timers and messages. The pages are created as
// children of a view-sized parent window.
#pragma once

#include "framework/CWnd.h"
#include "protocol/CComPort.h"
#include "protocol/Language.h"
#include "shell/CEnvironment.h"
#include "shell/CPageHost.h"
#include "shell/PointerTable.h"

#include <gtest/gtest.h>

#include <optional>

// A plain window: the view the pages lie on, or the frame whose timers they start.
class CPlainWindow : public CWnd
{
public:
    bool Create(int iWidth, int iHeight)
    {
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 40, 40, iWidth, iHeight, nullptr,
                        nullptr) != FALSE;
    }
    // Whether the timer runs (it is stopped by the check).
    bool TakeTimer(UINT_PTR nIdEvent) { return ::KillTimer(m_hWnd, nIdEvent) != FALSE; }
};

class CFakePageHost : public CPageHost
{
public:
    CFakePageHost() : m_engine(m_ownEngine.emplace()) {}
    CFakePageHost(CComPort& engine, int iLanguage) : m_iLanguage(iLanguage), m_engine(engine) {}

    int m_iLanguage = LANGUAGE_ENGLISH;
    BOOL m_bInitPending = FALSE;
    CWnd* m_pFrame = nullptr;
    PointerTable m_sPointer;

    int GetLanguageOffset() override { return m_iLanguage; }
    BOOL IsInitPending() override { return m_bInitPending; }
    BOOL IsSameApplicationVersion() override { return TRUE; }
    const PointerTable& GetPointers() override { return m_sPointer; }
    CComPort& GetComPort() override { return m_engine; }
    CEnvironment& GetEnvironment() override { return m_environment; }
    void SetFrameTimer(UINT_PTR nIdEvent, UINT uiElapse) override { m_pFrame->SetTimer(nIdEvent, uiElapse); }
    void PostToFrame(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        m_pFrame->PostMessage(nMessage, wParam, lParam);
    }
    LRESULT SendToFrame(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        return m_pFrame->SendMessage(nMessage, wParam, lParam);
    }

private:
    std::optional<CComPort> m_ownEngine;
    CComPort& m_engine;
    CEnvironment m_environment;
};
