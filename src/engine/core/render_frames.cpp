// Most frames repeat the one on screen: screen frames are recorded and reach
// GL only when they differ from it. Drawing into a render target pauses the record.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#include "engine/core/gl_errors.h"
#include "engine/core/qvx_main.h"
#include "engine/core/render_gl.h"

void QVX_main::StartScreenFrame() {
    m_render.frame.Clear();
    m_render.submittedCommands = 0;
    m_render.recordedBatchKind = -1;
    m_render.partlySubmitted = false;
    m_render.drawCallsAtFrameStart = m_render.drawCalls;
    m_render.recording = true;
}

void QVX_main::SubmitRecorded() {
    if (m_render.recording) {
        ExecuteCommands(m_render.frame, m_render.submittedCommands);
        m_render.submittedCommands = m_render.frame.Commands().size();
        m_render.frame.CloseRuns();
        // The back buffer now holds part of this frame, and GL the state of
        // its middle: only the whole frame and its swap set both right.
        m_render.partlySubmitted = true;
    }
    RenderFlush();
}

void QVX_main::TexturesChanging() {
    SubmitRecorded();
    MarkScreenChanged();
}

void QVX_main::EndScreenFrame() {
    m_render.recording = false;
    if (!m_render.screenChanged && !m_render.partlySubmitted && m_render.frame.SameAs(m_render.shown)) {
        // The screen shows this very picture already.
        ++m_render.unchangedFrames;
        m_render.drawCallsOfUnchangedFrames += m_render.shownDrawCalls;
        return;
    }
    ExecuteCommands(m_render.frame, m_render.submittedCommands);
    RenderFlush();
    DiscardGlErrors();
    SDL_GL_SwapBuffers();
    ++m_render.presentedFrames;
    m_render.shownDrawCalls = m_render.drawCalls - m_render.drawCallsAtFrameStart;
    m_render.shown.Swap(m_render.frame);
    m_render.screenChanged = false;
}

void QVX_main::ExecuteCommands(const FrameRecord& record, size_t from) {
    const std::vector<FrameCommand>& commands = record.Commands();
    for (size_t i = from; i < commands.size(); ++i) {
        const FrameCommand& c = commands[i];
        switch (c.kind) {
        case FrameCommand::kPrimitives: {
            const uint32_t per = static_cast<uint32_t>(VerticesPer(c.primitive));
            for (uint32_t v = 0; per && v + per <= c.vertexCount; v += per)
                DrawPrimitive(c.primitive, c.texture, c.blend, record.VertexAt(c.firstVertex + v));
            break;
        }
        case FrameCommand::kOpenBatch: DirectOpenBatch(c.primitive, c.texture, c.blend); break;
        case FrameCommand::kCloseBatch:
            if (m_render.vboAvailable && m_render.mapped && c.vertexCount > 0 &&
                c.vertexCount <= static_cast<uint32_t>(kVertexBufferVertices))
                std::memcpy(m_render.mapped, record.VertexAt(c.firstVertex), c.vertexCount * sizeof(Vertex));
            DirectCloseBatch(c.count);
            break;
        case FrameCommand::kBindTexture: DirectBindTexture(c.texture, c.blend != 0); break;
        case FrameCommand::kClear: DirectClear(c.value); break;
        case FrameCommand::kClip: DirectSetClip(c.x, c.y, c.width, c.height); break;
        case FrameCommand::kLineWidth: {
            float width = 0.0f;
            std::memcpy(&width, &c.value, sizeof width);
            DirectSetLineWidth(width);
            break;
        }
        case FrameCommand::kOrtho2D: DirectOrtho2D(); break;
        case FrameCommand::kPerspective3D: DirectPerspective3D(); break;
        default: break;
        }
    }
}

bool QVX_main::Render_Begin(int target) {
    m_render.primitiveCount = 0;
    if (target != 0 && m_render.recording) {
        // A target is drawn at once, after what the screen frame recorded so
        // far; the rest of the frame is recorded again after Render_End.
        SubmitRecorded();
        m_render.recording = false;
        m_render.resumeRecording = true;
    }
    if (target != m_render.currentTarget && m_render.fboAvailable) glDisable(GL_SCISSOR_TEST);
    m_render.currentTarget = target;
    if (target != 0) {
        m_render.drawingIntoTarget = true;
        if (m_render.fboAvailable) {
            bool valid = target >= 1 && target <= kRenderTargetSlots;
            m_render.gl.BindFramebuffer(kFramebuffer, valid ? m_render.targets[target].framebuffer : 0);
            // Targets are drawn with y up, over the screen's size whatever
            // the target's own size, one texel per screen pixel whatever the
            // window's scale.
            glViewport(0, 0, m_width, m_height);
            if (m_render.lineWidth > 0.0f) glLineWidth(m_render.lineWidth);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, m_width, 0, m_height, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
        return true;
    }
    if (!m_render.drawingIntoTarget && !m_render.recording) StartScreenFrame();
    return true;
}

void QVX_main::Render_End() {
    if (m_render.recording) {
        EndScreenFrame();
        return;
    }
    RenderFlush();
    DiscardGlErrors();
    if (!m_render.drawingIntoTarget) {
        // Drawn past the record: the record no longer says what is on screen.
        SDL_GL_SwapBuffers();
        ++m_render.presentedFrames;
        MarkScreenChanged();
        return;
    }
    // Without framebuffer objects nothing was bound; the mark is cleared all
    // the same, or the screen would never be presented again.
    m_render.drawingIntoTarget = false;
    if (m_render.fboAvailable) {
        m_render.gl.BindFramebuffer(kFramebuffer, 0);
        SetOrtho2DProjection();
        ApplyView();
    }
    if (m_render.resumeRecording) {
        m_render.resumeRecording = false;
        m_render.recording = true;
    }
}
