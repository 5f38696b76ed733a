/*
 * Draws the interface as flat, textured triangles over what the bound framebuffer already holds.
 * The constructor records the vertex layout once in a vertex array; each draw then refills both
 * buffers whole and walks the runs in order, so that later runs cover earlier ones. Depth testing,
 * culling, blending and the scissor test are all off when it has drawn.
 */
#include "platform/render/gl/passes.h"

#include "platform/render/screen.h"

namespace kelvard::gl {

OverlayDrawer::OverlayDrawer() : vertexBuffer_(makeBuffer()), indexBuffer_(makeBuffer()), array_(makeVertexArray()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  // The vertex array remembers this binding but not the one of the array buffer, which is why
  // `draw` binds only the latter again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  constexpr GLsizei stride = sizeof(OverlayVertex);
  for (int place = 0; place < 3; ++place) glEnableVertexAttribArray(place);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
}

void OverlayDrawer::draw(const Overlay& overlay, Resolution size, GpuAssets& assets, Program& program,
                         DrawCounts& counts) {
  if (overlay.runs().empty()) return;
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
               overlay.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices().size() * sizeof(uint32_t)),
               overlay.indices().data(), GL_STREAM_DRAW);
  // The interface is laid out at the display's size, which a window may draw at a finer one.
  const Vec2 laidOut = screenSize();
  const Vec2 scale = Vec2(size.width, size.height) / laidOut;
  program.use();
  program.set("uScreen", laidOut);
  program.set("uTexture", 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that coverage adds up: half over half gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour's factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Overlay::Run& run : overlay.runs()) {
    if (run.indexCount == 0) continue;
    if (run.clip) {
      const Rect& clip = *run.clip;
      glEnable(GL_SCISSOR_TEST);
      // GL counts rows from the bottom, the clip from the top: at a scale of 2 and a height of
      // 1200, a clip at y 100 and 50 high starts at row 1200 - 300 = 900. A negative size would be
      // a GL error and leave the last clip in force.
      glScissor(roundToInt(clip.x * scale.x), roundToInt(size.height - (clip.y + clip.height) * scale.y),
                std::max(roundToInt(clip.width * scale.x), 0), std::max(roundToInt(clip.height * scale.y), 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, assets.texture(run.texture, GpuAssets::Filter::Plain));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
    ++counts.drawCalls;
    counts.triangles += static_cast<int>(run.indexCount / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace kelvard::gl
