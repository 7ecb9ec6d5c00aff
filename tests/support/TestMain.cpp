/*
 * Sets up the test program: it clears this program's registry profile, creates the application
 * object on it, makes any unscripted message box fail its test, and fails a test that leaves
 * queued boxes behind. The profile key comes from the executable's base name plus the
 * TQ5_TEST_PROFILE environment variable when set, so separate programs or instances keep separate
 * trees.
 */
#include "support/TestApp.h"

#include "framework/CMessageBoxQueue.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* APP_NAME = "TQ5";

// A box no test scripted fails the test instead of waiting for a click that never comes.
int UnexpectedMessageBox(HWND, LPCSTR lpszText, LPCSTR, UINT nType)
{
    ADD_FAILURE() << "unexpected message box: " << lpszText;
    // Answers as a user dismissing the box would: OK for an OK box, No for yes/no, Cancel for any
    // other button set.
    switch (nType & MB_TYPEMASK)
    {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

// Boxes a test told and left waiting are not shown in the next test.
class CQueuedBoxesCheck : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        CMessageBoxQueue& queue = CMessageBoxQueue::Get();
        if (!queue.IsBusy())
            return;
        ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left message boxes waiting";
        queue.OnShowMessage();
    }
};
} // namespace

CTestApp::CTestApp() : CWinApp(APP_NAME)
{
    SetRegistryKeyOverride(GetTestRegistryKey());
    SetRegistryKey(GetTestRegistryKey());
}

CString CTestApp::GetTestRegistryKey()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    CString strProgram(szPath);
    // Example: C:\t\Run.exe becomes Run.exe, then Run; a name with no dot, or whose only dot is
    // its first character, is kept whole.
    strProgram = strProgram.Mid(strProgram.ReverseFind('\\') + 1);
    if (strProgram.ReverseFind('.') > 0)
        strProgram = strProgram.Left(strProgram.ReverseFind('.'));
    CString strKey = "TQ5Test\\" + strProgram;
    char szInstance[64] = {};
    if (::GetEnvironmentVariableA("TQ5_TEST_PROFILE", szInstance, sizeof(szInstance)) > 0)
        strKey += CString("\\") + szInstance;
    return strKey;
}

CString CTestApp::GetProfilePath()
{
    return "Software\\" + GetTestRegistryKey() + "\\" + APP_NAME;
}

void CTestApp::ClearTestProfile()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\" + GetTestRegistryKey());
}

int main(int argc, char** argv)
{
    // Runs before the application object exists, so every run starts from an empty profile.
    CTestApp::ClearTestProfile();
    CTestApp app;
    app.m_hInstance = ::GetModuleHandleA(nullptr);
    // ScriptedMessageBoxes swaps this hook out for its lifetime and restores it afterwards.
    AfxSetMessageBoxHook(UnexpectedMessageBox);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CQueuedBoxesCheck);
    return RUN_ALL_TESTS();
}
