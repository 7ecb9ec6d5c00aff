// The main frame's window table m_sPointer: one typed slot per window that enters itself, in the order
// of the frame's registration kinds. A slot stays null until its window has registered, and the frame
// writes it only while it is empty. The pages read the table through their host
// (CPageHost::GetPointers) and so reach each other by type.
#pragma once

class CAFormChannelA;
class CAFormChannelB;
class CAFormDiagram;
class CAFormLight;
class CDlgDiagnostic;
class CDlgDocumentation;
class CDlgLMBk;
class CDlgMeasureAdjust;
class CDlgMeasureDiagram;
class CDlgSensorCalibration;
class CDlgSensorConnection;
class CDlgSensorInformationQbx;
class CDlgStartUp;
class CView;
class CWinApp;
class CWnd;

struct PointerTable
{
    CWinApp* pApp = nullptr;
    CView* pView = nullptr;
    CAFormChannelA* pChannelA = nullptr;
    CAFormChannelB* pChannelB = nullptr;
    CAFormDiagram* pDiagram = nullptr;
    CDlgLMBk* pDlgLMBk = nullptr;
    CDlgSensorConnection* pDlgSensorConnection = nullptr;
    CDlgSensorInformationQbx* pDlgSensorInformationQbx = nullptr;
    CDlgMeasureAdjust* pDlgMeasureAdjust = nullptr;
    CDlgDocumentation* pDlgDocumentation = nullptr;
    CDlgSensorCalibration* pDlgSensorCalibration = nullptr;
    CDlgMeasureDiagram* pDlgMeasureDiagram = nullptr;
    CDlgDiagnostic* pDlgDiagnostic = nullptr;
    // The calibration message dialogs, entered while they are open.
    CWnd* pDlgCalibMsgDoCalib = nullptr;
    CWnd* pDlgCalibMsgGetValueZero = nullptr;
    CWnd* pDlgCalibMsgGetValueEnd = nullptr;
    CWnd* pDlgCalibMsgWrongScaleValue = nullptr;
    CWnd* pDlgCalibMsgDeleteCalib = nullptr;
    CDlgStartUp* pDlgStartUp = nullptr;
    CAFormLight* pLight = nullptr;
};
