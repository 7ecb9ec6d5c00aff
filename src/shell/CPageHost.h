// What the operating-mode pages, the start-up dialog and the trace window need of the main frame: its
// language and initialisation state, its window table, the protocol engine and the environment layer it
// contains, its window's timers and messages, and its hot keys. The main frame implements it and hands
// itself over to each page (through the view that creates the pages), to the start-up dialog and to the
// trace window before they are created; until then a window talks to None(), whose calls do nothing and
// whose answers are those of a program without a frame (English, its initialisation pending, no window
// registered, an engine of its own without a port). Every call runs on the user-interface thread.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"

class CComPort;
class CEnvironment;
class CWnd;
struct PointerTable;

class CPageHost
{
public:
    virtual ~CPageHost() = default;

    // The host of a window that has not been handed one.
    static CPageHost& None();

    // LanguageOffset: 0 German, 1000 English, 2000 French.
    virtual int GetLanguageOffset();
    // The frame's one-time initialisation has not run yet.
    virtual BOOL IsInitPending() { return TRUE; }
    // The stored settings were written by this program version; only then are stored records taken.
    virtual BOOL IsSameApplicationVersion() { return FALSE; }
    // Enters pWnd in the window table slot of iKind while it is empty (lValue is ignored); true when
    // this call ran the one-time initialisation to its end.
    virtual bool RegisterPointerDirect(CWnd* /*pWnd*/, LPARAM /*lValue*/, int /*iKind*/) { return false; }
    // A calibration message dialog that ends frees its slot, so the dialog made for the next step
    // enters itself again.
    virtual void UnregisterPointer(CWnd* /*pWnd*/) {}
    // The window table: each window by its type, null while it has not registered.
    virtual const PointerTable& GetPointers();
    // The information page renews its texts when it is next shown (its sensor changed).
    virtual void RefreshInformationPageOnShow() {}
    // Date, time, duration and decimal texts in the interface language.
    virtual CString FormatDate(int iDay, int iMonth, int iYear);
    virtual CString FormatTime(__time64_t tTime);
    virtual CString FormatDuration(long long llSeconds);
    virtual CString LocalizeDecimalSeparator(const CString& strText);
    // The trigger thresholds of the value pipeline, kept from the measurement settings record.
    virtual void SetTriggerThresholds(double /*dStartValue*/, double /*dStopValue*/) {}
    virtual CComPort& GetComPort();
    virtual CEnvironment& GetEnvironment();
    // The frame window's timers (their steps run in the frame) and messages.
    virtual void SetFrameTimer(UINT_PTR /*nIdEvent*/, UINT /*uiElapse*/) {}
    virtual void PostToFrame(UINT /*nMessage*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual LRESULT SendToFrame(UINT /*nMessage*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
    // The frame's hot keys; true when the message was one and has been handled.
    virtual bool TranslateHotKeys(MSG* /*pMsg*/) { return false; }
};
