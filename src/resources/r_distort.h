// Descriptor of distortion meshes ("Distortion"): grid size, texture and
// its rectangle, blend mode, and the colour and z every node starts with.
// The "texture" value (kept as the file name) names a Texture resource or an
// image file; without a texture the mesh is still made, untextured.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/resource.h"

class qvxDistortionMesh;

class RDistort : public ResDesc {
public:
    RDistort() : ResDesc(RES_DISTORT) {}
    ~RDistort() override;
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    void CopyParameters(const RDistort& base);

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    float m_rect[4] = {0, 0, 0, 0};  // x, y, width, height in texture pixels
    int m_columns = 0;                // a mesh without "mesh" has no cells
    int m_rows = 2;
    int m_blend = 2;                  // ALPHABLEND
    uint32_t m_color = 0xFFFFFFFFu;
    float m_z = 0.5f;
    std::unique_ptr<qvxDistortionMesh> m_mesh;
};
