/*
 * Checks the GL wrapper calls and the display-list store by the pixels that offscreen contexts
 * give back and by the lists those contexts hold. CompileFill records a polygon over the whole
 * viewport in a store, gl::call_list or gl::sync_lists brings the record into the current context,
 * and Centre samples the picture. Which context is current is state the tests share, so a test
 * that makes one current releases or destroys it before it ends.
 */
#include "platform/gl/context.h"

#include <gtest/gtest.h>

#include "platform/gl/display_list_gl.h"
#include "platform/gl/offscreen_context.h"

namespace {

// A list that fills the whole viewport (identity matrices) with one colour.
void CompileFill(DisplayListStore& store, int id, float r, float g, float b) {
  DisplayListRecord& rec = store.compile(id);
  rec.disable(GlSwitch::lighting);
  rec.color(r, g, b);
  rec.begin(GlPrimitive::polygon);
  rec.vertex(-1, -1, 0);
  rec.vertex(1, -1, 0);
  rec.vertex(1, 1, 0);
  rec.vertex(-1, 1, 0);
  rec.end();
}

// The colour at the centre of the picture.
std::array<int, 3> Centre(gl::Context& ctx) {
  const std::vector<std::uint8_t> px = ctx.read_pixels();
  const gl::Size s = ctx.size();
  // Rows follow each other with four bytes per pixel. For an 8 by 8 picture this is (4 * 8 + 4) *
  // 4 = 144, the red byte of column 4 in row 4.
  const std::size_t i = (static_cast<std::size_t>(s.height / 2) * s.width + s.width / 2) * 4;
  return {px.at(i), px.at(i + 1), px.at(i + 2)};
}

void ClearWhite() {
  gl::ClearColor(1, 1, 1, 0);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(GlContext, CallsWithoutACurrentContextDoNothing) {
  // The premise of the test: a context left current by an earlier one would make the calls below
  // really draw.
  ASSERT_FALSE(gl::has_current());
  EXPECT_EQ(gl::current_context(), nullptr);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::Begin(GL_TRIANGLES);
  gl::Vertex3f(0, 0, 0);
  gl::End();
  gl::LookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(gl::GetError(), 0u);
  EXPECT_EQ(gl::GetString(GL_RENDERER), nullptr);
  EXPECT_EQ(gl::IsList(1), GL_FALSE);
  DisplayListStore store;
  // Recording touches the store alone and so works without a context; the replaying calls after it
  // are the ones that must do nothing.
  CompileFill(store, 1, 1, 0, 0);
  gl::call_list(1, store);
  gl::sync_lists(store);
  gl::compile_list(1, *store.find(1));
}

TEST(GlContext, OffscreenContextDrawsAndReadsBackTopRowFirst) {
  EXPECT_EQ(gl::OffscreenContext::create(0, 10), nullptr);
  auto ctx = gl::OffscreenContext::create(32, 16);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->size().width, 32);
  EXPECT_EQ(ctx->size().height, 16);
  ASSERT_TRUE(ctx->make_current());
  EXPECT_TRUE(ctx->is_current());
  EXPECT_EQ(gl::current_context(), ctx.get());
  gl::Viewport(0, 0, 32, 16);
  ClearWhite();
  // The upper half red.
  gl::Disable(GL_LIGHTING);
  gl::Color3f(1, 0, 0);
  gl::Begin(GL_POLYGON);
  gl::Vertex3f(-1, 0, 0);
  gl::Vertex3f(1, 0, 0);
  gl::Vertex3f(1, 1, 0);
  gl::Vertex3f(-1, 1, 0);
  gl::End();
  ctx->swap_buffers();
  const std::vector<std::uint8_t> px = ctx->read_pixels();
  ASSERT_EQ(px.size(), 32u * 16 * 4);
  EXPECT_EQ(px[0], 255);  // top left: red
  EXPECT_EQ(px[1], 0);
  // Row 15 is the last of 16 and starts at byte 15 * 32 * 4 = 1920.
  const std::size_t bottom = (15u * 32) * 4;
  // Green tells the halves apart, since the red byte is 255 in red and in white alike.
  EXPECT_EQ(px[bottom + 1], 255);  // bottom left: white
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  ctx->done_current();
  EXPECT_FALSE(gl::has_current());
}

TEST(GlContext, DestroyingTheCurrentContextLeavesNoneCurrent) {
  auto ctx = gl::OffscreenContext::create(8, 8);
  ASSERT_NE(ctx, nullptr);
  ASSERT_TRUE(ctx->make_current());
  // Destroyed while still current, without done_current, so the destructor itself has to clear the
  // current context.
  ctx.reset();
  EXPECT_FALSE(gl::has_current());
  gl::Clear(GL_COLOR_BUFFER_BIT);
}

TEST(GlDisplayLists, EachContextCompilesTheRecordsItDrawsAndFollowsTheirChanges) {
  DisplayListStore store;
  CompileFill(store, 4, 1, 0, 0);
  auto a = gl::OffscreenContext::create(8, 8);
  auto b = gl::OffscreenContext::create(8, 8);
  ASSERT_TRUE(a && b);

  for (gl::Context* ctx : {a.get(), b.get()}) {
    ASSERT_TRUE(ctx->make_current());
    ClearWhite();
    gl::call_list(4, store);
    EXPECT_EQ(Centre(*ctx), (std::array<int, 3>{255, 0, 0}));
    // The context notes which generation of the record it compiled; a difference from the store's
    // number marks its copy as stale.
    EXPECT_EQ(ctx->compiled_lists().at(4), store.generation(4));
  }

  // The document compiles the list again while no context is current.
  b->done_current();
  // Only the store changes here. Context a still holds the red list, and call_list has to notice
  // the newer generation.
  CompileFill(store, 4, 0, 0, 1);
  ASSERT_TRUE(a->make_current());
  ClearWhite();
  gl::call_list(4, store);
  EXPECT_EQ(Centre(*a), (std::array<int, 3>{0, 0, 255}));

  // A deleted list draws nothing and leaves the context.
  store.remove(4, 1);
  ClearWhite();
  gl::call_list(4, store);
  EXPECT_EQ(Centre(*a), (std::array<int, 3>{255, 255, 255}));
  // The GL list itself is gone, not merely skipped when called.
  EXPECT_EQ(gl::IsList(4), GL_FALSE);
  EXPECT_TRUE(a->compiled_lists().empty());
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  a->done_current();
}

TEST(GlDisplayLists, SyncCompilesChangedListsAndDropsRemovedOnes) {
  DisplayListStore store;
  CompileFill(store, 1, 1, 0, 0);
  CompileFill(store, 2, 0, 1, 0);
  auto ctx = gl::OffscreenContext::create(8, 8);
  ASSERT_TRUE(ctx && ctx->make_current());
  gl::sync_lists(store);
  EXPECT_EQ(gl::IsList(1), GL_TRUE);
  EXPECT_EQ(gl::IsList(2), GL_TRUE);
  store.remove(1, 1);
  CompileFill(store, 3, 0, 0, 1);
  gl::sync_lists(store);
  EXPECT_EQ(gl::IsList(1), GL_FALSE);
  EXPECT_EQ(gl::IsList(3), GL_TRUE);
  // List 1 went, 2 stayed and 3 came, which leaves two.
  EXPECT_EQ(ctx->compiled_lists().size(), 2u);
  ctx->done_current();
}

}  // namespace
