/*
 * Finds the machine's ports and records each one as a CPortDetailsEx in a CPortDirectory, together
 * with the factory that later builds its port object. Serial ports come from two setup-API
 * interface classes and then from the registry's serial-port map; a name the directory already
 * knows is only marked present again. HID interfaces are opened and offered in turn to the HID
 * port kinds, and only one that a kind accepts is added. Bulk-USB interfaces are added without
 * probing. ForEachInterface and ForEachSerialCommPort are the shared walks, and every text read is
 * cut at a fixed buffer size and at its first zero byte.
 */
#include "ports/PortEnumeration.h"

#include "ports/CHidInfo.h"
#include "ports/CPortBulk.h"
#include "ports/CPortCom.h"
#include "ports/CPortDetailsEx.h"
#include "ports/CPortDirectory.h"
#include "ports/CPortHidCom.h"
#include "ports/CPortHidPos.h"
#include "ports/CPortHidSurePosFlash.h"
#include "ports/CPortHidSurePosSio.h"

#include <setupapi.h>

#include <memory>
#include <vector>

namespace
{
constexpr GUID GUID_COMPORT = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr GUID GUID_PORTS_CLASS = {
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
constexpr GUID GUID_BULK_USB = {0x00873FDF, 0x61A8, 0x11D1, {0xAA, 0x5E, 0x00, 0xC0, 0x4F, 0xB1, 0x72, 0x8B}};
constexpr DWORD TEXT_BUFFER_BYTES = 512;
constexpr ULONG HID_STRING_BYTES = 520;
constexpr DWORD MAX_MEMBERS = 4096; // bound on member indexes that keep failing

// A registry or property text of at most TEXT_BUFFER_BYTES, cut at its first zero byte.
CString BoundedText(const BYTE* pData, DWORD cbData)
{
    // The clamp keeps the scan inside the 512-byte buffers the callers pass, whatever count the
    // API reports.
    DWORD cb = cbData < TEXT_BUFFER_BYTES ? cbData : TEXT_BUFFER_BYTES;
    DWORD n = 0;
    // Stops at the first zero, so a REG_MULTI_SZ yields only its first string, and a value without
    // a terminator uses all cb bytes; "COM3\0" with cbData 5 gives n = 4, "COM3".
    while (n < cb && pData[n] != 0)
        ++n;
    return CString(reinterpret_cast<const char*>(pData), static_cast<int>(n));
}

bool IsTextType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

CString ReadPortName(HKEY hKey)
{
    BYTE abData[TEXT_BUFFER_BYTES] = {};
    DWORD cbData = sizeof(abData);
    DWORD dwType = 0;
    // A missing value, one larger than the buffer, or a non-text type all give an empty name,
    // which the serial pass then fills from the friendly name.
    if (RegQueryValueExA(hKey, "PortName", nullptr, &dwType, abData, &cbData) != ERROR_SUCCESS ||
        !IsTextType(dwType))
        return CString();
    return BoundedText(abData, cbData);
}

bool ReadDeviceProperty(HDEVINFO hDevInfo, SP_DEVINFO_DATA& devInfo, DWORD dwProperty, CString& strOut)
{
    BYTE abData[TEXT_BUFFER_BYTES] = {};
    DWORD cbNeeded = 0;
    // The property type is not checked; the bytes are read as text. On failure (property absent or
    // longer than the buffer) strOut keeps its old value, which callers that reuse one string rely
    // on.
    if (!SetupDiGetDeviceRegistryPropertyA(hDevInfo, &devInfo, dwProperty, nullptr, abData, sizeof(abData),
                                           &cbNeeded))
        return false;
    strOut = BoundedText(abData, cbNeeded);
    return true;
}

CString WideToAnsi(const wchar_t* pszWide, size_t cchMax)
{
    size_t cch = 0;
    // Bounded so that a buffer filled to the end without a terminator is still read safely.
    while (cch < cchMax && pszWide[cch] != 0)
        ++cch;
    if (cch == 0)
        return CString();
    // The first call only measures and the second converts. Because the length is passed
    // explicitly, no terminator is written and the CString gets exactly cb characters; a failed
    // conversion leaves cb at 0 and an empty result.
    int cb = WideCharToMultiByte(CP_ACP, 0, pszWide, static_cast<int>(cch), nullptr, 0, nullptr, nullptr);
    // At least one element, so data() is valid even when the measuring call returned 0.
    std::vector<char> ach(cb > 0 ? cb : 1);
    cb = WideCharToMultiByte(CP_ACP, 0, pszWide, static_cast<int>(cch), ach.data(), cb, nullptr, nullptr);
    return CString(ach.data(), cb > 0 ? cb : 0);
}

using HidStringReader = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);

CString ReadHidString(HANDLE hDevice, HidStringReader pfnRead)
{
    // 520 bytes is 260 wide characters; the one extra zeroed element keeps even a full answer
    // terminated.
    wchar_t awc[HID_STRING_BYTES / sizeof(wchar_t) + 1] = {};
    if (!pfnRead(hDevice, awc, HID_STRING_BYTES))
        return CString();
    return WideToAnsi(awc, HID_STRING_BYTES / sizeof(wchar_t));
}

CString ReadHidIndexedString(HANDLE hDevice, ULONG ulIndex)
{
    wchar_t awc[HID_STRING_BYTES / sizeof(wchar_t) + 1] = {};
    if (!HidD_GetIndexedString(hDevice, ulIndex, awc, HID_STRING_BYTES))
        return CString();
    return WideToAnsi(awc, HID_STRING_BYTES / sizeof(wchar_t));
}

// Calls fnMember(hDevInfo, devInfo, path, memberIndex) for every interface of the class with its detail.
template <class Fn> void ForEachInterface(HDEVINFO hDevInfo, const GUID& guidClass, Fn fnMember)
{
    // Indexes are tried in turn; a failure other than ERROR_NO_MORE_ITEMS skips only that index,
    // so one bad member does not end the walk.
    for (DWORD i = 0; i < MAX_MEMBERS; ++i)
    {
        SP_DEVICE_INTERFACE_DATA ifData = {};
        ifData.cbSize = sizeof(ifData);
        if (!SetupDiEnumDeviceInterfaces(hDevInfo, nullptr, &guidClass, i, &ifData))
        {
            if (GetLastError() == ERROR_NO_MORE_ITEMS)
                return;
            continue;
        }
        DWORD cbDetail = 0;
        // Size query only: the call fails by design and just reports the needed size; a size below
        // the fixed header means there is no usable detail.
        SetupDiGetDeviceInterfaceDetailA(hDevInfo, &ifData, nullptr, 0, &cbDetail, nullptr);
        if (cbDetail < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            continue;
        // One byte beyond the reported size, zeroed by the vector, keeps DevicePath terminated.
        std::vector<BYTE> abDetail(cbDetail + sizeof(char));
        auto* pDetail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(abDetail.data());
        // The API wants the fixed structure size here, not the buffer size.
        pDetail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        SP_DEVINFO_DATA devInfo = {};
        devInfo.cbSize = sizeof(devInfo);
        // This second call also fills devInfo, which callbacks use to read the device's properties
        // and registry key.
        if (!SetupDiGetDeviceInterfaceDetailA(hDevInfo, &ifData, pDetail, cbDetail, nullptr, &devInfo))
            continue;
        fnMember(hDevInfo, devInfo, CString(pDetail->DevicePath), i);
    }
}

void ReadSerialDeviceProperties(HDEVINFO hDevInfo, SP_DEVINFO_DATA& devInfo, CPortDetailsEx& entry)
{
    CString strText;
    // The service name is upper-cased because SerialKindFlagsFromService matches upper-case names;
    // if it cannot be read, the entry keeps its default kind flags.
    if (ReadDeviceProperty(hDevInfo, devInfo, SPDRP_SERVICE, strText))
    {
        strText.MakeUpper();
        entry.m_uiKindFlags = SerialKindFlagsFromService(strText);
    }
    // When the registry gave no port name, it is taken from the friendly name's last parentheses,
    // so "USB Serial Port (COM7)" gives "COM7"; failing that, the whole friendly name serves as
    // both the port name and the display key.
    if (ReadDeviceProperty(hDevInfo, devInfo, SPDRP_FRIENDLYNAME, strText))
    {
        entry.m_strFriendlyName = strText;
        if (entry.m_strPortName.IsEmpty())
        {
            entry.m_strPortName = PortNameFromFriendlyName(strText);
            if (entry.m_strPortName.IsEmpty())
            {
                entry.m_strPortName = strText;
                entry.m_strDisplayKey = strText;
            }
        }
    }
    if (ReadDeviceProperty(hDevInfo, devInfo, SPDRP_DEVICEDESC, strText))
        entry.m_strDescription = strText;
    // "COM7" gives the path \\.\COM7; only an entry with no name at all opens through its
    // interface path.
    entry.m_strDevicePath =
        entry.m_strPortName.IsEmpty() ? entry.m_strInterfacePath : "\\\\.\\" + entry.m_strPortName;
}

void EnumerateSerialInterfaces(CPortDirectory& directory, const GUID& guidClass)
{
    HDEVINFO hDevInfo =
        SetupDiGetClassDevsA(&guidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return;
    ForEachInterface(hDevInfo, guidClass,
                     [&](HDEVINFO hInfo, SP_DEVINFO_DATA& devInfo, const CString& strPath, DWORD)
                     {
                         CString strPortName;
                         // The device's hardware key, opened read-only, is the first source of the
                         // port name; if it cannot be opened, the name stays empty.
                         HKEY hKey = SetupDiOpenDevRegKey(hInfo, &devInfo, DICS_FLAG_GLOBAL, 0, DIREG_DEV,
                                                          KEY_QUERY_VALUE);
                         if (hKey != INVALID_HANDLE_VALUE)
                         {
                             strPortName = ReadPortName(hKey);
                             RegCloseKey(hKey);
                         }
                         if (directory.SetPresent(strPortName, true))
                             return; // known: found again
                         auto* pEntry = new CPortDetailsEx;
                         pEntry->m_strInterfacePath = strPath;
                         pEntry->m_strPortName = strPortName;
                         ReadSerialDeviceProperties(hInfo, devInfo, *pEntry);
                         pEntry->m_pfnFactory = &CPortCom::Create;
                         directory.AddPort(pEntry);
                     });
    // The list is destroyed only after the walk, because every callback uses devInfo entries that
    // belong to it.
    SetupDiDestroyDeviceInfoList(hDevInfo);
}

// Calls fnPort(port name, device name) for each text value of the system's serial-port map.
template <class Fn> void ForEachSerialCommPort(Fn fnPort)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &hKey) !=
        ERROR_SUCCESS)
        return;
    for (DWORD i = 0; i < MAX_MEMBERS; ++i)
    {
        char achName[TEXT_BUFFER_BYTES] = {};
        BYTE abData[TEXT_BUFFER_BYTES] = {};
        // One byte short of the buffer, so the returned name always ends in a zero; on success
        // cchName counts characters without it.
        DWORD cchName = sizeof(achName) - 1;
        DWORD cbData = sizeof(abData);
        DWORD dwType = 0;
        // The value's name is the device name and its data is the port name, matching fnPort's
        // argument order.
        LONG lResult = RegEnumValueA(hKey, i, achName, &cchName, nullptr, &dwType, abData, &cbData);
        if (lResult == ERROR_NO_MORE_ITEMS)
            break;
        if (lResult != ERROR_SUCCESS || !IsTextType(dwType))
            continue;
        const CString strPortName = BoundedText(abData, cbData);
        if (!strPortName.IsEmpty())
            fnPort(strPortName, CString(achName, static_cast<int>(cchName < sizeof(achName) ? cchName : 0)));
    }
    RegCloseKey(hKey);
}

void AddHidDevice(CPortDirectory& directory, const CString& strPath, int& iNoSerial)
{
    // Access 0 asks for no read or write rights; this handle is used only for queries.
    HANDLE hDevice = CreateFileA(strPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, nullptr);
    if (hDevice == INVALID_HANDLE_VALUE)
        return;
    auto pInfo = std::make_unique<CHidInfo>();
    if (pInfo->Init(hDevice))
    {
        pInfo->m_strProduct = ReadHidString(hDevice, HidD_GetProductString);
        if (pInfo->m_strProduct.IsEmpty())
            pInfo->m_strProduct = "Device";
        pInfo->m_strIndexedString2 = ReadHidIndexedString(hDevice, 2);
        pInfo->m_strInterfaceNumber = GetHidInterfaceNumber(strPath);
        pInfo->m_strSerialNumber = ReadHidString(hDevice, HidD_GetSerialNumberString);
        // A "?" serial becomes NoSerNum0, NoSerNum1 and so on, using the counter the pass shares
        // across its devices, so such devices get distinct serial texts.
        if (pInfo->m_strSerialNumber == "?")
            pInfo->m_strSerialNumber.Format("NoSerNum%i", iNoSerial++);
        // The first kind whose probe accepts wins. With none, nothing is added and pInfo frees the
        // info on return.
        PortFactory pfnFactory = ProbeHidPortKind(*pInfo);
        if (pfnFactory != nullptr)
        {
            pInfo->FreePreparsedData();
            auto* pEntry = new CPortDetailsEx;
            pEntry->m_strDisplayKey = pInfo->m_strDisplayName;
            pEntry->m_strDevicePath = strPath;
            pEntry->m_uiKindFlags = pInfo->m_uiKindBits | 6 | (pInfo->m_ucKindPending == 0 ? 0x400000 : 0);
            pEntry->m_pfnFactory = pfnFactory;
            // The entry takes ownership of the info only once it is added; the device handle is
            // closed in every path below, since the entry keeps the path, not the handle.
            pEntry->m_pOwned = pInfo.release();
            directory.AddPort(pEntry);
        }
    }
    CloseHandle(hDevice);
}
} // namespace

const GUID& GetComPortInterfaceGuid()
{
    return GUID_COMPORT;
}

const GUID& GetBulkUsbInterfaceGuid()
{
    return GUID_BULK_USB;
}

unsigned int SerialKindFlagsFromService(const CString& strService)
{
    static const struct
    {
        const char* pszService;
        unsigned int uiFlags;
    } s_aKinds[] = {{"HHPCDC", 0x400122}, {"MTLGPOS2", 0x822}, {"FTSER", 0x222},
                    {"SER2PL", 0x422},    {"OXSER", 0x1060},   {"SERIAL", 0x60}};
    // The first table name found anywhere in the service wins, so order decides when a service
    // contains several names; "FTSER2K" matches "FTSER" and gets 0x222. The search is
    // case-sensitive, and a service that matches nothing gets 0xA0.
    for (const auto& kind : s_aKinds)
    {
        if (strService.Find(kind.pszService) >= 0)
            return kind.uiFlags;
    }
    return 0xA0;
}

CString PortNameFromFriendlyName(const CString& strFriendlyName)
{
    // Uses the last pair: in "Serial (COM12)", '(' is at 7 and ')' at 13, so Mid(8, 5) gives
    // "COM12". A ')' missing or placed before the last '(' gives an empty name.
    int iOpen = strFriendlyName.ReverseFind('(');
    int iClose = strFriendlyName.ReverseFind(')');
    if (iOpen < 0 || iClose <= iOpen)
        return CString();
    return strFriendlyName.Mid(iOpen + 1, iClose - iOpen - 1);
}

CString GetBulkInstanceId(const CString& strPath)
{
    int iFirst = strPath.Find('#');
    int iSecond = iFirst < 0 ? -1 : strPath.Find('#', iFirst + 1);
    int iEnd = iSecond < 0 ? -1 : strPath.Find("#{", iSecond + 1);
    if (iEnd < 0)
        return CString();
    return strPath.Mid(iSecond + 1, iEnd - iSecond - 1);
}

CString GetHidInterfaceNumber(const CString& strPath)
{
    CString strLower(strPath);
    strLower.MakeLower();
    // The path is matched case-insensitively on a lower-cased copy, and a match at position 0 is
    // rejected. "...&mi_01#..." gives "01"; with no later '#', the rest of the path is taken.
    int iPos = strLower.Find("&mi_");
    if (iPos <= 0)
        return CString();
    int iStart = iPos + 4;
    int iEnd = strLower.Find('#', iStart);
    return iEnd < 0 ? strLower.Mid(iStart) : strLower.Mid(iStart, iEnd - iStart);
}

PortFactory ProbeHidPortKind(CHidInfo& info)
{
    // The first kind whose Probe accepts wins; nullptr means no kind accepted and the device is
    // skipped.
    if (CPortHidCom::Probe(info))
        return &CPortHidCom::Create;
    if (CPortHidPos::Probe(info))
        return &CPortHidPos::Create;
    if (CPortHidSurePosSio::Probe(info))
        return &CPortHidSurePosSio::Create;
    if (CPortHidSurePosFlash::Probe(info))
        return &CPortHidSurePosFlash::Create;
    return nullptr;
}

// A serial port found again is present again, also after a removal marked it absent.
void EnumerateSerialPorts(CPortDirectory& directory)
{
    // The interface classes run before the map, so the map pass adds only names neither class
    // found.
    EnumerateSerialInterfaces(directory, GUID_COMPORT);
    EnumerateSerialInterfaces(directory, GUID_PORTS_CLASS);
    EnumerateSerialCommMap(directory);
}

// Ports found only here are ordinary COM ports too: they get the serial port class, not the null port.
void EnumerateSerialCommMap(CPortDirectory& directory)
{
    ForEachSerialCommPort(
        [&](const CString& strPortName, const CString& strDescription)
        {
            if (directory.SetPresent(strPortName, true))
                return;
            auto* pEntry = new CPortDetailsEx;
            pEntry->m_strPortName = strPortName;
            pEntry->m_strDescription = strDescription;
            pEntry->m_strDevicePath = "\\\\.\\" + strPortName;
            pEntry->m_uiKindFlags = 0x80A0;
            pEntry->m_pfnFactory = &CPortCom::Create;
            directory.AddPort(pEntry);
        });
}

std::vector<CString> ListSerialCommPorts()
{
    std::vector<CString> names;
    ForEachSerialCommPort([&](const CString& strPortName, const CString&) { names.push_back(strPortName); });
    return names;
}

bool CanOpenSerialPort(const CString& strPortName)
{
    if (strPortName.IsEmpty())
        return false;
    // Share mode 0 asks for exclusive use, so a port that another handle holds open fails here.
    HANDLE hPort = CreateFileA("\\\\.\\" + strPortName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (hPort == INVALID_HANDLE_VALUE)
        return false;
    // Wine opens a port whose device has gone (a pseudo-terminal hung up); its state cannot be read.
    DCB dcb = {};
    dcb.DCBlength = sizeof(dcb);
    // The state is only read, never set.
    const bool bWorks = GetCommState(hPort, &dcb) != FALSE;
    CloseHandle(hPort);
    return bWorks;
}

bool EnumerateHidPorts(CPortDirectory& directory)
{
    GUID guidHid;
    HidD_GetHidGuid(&guidHid);
    // False only when the device list cannot be built; true even when no port is added.
    HDEVINFO hDevInfo = SetupDiGetClassDevsExA(
        &guidHid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, nullptr, nullptr, nullptr);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return false;
    // The counter restarts at every HID pass, so placeholder serials are numbered from NoSerNum0
    // on each refresh.
    int iNoSerial = 0;
    ForEachInterface(hDevInfo, guidHid,
                     [&](HDEVINFO, SP_DEVINFO_DATA&, const CString& strPath, DWORD)
                     { AddHidDevice(directory, strPath, iNoSerial); });
    SetupDiDestroyDeviceInfoList(hDevInfo);
    return true;
}

bool EnumerateBulkPorts(CPortDirectory& directory)
{
    HDEVINFO hDevInfo = SetupDiGetClassDevsExA(
        &GUID_BULK_USB, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, nullptr, nullptr, nullptr);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return false;
    ForEachInterface(hDevInfo, GUID_BULK_USB,
                     [&](HDEVINFO hInfo, SP_DEVINFO_DATA& devInfo, const CString& strPath, DWORD dwIndex)
                     {
                         auto* pEntry = new CPortDetailsEx;
                         pEntry->m_strDevicePath = strPath;
                         CString strInstance = GetBulkInstanceId(strPath);
                         CString strService;
                         // The result is not checked: an unreadable service leaves strService
                         // empty, and the kind flags become 1.
                         ReadDeviceProperty(hInfo, devInfo, SPDRP_SERVICE, strService);
                         strService.MakeUpper();
                         pEntry->m_uiKindFlags = strService.Find("BULKUSB") >= 0 ? 10 : 1;
                         if (!ReadDeviceProperty(hInfo, devInfo, SPDRP_DEVICEDESC, pEntry->m_strDescription))
                             pEntry->m_strDescription = "Unknown Bulk Device";
                         // The name comes from the member index, so index 0 gives "Bulk1", and a
                         // skipped index leaves a gap in the numbering.
                         pEntry->m_strPortName.Format("Bulk%u", static_cast<unsigned>(dwIndex + 1));
                         // The display key is set only when an instance id was parsed: the
                         // description, two blanks, then the id.
                         if (!strInstance.IsEmpty())
                             pEntry->m_strDisplayKey = pEntry->m_strDescription + "  " + strInstance;
                         pEntry->m_pfnFactory = &CPortBulk::Create;
                         directory.AddPort(pEntry);
                     });
    SetupDiDestroyDeviceInfoList(hDevInfo);
    return true;
}

bool EnumerateAllPorts()
{
    // Serial, HID and bulk passes run in that order; the HID and bulk results are ignored.
    CPortDirectory& directory = GetPortDirectory();
    EnumerateSerialPorts(directory);
    EnumerateHidPorts(directory);
    EnumerateBulkPorts(directory);
    return true;
}
