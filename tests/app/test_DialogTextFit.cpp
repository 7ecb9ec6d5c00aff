// The diagram's small dialogs (moving average, trend, label properties) show the texts of their templates
// in every language; opened from the curve page's and a label's menus, which the program tests do not
// reach, they are measured here in the test's own process: every text fits its control.
#include "TextFitWalker.h"

#include "charting/CLabelDlg.h"
#include "charting/CMovingAvgDlg.h"
#include "charting/CTrendDlg.h"
#include "resources/resource_chartdlg.h"

#include <gtest/gtest.h>

TEST(DialogTextFit, TheDiagramsSmallDialogsShowEveryTextWhole)
{
    CMovingAvgDlg average;
    CTrendDlg trend;
    CLabelDlg label;
    const struct
    {
        CDialog* pDialog;
        UINT nTemplate;
    } dialogs[] = {{&average, IDD_MOVING_AVERAGE}, {&trend, IDD_TREND}, {&label, IDD_LABEL_PROPERTIES}};
    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE(dialog.nTemplate);
        ASSERT_TRUE(dialog.pDialog->Create(dialog.nTemplate));
        dialog.pDialog->ShowWindow(SW_SHOWNA);
        const std::vector<MeasuredText> texts = CTextFitWalker().MeasureWindow(dialog.pDialog->GetSafeHwnd());
        EXPECT_LE(4u, texts.size());
        for (const MeasuredText& text : texts)
            EXPECT_TRUE(text.Fits()) << text.ReportLine();
        dialog.pDialog->DestroyWindow();
    }
}
