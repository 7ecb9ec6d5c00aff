/*
 * Tests the file, colour, font and print dialog wrappers without showing a system dialog. For each
 * class a static hook takes the place of the system call: it checks the structure the wrapper
 * prepared, writes an answer into it as the system would and returns the result. The tests then
 * read the answer back through the wrapper's getters. The file dialog's choice of starting folder,
 * and its memory of the last chosen folder, are checked on their own.
 */
#include "framework/CColorDialog.h"
#include "framework/CFileDialog.h"
#include "framework/CFontDialog.h"
#include "framework/CPrintDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Replaces a common dialog's system call for the lifetime of the object.
template <class TDialog, class THook> class CScopedModalHook
{
public:
    // The hook is static per dialog class, so only one object of this type per class should live
    // at a time; the destructor clears it again.
    explicit CScopedModalHook(THook hook) { TDialog::SetModalHook(std::move(hook)); }
    ~CScopedModalHook() { TDialog::SetModalHook(nullptr); }
    // A copy would clear the hook a second time, or while the first object still expects it.
    CScopedModalHook(const CScopedModalHook&) = delete;
    CScopedModalHook& operator=(const CScopedModalHook&) = delete;
};

// Writes a selection into the dialog's name buffer as the system dialog does.
void AnswerFiles(CFileDialog& dlg, const std::string& strFolderOrPath, const std::vector<std::string>& names)
{
    // Multiple selection format: folder, NUL, each name followed by a NUL, and one more NUL to end
    // the list, e.g. "C:\\Messungen\0a.csv\0b.csv\0\0".
    std::string strBuffer = strFolderOrPath + '\0';
    for (const std::string& strName : names)
        strBuffer += strName + '\0';
    strBuffer += '\0';
    std::memcpy(dlg.m_ofn.lpstrFile, strBuffer.data(), strBuffer.size());
    // With names, the offset points just past the folder's NUL at the first name ("C:\\Messungen"
    // is 12 long, so 13); with a single full path it points past the last backslash, 13 again for
    // "C:\\Messungen\\einzeln.csv".
    dlg.m_ofn.nFileOffset =
        names.empty() ? (WORD)(strFolderOrPath.rfind('\\') + 1) : (WORD)(strFolderOrPath.size() + 1);
}

std::vector<CString> AllPaths(const CFileDialog& dlg)
{
    std::vector<CString> paths;
    // The iteration ends when GetNextPathName sets pos to null after the last path.
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;)
        paths.push_back(dlg.GetNextPathName(pos));
    return paths;
}
} // namespace

TEST(CommonDialogs, FileDialogHookSeesTheRequestAndMultipleSelectionIterates)
{
    struct Case
    {
        std::string strFirst;
        std::vector<std::string> names;
        std::vector<CString> expected;
    };
    // Two names in a folder, one name directly under a root that already ends in a backslash, and
    // a single full path with no names.
    const Case cases[] = {
        {"C:\\Messungen", {"a.csv", "b.csv"}, {"C:\\Messungen\\a.csv", "C:\\Messungen\\b.csv"}},
        {"C:\\", {"wurzel.csv"}, {"C:\\wurzel.csv"}},
        {"C:\\Messungen\\einzeln.csv", {}, {"C:\\Messungen\\einzeln.csv"}},
    };
    for (const Case& c : cases)
    {
        CFileDialog dlg(TRUE, "csv", "*.csv", OFN_ALLOWMULTISELECT, "(*.csv)|*.csv|");
        const OPENFILENAMEA* pSeen = nullptr;
        CScopedModalHook<CFileDialog, AFX_FILEDIALOG_HOOK> hook(
            [&](CFileDialog& d)
            {
                pSeen = &d.m_ofn;
                EXPECT_TRUE(d.IsOpenFileDialog());
                EXPECT_STREQ(d.m_ofn.lpstrFile, "*.csv");
                // The wrapper turns the filter's '|' separators into NULs: 15 bytes cover both
                // pairs of strings and the closing NUL.
                EXPECT_EQ(std::memcmp(d.m_ofn.lpstrFilter, "(*.csv)\0*.csv\0\0", 15), 0);
                EXPECT_STREQ(d.m_ofn.lpstrDefExt, "csv");
                // Only OFN_ALLOWMULTISELECT was asked for; the wrapper adds the explorer style,
                // whose multiple selection uses the NUL-separated list.
                EXPECT_TRUE(d.m_ofn.Flags & OFN_EXPLORER);
                AnswerFiles(d, c.strFirst, c.names);
                return (INT_PTR)IDOK;
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The hook works on the dialog's own m_ofn, so what it writes is what the getters read.
        EXPECT_EQ(pSeen, &dlg.m_ofn);
        EXPECT_EQ(AllPaths(dlg), c.expected);
        EXPECT_EQ(dlg.GetPathName(), c.expected[0]);
    }
}

TEST(CommonDialogs, FileDialogCancelAndSingleSelectionLeftovers)
{
    // One file chosen where several may be: a shorter answer over a longer initial name is one path,
    // whatever the initial name left behind its end.
    CFileDialog dlg(FALSE, "bmp", "Diagramm_mit_langem_Namen.bmp", OFN_ALLOWMULTISELECT, "(*.bmp)|*.bmp|");
    {
        CScopedModalHook<CFileDialog, AFX_FILEDIALOG_HOOK> hook([](CFileDialog&)
                                                                { return (INT_PTR)IDCANCEL; });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    CScopedModalHook<CFileDialog, AFX_FILEDIALOG_HOOK> hook(
        [](CFileDialog& d)
        {
            // The shorter path and its NUL overwrite the start of the longer initial name, and its
            // remaining text stays behind the NUL; an offset of 3 points inside this one string,
            // as for a single choice, so that text must not read as a second name.
            std::strcpy(d.m_ofn.lpstrFile, "C:\\d.bmp");
            d.m_ofn.nFileOffset = 3;
            // OFN_READONLY set by the answer shows up as the read-only preference.
            d.m_ofn.Flags |= OFN_READONLY;
            return (INT_PTR)IDOK;
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(AllPaths(dlg), std::vector<CString>{"C:\\d.bmp"});
    EXPECT_TRUE(dlg.GetReadOnlyPref());
}

TEST(CommonDialogs, FileDialogOpensInTheCallersFolderElseTheLastChosenElseDocuments)
{
    struct Case
    {
        LPCSTR pszFile;
        LPCSTR pszInitialDir;
        const char* pszLast;
        const char* pszExpected;
    };
    // Arguments are the file, the caller's folder, the last chosen folder and the documents
    // folder. Documents is used when nothing else is given, an empty caller's folder counting as
    // none; the last folder serves a bare name or pattern; a caller's folder, or a file with a
    // folder or drive of its own (backslash, drive letter or forward slash), gives an empty
    // answer.
    const Case cases[] = {
        {"*.csv", nullptr, "", "C:\\Docs"},
        {"*.csv", "", "", "C:\\Docs"},
        {nullptr, nullptr, "", "C:\\Docs"},
        {"*.csv", nullptr, "D:\\Messungen", "D:\\Messungen"},
        {"Diagramm.bmp", nullptr, "D:\\", "D:\\"},
        {"*.csv", "E:\\Eigen", "D:\\Messungen", ""},
        {"E:\\Eigen\\a.csv", nullptr, "D:\\Messungen", ""},
        {"E:a.csv", nullptr, "", ""},
        {"Unter/a.csv", nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CFileDialog::ChooseInitialFolder(c.pszFile, c.pszInitialDir, c.pszLast, "C:\\Docs"),
                     c.pszExpected)
            << (c.pszFile ? c.pszFile : "(null)") << ", last " << c.pszLast;
}

TEST(CommonDialogs, FileDialogRemembersTheFolderOfTheLastChoice)
{
    auto answer = [](LPCSTR pszPath, INT_PTR nResult)
    {
        return [=](CFileDialog& d)
        {
            std::strcpy(d.m_ofn.lpstrFile, pszPath);
            // The name starts past the last backslash: 13 for "C:\\Messwerte\\Lauf.csv"; the path
            // must hold a backslash.
            d.m_ofn.nFileOffset = (WORD)(std::strrchr(pszPath, '\\') - pszPath + 1);
            return nResult;
        };
    };
    {
        CFileDialog dlg(FALSE, "csv", "*.csv", OFN_OVERWRITEPROMPT, "(*.csv)|*.csv|");
        CScopedModalHook<CFileDialog, AFX_FILEDIALOG_HOOK> hook(answer("C:\\Messwerte\\Lauf.csv", IDOK));
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    std::string strSeen;
    auto seeInitialDir = [&](CFileDialog& d)
    {
        strSeen = d.m_ofn.lpstrInitialDir != nullptr ? d.m_ofn.lpstrInitialDir : "(none)";
        return answer("C:\\Abgelehnt\\x.bmp", IDCANCEL)(d);
    };
    CScopedModalHook<CFileDialog, AFX_FILEDIALOG_HOOK> hook(seeInitialDir);
    CFileDialog diagram(FALSE, "bmp", "*.bmp", OFN_OVERWRITEPROMPT, "(*.bmp)|*.bmp|");
    // The folder chosen in a CSV dialog becomes the starting folder of a dialog with another
    // filter.
    EXPECT_EQ(diagram.DoModal(), IDCANCEL);
    EXPECT_EQ(strSeen, "C:\\Messwerte");
    // A cancelled dialog leaves the folder as it was; a caller's own folder stands.
    CFileDialog again(TRUE, "csv", "*.csv", 0, "(*.csv)|*.csv|");
    // The cancelled answer's folder "C:\\Abgelehnt" is not remembered; the same hook still records
    // each call.
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(strSeen, "C:\\Messwerte");
    CFileDialog own(TRUE, "csv", "*.csv", 0, "(*.csv)|*.csv|");
    // A folder the caller sets after construction is what the system call gets.
    own.m_ofn.lpstrInitialDir = "C:\\Eigen";
    EXPECT_EQ(own.DoModal(), IDCANCEL);
    EXPECT_EQ(strSeen, "C:\\Eigen");
}

TEST(CommonDialogs, ColourFontAndPrintDialogsAnswerThroughTheirHooks)
{
    CColorDialog colour(RGB(1, 2, 3), CC_FULLOPEN | CC_ANYCOLOR);
    {
        CScopedModalHook<CColorDialog, AFX_COLORDIALOG_HOOK> hook(
            [](CColorDialog& d)
            {
                EXPECT_EQ(d.m_cc.rgbResult, RGB(1, 2, 3));
                // A starting colour makes the wrapper add CC_RGBINIT next to the flags given.
                EXPECT_EQ(d.m_cc.Flags & (CC_RGBINIT | CC_FULLOPEN), (DWORD)(CC_RGBINIT | CC_FULLOPEN));
                d.m_cc.rgbResult = RGB(10, 20, 30);
                return (INT_PTR)IDOK;
            });
        ASSERT_EQ(colour.DoModal(), IDOK);
    }
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));

    CFontDialog font;
    {
        CScopedModalHook<CFontDialog, AFX_FONTDIALOG_HOOK> hook(
            [](CFontDialog& d)
            {
                // By default the dialog starts without a font to show, yet lpLogFont already
                // points at the member m_lf that GetCurrentFont copies out.
                EXPECT_FALSE(d.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
                EXPECT_EQ(d.m_cf.lpLogFont, &d.m_lf);
                std::strcpy(d.m_lf.lfFaceName, "Arial");
                d.m_lf.lfHeight = -16;
                d.m_cf.rgbColors = RGB(255, 0, 0);
                return (INT_PTR)IDOK;
            });
        ASSERT_EQ(font.DoModal(), IDOK);
    }
    LOGFONTA lf = {};
    font.GetCurrentFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(font.GetColor(), RGB(255, 0, 0));

    CPrintDialog print(FALSE, 0x14000C);
    {
        CScopedModalHook<CPrintDialog, AFX_PRINTDIALOG_HOOK> hook([](CPrintDialog&)
                                                                  { return (INT_PTR)IDCANCEL; });
        EXPECT_EQ(print.DoModal(), IDCANCEL);
    }
    // After a cancel neither a printer DC nor device settings are available.
    EXPECT_EQ(print.GetPrinterDC(), nullptr);
    EXPECT_EQ(print.GetDevMode(), nullptr);
    CScopedModalHook<CPrintDialog, AFX_PRINTDIALOG_HOOK> hook(
        [](CPrintDialog& d)
        {
            // The wrapper keeps the flags given and adds PD_RETURNDC so that the answer carries a
            // DC.
            EXPECT_EQ(d.m_pd.Flags & (0x14000C | PD_RETURNDC), (DWORD)(0x14000C | PD_RETURNDC));
            d.m_pd.hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
            static_cast<DEVMODEA*>(::GlobalLock(d.m_pd.hDevMode))->dmPrintQuality = 600;
            ::GlobalUnlock(d.m_pd.hDevMode);
            d.m_pd.hDC = ::CreateCompatibleDC(nullptr);
            return (INT_PTR)IDOK;
        });
    ASSERT_EQ(print.DoModal(), IDOK);
    ASSERT_NE(print.GetDevMode(), nullptr);
    EXPECT_EQ(print.GetDevMode()->dmPrintQuality, 600);
    // The DC handed back is the one the hook created; the test deletes it itself.
    HDC hDC = print.GetPrinterDC();
    ASSERT_NE(hDC, nullptr);
    ::DeleteDC(hDC);
}
