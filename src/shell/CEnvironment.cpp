/*
 * Gathers what the program records about the machine into m_sEnvReg and the path members, reading
 * all of it through CEnvironmentSource::Current(), and turns it into the system-information text
 * and registry profile entries. CollectSystemInfo reads everything in a fixed order.
 * BuildSystemInfoText then formats the collected values line by line through GetSystemInfoLine.
 * Last, CheckFirstTimeOfApp advances the first-start marker in the profile. SetDecimalSeparatorIds
 * and SetColumnSeparatorIds must be called before CollectSystemInfo, or the stored separator ids
 * stay -2.
 */
#include "shell/CEnvironment.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "protocol/Language.h"
#include "shell/CEnvironmentSource.h"

#include <shlobj.h>

namespace
{
// The profile entry Language\IsFirstTimeOfApp steps through these values; CheckFirstTimeOfApp maps
// each one to the next, and MARKER_DONE maps to nothing.
constexpr const char* MARKER_0 = "649671726937360450STR_FIRST_TIME_OF_APP_0";
constexpr const char* MARKER_1 = "666666176937360451STR_FIRST_TIME_OF_APP_1";
constexpr const char* MARKER_2 = "649671726937360452STR_FIRST_TIME_OF_APP_2";
constexpr const char* MARKER_3 = "649671726937360453STR_FIRST_TIME_OF_APP_3";
constexpr const char* MARKER_DONE = "\"Hello World!\"STR_FIRST_T_NO_ITS_NOT";

// One row of s_languages: a Windows language id, its display name, its two-letter code and the
// language offset that GetLanguageInfo hands out.
struct LanguageEntry
{
    WORD wId;
    const char* pszName;
    const char* pszCode;
    int iOffset;
};

// GetLanguageInfo searches this table from the top; several regional ids share one code and
// offset, so only the name tells them apart.
const LanguageEntry s_languages[] = {
    {1031, "German (Standard)", "de", LANGUAGE_GERMAN},
    {2055, "German (Switzerland)", "de", LANGUAGE_GERMAN},
    {3079, "German (Austria)", "de", LANGUAGE_GERMAN},
    {4103, "German (Luxembourg)", "de", LANGUAGE_GERMAN},
    {5127, "German (Liechtenstein)", "de", LANGUAGE_GERMAN},
    {1033, "English (United States)", "en", LANGUAGE_ENGLISH},
    {2057, "English (United Kingdom)", "en", LANGUAGE_ENGLISH},
    {3081, "English (Australian)", "en", LANGUAGE_ENGLISH},
    {4105, "English (Canadian)", "en", LANGUAGE_ENGLISH},
    {5129, "English (New Zealand)", "en", LANGUAGE_ENGLISH},
    {6153, "English (Ireland)", "en", LANGUAGE_ENGLISH},
    {7177, "English (South Africa)", "en", LANGUAGE_ENGLISH},
    {8201, "English (Jamaica)", "en", LANGUAGE_ENGLISH},
    {9225, "English (Caribbean)", "en", LANGUAGE_ENGLISH},
    {10249, "English (Belize)", "en", LANGUAGE_ENGLISH},
    {11273, "English (Trinidad)", "en", LANGUAGE_ENGLISH},
    {12297, "Windows 98/Me, Windows 2000/XP: English (Zimbabwe)", "en", LANGUAGE_ENGLISH},
    {13321, "Windows 98/Me, Windows 2000/XP: English (Philippines)", "en", LANGUAGE_ENGLISH},
    {1036, "French (Standard)", "fr", LANGUAGE_FRENCH},
    {2060, "French (Belgian)", "fr", LANGUAGE_FRENCH},
    {3084, "French (Canadian)", "fr", LANGUAGE_FRENCH},
    {4108, "French (Switzerland)", "fr", LANGUAGE_FRENCH},
    {5132, "French (Luxembourg)", "fr", LANGUAGE_FRENCH},
    {6156, "Windows 98/Me, Windows 2000/XP: French (Monaco)", "fr", LANGUAGE_FRENCH},
    {1034, "Spanish (Spain, Traditional Sort)", "es", LANGUAGE_SPANISH},
    {2058, "Spanish (Mexican)", "es", LANGUAGE_SPANISH},
    {3082, "Spanish (Spain, Modern Sort)", "es", LANGUAGE_SPANISH},
    {4106, "Spanish (Guatemala)", "es", LANGUAGE_SPANISH},
    {5130, "Spanish (Costa Rica)", "es", LANGUAGE_SPANISH},
    {6154, "Spanish (Panama)", "es", LANGUAGE_SPANISH},
    {7178, "Spanish (Dominican Republic)", "es", LANGUAGE_SPANISH},
    {8202, "Spanish (Venezuela)", "es", LANGUAGE_SPANISH},
    {9226, "Spanish (Colombia)", "es", LANGUAGE_SPANISH},
    {10250, "Spanish (Peru)", "es", LANGUAGE_SPANISH},
    {11274, "Spanish (Argentina)", "es", LANGUAGE_SPANISH},
    {12298, "Spanish (Ecuador)", "es", LANGUAGE_SPANISH},
    {13322, "Spanish (Chile)", "es", LANGUAGE_SPANISH},
    {14346, "Spanish (Uruguay)", "es", LANGUAGE_SPANISH},
    {15370, "Spanish (Paraguay)", "es", LANGUAGE_SPANISH},
    {16394, "Spanish (Bolivia)", "es", LANGUAGE_SPANISH},
    {17418, "Spanish (El Salvador)", "es", LANGUAGE_SPANISH},
    {18442, "Spanish (Honduras)", "es", LANGUAGE_SPANISH},
    {19466, "Spanish (Nicaragua)", "es", LANGUAGE_SPANISH},
    {20490, "Spanish (Puerto Rico)", "es", LANGUAGE_SPANISH},
};

struct EditionEntry
{
    DWORD dwType;
    const char* pszText;
};

// DescribeVersion6 matches these against the edition type from CEnvironmentSource; a type not
// listed adds no edition text.
const EditionEntry s_editions[] = {
    {1, "Ultimate Edition"},
    {2, "Home Basic Edition"},
    {3, "Home Premium Edition"},
    {4, "Enterprise Edition"},
    {6, "Business Edition"},
    {7, "Standard Edition"},
    {8, "Datacenter Edition"},
    {9, "Small Business Server"},
    {10, "Enterprise Edition Server"},
    {11, "Starter Edition"},
    {12, "Datacenter Edition (core installation)"},
    {13, "Standard Edition (core installation)"},
    {14, "Enterprise Edition (core installation)"},
    {15, "Enterprise Edition for Itanium-based Systems"},
    {17, "Web Server Edition"},
    {18, "Cluster Server Edition"},
    {25, "Small Business Server Premium Edition"},
    {48, "Professional"},
};

// Two tabs followed by nDashes dashes; BuildSystemInfoText uses 148 for the frame lines of the
// system-information text.
CString InfoDashLine(int nDashes)
{
    return CString("\t\t") + CString('-', nDashes);
}

// A missing or empty variable gives its name plus " n.a." with the name's case unchanged, e.g.
// "LOGONSERVER n.a."; a value that is found is trimmed and then lower-cased.
CString EnvText(LPCSTR lpszName)
{
    CString strValue;
    if (!CEnvironmentSource::Current().GetEnvVariable(lpszName, strValue) || strValue.IsEmpty())
        return CString(lpszName) + " n.a.";
    strValue.Trim();
    strValue.MakeLower();
    return strValue;
}

// Appends the product name and sets its version code in one step, so the text and iVersionOS
// always come from the same branch.
void AppendName(CString& strText, int& iCode, const char* pszName, int iNameCode)
{
    strText += pszName;
    iCode = iNameCode;
}

// Windows 2003 family: name, version code and (on servers) edition.
void DescribeVersion52(const EnvOsFacts& f, CString& strText, int& iCode, int& iProc)
{
    const bool bWorkstation = f.wProductType == VER_NT_WORKSTATION;
    const WORD wSuite = f.wSuiteMask;
    const WORD wArch = f.wProcessorArchitecture;
    // R2 is tested first, so an R2 server gets the R2 name whatever its suite; the storage test
    // compares the whole suite mask for equality, so any extra suite bit skips it.
    if (f.bServerR2)
        AppendName(strText, iCode, "Windows Server 2003 R2, ", 5);
    else if (wSuite == VER_SUITE_STORAGE_SERVER)
        AppendName(strText, iCode, "Windows Storage Server 2003", 7);
    else if (bWorkstation && wArch == PROCESSOR_ARCHITECTURE_AMD64)
    {
        AppendName(strText, iCode, "Windows XP Professional x64 Edition", 8);
        iProc = 2;
    }
    else
        AppendName(strText, iCode, "Windows Server 2003, ", 7);
    // Workstations, XP x64 included, get no edition suffix; only servers go on to the
    // per-architecture edition.
    if (bWorkstation)
        return;
    // On Itanium, a suite with neither the datacenter nor the enterprise bit adds no edition text,
    // but the bitness code is still set to 2.
    if (wArch == PROCESSOR_ARCHITECTURE_IA64)
    {
        if (wSuite & VER_SUITE_DATACENTER)
            strText += "Datacenter Edition for Itanium-based Systems";
        else if (wSuite & VER_SUITE_ENTERPRISE)
            strText += "Enterprise Edition for Itanium-based Systems";
        iProc = 2;
    }
    else if (wArch == PROCESSOR_ARCHITECTURE_AMD64)
    {
        if (wSuite & VER_SUITE_DATACENTER)
            strText += "Datacenter x64 Edition";
        else if (!(wSuite & VER_SUITE_ENTERPRISE))
            strText += "Standard x64 Edition";
        iProc = 2;
    }
    else
    {
        // On 32-bit servers the first matching suite bit wins in this order, so a datacenter suite
        // that also has the enterprise bit is named Datacenter Edition.
        if (wSuite & VER_SUITE_COMPUTE_SERVER)
            strText += "Compute Cluster Edition";
        else if (wSuite & VER_SUITE_DATACENTER)
            strText += "Datacenter Edition";
        else if (wSuite & VER_SUITE_ENTERPRISE)
            strText += "Enterprise Edition";
        else if (wSuite & VER_SUITE_BLADE)
            strText += "Web Edition";
        else
            strText += "Standard Edition";
        iProc = 1;
    }
}

// Vista / Windows 7 family: name, version code, edition and bitness.
void DescribeVersion6(const EnvOsFacts& f, CString& strText, int& iCode, int& iProc)
{
    const bool bWorkstation = f.wProductType == VER_NT_WORKSTATION;
    // Minor versions other than 0 and 1 append no product name and leave the version code at 0,
    // but edition and bitness are still added.
    if (f.dwMinorVersion == 0)
        AppendName(strText, iCode, bWorkstation ? "Windows Vista " : "Windows Server 2008 ",
                   bWorkstation ? 3 : 4);
    else if (f.dwMinorVersion == 1)
        AppendName(strText, iCode, bWorkstation ? "Windows 7 " : "Windows Server 2008 R2 ",
                   bWorkstation ? 1 : 2);
    // Every entry whose type matches is appended; the table has no duplicate types, so at most one
    // name is added.
    for (const EditionEntry& e : s_editions)
        if (e.dwType == f.dwEditionType)
            strText += e.pszText;
    // Any other architecture adds no bitness text and leaves iProc at 0.
    if (f.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64)
    {
        strText += ", 64-bit";
        iProc = 2;
    }
    else if (f.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL)
    {
        strText += ", 32-bit";
        iProc = 1;
    }
}

// Windows 2000 and XP: name and version code; 32-bit only.
void DescribeVersion5(const EnvOsFacts& f, CString& strText, int& iCode, int& iProc)
{
    const WORD wSuite = f.wSuiteMask;
    // Minor 1 is XP; any other minor that reaches this point is named Windows 2000 (the caller
    // only passes 0 or 1).
    if (f.dwMinorVersion == 1)
    {
        strText += "Windows XP ";
        if (wSuite & VER_SUITE_PERSONAL)
            AppendName(strText, iCode, "Home Edition", 10);
        else
            AppendName(strText, iCode, "Professional", 9);
    }
    else
    {
        strText += "Windows 2000 ";
        if (f.wProductType == VER_NT_WORKSTATION)
            AppendName(strText, iCode, "Professional", 13);
        else if (wSuite & VER_SUITE_DATACENTER)
            AppendName(strText, iCode, "Datacenter Server", 14);
        else if (wSuite & VER_SUITE_ENTERPRISE)
            AppendName(strText, iCode, "Advanced Server", 15);
        else
            AppendName(strText, iCode, "Server", 16);
    }
    iProc = 1;
}
} // namespace

CEnvironment::CEnvironment() = default;

CEnvironment::~CEnvironment() = default;

// ---- Separator ids

void CEnvironment::SetDecimalSeparatorIds(int iIdComma, int iIdPoint)
{
    // Index 0 holds the id for "," and index 1 the id for ".", the same order
    // GetDecimalSeparatorId compares in.
    m_iDecSepId[0] = iIdComma;
    m_iDecSepId[1] = iIdPoint;
    // GetDecimalSeparatorId answers -2 until this flag is set, so this call must come before
    // CollectSystemInfo reads the locale.
    m_bDecSepIdsSet = 1;
}

void CEnvironment::SetColumnSeparatorIds(int iIdTab, int iIdSemicolon, int iIdComma, int iIdPoint,
                                         int iIdBlank)
{
    // The ids are stored in the order tab, semicolon, comma, point, blank, which is the order of
    // the texts GetColumnSeparatorId compares against.
    const int ids[5] = {iIdTab, iIdSemicolon, iIdComma, iIdPoint, iIdBlank};
    for (int i = 0; i < 5; ++i)
        m_iColSepId[i] = ids[i];
    m_bColSepIdsSet = 1;
}

int CEnvironment::GetDecimalSeparatorId(const CString& strSeparator) const
{
    if (!m_bDecSepIdsSet)
        return -2;
    // The whole text must equal one separator: "," gives m_iDecSepId[0], while " ," or an empty
    // text gives -1.
    static const char* const separators[2] = {",", "."};
    for (int i = 0; i < 2; ++i)
        if (strSeparator == separators[i])
            return m_iDecSepId[i];
    return -1;
}

int CEnvironment::GetColumnSeparatorId(const CString& strSeparator) const
{
    if (!m_bColSepIdsSet)
        return -2;
    // Example: a locale list separator ";" matches index 1 and returns the id that was passed as
    // iIdSemicolon.
    static const char* const separators[5] = {"\t", ";", ",", ".", " "};
    for (int i = 0; i < 5; ++i)
        if (strSeparator == separators[i])
            return m_iColSepId[i];
    return -1;
}

// ---- System information

BOOL CEnvironment::CollectSystemInfo(CWinApp* pApp, HWND hWndOwner)
{
    // The steps fill m_sEnvReg in dependency order: the work area before its monitor index, the
    // language id before its name, and the OS version, separators and folders before
    // BuildSystemInfoText formats them.
    EnvRegStruct& r = m_sEnvReg;
    r.iNumberOfMonitors = GetNumberOfMonitors();
    // GetVirtualScreen also fills both monitor rectangles through its reference arguments.
    r.rectVirtualScreen = GetVirtualScreen(r.rectSystemScreen[0], r.rectSystemScreen[1]);
    r.rectWorkArea = GetWorkArea();
    r.strUserName = GetEnvUserName();
    r.strComputerName = GetEnvComputerName();
    r.strDomainName = GetEnvDomainName();
    r.strLogonserver = GetEnvLogonServer();
    r.strHomePath = GetEnvHomePath();
    r.langidSysLanguage = CEnvironmentSource::Current().GetUserDefaultLangId();
    GetLanguageInfo(r.langidSysLanguage, r.strLanguageName, r.strLanguageCode, r.iSysLanguageOffset);
    const CRect& wa = r.rectWorkArea;
    r.iWorkArea = GetMonitorIndexOfRect(wa.left, wa.top, wa.right, wa.bottom);
    r.rectVirtualWorkArea = GetVirtualWorkArea();
    GetOsVersionText();
    r.strLocaleDecimalSeparator = GetLocaleText(LOCALE_SDECIMAL);
    r.strLocaleColumnSeparator = GetLocaleText(LOCALE_SLIST);
    // These ids are -2 unless the separator ids were set beforehand, and -1 when the locale's text
    // is none of the known separators.
    r.iIdOfDecSep = GetDecimalSeparatorId(r.strLocaleDecimalSeparator);
    r.iIdOfColSep = GetColumnSeparatorId(r.strLocaleColumnSeparator);
    // strFolder only carries each result out; the three calls store their folders in the path
    // members, which the text's folder lines show.
    CString strFolder;
    GetApplicationFolder(strFolder);
    GetLocalAppDataPath(hWndOwner, strFolder);
    GetPersonalFolderPath(hWndOwner, strFolder);
    BuildSystemInfoText();
    // This call runs last and writes the profile, so the first-start marker advances on every call
    // to CollectSystemInfo.
    return CheckFirstTimeOfApp(pApp);
}

CString CEnvironment::GetSystemInfoLine(int nLine) const
{
    const EnvRegStruct& r = m_sEnvReg;
    // Prints left, top, width and height, each padded to four places: a rectangle from (0,0) to
    // (1920,1040) prints as "(   0|   0|1920|1040)".
    auto rectText = [](const CRect& rc)
    {
        CString s;
        s.Format("(%4d|%4d|%4d|%4d)", (int)rc.left, (int)rc.top, rc.Width(), rc.Height());
        return s;
    };
    CString t;
    // Numbers 21 and 26, and any number outside 4 to 29, match no case and return an empty string.
    switch (nLine)
    {
        case 4:
            t.Format("\t\tm_sEnvReg.iNumberOfProcessors\t\t= %d", r.iNumberOfProcessors);
            break;
        case 5:
            t.Format("\t\tm_sEnvReg.iNumberOfMonitors\t\t= %d", r.iNumberOfMonitors);
            break;
        case 6:
            t.Format("\t\tm_sEnvReg.rectSystemScreen[0]\t\t= %s", (LPCSTR)rectText(r.rectSystemScreen[0]));
            break;
        case 7:
            t.Format("\t\tm_sEnvReg.rectSystemScreen[1]\t\t= %s", (LPCSTR)rectText(r.rectSystemScreen[1]));
            break;
        case 8:
            t.Format("\t\tm_sEnvReg.rectWorkArea\t\t\t= %s", (LPCSTR)rectText(r.rectWorkArea));
            break;
        case 9:
            t.Format("\t\tm_sEnvReg.strComputerName \t\t= %s", (LPCSTR)r.strComputerName);
            break;
        case 10:
            t.Format("\t\tm_sEnvReg.strDomainName   \t\t= %s", (LPCSTR)r.strDomainName);
            break;
        case 11:
            t.Format("\t\tm_sEnvReg.strLogonserver  \t\t= %s", (LPCSTR)r.strLogonserver);
            break;
        case 12:
            t.Format("\t\tm_sEnvReg.strHomePath     \t\t= %s", (LPCSTR)r.strHomePath);
            break;
        case 13:
            t.Format("\t\tm_sEnvReg.strUserName\t\t\t= %s", (LPCSTR)r.strUserName);
            break;
        case 14:
            t.Format("\t\tm_sEnvReg.langidSysLanguage\t\t= %d | %s", (int)r.langidSysLanguage,
                     (LPCSTR)r.strLanguageName);
            break;
        case 15:
            t.Format("\t\tm_sEnvReg.iWorkArea\t\t\t= %d", r.iWorkArea);
            break;
        case 16:
            t.Format("\t\tm_sEnvReg.rectVirtualScreen\t\t\t= %s", (LPCSTR)rectText(r.rectVirtualScreen));
            break;
        case 17:
            t.Format("\t\tm_sEnvReg.strVersionOS\t\t\t= %s", (LPCSTR)r.strVersionOS);
            break;
        case 18:
            t.Format("\t\tm_sEnvReg.iVersionOS\t\t\t= %d", r.iVersionOS);
            break;
        case 19:
            t.Format("\t\tm_sEnvReg.iServicePackOS\t\t\t= %d", r.iServicePackOS);
            break;
        case 20:
            t.Format("\t\tm_sEnvReg.iVersionOSProc\t\t\t= %d", r.iVersionOSProc);
            break;
        case 22:
            t.Format("\t\tm_sEnvReg.strLocaleDecimalSeparator\t\t= '%s'",
                     (LPCSTR)r.strLocaleDecimalSeparator);
            break;
        case 23:
            t.Format("\t\tm_sEnvReg.iIdOfDecSep \t\t\t= %d", r.iIdOfDecSep);
            break;
        case 24:
            t.Format("\t\tm_sEnvReg.strLocaleColumnSeparator\t\t= '%s'", (LPCSTR)r.strLocaleColumnSeparator);
            break;
        case 25:
            t.Format("\t\tm_sEnvReg.iIdOfColSep \t\t\t= %d", r.iIdOfColSep);
            break;
        case 27:
            t.Format("\t\tm_strPathApplicationWhereExecuted\t\t= %s",
                     (LPCSTR)m_strPathApplicationWhereExecuted);
            break;
        case 28:
            t.Format("\t\tm_strPathUserNameAppdataLocalTemp\t\t= %s",
                     (LPCSTR)m_strPathUserNameAppdataLocalTemp);
            break;
        case 29:
            t.Format("\t\tm_strPathUserNameOwnFiles\t\t\t= %s", (LPCSTR)m_strPathUserNameOwnFiles);
            break;
    }
    return t;
}

void CEnvironment::BuildSystemInfoText()
{
    // The first three text lines are a dash line, the title and another dash line, so the loop's
    // text-line numbers continue from 4 and match GetSystemInfoLine's.
    const CString strDash = InfoDashLine(148);
    CString& t = m_strSystemInfo;
    t = strDash + "\n\t\tSystem Informationen\n" + strDash + "\n";
    for (int nLine = 4; nLine <= 29; ++nLine)
    {
        // Lines 21 and 26 are two empty lines each.
        if (nLine == 21 || nLine == 26)
            t += "\n\n";
        else
            t += GetSystemInfoLine(nLine) + "\n";
    }
    // An empty line, the closing dash line and one more empty line end the text.
    t += "\n" + strDash + "\n\n";
}

BOOL CEnvironment::CheckFirstTimeOfApp(CWinApp* pApp)
{
    // Without an application the profile cannot be read, so no start counts as the first.
    if (!pApp)
        return FALSE;
    // Each row maps the stored marker to the one written next; after MARKER_DONE nothing matches,
    // nothing is written and the result stays FALSE.
    static const char* const next[][2] = {
        {MARKER_0, MARKER_1}, {MARKER_1, MARKER_2}, {MARKER_2, MARKER_3}, {MARKER_3, MARKER_DONE}};
    // A missing entry reads as MARKER_0, and that is what makes the very first start detectable.
    m_sEnvReg.strFirstTimeMarker = pApp->GetProfileString("Language", "IsFirstTimeOfApp", MARKER_0);
    for (int i = 0; i < 4; ++i)
    {
        if (m_sEnvReg.strFirstTimeMarker != next[i][0])
            continue;
        // The next marker is written before returning. First start: entry missing, MARKER_1
        // written, TRUE. Next start: MARKER_1 becomes MARKER_2, FALSE. An unknown stored text
        // leaves the entry unchanged.
        pApp->WriteProfileString("Language", "IsFirstTimeOfApp", next[i][1]);
        if (i > 0)
            return FALSE;
        // Only the i == 0 path sets this flag, and nothing here clears it.
        m_sEnvReg.bIsFirstTimeOfApp = 1;
        return TRUE;
    }
    return FALSE;
}

int CEnvironment::SaveSystemInfo(CWnd* pMainWnd, CWinApp* pApp)
{
    // The function returns 1 whether or not anything was written.
    if (!pApp)
        return 1;
    EnvRegStruct& r = m_sEnvReg;
    // The closing monitor is recorded only while the main window still exists, as the slot
    // GetMonitorIndexOfRect picks for its rectangle.
    if (pMainWnd && pMainWnd->GetSafeHwnd())
    {
        CRect rect;
        pMainWnd->GetWindowRect(&rect);
        pApp->WriteProfileInt("DespiteReset", "ClosedScreen",
                              GetMonitorIndexOfRect(rect.left, rect.top, rect.right, rect.bottom));
    }
    pApp->WriteProfileInt("DespiteReset", "IsRegResetedFromView", r.bIsRegResetedFromView);

    // The work area is read again here, so the saved values reflect the monitors at saving time,
    // not at CollectSystemInfo.
    r.rectWorkArea = GetWorkArea();
    const char* const pszSection = "AllViewState\\Configs\\SystemInfo";
    pApp->WriteProfileInt(pszSection, "Monitor_WorkArea__X", r.rectWorkArea.left);
    pApp->WriteProfileInt(pszSection, "Monitor_WorkArea__Y", r.rectWorkArea.top);
    pApp->WriteProfileInt(pszSection, "Monitor_WorkArea_CX", r.rectWorkArea.Width());
    pApp->WriteProfileInt(pszSection, "Monitor_WorkArea_CY", r.rectWorkArea.Height());
    pApp->WriteProfileInt(pszSection, "WinUser_Sprach_ID", r.langidSysLanguage);
    pApp->WriteProfileString(pszSection, "WinUser_Sprach_Str_F", r.strLanguageName);
    pApp->WriteProfileString(pszSection, "WinUser_Sprach_Str_S", r.strLanguageCode);
    pApp->WriteProfileInt(pszSection, "WinUser_Sprach_App_SUM", r.iSysLanguageOffset);
    pApp->WriteProfileString(pszSection, "SystemEnvBenutzer", r.strUserName);
    pApp->WriteProfileInt(pszSection, "Monitor_Anzahl", r.iNumberOfMonitors);
    // Writes eight entries, Monitor_0__X through Monitor_1_CY, from the two rectangles that
    // GetVirtualScreen filled; width and height are stored, not right and bottom.
    for (int i = 0; i < 2; ++i)
    {
        const CRect& rc = r.rectSystemScreen[i];
        const int values[4] = {(int)rc.left, (int)rc.top, rc.Width(), rc.Height()};
        static const char* const suffixes[4] = {"__X", "__Y", "_CX", "_CY"};
        for (int k = 0; k < 4; ++k)
        {
            CString strEntry;
            strEntry.Format("Monitor_%d%s", i, suffixes[k]);
            pApp->WriteProfileInt(pszSection, strEntry, values[k]);
        }
    }
    return 1;
}

bool CEnvironment::GetLanguageInfo(LANGID langId, CString& strName, CString& strCode, int& iOffset)
{
    // The first row with the id wins; e.g. 2055 gives "German (Switzerland)", "de" and
    // LANGUAGE_GERMAN.
    for (const LanguageEntry& e : s_languages)
    {
        if (e.wId == langId)
        {
            strName = e.pszName;
            strCode = e.pszCode;
            iOffset = e.iOffset;
            return true;
        }
    }
    // Unmatched ids fall back to "en" with offset 1000; id 0 is named "Language Neutral" and
    // reported as a match, and every other unmatched id is reported as a miss.
    strName = langId == 0 ? "Language Neutral" : "english (default)";
    strCode = "en";
    iOffset = 1000;
    return langId == 0;
}

bool CEnvironment::GetOsVersionText()
{
    EnvRegStruct& r = m_sEnvReg;
    // Cleared first, so a failed read leaves an empty text and zero codes rather than an earlier
    // result.
    r.strVersionOS.Empty();
    r.iVersionOS = r.iServicePackOS = r.iVersionOSProc = 0;
    EnvOsFacts f;
    if (!CEnvironmentSource::Current().GetOsFacts(f))
        return false;
    // Taken before the support check, so the processor count is kept even for an unsupported
    // Windows.
    r.iNumberOfProcessors = static_cast<int>(f.dwNumberOfProcessors);
    // A platform that is not NT-based, or a major version of 4 or lower, ends here with a fixed
    // message as the version text.
    if (f.dwPlatformId != VER_PLATFORM_WIN32_NT || f.dwMajorVersion <= 4)
    {
        r.strVersionOS = "This sample does not support this version of Windows.\n";
        return false;
    }
    CString strText = "Microsoft ";
    // Major versions above 6 match no branch and get no product name, codes or bitness: only
    // "Microsoft ", the service pack and the build.
    if (f.dwMajorVersion == 6)
        DescribeVersion6(f, strText, r.iVersionOS, r.iVersionOSProc);
    else if (f.dwMajorVersion == 5 && f.dwMinorVersion == 2)
        DescribeVersion52(f, strText, r.iVersionOS, r.iVersionOSProc);
    else if (f.dwMajorVersion == 5 && f.dwMinorVersion <= 1)
        DescribeVersion5(f, strText, r.iVersionOS, r.iVersionOSProc);
    if (!f.strServicePack.IsEmpty())
    {
        strText += " " + f.strServicePack;
        // Picks the smallest digit from 1 to 9 found anywhere in the text; e.g. "Service Pack 3"
        // gives 3, and a text with no such digit leaves 0.
        for (char ch = '1'; ch <= '9'; ++ch)
        {
            if (f.strServicePack.Find(ch) >= 0)
            {
                r.iServicePackOS = ch - '0';
                break;
            }
        }
    }
    // A complete text then reads, e.g., "Microsoft Windows 7 Professional, 64-bit Service Pack 1
    // (build 7601)".
    strText.AppendFormat(" (build %d)", (int)f.dwBuildNumber);
    r.strVersionOS = strText;
    return true;
}

CString CEnvironment::GetLocaleText(LCTYPE lcType)
{
    return CEnvironmentSource::Current().GetLocaleText(lcType);
}

CString CEnvironment::GetEnvUserName()
{
    return EnvText("USERNAME");
}

CString CEnvironment::GetEnvComputerName()
{
    return EnvText("COMPUTERNAME");
}

CString CEnvironment::GetEnvDomainName()
{
    return EnvText("USERDOMAIN");
}

CString CEnvironment::GetEnvLogonServer()
{
    return EnvText("LOGONSERVER");
}

CString CEnvironment::GetEnvHomePath()
{
    return EnvText("HOMEPATH");
}

// ---- Settings-record check

BOOL CEnvironment::CheckStructSum(const void* pRecord, int iSize, int* piSizeOfStruct, int* piSumOfStruct,
                                  int* piWeightedSumOfStruct, int iMode)
{
    // A mode other than 0 or 1, a null pointer or a negative size returns FALSE without touching
    // the outputs; a size of 0 gives sums of 0.
    if ((iMode != 0 && iMode != 1) || !pRecord || iSize < 0 || !piSizeOfStruct || !piSumOfStruct ||
        !piWeightedSumOfStruct)
        return FALSE;
    const BYTE* pBytes = static_cast<const BYTE*>(pRecord);
    const BYTE* const checkInts[3] = {reinterpret_cast<const BYTE*>(piSizeOfStruct),
                                      reinterpret_cast<const BYTE*>(piSumOfStruct),
                                      reinterpret_cast<const BYTE*>(piWeightedSumOfStruct)};
    // The three check integers may lie inside the record itself; their bytes are skipped, so
    // storing the sums into the record does not change what a later check computes.
    auto isCheckByte = [&](const BYTE* p)
    {
        for (const BYTE* pInt : checkInts)
            if (p >= pInt && p < pInt + sizeof(int))
                return true;
        return false;
    };
    // 32-bit sums that wrap.
    UINT uSum = 0;
    UINT uWeighted = 0;
    // uSum is the running byte sum and uWeighted the sum of those running sums, so earlier bytes
    // weigh more: bytes 1, 2, 3 give uSum 6 and uWeighted 1 + 3 + 6 = 10.
    for (int i = 0; i < iSize; ++i)
    {
        if (isCheckByte(pBytes + i))
            continue;
        uSum += pBytes[i];
        uWeighted += uSum;
    }
    const int iSum = static_cast<int>(uSum);
    const int iWeighted = static_cast<int>(uWeighted);
    // Mode 1 stores the values and returns FALSE, so its result cannot be told apart from a
    // rejected call.
    if (iMode == 1)
    {
        *piSizeOfStruct = iSize;
        *piSumOfStruct = iSum;
        *piWeightedSumOfStruct = iWeighted;
        return FALSE;
    }
    // Mode 0 passes only when the size and both sums all match the stored values.
    return *piSizeOfStruct == iSize && *piSumOfStruct == iSum && *piWeightedSumOfStruct == iWeighted;
}

// ---- Folders

bool CEnvironment::GetApplicationFolder(CString& strFolder)
{
    // Keeps everything before the last backslash, e.g. C:\App\prog.exe gives C:\App; a path
    // without a backslash gives an empty folder and false.
    strFolder = CEnvironmentSource::Current().GetExecutablePath();
    const int iSlash = strFolder.ReverseFind('\\');
    strFolder = iSlash >= 0 ? strFolder.Left(iSlash) : CString();
    m_strPathApplicationWhereExecuted = strFolder;
    return !strFolder.IsEmpty();
}

bool CEnvironment::GetLocalAppDataPath(HWND hWndOwner, CString& strPath)
{
    // The member is set from strPath whether or not the lookup succeeded.
    const bool bOk = CEnvironmentSource::Current().GetShellFolder(hWndOwner, CSIDL_LOCAL_APPDATA, strPath);
    m_strPathUserNameAppdataLocalTemp = strPath;
    return bOk;
}

bool CEnvironment::GetPersonalFolderPath(HWND hWndOwner, CString& strPath)
{
    const bool bOk = CEnvironmentSource::Current().GetShellFolder(hWndOwner, CSIDL_PERSONAL, strPath);
    m_strPathUserNameOwnFiles = strPath;
    return bOk;
}

CString CEnvironment::CreateLocalAppDataFolder(HWND hWndOwner, LPCSTR lpszName)
{
    CString strBase;
    if (GetLocalAppDataPath(hWndOwner, strBase))
    {
        const CString strPath = strBase + "\\" + lpszName;
        // An existing folder counts as success, so repeated calls return the same path.
        if (::CreateDirectoryA(strPath, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
            return strPath;
        // Failures other than a missing parent show one message and fall back to the
        // application-data folder; a missing parent goes on to the second message below.
        if (::GetLastError() != ERROR_PATH_NOT_FOUND)
        {
            AfxShowMessageBox(hWndOwner, "Error: 84833 SE Path could not be found!", AfxGetAppName(),
                              MB_OK | MB_ICONERROR);
            return strBase;
        }
    }
    // Also when the application-data folder itself is unknown: nothing is created at the drive's root.
    AfxShowMessageBox(hWndOwner, "Error: 84866 Path could not be found!", AfxGetAppName(),
                      MB_OK | MB_ICONERROR);
    // When GetLocalAppDataPath failed, strBase is returned as that call left it.
    return strBase;
}
