// Enumeration of the machine's serial, HID and bulk-USB ports into the port directory.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"
#include "ports/PortTypes.h"

#include <vector>

class CHidInfo;
class CPortDirectory;

// The refresh: serial, HID and bulk passes into the process-wide directory; always true.
bool EnumerateAllPorts();

void EnumerateSerialPorts(CPortDirectory& directory);
void EnumerateSerialCommMap(CPortDirectory& directory);
bool EnumerateHidPorts(CPortDirectory& directory);
bool EnumerateBulkPorts(CPortDirectory& directory);

// The port names of the system's serial-port map, in its order: the serial ports present, read without
// enumerating devices or opening anything.
std::vector<CString> ListSerialCommPorts();
// Whether the serial port opens now and tells its state; it is closed again at once, its settings
// untouched.
bool CanOpenSerialPort(const CString& strPortName);

const GUID& GetComPortInterfaceGuid();
const GUID& GetBulkUsbInterfaceGuid();

// Parsing steps of the passes.
unsigned int SerialKindFlagsFromService(const CString& strService);
CString PortNameFromFriendlyName(const CString& strFriendlyName);
CString GetBulkInstanceId(const CString& strPath);
CString GetHidInterfaceNumber(const CString& strPath);
PortFactory ProbeHidPortKind(CHidInfo& info);
