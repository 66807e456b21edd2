/*
 * Reads a Distortion block into grid size, texture name, texture rectangle, blend mode, colour and
 * z, and builds one distortion mesh from them on the first GetObject call. ParseParameter fills
 * the fields and MakeRDistort copies them into new descriptors. GetObject then uses them, and
 * FreeObject drops the mesh but keeps the fields, so a later GetObject rebuilds it from the same
 * values.
 */
#include "resources/r_distort.h"

#include "helpers/qvxDistortionMesh.h"
#include "resources/resource_kinds.h"
#include "resources/resource_manager.h"
#include "resources/script_lexer.h"

RDistort::~RDistort() = default;

bool RDistort::ParseParameter(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_TEXTURE:
            SetFileName(lexer.ReadString());
            return true;
        case TOKEN_PAR_RECT:
            // The four floats are read in script order into x, y, width and height.
            for (float& v : m_rect) v = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_MESH:
            // Columns come before rows, so "mesh 16 8" gives 16 columns and 8 rows.
            m_columns = lexer.ReadInt();
            m_rows = lexer.ReadInt();
            return true;
        case TOKEN_PAR_BLENDMODE:
            m_blend = lexer.ReadBlendMode(m_blend);
            return true;
        case TOKEN_PAR_COLOR:
            m_color = lexer.ReadColor();
            return true;
        case TOKEN_PAR_ZORDER:
            m_z = lexer.ReadFloat();
            return true;
        default:
            return ResDesc::ParseParameter(lexer, token);
    }
}

void RDistort::CopyParameters(const RDistort& base) {
    CopyCommon(base);
    for (int i = 0; i < 4; ++i) m_rect[i] = base.m_rect[i];
    m_columns = base.m_columns;
    m_rows = base.m_rows;
    m_blend = base.m_blend;
    m_color = base.m_color;
    m_z = base.m_z;
}

void* RDistort::GetObject(qvxResourceManager* manager) {
    if (!m_mesh) {
        // The grid size is fixed at construction. Texture, rectangle and blend are set next, and
        // Clear comes last to give every node m_color and m_z.
        m_mesh = std::make_unique<qvxDistortionMesh>(m_columns, m_rows);
        m_mesh->SetTexture(manager->GetTexture(FileName().c_str()));
        m_mesh->SetTextureRect(m_rect[0], m_rect[1], m_rect[2], m_rect[3]);
        m_mesh->SetBlendMode(m_blend);
        m_mesh->Clear(m_color, m_z);
    }
    return m_mesh.get();
}

void RDistort::FreeObject() { m_mesh.reset(); }

ResDesc* MakeRDistort(const ResDesc* base) { return CopyOf<RDistort>(base); }
