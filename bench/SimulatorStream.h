// The measured-value stream of the benchmarks: recorded from the sensor simulator on COM5 at its
// highest rate (5000 five-byte records per second, chunks as the port delivered them) from its
// acknowledgement on, every record there, or made up when no whole stream could be recorded. Also the CPU
// time of the calling thread. Header-only: each benchmark is one source file.
#pragma once

#include "BenchClock.h"
#include "framework/AfxWin32.h"
#include "ports/CPortManGui.h"
#include "protocol/CComPort.h"
#include "support/SimClient.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench_stream
{
constexpr double STREAM_RECORDS_PER_S = 5000.0;
constexpr int RECORD_LENGTH = 5;
constexpr int RECORDED_RECORDS = 256 * 40;
constexpr int SYNTHETIC_CHUNK = 230;
constexpr unsigned char RATE_CODE_5000 = 0;
constexpr int RECORDINGS = 3;
constexpr ULONGLONG RECORD_WAIT_MS = 20000;
// A line without bytes for longer than the port manager's batch period has stopped streaming.
constexpr ULONGLONG QUIET_MS = 200;
constexpr ULONGLONG QUIET_WAIT_MS = 2000;

using Chunks = std::vector<std::vector<unsigned char>>;

inline Chunks& Recorded()
{
    static Chunks recorded;
    return recorded;
}

inline LRESULT CALLBACK RecorderProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    if (uiMessage != WM_PORTMAN_DATA)
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    const auto* pBytes = reinterpret_cast<const unsigned char*>(lParam);
    Recorded().emplace_back(pBytes, pBytes + wParam);
    return 0;
}

inline std::vector<unsigned char> Flat(const Chunks& chunks)
{
    std::vector<unsigned char> bytes;
    for (const std::vector<unsigned char>& chunk : chunks)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

inline std::vector<unsigned char> Bytes(const CString& str)
{
    const auto* p = reinterpret_cast<const unsigned char*>(str.GetString());
    return std::vector<unsigned char>(p, p + str.GetLength());
}

// Where the acknowledgement starts in the bytes, or their size when it is not there.
inline size_t AckPosition(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& ack)
{
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), ack.begin(), ack.end()) -
                               bytes.begin());
}

// The stream as the sensor sent it: from the acknowledgement on (what came before is the end of an
// earlier stream, sent after its reader let go of the port) to the end of record RECORDED_RECORDS, in the
// chunks the port delivered. Empty, with the reason, when the acknowledgement or a record is missing.
inline Chunks StreamFromAck(const Chunks& recorded, const std::vector<unsigned char>& ack,
                            std::string& strWhy)
{
    const std::vector<unsigned char> bytes = Flat(recorded);
    const size_t nStart = AckPosition(bytes, ack);
    const size_t nEnd = nStart + ack.size() + static_cast<size_t>(RECORDED_RECORDS) * RECORD_LENGTH;
    if (nEnd > bytes.size())
    {
        strWhy = "no acknowledgement followed by " + std::to_string(RECORDED_RECORDS) + " records";
        return {};
    }
    for (int i = 0; i < RECORDED_RECORDS; ++i)
    {
        if (bytes[nStart + ack.size() + static_cast<size_t>(i) * RECORD_LENGTH] !=
            static_cast<unsigned char>(i))
        {
            strWhy = "record " + std::to_string(i) + " missing";
            return {};
        }
    }
    Chunks chunks;
    size_t nPos = 0;
    for (const std::vector<unsigned char>& chunk : recorded)
    {
        const size_t nFrom = std::max(nPos, nStart);
        const size_t nTo = std::min(nPos + chunk.size(), nEnd);
        if (nFrom < nTo)
            chunks.emplace_back(chunk.begin() + static_cast<long>(nFrom - nPos),
                                chunk.begin() + static_cast<long>(nTo - nPos));
        nPos += chunk.size();
    }
    if (nStart > 0)
        std::printf("stream: %zu bytes of an earlier stream before the acknowledgement left out\n", nStart);
    return chunks;
}

// Handles the recorder's messages until fnDone says so or the time is up.
template <class Done> void PumpRecorder(Done fnDone, ULONGLONG ullMs)
{
    const ULONGLONG ullEnd = GetTickCount64() + ullMs;
    while (!fnDone() && GetTickCount64() < ullEnd)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// The acknowledgement and RECORDED_RECORDS records as the port delivered them; empty, with the reason,
// when the simulator cannot be reached or the stream did not come whole.
inline Chunks RecordFromSimulator(std::string& strWhy)
{
    CSimClient sim;
    if (!sim.Connect() || !sim.Reset())
    {
        strWhy = "simulator not reachable";
        return {};
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &RecorderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TQ5BenchRecorder";
    RegisterClassA(&wc);
    HWND hOwner =
        CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    CPortManGui port(hOwner, WM_PORTMAN_EVENT, WM_PORTMAN_DATA, true, 0);
    port.m_dcb.BaudRate = 115200;
    port.m_dcb.ByteSize = 8;
    port.m_dcb.Parity = NOPARITY;
    port.m_dcb.StopBits = ONESTOPBIT;
    Chunks chunks;
    strWhy = "COM5 does not open";
    Recorded().clear();
    if (port.OpenConnection("COM5", nullptr, 256))
    {
        CTervane_Send frames;
        frames.TerSend_SetAddress(1, 255);
        frames.TerSend_SetMeasuringRate(RATE_CODE_5000);
        CString strStart;
        frames.TerSend_StartMeasureAB(strStart);
        CString strAck;
        frames.TerSend_Ack(strAck, TRUE);
        const std::vector<unsigned char> ack = Bytes(strAck);
        port.WriteString(strStart);
        const size_t nWanted = ack.size() + static_cast<size_t>(RECORDED_RECORDS) * RECORD_LENGTH;
        PumpRecorder(
            [&]
            {
                const std::vector<unsigned char> bytes = Flat(Recorded());
                return bytes.size() >= AckPosition(bytes, ack) + nWanted;
            },
            RECORD_WAIT_MS);
        for (int i = 0; i < 10; ++i)
            port.WriteByte(0x02);
        // The port is closed once the line is quiet, so that the next reader finds no end of this stream.
        size_t nSeen = 0;
        ULONGLONG ullLastByte = GetTickCount64();
        PumpRecorder(
            [&]
            {
                const size_t nNow = Flat(Recorded()).size();
                if (nNow != nSeen)
                    ullLastByte = GetTickCount64();
                nSeen = nNow;
                return GetTickCount64() - ullLastByte >= QUIET_MS;
            },
            QUIET_WAIT_MS);
        port.ClosePort(false);
        chunks = StreamFromAck(Recorded(), ack, strWhy);
    }
    DestroyWindow(hOwner);
    return chunks;
}

// The same stream made up here when the simulator is not there.
inline Chunks SyntheticStream(const CString& strAck)
{
    std::vector<unsigned char> bytes(strAck.GetString(), strAck.GetString() + strAck.GetLength());
    for (int i = 0; i < RECORDED_RECORDS; ++i)
    {
        const int iA = (i * 37) % 16000 - 8000;
        const int iB = (i * 11) % 8000 - 4000;
        for (const int iByte : {i & 0xFF, (iA >> 8) & 0xFF, iA & 0xFF, (iB >> 8) & 0xFF, iB & 0xFF})
            bytes.push_back(static_cast<unsigned char>(iByte));
    }
    Chunks chunks;
    for (size_t i = 0; i < bytes.size(); i += SYNTHETIC_CHUNK)
        chunks.emplace_back(bytes.begin() + i, bytes.begin() + std::min(bytes.size(), i + SYNTHETIC_CHUNK));
    return chunks;
}

// The recorded stream, or else the synthetic one after the engine's acknowledgement (address 1); the
// benchmark's first line says which.
inline Chunks LoadStream(CComPort& engine)
{
    engine.TerSend_SetAddress(1, 255);
    CString strAck;
    engine.TerSend_Ack(strAck, TRUE);
    Chunks chunks;
    for (int i = 0; i < RECORDINGS && chunks.empty(); ++i)
    {
        std::string strWhy;
        chunks = RecordFromSimulator(strWhy);
        if (chunks.empty())
            std::printf("stream: recording %d not taken: %s\n", i + 1, strWhy.c_str());
    }
    const bool bRecorded = !chunks.empty();
    if (!bRecorded)
        chunks = SyntheticStream(strAck);
    std::printf("stream: %s, %d records in %zu chunks\n",
                bRecorded ? "recorded from the simulator on COM5" : "synthetic (no whole stream recorded)",
                RECORDED_RECORDS, chunks.size());
    return chunks;
}

inline double Seconds(const FILETIME& ft)
{
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 1e7;
}

inline double ThreadCpuSeconds()
{
    FILETIME ftCreation;
    FILETIME ftExit;
    FILETIME ftKernel;
    FILETIME ftUser;
    GetThreadTimes(GetCurrentThread(), &ftCreation, &ftExit, &ftKernel, &ftUser);
    return Seconds(ftKernel) + Seconds(ftUser);
}
struct Timing
{
    double dWall;
    double dCpu;
};

// Starts a measurement and feeds the chunks as the port delivers them, iReplays times.
inline Timing ReplayStream(CComPort& engine, const Chunks& chunks, int iReplays)
{
    const double dCpuStart = ThreadCpuSeconds();
    const double dStart = BenchNow();
    for (int iReplay = 0; iReplay < iReplays; ++iReplay)
    {
        engine.COM_ZMCOMConfgStartMeasure(-1, false);
        for (const std::vector<unsigned char>& chunk : chunks)
            engine.COM_OnReceiveData(static_cast<UINT>(chunk.size()), chunk.data());
    }
    return {BenchNow() - dStart, ThreadCpuSeconds() - dCpuStart};
}
} // namespace bench_stream
