// The program as it ships (its application object, frame, view, pages and bars) with a text probe: a
// message-only window of the user-interface thread that, when asked, measures every text the program's
// visible windows show and writes the report into a shared block named after the process (see
// TextFitProbe.h). The text-fit test of the program starts it instead of TQ5.exe.
#include "TextFitProbe.h"
#include "TextFitWalker.h"

#include "app/CQbxUsbTq5App.h"

#include <cstring>
#include <string>

namespace
{
class CTextProbe
{
public:
    bool Create()
    {
        m_hMapping =
            ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, TEXT_PROBE_REPORT_SIZE,
                                 TextProbeReportName(::GetCurrentProcessId()).c_str());
        m_pReport = m_hMapping ? static_cast<char*>(::MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0,
                                                                    TEXT_PROBE_REPORT_SIZE))
                               : nullptr;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = TEXT_PROBE_CLASS;
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, TEXT_PROBE_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, this);
        return m_pReport != nullptr && m_hWnd != nullptr;
    }
    ~CTextProbe()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
        if (m_pReport != nullptr)
            ::UnmapViewOfFile(m_pReport);
        if (m_hMapping != nullptr)
            ::CloseHandle(m_hMapping);
    }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_NCCREATE)
            ::SetWindowLongPtrA(
                hWnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* pProbe = reinterpret_cast<CTextProbe*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMessage == WM_TEXT_PROBE_MEASURE && pProbe != nullptr)
            return pProbe->Measure();
        return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    // The number of texts measured; -1 when the report does not fit the block.
    LRESULT Measure()
    {
        // Pending paints first: the bars lay out their panes when they paint.
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM) -> BOOL
            {
                ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                return TRUE;
            },
            0);
        std::string strReport;
        CTextFitWalker walker;
        const std::vector<MeasuredText> texts = walker.MeasureProcessWindows();
        for (const MeasuredText& text : texts)
            strReport += text.ReportLine() + "\n";
        if (strReport.size() >= TEXT_PROBE_REPORT_SIZE)
            return -1;
        std::memcpy(m_pReport, strReport.c_str(), strReport.size() + 1);
        return static_cast<LRESULT>(texts.size());
    }

    HANDLE m_hMapping = nullptr;
    char* m_pReport = nullptr;
    HWND m_hWnd = nullptr;
};

class CTextHostApp : public CQbxUsbTq5App
{
public:
    BOOL InitInstance() override
    {
        if (!m_probe.Create())
            return FALSE;
        return CQbxUsbTq5App::InitInstance();
    }

private:
    CTextProbe m_probe;
};
} // namespace

CTextHostApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
