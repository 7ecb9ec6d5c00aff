// A whole file read or written as bytes, and the files of a folder that match a pattern: for the tests and
// the soak driver, which read back what the program stored or give it a file to read.
#pragma once

#include "framework/AfxWin32.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The file's bytes into strText; false when it cannot be opened.
inline bool ReadWholeFile(const std::string& strPath, std::string& strText)
{
    strText.clear();
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
        return false;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0;)
        strText.append(buffer, n);
    std::fclose(pFile);
    return true;
}

// The file's bytes as a string; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& strPath)
{
    std::string strText;
    ReadWholeFile(strPath, strText);
    return strText;
}

// Writes the bytes as the whole file, replacing one of that name; false when it cannot be written whole.
inline bool WriteWholeFile(const std::string& strPath, const std::string& strBytes)
{
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = std::fwrite(strBytes.data(), 1, strBytes.size(), pFile) == strBytes.size();
    return std::fclose(pFile) == 0 && bWritten;
}

// The files (not folders) of a folder that match the pattern (e.g. "TAB*.csv"), as full paths in name order.
inline std::vector<std::string> FolderFiles(const std::string& strFolder, const std::string& strPattern)
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA data = {};
    HANDLE hFind = ::FindFirstFileA((strFolder + "\\" + strPattern).c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return files;
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files.push_back(strFolder + "\\" + data.cFileName);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    std::sort(files.begin(), files.end());
    return files;
}

// The file's size as the directory shows it, also while the program holds the file open; -1 when it has
// none.
inline long long FileSize(const std::string& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}
