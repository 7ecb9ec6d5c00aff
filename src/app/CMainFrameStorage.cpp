// The main frame's output of a measurement: the automatic measured-value and result files opened at
// the start with their headers, the first value pair's preparation, the ticks of the file-pacing
// worker, the rows written from the diagram after the end, the closing texts and the result line,
// the manual save of the measured values, the documentation settings as the measurement sees them,
// and the diagnostic log.
#include "app/CMainFrame.h"

#include "framework/CFileDialog.h"
#include "framework/CFileException.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementTexts.h"
#include "controls/ControlTexts.h"
#include "shell/CDateTimeText.h"
#include "shell/CFrameDateTime.h"
#include "storage/CDlgDocumentation.h"
#include "storage/CDocumentationRules.h"
#include "storage/CValueRowWriter.h"
#include "storage/CWholeAppend.h"
#include "storage/DocumentationStruct.h"
#include "storage/StorageTexts.h"

namespace
{
// Automatic files are opened without truncation and written at their end, so later measurements
// add to an existing file; the manual file is opened truncated.
constexpr UINT AUTO_FILE_FLAGS =
    CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive;
constexpr UINT MANUAL_FILE_FLAGS = CFile::modeWrite | CFile::modeCreate | CFile::shareExclusive;

// The two modes that write an automatic file; any other selection writes none.
bool IsStoredMode(int iSelected)
{
    return iSelected == CDocumentationRules::DOCU_STORAGE_ONE_FILE ||
           iSelected == CDocumentationRules::DOCU_STORAGE_OWN_INDEX;
}
} // namespace

// ---- The documentation settings as the measurement sees them -------------------------------------------

int CMainFrame::GetAutoStorageValues()
{
    // These getters give 0 or an empty string while there is no documentation dialog.
    return m_sPointer.pDlgDocumentation
               ? m_sPointer.pDlgDocumentation->m_psDocumentation->sAutoStorageMW.iSelected
               : 0;
}

int CMainFrame::GetAutoStorageResults()
{
    return m_sPointer.pDlgDocumentation
               ? m_sPointer.pDlgDocumentation->m_psDocumentation->sAutoStorageIONIO.iSelected
               : 0;
}

int CMainFrame::GetAutoStorageDiagram()
{
    return m_sPointer.pDlgDocumentation
               ? m_sPointer.pDlgDocumentation->m_psDocumentation->sAutoStorageDM.iSelected
               : 0;
}

int CMainFrame::GetStorageSummary()
{
    return m_sPointer.pDlgDocumentation ? m_sPointer.pDlgDocumentation->m_iStorageSummary : 0;
}

CString CMainFrame::GetDiagramDirectory()
{
    return m_sPointer.pDlgDocumentation ? m_sPointer.pDlgDocumentation->m_strDmTargetDirectory : CString();
}

void CMainFrame::BuildDiagramFileName()
{
    // BuildFileNames(1) builds the diagram names; OpenValueFiles calls it with 0.
    if (m_sPointer.pDlgDocumentation)
        m_sPointer.pDlgDocumentation->BuildFileNames(1);
}

// The constant-name mode writes the path prefix itself.
CString CMainFrame::GetDiagramFileName()
{
    const CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation;
    if (pDocu == nullptr)
        return CString();
    // Any other mode gives the name built by BuildDiagramFileName.
    return GetAutoStorageDiagram() == DM_CONSTANT_FILE_NAME ? pDocu->m_strDmPathPrefix
                                                            : pDocu->m_strDmFileName;
}

void CMainFrame::SetStopTime(__time64_t tStop)
{
    if (m_sPointer.pDlgDocumentation)
        m_sPointer.pDlgDocumentation->Documentation_SetStopTime(tStop);
}

void CMainFrame::EnableUncertaintyOption(bool bEnable, bool bAvailable)
{
    if (m_sPointer.pDlgDocumentation)
        m_sPointer.pDlgDocumentation->EnableUncertaintyOption(bEnable ? 1 : 0, bAvailable ? 1 : 0);
}

// ---- Opening -------------------------------------------------------------------------------------------

// Mode 0 at the start of a measurement, mode 1 for the manual save of m_strManualValuesFile.
bool CMainFrame::OpenValueFiles(int iMode)
{
    CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation;
    if (iMode == 1)
    {
        // A save that writes nothing says which file and why.
        CFileException error;
        // An existing file is removed first; bReplaced is true when there was none or the removal
        // worked, and on a failed removal the system error goes into error so the message can give
        // the reason.
        const bool bReplaced = !FileExists(m_strManualValuesFile) || RemoveFile(m_strManualValuesFile);
        if (!bReplaced)
            error.m_lOsError = static_cast<LONG>(::GetLastError());
        // Open is tried only after a successful replace, and fills error when it fails.
        if (!bReplaced || !m_fileValues.Open(m_strManualValuesFile, MANUAL_FILE_FLAGS, &error))
        {
            AfxMessageBox(BuildSaveFailedMessage(m_strManualValuesFile, error), MB_OK);
            return false;
        }
        // Row numbering starts anew in the manual file.
        m_iRowNumber = 0;
        m_bValuesFileOpen = 1;
        return true;
    }
    // Mode 0: the row counter and the finished flag are reset before each measurement.
    FreeValueList(&m_bValuesAvailable);
    m_iRowNumber = 0;
    m_bOutputFinished = 0;
    // Without a documentation dialog no file is opened, yet the start goes on.
    if (pDocu == nullptr)
        return true;
    pDocu->BuildFileNames(0);
    const DocumentationStruct& rec = *pDocu->m_psDocumentation;
    // One-file mode opens the path prefix, own-index mode the built file name, both with ".csv"; a
    // failed open marks the output failed but the lambda goes on.
    const auto open = [&](CFile& file, BYTE& bOpen, int iSelected, const CString& strOneFile,
                          const CString& strOwnIndex, int iKind)
    {
        if (IsStoredMode(iSelected) &&
            !OpenAutoFile(file, bOpen,
                          iSelected == CDocumentationRules::DOCU_STORAGE_ONE_FILE ? strOneFile : strOwnIndex,
                          ".csv", iKind))
            MarkOutputFailed();
        // A later manual save writes the values header of this measurement, whether or not its file opened.
        if (!bOpen)
            pDocu->BuildHeaderText(iKind);
    };
    open(m_fileValues, m_bValuesFileOpen, rec.sAutoStorageMW.iSelected, pDocu->m_strMwPathPrefix,
         pDocu->m_strMwFileName, CDlgDocumentation::FILE_KIND_VALUES);
    open(m_fileResults, m_bResultsFileOpen, rec.sAutoStorageIONIO.iSelected, pDocu->m_strIoNioPathPrefix,
         pDocu->m_strIoNioFileName, CDlgDocumentation::FILE_KIND_RESULTS);
    // True even when a file failed to open; the failure is carried by MarkOutputFailed.
    return true;
}

bool CMainFrame::OpenAutoFile(CFile& file, BYTE& bOpen, const CString& strNameBase, LPCSTR lpszExtension,
                              int iKind)
{
    CDlgDocumentation& docu = *m_sPointer.pDlgDocumentation;
    // Cleared first, so every early return leaves the flag at 0.
    bOpen = 0;
    const CString strDirectory = iKind == CDlgDocumentation::FILE_KIND_VALUES
                                     ? docu.m_strMwTargetDirectory
                                     : docu.m_strIoNioTargetDirectory;
    // CreateDirectoryA makes only the last folder level and fails with ERROR_ALREADY_EXISTS for an
    // existing folder, which is the usual case and goes on.
    if (!::CreateDirectoryA(strDirectory, nullptr))
    {
        // A folder that cannot be made, whatever the reason, is told.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
        {
            AfxPostMessageBox(LoadText(IDS_FOLDER_FAILED_BEFORE) + " '" + strDirectory + "' " +
                                  LoadText(IDS_FOLDER_FAILED_AFTER),
                              MB_OK);
            return false;
        }
    }
    const CString strName = strNameBase + lpszExtension;
    if (!file.Open(strName, AUTO_FILE_FLAGS))
    {
        AfxPostMessageBox(BuildCannotOpenMessage(strName), MB_OK);
        return false;
    }
    // Set before the header is written, so AbandonOutputFile can close the file and clear the flag
    // if the write throws.
    bOpen = 1;
    const CString strHeader = docu.BuildHeaderText(iKind);
    try
    {
        // The header goes after whatever the file already holds.
        file.SeekToEnd();
        CWholeAppend::Append(file, strHeader);
    }
    catch (CFileException* e)
    {
        AbandonOutputFile(file, bOpen, e);
        return false;
    }
    return true;
}

CString CMainFrame::BuildCannotOpenMessage(const CString& strPath) const
{
    return LoadText(IDS_FILE_CANNOT_OPEN) + " '" + strPath + "' " + LoadText(IDS_FILE_CANNOT_OPEN_END);
}

CString CMainFrame::BuildSaveFailedMessage(const CString& strPath, const CFileException& e) const
{
    // Unlike BuildCannotOpenMessage, trailing white space of the first text is trimmed, and the
    // reason from the exception follows the text.
    return LoadText(IDS_FILE_CANNOT_OPEN).TrimRight() + " '" + strPath + "' " +
           LoadText(IDS_FILE_SAVE_FAILED_END) + " " + CWholeAppend::FailureReason(e);
}

CString CMainFrame::BuildWriteFailedMessage(const CString& strPath, const CString& strReason) const
{
    return LoadText(IDS_FILE_WRITE_FAILED) + " '" + strPath + "' " + LoadText(IDS_FILE_WRITE_FAILED_END) +
           " " + strReason;
}

// A write failed: the file keeps what it holds (the writers cut a partial piece back off), is closed
// without a closing text, and the operator is told once which file failed and why.
void CMainFrame::AbandonOutputFile(CFile& file, BYTE& bOpen, CFileException* e)
{
    // The message is built first, since its reason comes from the exception, which is deleted
    // right after.
    const CString strMessage = BuildWriteFailedMessage(file.GetFilePath(), CWholeAppend::FailureReason(*e));
    e->Delete();
    file.Abort();
    bOpen = 0;
    Frame_Trace("--> CMainFrame: " + strMessage);
    AfxPostMessageBox(strMessage, MB_OK);
}

// ---- Recording -----------------------------------------------------------------------------------------

// The worker starts once per measurement: for a storage summary or a chosen values mode.
void CMainFrame::CONVERTTOCSV_FirstCall(double, double)
{
    // Both parameters go unused here.
    if (CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation)
    {
        if (pDocu->m_iStorageSummary != 0 || IsStoredMode(pDocu->m_psDocumentation->sAutoStorageMW.iSelected))
        {
            if (m_pConvertFile)
                m_pConvertFile->Start();
        }
    }
    // The format is taken even without a documentation dialog; the two flags then mark that
    // recording has begun and the first pair is seen.
    TakeOutputFormat();
    m_bRecordingValues = 1;
    m_bFirstPairSeen = 1;
}

void CMainFrame::TakeOutputFormat()
{
    CMeasurementFormat& format = m_outputFormat;
    // Without a documentation dialog the file language, line end, separator, unit and end-text
    // settings keep their earlier values.
    if (const CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation)
    {
        format.m_iFileLanguage = pDocu->GetFileLanguage();
        format.m_strLineEnd = pDocu->GetLineEnd();
        format.m_strSeparator = pDocu->GetColumnSeparator();
        format.m_bUnitAfterValues = pDocu->m_psDocumentation->bMwUnit != 0;
        // The end text needs bMwDateTime exactly 1, while any nonzero bMwUnit puts units after the
        // values.
        format.m_bEndText = pDocu->m_psDocumentation->bMwDateTime == 1;
    }
    format.TakeChannels(m_pipeline.m_sChannel, HasDigitalInputB());
    format.m_iLanguage = m_iLanguageOffset;
    if (const MeasureAdjustStruct* psAdjust = GetMeasureAdjust())
    {
        // A hidden axis gives column kind 0, e.g. Y2 hidden with iAxisY2 of 3 gives 0.
        format.m_iColumnKind[0] = psAdjust->bAxisXShown ? psAdjust->iAxisX : 0;
        format.m_iColumnKind[1] = psAdjust->bAxisY1Shown ? psAdjust->iAxisY1 : 0;
        format.m_iColumnKind[2] = psAdjust->bAxisY2Shown ? psAdjust->iAxisY2 : 0;
    }
}

// ---- The worker's ticks --------------------------------------------------------------------------------

LRESULT CMainFrame::OnConvertFileNotify(WPARAM wParam, LPARAM)
{
    const CModalFreeStep step;
    if (wParam == CThreadedConvertFile::EV_Count)
    {
        // With a storage summary or a manual save each count tick runs a slice.
        if (GetStorageSummary() != 0 || m_bManualSave == 1)
            ConvertFileSlice();
        // Automatic storage chosen but no file open: nothing to pace once the measurement has ended.
        else if (m_bRecordingValues == 0 && !m_bValuesFileOpen && !m_bResultsFileOpen)
            FinishOutputFiles();
    }
    else if (wParam == CThreadedConvertFile::EV_ConvertFileFinished)
    {
        // A worker ended by an error leaves its files to be finished here.
        if (m_bRecordingValues == 0 && (m_bValuesFileOpen || m_bResultsFileOpen))
            WriteValueRows();
        // The trigger is rearmed here only when no diagram picture is pending; TellCloseGate runs
        // either way.
        if (!IsDiagramPicturePending())
            RearmTriggerAfterStorage();
        TellCloseGate();
    }
    return 1;
}

void CMainFrame::ConvertFileSlice()
{
    if (!m_pConvertFile)
        return;
    // m_bPaused stays 1 for the whole slice and is back at 0 after it.
    m_pConvertFile->m_bPaused = 1;
    // During a recording without a manual save the slice writes nothing and only toggles the pause
    // flag.
    if (m_bManualSave == 1 || m_bRecordingValues == 0)
    {
        if (m_bValuesFileOpen || m_bResultsFileOpen)
            WriteValueRows();
        else
            FinishOutputFiles();
    }
    m_pConvertFile->m_bPaused = 0;
}

void CMainFrame::StopConvertFile()
{
    if (m_pConvertFile)
        m_pConvertFile->Stop();
}

// ---- Writing and closing -------------------------------------------------------------------------------

void CMainFrame::WriteValueRows()
{
    // Taken before the write, since AbandonOutputFile can clear m_bValuesFileOpen; files open at
    // the start are finished even when the values write fails.
    const bool bFilesOpen = m_bValuesFileOpen || m_bResultsFileOpen;
    if (m_bValuesFileOpen && m_sPointer.pDiagram != nullptr)
    {
        CGraphicDisplayWnd& curves = m_sPointer.pDiagram->m_wndGraph;
        int iXSeries = 0;
        // RowCount also gives the index of the X series; m_bDropLastPoint leaves the last point
        // out.
        const int nRows =
            CValueRowWriter::RowCount(curves, m_outputFormat.m_iColumnKind, m_bDropLastPoint != 0, &iXSeries);
        m_swStorage.GetElapsedSeconds();
        try
        {
            // The callback keeps the progress percentage and rate for the status line shown
            // through IDS_STATUS_STORAGE_PROGRESS.
            CValueRowWriter::WriteRows(m_fileValues, curves, nRows, iXSeries, m_outputFormat, m_iRowNumber,
                                       [this](double dPercent, double dRate)
                                       {
                                           m_dStorageProgress = dPercent;
                                           m_dStorageRate = dRate;
                                           ShowStatusMessage(IDS_STATUS_STORAGE_PROGRESS);
                                       });
        }
        catch (CFileException* e)
        {
            AbandonOutputFile(m_fileValues, m_bValuesFileOpen, e);
            // A failed manual save is told only by the message; an automatic one also marks the
            // output failed.
            if (m_bManualSave != 1)
                MarkOutputFailed();
        }
    }
    if (bFilesOpen)
    {
        FinishOutputFiles();
        // Status 0 replaces the progress text once the files are finished.
        ShowStatusMessage(0);
    }
}

// The measurement's result in its language, separator, decimals and units.
void CMainFrame::WriteResultLine(CFile& file)
{
    CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation;
    if (pDocu == nullptr)
        return;
    const CMeasurementFormat& format = m_outputFormat;
    const CString& S = format.m_strSeparator;
    tm tmStop = {};
    // tm_mon counts from 0 and tm_year from 1900, so 1 and 1900 are added: tm_mon 0 gives month 1.
    _localtime64_s(&tmStop, &pDocu->m_tMeasureStop);
    CString strDate = CFrameDateTime::FormatDate(format.m_iLanguage, tmStop.tm_mday, tmStop.tm_mon + 1,
                                                 tmStop.tm_year + 1900);
    CString strTime = CFrameDateTime::FormatTime(format.m_iLanguage, pDocu->m_tMeasureStop);
    // Date, separator, time, separator, then the result columns; Trim(' ') removes padding blanks
    // from date and time.
    const CString strLine =
        strDate.Trim(' ') + S + strTime.Trim(' ') + S + m_measurementResult.FormatColumns(format);
    // Append can throw CFileException; each caller catches it.
    CWholeAppend::Append(file, strLine);
}

// A failed file was closed by AbandonOutputFile already: what is still open is finished, and the panel
// gets the end of the measurement as after every stop.
void CMainFrame::FinishOutputFiles()
{
    // Read before CloseOutputFile, which clears m_bManualSave.
    const bool bManual = m_bManualSave == 1;
    if (m_bValuesFileOpen)
        CloseOutputFile(m_fileValues, m_bValuesFileOpen, false);
    // A manual save ends here: the results file is left as it is and the panel is not told.
    if (bManual)
    {
        m_bManualSave = 0;
        StopConvertFile();
        m_bOutputFinished = 1;
        EndWaitCursorOnce();
        return;
    }
    // On a failed result line AbandonOutputFile clears m_bResultsFileOpen, so CloseOutputFile then
    // returns at once.
    if (m_bResultsFileOpen)
    {
        try
        {
            WriteResultLine(m_fileResults);
        }
        catch (CFileException* e)
        {
            AbandonOutputFile(m_fileResults, m_bResultsFileOpen, e);
            MarkOutputFailed();
        }
        // In one-file mode the closing text is only a newline.
        CloseOutputFile(m_fileResults, m_bResultsFileOpen,
                        GetAutoStorageResults() == CDocumentationRules::DOCU_STORAGE_ONE_FILE);
    }
    StopConvertFile();
    m_bOutputFinished = 1;
    CDlgMeasureDiagram* pPanel = m_sPointer.pDlgMeasureDiagram;
    // The panel is not told while m_bFinishingInline is set.
    if (pPanel != nullptr && !m_bFinishingInline)
    {
        pPanel->OnMeasureFinished();
        if (m_bMeasuredPortRemoved)
            LookForMeasuredSensor();
    }
    TellCloseGate();
}

void CMainFrame::CloseOutputFile(CFile& file, BYTE& bOpen, bool bOneFileResult)
{
    CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation;
    const bool bManual = m_bManualSave == 1;
    bool bResultsToo = false;
    // The manual flag is cleared even when the file is no longer open.
    if (bManual)
    {
        m_bManualSave = 0;
        // The result lines of a measurement judged with a condition set.
        bResultsToo = m_measurementResult.HasConditionSet();
    }
    if (!bOpen || pDocu == nullptr)
        return;
    // One-file results get a newline instead of the end-of-storage text; a manual save with a
    // condition set adds the result header lines after it.
    CString strText = bOneFileResult ? CString("\n") : pDocu->BuildEndOfStorageText(m_outputFormat);
    if (bResultsToo)
        CDlgDocumentation::BuildIoNioHeaderLines(strText, m_outputFormat);
    try
    {
        CWholeAppend::Append(file, strText);
        if (bResultsToo)
            WriteResultLine(file);
        file.Close();
        // Cleared only after Close succeeds; a throw leaves the clearing to AbandonOutputFile.
        bOpen = 0;
    }
    catch (CFileException* e)
    {
        AbandonOutputFile(file, bOpen, e);
        if (!bManual)
            MarkOutputFailed();
    }
}

// ---- Manual save ---------------------------------------------------------------------------------------

void CMainFrame::SaveMeasuredValues()
{
    CDlgDocumentation* pDocu = m_sPointer.pDlgDocumentation;
    // Nothing happens without values, while the file writer runs, or without a documentation
    // dialog.
    if (m_bValuesAvailable != 1 || IsFileWriterRunning() || pDocu == nullptr)
        return;
    // A save dialog for .csv files that asks before overwriting.
    CFileDialog dlg(FALSE, "csv", "*.csv", OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT, "(*.csv)|*.csv|", this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strManualValuesFile = dlg.GetPathName();
    // OpenValueFiles(1) reports its own failure.
    if (!OpenValueFiles(1))
        return;
    try
    {
        // The header kept from the measurement's start, written whether or not its automatic file
        // opened.
        CWholeAppend::Append(m_fileValues, pDocu->m_strHeaderText);
    }
    catch (CFileException* e)
    {
        AbandonOutputFile(m_fileValues, m_bValuesFileOpen, e);
        return;
    }
    // FinishOutputFiles ends this wait cursor when the manual save is done.
    BeginWaitCursorOnce();
    m_bManualSave = 1;
    // Without a worker the rows are written at once.
    if (!m_pConvertFile || m_pConvertFile->Start() != 0)
        WriteValueRows();
}

// ---- Diagnostic log ------------------------------------------------------------------------------------

void CMainFrame::Frame_WriteDiagnosticLog(const SensorStruct& sSensor, const CString& strText1,
                                          const CString& strText2)
{
    // At 1, the default read by LoadSettings, nothing is logged; any other value writes the entry.
    if (m_iWriteLogFile == 1)
        return;
    CString strAppData;
    if (!GetLocalAppDataPath(GetSafeHwnd(), strAppData))
        return;
    DiagnosticLogEntry entry;
    entry.ulSerial = sSensor.ulSerialNo;
    entry.bHasMessage = !strText1.IsEmpty();
    entry.strMessage = strText1;
    entry.bHasExtra = !strText2.IsEmpty();
    entry.strExtra = strText2;
    // The entry points into m_sBlock rather than holding its own copy of the blocks.
    entry.pBlocks = m_sBlock.data();
    entry.nBlocks = static_cast<int>(m_sBlock.size());
    // Without an adjust record the channel flags keep the entry's own values.
    if (const MeasureAdjustStruct* psAdjust = GetMeasureAdjust())
    {
        entry.abChannelChecked[0] = psAdjust->bCheckedA != 0;
        entry.abChannelChecked[1] = psAdjust->bCheckedB != 0;
    }
    entry.abPaneVisible[0] = m_sPointer.pChannelA != nullptr && m_sPointer.pChannelA->IsWindowVisible();
    entry.abPaneVisible[1] = m_sPointer.pChannelB != nullptr && m_sPointer.pChannelB->IsWindowVisible();
    CDateTimeText dateTime(LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH, LANGUAGE_ENGLISH,
                           m_iLanguageOffset, 0, true);
    entry.strDate = dateTime.m_strDate;
    entry.strTime = dateTime.m_strTime;
    entry.bStartBanner = m_bLogStartBanner != 0;
    entry.bEndBanner = m_bLogEndBanner != 0;
    entry.bSameVersion = m_bSameApplicationVersion != FALSE;
    entry.strSystemInfo = m_strSystemInfo;
    // The banner flags are cleared only after a successful write, so a failed write puts them into
    // the next entry.
    if (m_diagnosticLog.Write(strAppData, entry))
        m_bLogStartBanner = m_bLogEndBanner = 0;
}
