#include "app/spinlap.h"

#include "engine/core/qvx.h"

CSpinLap::CSpinLap() : m_engine(Engine_Acquire()) {}

CSpinLap::~CSpinLap() { m_engine->Engine_Release(); }

bool CSpinLap::Update() { return false; }

void CSpinLap::Render() {
    m_engine->Render_Begin(0);
    m_engine->Render_Clear(0xFF1B1F27);
    m_engine->Render_End();
}
