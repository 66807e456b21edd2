#include "app/screen_note.h"

#include "engine/core/qvx.h"
#include "helpers/qvxxFont/qvxFontX.h"

CScreenNote::CScreenNote() : m_engine(Engine_Acquire()) {}

CScreenNote::~CScreenNote() { m_engine->Engine_Release(); }

void CScreenNote::Show(const std::string& text) {
    m_text = text;
    m_secondsLeft = kSeconds;
    m_engine->Log_Write("Note: %s", text.c_str());
}

void CScreenNote::Update() {
    if (!IsVisible()) return;
    if (m_engine->Input_PressedKey() != 0) {
        m_secondsLeft = 0.0f;
        return;
    }
    m_secondsLeft -= m_engine->Timer_FrameDelta();
}

bool CScreenNote::Render(qvxFontX* font) const {
    if (!IsVisible()) return false;
    // Drawn as plain text, never as a format: a file name may hold a "%".
    if (font) font->RenderText(kX, kY, 2, m_text.c_str());
    return true;
}
