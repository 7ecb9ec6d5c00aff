/*
 * Exercises the file layer on real disk files: CStdioFile text lines, CFile open flags, sharing
 * and errors, CFileFind enumeration, CArchive round trips and damaged input, and COleDateTime
 * conversions. FilesTest gives each test its own temp directory, wiped in TearDown, and ReadBytes
 * returns a file's raw bytes so tests can compare exact output. Writers sit in their own scope so
 * the file is closed before it is read back or reopened.
 */
#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CFileException.h"
#include "framework/CFileFind.h"
#include "framework/COleDateTime.h"
#include "framework/CStdioFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// A fresh directory under the temp folder for each test, removed with its files afterwards.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GetTempPathA ends the path with a backslash, so the name is appended directly; the
        // process ID keeps concurrently running test processes out of each other's directory.
        char szTemp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strDir.Format("%sTQ5FilesTest%lu", szTemp, ::GetCurrentProcessId());
        ::CreateDirectoryA(m_strDir, nullptr);
    }
    void TearDown() override
    {
        CFileFind finder;
        // FindNextFile loads each entry and returns FALSE once it has loaded the last one, so the
        // loop body still handles that last entry.
        BOOL bMore = finder.FindFile(m_strDir + "\\*.*");
        while (bMore)
        {
            bMore = finder.FindNextFile();
            // The directory must be emptied of its files before RemoveDirectoryA can remove it.
            if (!finder.IsDots())
                ::DeleteFileA(finder.GetFilePath());
        }
        finder.Close();
        ::RemoveDirectoryA(m_strDir);
    }
    CString Path(LPCSTR lpszName) const { return m_strDir + "\\" + lpszName; }
    std::string ReadBytes(LPCSTR lpszName) const
    {
        // Opened without typeText, so the bytes come back exactly as stored, with no line-ending
        // translation.
        CFile file(Path(lpszName), CFile::modeRead);
        std::string bytes((size_t)file.GetLength(), '\0');
        file.Read(bytes.data(), (UINT)bytes.size());
        return bytes;
    }

    CString m_strDir;
};

// A serialisable object for the archive's object round trip.
class CArchivedPoint : public CObject
{
    DECLARE_DYNCREATE(CArchivedPoint)

public:
    int m_x = 0;
    double m_y = 0;
    // Loading must read the fields in the same order and types as storing writes them.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
};
IMPLEMENT_DYNCREATE(CArchivedPoint, CObject)
} // namespace

TEST_F(FilesTest, StdioFileWritesAndReadsTextLines)
{
    const CString strLong(CString('x', 300));
    {
        CStdioFile file(Path("lines.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("Drehmoment N·m\n");
        file.WriteString("\n");
        file.WriteString(strLong + "\n");
        file.WriteString("ohne Zeilenende");
        file.Close();
    }
    // Text mode writes each "\n" as "\r\n"; the last line, written without one, ends the file
    // bare.
    EXPECT_EQ(ReadBytes("lines.txt"),
              "Drehmoment N\xB7m\r\n\r\n" + std::string(300, 'x') + "\r\nohne Zeilenende");

    CStdioFile file;
    ASSERT_TRUE(file.Open(Path("lines.txt"), CFile::modeRead | CFile::typeText));
    CString strLine;
    ASSERT_TRUE(file.ReadString(strLine));
    EXPECT_EQ(strLine, "Drehmoment N\xB7m");
    ASSERT_TRUE(file.ReadString(strLine));
    EXPECT_EQ(strLine, "");
    ASSERT_TRUE(file.ReadString(strLine));
    EXPECT_EQ(strLine, strLong);
    ASSERT_TRUE(file.ReadString(strLine));
    EXPECT_EQ(strLine, "ohne Zeilenende");
    // At end of file ReadString returns FALSE and empties the string rather than keeping the
    // previous line.
    EXPECT_FALSE(file.ReadString(strLine));
    EXPECT_TRUE(strLine.IsEmpty());
}

TEST_F(FilesTest, OpenFlagsDecideAboutCreatingTruncatingAndSharing)
{
    {
        CFile file(Path("data.bin"), CFile::modeCreate | CFile::modeWrite);
        file.Write("abc", 3);
    }
    {
        // Kept and appended to.
        CFile file(Path("data.bin"),
                   CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive);
        // modeNoTruncate keeps the existing three bytes, so the seek returns 3 and the next write
        // appends, giving "abcde" once the file closes.
        EXPECT_EQ(file.SeekToEnd(), 3u);
        file.Write("de", 2);

        CFile second;
        CFileException error;
        // shareExclusive on the first handle refuses even a reader that allows all sharing; Open
        // reports through the passed exception instead of throwing.
        EXPECT_FALSE(second.Open(Path("data.bin"), CFile::modeRead | CFile::shareDenyNone, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    }
    EXPECT_EQ(ReadBytes("data.bin"), "abcde");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("data.bin"), status));
    EXPECT_EQ(status.m_size, 5u);
    {
        // modeCreate without modeNoTruncate empties the existing file: its 5 bytes become 0.
        CFile file(Path("data.bin"), CFile::modeCreate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 0u);
        EXPECT_EQ(file.GetFileName(), "data.bin");
        EXPECT_EQ(file.GetFileTitle(), "data");
    }

    CFile::Rename(Path("data.bin"), Path("moved.bin"));
    EXPECT_FALSE(CFile::GetStatus(Path("data.bin"), status));
    CFile::Remove(Path("moved.bin"));
    // Remove throws a CFileException pointer, which the handler must Delete; ADD_FAILURE runs only
    // if nothing was thrown.
    try
    {
        CFile::Remove(Path("moved.bin"));
        ADD_FAILURE() << "removing a missing file did not raise";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    try
    {
        // The opening constructor throws on failure, whereas Open returns FALSE.
        CFile missing(Path("missing.bin"), CFile::modeRead);
        ADD_FAILURE() << "opening a missing file did not raise";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        char szText[300];
        EXPECT_TRUE(e->GetErrorMessage(szText, sizeof(szText)));
        EXPECT_NE(std::string(szText).find("missing.bin"), std::string::npos);
        e->Delete();
    }
}

TEST_F(FilesTest, FileFindWalksEveryMatchAndKeepsTheLastOne)
{
    for (LPCSTR lpszName : {"a.csv", "b.csv", "c.txt"})
        CFile(Path(lpszName), CFile::modeCreate | CFile::modeWrite).Write("12", 2);
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("*.csv")));
    std::string names;
    BOOL bMore = TRUE;
    while (bMore)
    {
        // The loop also processes the last match, and the finder stays on it afterwards, which the
        // checks after the loop rely on.
        bMore = finder.FindNextFile();
        names += std::string(finder.GetFileName()) + ";";
        EXPECT_EQ(finder.GetFilePath(), Path(finder.GetFileName()));
        EXPECT_EQ(finder.GetLength(), 2u);
        EXPECT_FALSE(finder.IsDirectory());
    }
    // Match order is not fixed, so both orders pass.
    EXPECT_TRUE(names == "a.csv;b.csv;" || names == "b.csv;a.csv;") << names;
    // The times found are the file's status times.
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(finder.GetFilePath(), status));
    CTime written;
    ASSERT_TRUE(finder.GetLastWriteTime(written));
    EXPECT_EQ(written, status.m_mtime);
    EXPECT_LE(std::llabs(written.GetTime() - CTime::GetCurrentTime().GetTime()), 60);
    EXPECT_FALSE(finder.FindFile(Path("*.none")));
}

TEST_F(FilesTest, ArchiveStoresSimpleTypesStringsAndObjectsAndReadsThemBack)
{
    const CString strLong(CString('y', 300));
    const CString strHuge(CString('z', 70000));
    {
        CFile file(Path("chart.arc"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)0x01020304 << true << (int)-2 << 1.5 << CString("N·m") << strLong << strHuge;
        auto pPoint = std::make_unique<CArchivedPoint>();
        pPoint->m_x = 7;
        pPoint->m_y = -0.25;
        // The same object twice, then a null pointer; loading must give both points back and
        // nullptr last.
        ar << pPoint.get() << pPoint.get() << static_cast<CObject*>(nullptr);
        // Close flushes the archive's buffered bytes so ReadBytes sees the whole archive.
        ar.Close();
    }
    const std::string bytes = ReadBytes("chart.arc");
    // DWORD, bool, int, double, then "N·m" with its one-byte length, then 0xFF + 16-bit length 300.
    EXPECT_EQ(bytes.substr(0, 22), std::string("\x04\x03\x02\x01\x01\xFE\xFF\xFF\xFF", 9) +
                                       std::string("\0\0\0\0\0\0\xF8\x3F", 8) + "\x03N\xB7m" + "\xFF");
    EXPECT_EQ(bytes.substr(22, 2), std::string("\x2C\x01", 2));
    // The huge string's length starts at offset 324 = 22 leading bytes + 2 length bytes + 300
    // characters of strLong.
    EXPECT_EQ(bytes.substr(324, 7), std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7));

    CFile file(Path("chart.arc"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    DWORD dw = 0;
    bool b = false;
    int n = 0;
    double d = 0;
    CString s1, s2, s3;
    ar >> dw >> b >> n >> d >> s1 >> s2 >> s3;
    EXPECT_EQ(dw, 0x01020304u);
    EXPECT_TRUE(b);
    EXPECT_EQ(n, -2);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(s1, "N\xB7m");
    EXPECT_EQ(s2, strLong);
    EXPECT_EQ(s3, strHuge);
    for (int i = 0; i < 2; ++i)
    {
        // ReadObject builds the object from its stored class; RUNTIME_CLASS(CObject) accepts any
        // derived class, and the downcast checks it really is a CArchivedPoint.
        std::unique_ptr<CObject> pObject(ar.ReadObject(RUNTIME_CLASS(CObject)));
        auto* pPoint = DYNAMIC_DOWNCAST(CArchivedPoint, pObject.get());
        ASSERT_NE(pPoint, nullptr);
        EXPECT_EQ(pPoint->m_x, 7);
        EXPECT_EQ(pPoint->m_y, -0.25);
    }
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    // Reading past the last byte throws endOfFile; rethrowing as int after checking and freeing
    // the exception lets EXPECT_THROW prove it was thrown.
    EXPECT_THROW(
        {
            try
            {
                ar >> n;
            }
            catch (CArchiveException* e)
            {
                EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
                e->Delete();
                throw 1;
            }
        },
        int);
}

TEST_F(FilesTest, ArchiveRefusesDamagedLengthsAndUnknownClasses)
{
    // A string claiming 0x7FFFFFF0 bytes; an object of a class nobody knows.
    CFile(Path("length.arc"), CFile::modeCreate | CFile::modeWrite).Write("\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 7);
    CFile(Path("class.arc"), CFile::modeCreate | CFile::modeWrite).Write("\xFF\xFF\x06NoSuch", 9);
    const struct
    {
        LPCSTR lpszName;
        int nCause;
    } cases[] = {{"length.arc", CArchiveException::endOfFile}, {"class.arc", CArchiveException::badClass}};
    for (const auto& c : cases)
    {
        CFile file(Path(c.lpszName), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // Stays -1 if the load throws nothing, which fails the check.
        int nCause = -1;
        try
        {
            CString str;
            // The damaged length must fail as endOfFile because the file is far shorter than the
            // length it claims; the unknown class needs an object read instead.
            if (c.nCause == CArchiveException::endOfFile)
                ar >> str;
            else
                delete ar.ReadObject(nullptr);
        }
        catch (CArchiveException* e)
        {
            nCause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(nCause, c.nCause) << c.lpszName;
    }
}

TEST(OleDateTime, ConvertsBetweenDaysAndCalendarBothSidesOfTheEpoch)
{
    struct Case
    {
        DATE dt;
        int y, mo, d, h, mi, s, dow;
    };
    // Negative days still count the fraction forward from midnight: -1.25 is 1899-12-29 plus 0.25
    // × 24 = 6 hours. Day of week runs from 1 for Sunday to 7 for Saturday.
    const Case cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0, 7},   {2.5, 1900, 1, 1, 12, 0, 0, 2},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6}, {41675.37716435185, 2014, 2, 5, 9, 3, 7, 4},
        {-0.5, 1899, 12, 30, 12, 0, 0, 7}, {2958465.0, 9999, 12, 31, 0, 0, 0, 6},
    };
    for (const Case& c : cases)
    {
        const COleDateTime t(c.dt);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << c.dt;
        EXPECT_EQ(t.GetYear(), c.y) << c.dt;
        EXPECT_EQ(t.GetMonth(), c.mo) << c.dt;
        EXPECT_EQ(t.GetDay(), c.d) << c.dt;
        EXPECT_EQ(t.GetHour(), c.h) << c.dt;
        EXPECT_EQ(t.GetMinute(), c.mi) << c.dt;
        EXPECT_EQ(t.GetSecond(), c.s) << c.dt;
        EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.dt;
        const COleDateTime back(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // -0.5 decodes to the same fields as +0.5, so rebuilding from the fields gives 0.5 and
        // that case is skipped.
        if (c.dt != -0.5)
        {
            EXPECT_NEAR(back.m_dt, c.dt, 1e-9) << c.dt;
        }
    }
    // Half a second before midnight rounds into the next day.
    const COleDateTime late(COleDateTime(2001, 2, 28, 0, 0, 0).m_dt + (86400 - 0.4) / 86400.0);
    EXPECT_EQ(late.Format("%Y-%m-%d %H:%M:%S"), "2001-03-01 00:00:00");
    EXPECT_EQ(COleDateTime(2014, 2, 5, 9, 3, 7).Format("%d.%m.%Y\n%H:%M"), "05.02.2014\n09:03");
    EXPECT_GT(COleDateTime(-1.75), COleDateTime(-1.25)); // 18:00 and 06:00 of 1899-12-29
}

TEST(OleDateTime, OutOfRangeFieldsAndValuesAreInvalid)
{
    COleDateTime t;
    // 2013 is no leap year: SetDateTime returns 1, after which GetYear yields -1 and Format an
    // empty string.
    EXPECT_EQ(t.SetDateTime(2013, 2, 29, 0, 0, 0), 1);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetYear(), -1);
    EXPECT_EQ(t.Format("%Y"), "");
    EXPECT_EQ(t.SetDateTime(2012, 2, 29, 23, 59, 59), 0);
    // 31 days of January + 29 = day 60.
    EXPECT_EQ(t.GetDayOfYear(), 60);
    // Beyond 2958465.0, which the table above shows is 9999-12-31.
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
    // Year 99 lies below the supported range.
    EXPECT_EQ(COleDateTime(99, 12, 31, 0, 0, 0).GetStatus(), COleDateTime::invalid);
}
