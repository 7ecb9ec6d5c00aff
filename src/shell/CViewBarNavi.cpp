#include "shell/CViewBarNavi.h"

IMPLEMENT_DYNAMIC(CViewBarNavi, CResizableBarCF)

CViewBarNavi::CViewBarNavi()
{
    // Wide enough for the longest item of the three languages ("Enregistrer Mesure des données").
    m_szHorz = m_szVert = m_szFloat = CSize(DEFAULT_WIDTH, 400);
    m_szMinHorz = m_szMinVert = m_szMinFloat = CSize(50, 50);
}
