/*
 * Window-free rules of the documentation settings. They turn line end, column and decimal
 * separator codes into their texts, pick separator defaults and repair clashes, and bring stored
 * codes back into their ranges. They also build time-stamped file names that skip existing files,
 * and the storage summary. CheckStoredCodes takes its separator fallbacks from DefaultSeparators,
 * and IndexedFileName builds its names with FileStamp.
 */
#include "storage/CDocumentationRules.h"

#include "protocol/Language.h"
#include "storage/DocumentationStruct.h"

#include <climits>

namespace
{
// Returned for a code outside its table, in place of a line end or a separator.
const char* const UNKNOWN_CODE = "\t\t\t default";
} // namespace

CString CDocumentationRules::LineEndText(int iCode)
{
    // Codes 0 to 3 are CR LF, LF CR, CR and LF.
    static const char* const s_texts[] = {"\r\n", "\n\r", "\r", "\n"};
    return iCode >= 0 && iCode < 4 ? CString(s_texts[iCode]) : CString(UNKNOWN_CODE);
}

CString CDocumentationRules::ColumnSeparatorText(int iCode)
{
    // Codes 0 to 4 are tab, semicolon, comma, point and blank.
    static const char* const s_texts[] = {"\t", ";", ",", ".", " "};
    return iCode >= 0 && iCode < 5 ? CString(s_texts[iCode]) : CString(UNKNOWN_CODE);
}

char CDocumentationRules::DecimalSeparatorChar(int iCode)
{
    return iCode == DECIMAL_COMMA ? ',' : iCode == DECIMAL_POINT ? '.' : '$';
}

CString CDocumentationRules::ApplyDecimalSeparator(const CString& strNumber, char cDecimal)
{
    CString strResult = strNumber;
    // A number holding both separators only has its points changed: "1,234.5" with ',' becomes
    // "1,234,5".
    if (strResult.Find('.') >= 0)
    {
        if (cDecimal != '.')
            strResult.Replace('.', cDecimal);
    }
    else if (strResult.Find(',') >= 0 && cDecimal != ',')
        strResult.Replace(',', cDecimal);
    return strResult;
}

bool CDocumentationRules::SeparatorsClash(int iColumnSeparator, int iDecimalSeparator)
{
    // Only these two pairs clash; tab, semicolon and blank never clash with either decimal
    // separator.
    return (iColumnSeparator == COLUMN_COMMA && iDecimalSeparator == DECIMAL_COMMA) ||
           (iColumnSeparator == COLUMN_POINT && iDecimalSeparator == DECIMAL_POINT);
}

namespace
{
// The column separator that replaces one equal to the decimal separator.
int32_t ClashFreeColumn(int32_t iDecimalSeparator)
{
    // A decimal comma gets the semicolon, and a point or any other code gets the comma.
    return iDecimalSeparator == CDocumentationRules::DECIMAL_COMMA ? CDocumentationRules::COLUMN_SEMICOLON
                                                                   : CDocumentationRules::COLUMN_COMMA;
}

// Returns true when the code was outside the range and has been replaced.
bool TakeDefaultOutside(int32_t& iCode, int iFirst, int iLast, int32_t iDefault)
{
    if (iCode >= iFirst && iCode <= iLast)
        return false;
    iCode = iDefault;
    return true;
}
} // namespace

void CDocumentationRules::DefaultSeparators(int iLanguageOffset, int iLocaleDecimal, int iLocaleColumn,
                                            int32_t& iColumnSeparator, int32_t& iDecimalSeparator)
{
    // The interface language gives the first choice, each valid locale code then overrides it, and
    // a clash is repaired last. With an English interface, a locale decimal comma and no valid
    // locale column, the comma column clashes with the comma decimal and turns into the semicolon.
    const bool bEnglish = iLanguageOffset == LANGUAGE_ENGLISH;
    iColumnSeparator = bEnglish ? COLUMN_COMMA : COLUMN_SEMICOLON;
    iDecimalSeparator = bEnglish ? DECIMAL_POINT : DECIMAL_COMMA;
    if (iLocaleDecimal == DECIMAL_COMMA || iLocaleDecimal == DECIMAL_POINT)
        iDecimalSeparator = iLocaleDecimal;
    if (iLocaleColumn >= COLUMN_TAB && iLocaleColumn <= COLUMN_BLANK)
        iColumnSeparator = iLocaleColumn;
    // Every row would be ambiguous with one character for both.
    if (SeparatorsClash(iColumnSeparator, iDecimalSeparator))
        iColumnSeparator = ClashFreeColumn(iDecimalSeparator);
}

bool CDocumentationRules::CheckStoredCodes(DocumentationStruct& docu, int iLanguageOffset, int iLocaleDecimal,
                                           int iLocaleColumn)
{
    // These starting values are always overwritten by DefaultSeparators.
    int32_t iDefaultColumn = COLUMN_SEMICOLON;
    int32_t iDefaultDecimal = DECIMAL_COMMA;
    DefaultSeparators(iLanguageOffset, iLocaleDecimal, iLocaleColumn, iDefaultColumn, iDefaultDecimal);
    bool bChanged = TakeDefaultOutside(docu.iLineEnd, 0, 3, 0);
    bChanged |= TakeDefaultOutside(docu.iColumnSeparator, COLUMN_TAB, COLUMN_BLANK, iDefaultColumn);
    bChanged |= TakeDefaultOutside(docu.iDecimalSeparator, DECIMAL_COMMA, DECIMAL_POINT, iDefaultDecimal);
    bChanged |= TakeDefaultOutside(docu.sAutoStorageMW.iSelected, DOCU_STORAGE_NONE, DOCU_STORAGE_OWN_INDEX,
                                   DOCU_STORAGE_NONE);
    bChanged |= TakeDefaultOutside(docu.sAutoStorageIONIO.iSelected, DOCU_STORAGE_NONE,
                                   DOCU_STORAGE_OWN_INDEX, DOCU_STORAGE_NONE);
    // The diagram storage has its own upper bound.
    bChanged |= TakeDefaultOutside(docu.sAutoStorageDM.iSelected, DOCU_STORAGE_NONE,
                                   DOCU_AUTO_STORAGE_DM_CONST_FILE_NAME, DOCU_STORAGE_NONE);
    bChanged |= TakeDefaultOutside(docu.iDiagramSize, 0, 3, 1);
    // The clash is repaired after the range checks, so it only ever sees valid codes, and the
    // repair counts as a change.
    if (SeparatorsClash(docu.iColumnSeparator, docu.iDecimalSeparator))
    {
        docu.iColumnSeparator = ClashFreeColumn(docu.iDecimalSeparator);
        bChanged = true;
    }
    return bChanged;
}

CString CDocumentationRules::FileStamp(const tm& tmLocal, int iCounter)
{
    CString strStamp;
    // Every field has a fixed width and blanks become zeros, so counter 7 ends the stamp with
    // "0007". A counter from 10000 on takes five digits.
    strStamp.Format("%4d%2d%2d%2d%2d%2d%4d", tmLocal.tm_year + 1900, tmLocal.tm_mon + 1, tmLocal.tm_mday,
                    tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec, iCounter);
    strStamp.Replace(' ', '0');
    return strStamp;
}

CString CDocumentationRules::IndexedFileName(const CString& strPathPrefix, const CString& strExtension,
                                             __time64_t tStamp,
                                             const std::function<bool(const CString&)>& fnExists)
{
    tm tmLocal = {};
    _localtime64_s(&tmLocal, &tStamp);
    // The counter takes a fifth digit past 9999; a name that exists is never returned.
    CString strName;
    // The counter runs from 0 upward and the first name without an existing file wins: if the name
    // ending in "0000" exists, the one ending in "0001" is tried next.
    for (int iCounter = 0; iCounter < INT_MAX; ++iCounter)
    {
        strName = strPathPrefix + FileStamp(tmLocal, iCounter);
        if (!fnExists(strName + strExtension))
            break;
    }
    return strName;
}

int CDocumentationRules::StorageSummary(const DocumentationStruct& docu, const CString& strMwDirectory,
                                        const CString& strIoNioDirectory)
{
    const bool bValues = docu.sAutoStorageMW.iSelected != DOCU_STORAGE_NONE && !strMwDirectory.IsEmpty();
    const bool bResults =
        docu.sAutoStorageIONIO.iSelected != DOCU_STORAGE_NONE && !strIoNioDirectory.IsEmpty();
    return (bValues ? 1 : 0) + (bResults ? 2 : 0);
}
