// Recording stand-ins for what the panel and the panes need of the main frame and of the storage side:
// the panes' host, the documentation settings, the frame's diagram output and the panel's host.
// Header-only, so that benchmarks can use them too.
#pragma once

#include "MeasureFakes.h"
#include "support/FakePageHost.h"

#include "framework/CCloseGate.h"
#include "framework/CWnd.h"
#include "framework/CWorkUnderWay.h"
#include "measurement/CDiagramOutput.h"
#include "measurement/CDiagramPaneHost.h"
#include "measurement/CMeasurementFormat.h"
#include "measurement/CMeasurementResult.h"
#include "measurement/CMeasureDocumentation.h"
#include "measurement/CPanelHost.h"
#include "measurement/CValuePipeline.h"
#include "protocol/CComPort.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A close of a window of the test asked while work is under way, as a close of the program's frame waits
// for its measurement: the program's close gate keeps it, posts it again once the work has ended and nothing
// else holds it, and the window, as the frame does, asks the gate again when it arrives.
class CTestClose : public CWorkUnderWay
{
public:
    explicit CTestClose(std::function<bool()> fnUnderWay) : m_fnUnderWay(std::move(fnUnderWay))
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = CLASS_NAME;
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, CLASS_NAME, "close", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        CCloseGate::Get().AttachWork(*this);
    }
    ~CTestClose() override
    {
        CCloseGate::Get().DetachWork(*this);
        CCloseGate::Get().Forget(m_hWnd);
        ::DestroyWindow(m_hWnd);
    }
    CTestClose(const CTestClose&) = delete;
    CTestClose& operator=(const CTestClose&) = delete;

    // The close asked now: true when the gate keeps it.
    bool Ask() { return CCloseGate::Get().Defer(m_hWnd); }
    // Kept: asked and not yet gone on.
    bool IsKept() const { return CCloseGate::Get().IsKept(m_hWnd); }
    // The gate has posted the close again (it waits in the queue).
    bool IsPostedAgain() const
    {
        MSG msg;
        return ::PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
    }
    // The close went on: it arrived, and nothing held it any more.
    bool HasGoneOn() const { return m_bGoneOn; }

    bool IsUnderWay() override { return m_fnUnderWay(); }
    void OnCloseWaits() override {}

private:
    static constexpr const char* CLASS_NAME = "TQ5TestCloseTarget";

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* pClose = reinterpret_cast<CTestClose*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (uMsg != WM_CLOSE || pClose == nullptr)
            return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
        if (!CCloseGate::Get().Defer(hWnd))
            pClose->m_bGoneOn = true;
        return 0;
    }

    std::function<bool()> m_fnUnderWay;
    HWND m_hWnd = nullptr;
    bool m_bGoneOn = false;
};

class CFakeDocumentation : public CMeasureDocumentation
{
public:
    int m_iValues = 0;
    int m_iResults = 0;
    int m_iDiagrams = DM_NONE;
    int m_iSummary = 0;
    CString m_strDirectory;
    CString m_strPrefix = "diagram";
    int m_iNamesBuilt = 0;
    bool m_bWriterRunning = false;
    std::vector<__time64_t> m_stopTimes;
    std::vector<std::pair<bool, bool>> m_uncertainty;

    int GetAutoStorageValues() override { return m_iValues; }
    int GetAutoStorageResults() override { return m_iResults; }
    int GetAutoStorageDiagram() override { return m_iDiagrams; }
    int GetStorageSummary() override { return m_iSummary; }
    CString GetDiagramDirectory() override { return m_strDirectory; }
    void BuildDiagramFileName() override { ++m_iNamesBuilt; }
    CString GetDiagramFileName() override
    {
        CString str;
        str.Format("%s\\%s%04d", m_strDirectory.GetString(), m_strPrefix.GetString(), m_iNamesBuilt);
        return str;
    }
    void SetStopTime(__time64_t tStop) override { m_stopTimes.push_back(tStop); }
    void EnableUncertaintyOption(bool bEnable, bool bAvailable) override
    {
        m_uncertainty.emplace_back(bEnable, bAvailable);
    }
    bool IsFileWriterRunning() override { return m_bWriterRunning; }
};

// Records the frame's output steps in order: "size", "restore", "print", "not written: <file> (<error>)".
class CFakeDiagramOutput : public CDiagramOutput
{
public:
    std::vector<std::string> m_steps;
    CString m_strReportBitmap;
    CString m_strManualFile;
    // Runs at the restore, right after the bitmap was written.
    std::function<void()> m_fnOnRestore;

    // Sized for a picture and not yet restored, as the frame's output pending.
    bool IsPending() const { return !m_steps.empty() && m_steps.back() == "size"; }

    void SizeDiagramForOutput() override { m_steps.push_back("size"); }
    void RestoreDiagramAfterOutput() override
    {
        m_steps.push_back("restore");
        if (m_fnOnRestore)
            m_fnOnRestore();
    }
    void PrintReport() override { m_steps.push_back("print"); }
    void ReportBitmapNotWritten(const CString& strFile, DWORD dwError) override
    {
        m_steps.push_back("not written: " + std::string(strFile) + " (" + std::to_string(dwError) + ")");
    }
    CString GetReportBitmapPath() override { return m_strReportBitmap; }
    CString GetManualDiagramFile() override { return m_strManualFile; }
};

// The panes' host: the value pipeline, the texts host and the measurement settings of the test.
class CFakePaneHost : public CDiagramPaneHost
{
public:
    CFakePaneHost(CValuePipeline& pipeline, CMeasureHost& measureHost, MeasureAdjustStruct& settings)
        : m_pipeline(pipeline), m_measureHost(measureHost), m_settings(settings)
    {
    }

    bool m_bDigitalInputB = false;
    const CMeasurementFormat* m_pMeasurementFormat = nullptr;
    CWnd* m_pDiagramBar = nullptr;
    bool m_bBarShown = true;
    std::vector<int> m_statusIds;
    int m_iWaitCursorEnds = 0;
    int m_iStartFocused = 0;
    int m_iStops = 0;
    int m_iFocusTaken = 0;
    bool m_bPortRemoved = false;
    // The close the frame would keep; none when null.
    std::unique_ptr<CTestClose> m_pClose;
    // The re-arm decisions asked for, and the re-arms the panel makes of them (none while a close waits).
    int m_iRearmDecisions = 0;
    int m_iRearms = 0;
    int m_iOutputFailures = 0;
    CFakeDocumentation m_documentation;
    CFakeDiagramOutput m_output;

    CValuePipeline& GetPipeline() override { return m_pipeline; }
    CMeasureHost& GetMeasureHost() override { return m_measureHost; }
    void TakeFocusFromPane() override { ++m_iFocusTaken; }
    const MeasureAdjustStruct* GetMeasureAdjust() override { return &m_settings; }
    bool HasDigitalInputB() override { return m_bDigitalInputB; }
    const CMeasurementFormat* GetMeasurementFormat() override { return m_pMeasurementFormat; }
    CWnd* GetDiagramBar() override { return m_pDiagramBar; }
    bool IsDiagramBarShown() override { return m_bBarShown; }
    void ShowStatusMessage(int iStatusId) override { m_statusIds.push_back(iStatusId); }
    void EndWaitCursorOnce() override { ++m_iWaitCursorEnds; }
    void FocusPanelStart() override { ++m_iStartFocused; }
    void StopMeasurement() override { ++m_iStops; }
    bool IsMeasuredPortRemoved() override { return m_bPortRemoved; }
    bool IsClosePending() override { return m_pClose != nullptr && m_pClose->IsKept(); }
    void TellCloseGate() override { CCloseGate::Get().Settle(); }
    void RearmTriggerAfterStorage() override
    {
        ++m_iRearmDecisions;
        m_iRearms += IsClosePending() ? 0 : 1;
    }
    void MarkOutputFailed() override { ++m_iOutputFailures; }
    CMeasureDocumentation& GetDocumentation() override { return m_documentation; }
    CDiagramOutput& GetDiagramOutput() override { return m_output; }

private:
    CValuePipeline& m_pipeline;
    CMeasureHost& m_measureHost;
    MeasureAdjustStruct& m_settings;
};

// The panel's host: the pipeline of the test and records of the frame's steps.
class CFakePanelHost : public CPanelHost
{
public:
    // The pairs that measureHost records count as the measurement's from its files' opening on.
    CFakePanelHost(CValuePipeline& pipeline, const CFakeMeasureHost& measureHost)
        : m_pipeline(pipeline), m_measureHost(measureHost)
    {
    }

    std::vector<int> m_statusIds;
    int m_iWaitCursor = 0; // begun minus ended
    // The close the frame would keep; none when null.
    std::unique_ptr<CTestClose> m_pClose;
    bool m_bPortRemoved = true;
    int m_iMeasurementEnds = 0;
    int m_iValueListsFreed = 0;
    int m_iFilesOpened = 0;
    bool m_bDropLastPoint = false;
    std::vector<bool> m_sensorsLost;
    int m_iActiveMode = 138;
    std::vector<std::string> m_log;
    // Each result handed over: cleared at a start, judged at a stop.
    std::vector<CMeasurementResult> m_results;
    CFakeDocumentation m_documentation;

    int LastStatus() const { return m_statusIds.empty() ? 0 : m_statusIds.back(); }

    void ShowStatusMessage(int iStatusId) override { m_statusIds.push_back(iStatusId); }
    void BeginWaitCursorOnce() override { m_iWaitCursor = 1; }
    void EndWaitCursorOnce() override { m_iWaitCursor = 0; }
    bool IsClosePending() override { return m_pClose != nullptr && m_pClose->IsKept(); }
    void TellCloseGate() override { CCloseGate::Get().Settle(); }
    void SetMeasuredPortRemoved(bool bRemoved) override { m_bPortRemoved = bRemoved; }
    void OnMeasurementEnd() override { ++m_iMeasurementEnds; }
    CValuePipeline& GetPipeline() override { return m_pipeline; }
    void FreeValueList() override { ++m_iValueListsFreed; }
    bool OpenValueFiles(int) override
    {
        ++m_iFilesOpened;
        m_nPairsBefore = m_measureHost.m_pairs.size();
        return true;
    }
    bool HasRecordedValues() const override { return m_measureHost.m_pairs.size() > m_nPairsBefore; }
    void SetDropLastPoint(bool bDrop) override { m_bDropLastPoint = bDrop; }
    void HandleSensorLost(bool bStop) override { m_sensorsLost.push_back(bStop); }
    int GetActiveMode() const override { return m_iActiveMode; }
    void WriteDiagnosticLog(const SensorStruct&, const CString& strText) override
    {
        m_log.push_back(strText.GetString());
    }
    CMeasureDocumentation& GetDocumentation() override { return m_documentation; }
    void KeepMeasurementResult(const CMeasurementResult& result) override { m_results.push_back(result); }

private:
    CValuePipeline& m_pipeline;
    const CFakeMeasureHost& m_measureHost;
    size_t m_nPairsBefore = 0;
};

namespace pane_test
{
// A text of the string table.
inline std::string Text(UINT nId)
{
    CString str;
    str.LoadString(nId);
    return str.GetString();
}

inline std::string WindowText(CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return str.GetString();
}
} // namespace pane_test
