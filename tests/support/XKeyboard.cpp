#include "support/XKeyboard.h"

#include "support/PumpUntil.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>

namespace
{
// Debian's own interpreter (scripts/install-deps.sh installs it): a version manager's shim before it in
// PATH can take seconds to start on a busy machine, and the helper starts for every typing.
constexpr const char* HELPER_PYTHON = "Z:\\usr\\bin\\python3";
constexpr const char* HELPER_SCRIPT = TQ5_XKEYBOARD_SCRIPT;
// The helper's own waits (for the input focus, for its window) end before the answer is given up.
constexpr DWORD HELPER_TIMEOUT_MS = CXKeyboard::TIMEOUT_MS - 5000;
constexpr int ANSWER_MAX = 1024;

bool StartXKeyboardWinsock()
{
    static const bool s_bStarted = []
    {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return s_bStarted;
}

// The keysym name of a virtual key on the X keyboard; empty for a key the tests do not type.
std::string KeyName(WORD wVirtualKey)
{
    if ((wVirtualKey >= 'A' && wVirtualKey <= 'Z') || (wVirtualKey >= '0' && wVirtualKey <= '9'))
        return std::string(1, static_cast<char>(::tolower(wVirtualKey)));
    if (wVirtualKey >= VK_F1 && wVirtualKey <= VK_F12)
        return "F" + std::to_string(wVirtualKey - VK_F1 + 1);
    switch (wVirtualKey)
    {
        case VK_CONTROL:
            return "Control_L";
        case VK_SHIFT:
            return "Shift_L";
        case VK_TAB:
            return "Tab";
        case VK_RETURN:
            return "Return";
        case VK_ESCAPE:
            return "Escape";
        default:
            return std::string();
    }
}

// The X window of the window's top-level window, which Wine keeps in a property of it; 0 when there is none.
ULONG_PTR DisplayWindow(HWND hWnd)
{
    const HWND hTop = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    return hTop != nullptr ? reinterpret_cast<ULONG_PTR>(::GetPropA(hTop, "__wine_x11_whole_window")) : 0;
}

// A socket closed when it goes.
class CSocketHolder
{
public:
    explicit CSocketHolder(SOCKET socket) : m_socket(socket) {}
    ~CSocketHolder()
    {
        if (m_socket != INVALID_SOCKET)
            ::closesocket(m_socket);
    }
    CSocketHolder(const CSocketHolder&) = delete;
    CSocketHolder& operator=(const CSocketHolder&) = delete;
    SOCKET Get() const { return m_socket; }

private:
    SOCKET m_socket;
};

bool IsReadable(SOCKET socket)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval noWait = {};
    return ::select(0, &readable, nullptr, nullptr, &noWait) == 1;
}

// Listens on a port of the loopback interface that the system chooses; the port, or 0 when it cannot.
int ListenOnLoopback(SOCKET listener)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int cbAddress = sizeof(address);
    if (listener == INVALID_SOCKET ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), cbAddress) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &cbAddress) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Wine starts a Unix program as it starts a Windows one; it hands back no handle that can be waited on.
bool StartProgram(std::string strCommand)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    for (HANDLE hHandle : {process.hProcess, process.hThread})
    {
        if (hHandle != nullptr && hHandle != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHandle);
    }
    return true;
}

// The first line a client of the listener sends, without its line break; false when none came in
// dwTimeoutMs. Messages are dispatched meanwhile: the window typed into may be the test program's own.
bool ReadAnswerLine(SOCKET listener, DWORD dwTimeoutMs, std::string& strLine)
{
    SOCKET connection = INVALID_SOCKET;
    const bool bRead = PumpUntil(
        [&]
        {
            if (connection == INVALID_SOCKET)
            {
                if (!IsReadable(listener))
                    return false;
                connection = ::accept(listener, nullptr, nullptr);
                return connection == INVALID_SOCKET;
            }
            if (!IsReadable(connection))
                return false;
            char szChunk[ANSWER_MAX];
            const int cbRead = ::recv(connection, szChunk, sizeof(szChunk), 0);
            if (cbRead > 0)
                strLine.append(szChunk, static_cast<size_t>(cbRead));
            return cbRead <= 0 || strLine.find('\n') != std::string::npos || strLine.size() > ANSWER_MAX;
        },
        dwTimeoutMs);
    CSocketHolder closer(connection);
    strLine = strLine.substr(0, strLine.find('\n'));
    return bRead;
}
} // namespace

CXKeyboard::~CXKeyboard()
{
    std::vector<KeyStroke> keys;
    for (WORD wVirtualKey : m_held)
        keys.push_back({wVirtualKey, true});
    if (!keys.empty())
        Give("release", keys);
}

bool CXKeyboard::Type(HWND hWnd, const std::vector<KeyStroke>& keys)
{
    const ULONG_PTR uXWindow = DisplayWindow(hWnd);
    if (uXWindow == 0)
        return Fail("the window has no window on the X display to type into");
    return Give("type " + std::to_string(uXWindow), keys);
}

bool CXKeyboard::TypeElsewhere(const std::vector<KeyStroke>& keys)
{
    return Give("away", keys);
}

bool CXKeyboard::Give(const std::string& strCommand, const std::vector<KeyStroke>& keys)
{
    std::string strArguments = strCommand;
    for (const KeyStroke& key : keys)
    {
        const std::string strName = KeyName(key.wVirtualKey);
        if (strName.empty())
            return Fail("the X keyboard helper has no name for virtual key " +
                        std::to_string(key.wVirtualKey));
        strArguments += (key.bUp ? " -" : " +") + strName;
    }
    const bool bGiven = Run(strArguments);
    for (const KeyStroke& key : keys)
    {
        auto held = std::find(m_held.begin(), m_held.end(), key.wVirtualKey);
        if (!key.bUp && held == m_held.end())
            m_held.push_back(key.wVirtualKey);
        else if (key.bUp && bGiven && held != m_held.end())
            m_held.erase(held);
    }
    return bGiven;
}

bool CXKeyboard::Run(const std::string& strArguments)
{
    if (!StartXKeyboardWinsock())
        return Fail("Winsock did not start");
    CSocketHolder listener(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const int iPort = ListenOnLoopback(listener.Get());
    if (iPort == 0)
        return Fail("no socket for the X keyboard helper's answer (error " +
                    std::to_string(::WSAGetLastError()) + ")");
    const std::string strCommand = std::string(HELPER_PYTHON) + " \"" + HELPER_SCRIPT + "\" " +
                                   std::to_string(iPort) + " " + std::to_string(HELPER_TIMEOUT_MS / 1000) +
                                   " " + strArguments;
    if (!StartProgram(strCommand))
        return Fail("the X keyboard helper did not start (error " + std::to_string(::GetLastError()) +
                    "): " + strCommand);
    std::string strAnswer;
    if (!ReadAnswerLine(listener.Get(), TIMEOUT_MS, strAnswer))
        return Fail("the X keyboard helper gave no answer within " + std::to_string(TIMEOUT_MS) +
                    " ms: " + strCommand);
    if (strAnswer != "ok")
        return Fail("the X keyboard helper: " + (strAnswer.empty() ? "no answer" : strAnswer) + " (" +
                    strArguments + ")");
    return true;
}

bool CXKeyboard::Fail(const std::string& strError)
{
    m_strLastError = strError;
    return false;
}
