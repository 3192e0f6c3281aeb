/*
 * Sets up the value arrays and frees the value records the item owns.
 */
#include "configurator/engine/CParamItem.h"

CParamItem::CParamItem() {
    m_arrValues.SetSize(0, 8);
    m_arrChosenValues.SetSize(0, 8);
}

CParamItem::~CParamItem() { DeleteAllValues(); }

void CParamItem::DeleteAllValues() {
    // Emptied first, because its pointers target records deleted just below.
    m_arrChosenValues.RemoveAll();
    for (int i = 0; i < m_arrValues.GetSize(); ++i) delete m_arrValues[i];
    m_arrValues.RemoveAll();
}
