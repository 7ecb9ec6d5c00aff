// Appending in whole pieces to a file whose drive fills up: the earlier bytes stay, the pieces written
// whole stay, the partial tail goes, a later append starts on a fresh line; and the system's reason
// for a failure.
#include "storage/CWholeAppend.h"

#include "LimitedFile.h"
#include "support/SystemText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class WholeAppend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strPath = CString(szTemp) + "tq5_whole_append.csv";
        WriteEarlierContents();
    }
    void WriteEarlierContents()
    {
        CFile earlier;
        ASSERT_TRUE(earlier.Open(m_strPath, CFile::modeWrite | CFile::modeCreate));
        earlier.Write("keep\r\n", 6);
        earlier.Close();
    }
    void TearDown() override { ::DeleteFileA(m_strPath); }
    void OpenForAppend(CFile& file)
    {
        ASSERT_TRUE(file.Open(m_strPath, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
        file.SeekToEnd();
    }
    // Appends the pieces; the cause of the failure, or -1 when there was none.
    int Append(CFile& file, const std::string& strData, const std::vector<std::size_t>& anEnds)
    {
        try
        {
            CWholeAppend::AppendPieces(file, strData.data(), strData.size(), anEnds);
        }
        catch (CFileException* e)
        {
            const int iCause = e->m_cause;
            e->Delete();
            return iCause;
        }
        return -1;
    }
    std::string Contents()
    {
        CFile in;
        EXPECT_TRUE(in.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone));
        std::string strText(static_cast<size_t>(in.GetLength()), '\0');
        in.Read(strText.data(), static_cast<UINT>(strText.size()));
        return strText;
    }

    CString m_strPath;
};

TEST_F(WholeAppend, FailedWriteKeepsTheEarlierBytesAndTheWholePieces)
{
    const std::string strRows = "0;1,5\r\n1;2,5\r\n2;3,5\r\n";
    const std::vector<std::size_t> anRowEnds = {7, 14, 21};
    const struct
    {
        ULONGLONG ullBudget;
        const char* pszKept;
    } cases[] = {
        {0, "keep\r\n"},
        {6, "keep\r\n"},                    // a torn first row
        {7, "keep\r\n0;1,5\r\n"},           // the first row whole
        {20, "keep\r\n0;1,5\r\n1;2,5\r\n"}, // the third one torn before its line end
        {21, "keep\r\n0;1,5\r\n1;2,5\r\n2;3,5\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ullBudget);
        WriteEarlierContents();
        {
            LimitedFile file(c.ullBudget);
            OpenForAppend(file);
            const int iCause = Append(file, strRows, anRowEnds);
            EXPECT_EQ(iCause, c.ullBudget < strRows.size() ? CFileException::diskFull : -1);
            // Room again: the next piece starts on a fresh line.
            file.SetBudget(1000);
            EXPECT_EQ(Append(file, "next\r\n", {6}), -1);
        }
        EXPECT_EQ(Contents(), std::string(c.pszKept) + "next\r\n");
    }
}

// The system's own text: a short write is a full disk.
TEST(WholeAppendReason, SystemTextOfTheFailure)
{
    ASSERT_FALSE(SystemText(ERROR_DISK_FULL).empty());
    const auto reason = [](int iCause, LONG lOsError)
    { return std::string(CWholeAppend::FailureReason(CFileException(iCause, lOsError, "x")).GetString()); };
    EXPECT_EQ(reason(CFileException::diskFull, -1), SystemText(ERROR_DISK_FULL));
    EXPECT_EQ(reason(CFileException::hardIO, ERROR_NOT_READY), SystemText(ERROR_NOT_READY));
    EXPECT_FALSE(reason(CFileException::genericException, -1).empty());
}
} // namespace
