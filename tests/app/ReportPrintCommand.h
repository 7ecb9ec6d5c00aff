// Command 10003 of the running program as the operator answers it: the note on the paper with OK, then the
// print dialog with the printer chosen and OK, or with Cancel.
#pragma once

#include "resources/resource.h"
#include "storage/CReportPrinter.h"
#include "support/ProgramHarness.h"

#include <gtest/gtest.h>

inline void RunReportPrintCommand(CProgramHarness& program, HWND hFrame, const char* lpszPrinter, bool bOk)
{
    // The print dialog's printer list.
    constexpr int PRINTER_COMBO = 0x473;
    ASSERT_TRUE(program.PostCommand(hFrame, ID_FILE_PRINT_REPORT));
    HWND hNote = program.WaitForMessageBox();
    ASSERT_TRUE(hNote) << program.LastError();
    EXPECT_EQ(CReportPrinter::PAPER_NOTE, program.MessageBoxText(hNote));
    ASSERT_TRUE(program.AnswerMessageBox(hNote, IDOK)) << program.LastError();
    HWND hDialog = nullptr;
    ASSERT_TRUE(program.WaitFor("the print dialog", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                [&]
                                {
                                    for (HWND hWnd : program.TopWindows(CProgramHarness::Dialog()))
                                    {
                                        if (::GetDlgItem(hWnd, PRINTER_COMBO) != nullptr)
                                            return (hDialog = hWnd) != nullptr;
                                    }
                                    return false;
                                }))
        << program.LastError();
    ASSERT_TRUE(program.SelectComboItem(::GetDlgItem(hDialog, PRINTER_COMBO), lpszPrinter))
        << program.LastError();
    ASSERT_TRUE(program.PostClick(::GetDlgItem(hDialog, bOk ? IDOK : IDCANCEL)));
    ASSERT_TRUE(program.WaitFor("the print dialog closed", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                [&] { return !::IsWindow(hDialog); }));
}
