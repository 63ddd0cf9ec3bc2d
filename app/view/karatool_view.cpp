/*
 * Shows the document's model, drawing and toolpaths through OpenGL and turns mouse, keyboard and
 * typed input into view changes, picks and commands. Fitting computes the extents of the standard
 * views, the projection is built from them, and the picking map is derived from projection,
 * orientation and the document's pan, turns and zoom; a change to one of these needs the later
 * steps again in that order. A view command starts with BeginViewCommand, gathers strokes or a
 * point and hands over to m_finish. Printing runs the same paint into an offscreen context. The
 * view state shared with other code lives in g_viewState.
 */
#include "app/view/karatool_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "app/view/stroke_points.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/gl/context.h"
#include "platform/gl/display_list_gl.h"
#include "platform/gl/offscreen_context.h"

// The one object behind the global names below. They are references into it, so a reset of the
// object shows through all of them at once.
ViewState g_viewState;
std::array<StandardViewRecord, kStandardViewCount>& g_StandardViews = g_viewState.standardViews;
int& g_nViewType = g_viewState.viewType;
ViewRect& g_rcViewClient = g_viewState.viewClient;
CKaratoolView*& g_pCurrentView = g_viewState.currentView;
ViewCommandBar*& g_pCommandBar = g_viewState.commandBar;
int& g_nViewCommand = g_viewState.viewCommand;
int& g_bMultiSelect = g_viewState.multiSelect;
geo_point_3d& g_ptPicked = g_viewState.picked;
COperationTreeDlg*& g_pOperationTreeDlg = g_viewState.operationTree;

void ResetViewState() { g_viewState.reset(); }

namespace {

using Mat4 = std::array<double, 16>;  // column-major, as GL takes it

Mat4 identity() {
  Mat4 m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

// a * b: b acts first on a point.
Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      // Element (row, column) is at column * 4 + row, so this sums row r of a with column c of b.
      for (int k = 0; k < 4; ++k) s += a[static_cast<std::size_t>(k * 4 + r)] * b[static_cast<std::size_t>(c * 4 + k)];
      out[static_cast<std::size_t>(c * 4 + r)] = s;
    }
  return out;
}

// glRotated about a coordinate axis (0 X, 1 Y, 2 Z).
Mat4 rotation(int axis, double degrees) {
  const double a = degrees * GEO_PI / 180, c = std::cos(a), s = std::sin(a);
  Mat4 m = identity();
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane turned, i towards j
  m[static_cast<std::size_t>(i * 4 + i)] = c;
  m[static_cast<std::size_t>(j * 4 + j)] = c;
  // For axis 2, i is 0 and j is 1, so m[1] is the sine and m[4] its negative: 90 degrees takes the
  // point (1, 0) to (0, 1).
  m[static_cast<std::size_t>(i * 4 + j)] = s;
  m[static_cast<std::size_t>(j * 4 + i)] = -s;
  return m;
}

// Side of the box given to an axis of the document's extents that has no size (an
// empty document, a single point), so fitting never divides by zero.
constexpr double kEmptyAxisSide = 1.0;

void usable_axis(double& lo, double& hi) {
  if (std::isfinite(lo) && std::isfinite(hi) && hi > lo) return;
  // A point at 5 becomes 4.5 to 5.5. Reversed or non-finite limits say nothing about the position,
  // so they become -0.5 to 0.5.
  const double mid = std::isfinite(lo) && std::isfinite(hi) && hi == lo ? lo : 0.0;
  lo = mid - kEmptyAxisSide / 2;
  hi = mid + kEmptyAxisSide / 2;
}

// The long side of a printed picture, in pixels.
constexpr int kPrintLongSide = 2400;

}  // namespace

// Must run before FitStandardViews, which sends the box corners through these matrices.
void InitStandardViews() {
  struct Turn {
    geo_rotate_axis axis;
    double degrees;
  };
  // The turns of a view are applied in the order listed, and changing that order gives another
  // view. The first and last entries have none and stay the identity.
  static const std::vector<Turn> kTurns[kStandardViewCount] = {
      {},
      {{geo_rotate_axis::x, -90}},
      {{geo_rotate_axis::z, -90}, {geo_rotate_axis::x, -90}},
      {{geo_rotate_axis::z, 30}, {geo_rotate_axis::x, -60}},
      {{geo_rotate_axis::z, 120}, {geo_rotate_axis::x, -60}},
      {{geo_rotate_axis::z, -30}, {geo_rotate_axis::x, -60}},
      {{geo_rotate_axis::z, -120}, {geo_rotate_axis::x, -60}},
      {},
  };
  for (int i = 0; i < kStandardViewCount; ++i) {
    geo_matrix& m = g_StandardViews[static_cast<std::size_t>(i)].matrix;
    // The turns build up on the matrix, so it starts from the identity and a second call gives the
    // same result.
    geo_matrix_identity(&m);
    for (const Turn& t : kTurns[i]) geo_matrix_rotate(t.axis, t.degrees, nullptr, nullptr, &m);
  }
}

// The newest view becomes the current one. The destructor clears the pointer only if it still
// names this view, so a later view is not lost when an older one goes.
CKaratoolView::CKaratoolView() : m_orientation(identity()) { g_pCurrentView = this; }

CKaratoolView::~CKaratoolView() {
  if (g_pCurrentView == this) g_pCurrentView = nullptr;
  ClearSelection();
}

// While a hold is active a request is only remembered, so many requests end in a single redraw.
void CKaratoolView::Redraw() {
  if (m_redrawHolds > 0) {
    m_redrawAsked = true;
    return;
  }
  if (m_redraw) m_redraw();
}

void CKaratoolView::HoldRedraw(bool hold) {
  if (hold) {
    ++m_redrawHolds;
    return;
  }
  // Holds nest: after two holds and three requests, the first release does nothing and the second
  // redraws once. A release without a hold is ignored, which keeps the count from going negative.
  if (m_redrawHolds == 0 || --m_redrawHolds > 0 || !m_redrawAsked) return;
  m_redrawAsked = false;
  Redraw();
}

// ---- window events

void CKaratoolView::OnSize(int width, int height) {
  // The fitting reads this rectangle for the window's shape, so it is set first. Negative sizes
  // become 0.
  g_rcViewClient = {0, 0, std::max(width, 0), std::max(height, 0)};
  FitStandardViews();
  // The projection follows the new shape; the orientation stays.
  const Mat4 orientation = m_orientation;
  // SetupViewProjection also sets the orientation to the identity, which is why it is saved before
  // and put back after.
  SetupViewProjection();
  m_orientation = orientation;
  m_viewport[0] = g_rcViewClient.width();
  m_viewport[1] = g_rcViewClient.height();
  // The map depends on the projection and the viewport, so it is renewed once both are in place.
  UpdatePickingMap();
}

// Called for new extents rather than a new window size. Zoom and pan return to their start, while
// the document's turns and the orientation are kept.
void CKaratoolView::RefitView() {
  FitStandardViews();
  const Mat4 orientation = m_orientation;
  SetupViewProjection();
  m_orientation = orientation;
  if (g_pDoc) {
    g_pDoc->m_scale = 1.0;
    g_pDoc->m_panX = g_pDoc->m_panY = 0;
  }
  UpdatePickingMap();
  Redraw();
}

void CKaratoolView::LoadState(int width, int height) {
  static const GLfloat kAmbient[] = {0.1f, 0.1f, 0.1f, 0.1f};
  static const GLfloat kDiffuse[] = {0.7f, 0.7f, 0.7f, 0.7f};
  static const GLfloat kSpecular[] = {0, 0, 0, 0.2f};
  // A fourth value of 0 makes a light directional: it shines from that direction and has no
  // position.
  static const GLfloat kPositions[3][4] = {{15, 15, 10, 0}, {-15, -15, -10, 0}, {0, 0, -150, 0}};
  gl::Viewport(0, 0, width, height);
  gl::MatrixMode(GL_MODELVIEW);
  // OpenGL transforms a light's position by the model-view matrix in force at the call, so the
  // identity has to be loaded before the loop.
  gl::LoadIdentity();  // the lights stay fixed to the eye
  for (int i = 0; i < 3; ++i) {
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + i);
    gl::Lightfv(light, GL_AMBIENT, kAmbient);
    gl::Lightfv(light, GL_DIFFUSE, kDiffuse);
    gl::Lightfv(light, GL_SPECULAR, kSpecular);
    gl::Lightfv(light, GL_POSITION, kPositions[i]);
  }
  gl::ClearColor(1, 1, 1, 0);
  gl::Enable(GL_LIGHTING);
  gl::Enable(GL_DEPTH_TEST);
  const Projection& p = m_projection;
  gl::MatrixMode(GL_PROJECTION);
  gl::LoadIdentity();
  if (!p.identity) {
    gl::Ortho(p.left, p.right, p.bottom, p.top, 0.001, 1000000.0);
    // The eye is placed in the projection matrix and not in the model-view matrix, which then
    // holds just the orientation and the model's own moves. UpdatePickingMap relies on this split.
    gl::LookAt(p.eye[0], p.eye[1], p.eye[2], p.centre[0], p.centre[1], p.centre[2], 0, 1, 0);
  }
  gl::MatrixMode(GL_MODELVIEW);
  gl::LoadMatrixd(m_orientation.data());
}

// Paints the window and the offscreen picture alike, so the viewport comes from the context's size
// and not from the window. If the context cannot be made current, nothing has been changed yet.
bool CKaratoolView::OnPaint(gl::Context& context) {
  if (!context.make_current()) return false;
  const gl::Size size = context.size();
  m_viewport[0] = size.width;
  m_viewport[1] = size.height;
  UpdatePickingMap();
  LoadState(size.width, size.height);
  DrawScene();
  DrawRubberBand();
  context.swap_buffers();
  return true;
}

// ---- scene, fitting, projection

void CKaratoolView::DrawScene() {
  // Holds the ids of the display lists called in this paint, in order.
  m_drawn.clear();
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_LIGHT0);
  gl::Enable(GL_LIGHT1);
  gl::PushMatrix();
  if (const CKaratoolDoc* doc = g_pDoc) {
    const double s = doc->m_scale;
    // Pan grows with the zoom: 50 units of pan move the model by 1 at scale 1 and by 2 at scale 2.
    // Y is negated because mouse coordinates run downwards. UpdatePickingMap repeats this and the
    // turns below, so a change here must be made there too.
    gl::Translated(doc->m_panX * s * 0.02, -doc->m_panY * s * 0.02, 0);
    gl::Rotated(doc->m_rotX, 1, 0, 0);
    gl::Rotated(doc->m_rotY, 0, 1, 0);
    gl::Rotated(doc->m_rotZ, 0, 0, 1);
    gl::Scaled(s, s, s);
    auto draw = [this](int id) {
      m_drawn.push_back(id);
      gl::call_list(id);
    };
    // During a drag one list stands in for the scene, and a model of kLargeModelFacets or more is
    // shown as its box to keep the movement quick.
    if (m_bLeftDown || m_bRightDown) {
      draw(g_nFacetCount >= kLargeModelFacets ? LIST_MODEL_BOX : LIST_MODEL);
    } else if (doc->m_bShowSimulation) {
      if (doc->m_bShowModel) draw(LIST_MODEL);
      draw(LIST_SIMULATION);
    } else {
      if (g_bShowFixture == 1) draw(LIST_FIXTURE);
      // The unwrapped model takes the place of the model when both are switched on.
      if (doc->m_bShowUnwrapped)
        draw(LIST_UNWRAPPED);
      else if (doc->m_bShowModel)
        draw(LIST_MODEL);
      if (doc->m_bShowToolpath) draw(doc->m_nToolpathList);
      if (doc->m_bShowStock) draw(g_bRectangularStock == 1 ? LIST_ENVELOPE : LIST_STOCK);
    }
    // The drawing and toolpaths are left out of a simulation, but stay visible during a drag
    // without one.
    if (!doc->m_bShowSimulation) DrawDrawing();
  }
  gl::PopMatrix();
}

// Sends the eight corners of the document's box through each fitted view's matrix, takes the
// extents of the results and widens them to the window's shape. Without a document the box is a
// small one around the origin.
void CKaratoolView::FitStandardViews() {
  double box[3][2] = {{0, 0}, {0, 0}, {0, 0}};
  if (const CKaratoolDoc* doc = g_pDoc) {
    box[0][0] = doc->m_minX, box[0][1] = doc->m_maxX;
    box[1][0] = doc->m_minY, box[1][1] = doc->m_maxY;
    box[2][0] = doc->m_minZ, box[2][1] = doc->m_maxZ;
  }
  for (auto& axis : box) {
    usable_axis(axis[0], axis[1]);
    // One percent is added on each side, so 0 to 100 becomes -1 to 101 and the model does not
    // touch the window's edge.
    const double margin = 0.01 * (axis[1] - axis[0]);
    axis[0] -= margin;
    axis[1] += margin;
  }
  // The limits start reversed so that the first corner taken replaces them.
  for (int i = 0; i < kFittedViewCount; ++i)
    g_StandardViews[static_cast<std::size_t>(i)].fitted = {99999, -99999, 99999, -99999, 99999, -99999};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose low or high in x, y and z: corner 5, binary 101,
    // is high x, low y, high z.
    const geo_point_3d p{box[0][corner & 1], box[1][(corner >> 1) & 1], box[2][(corner >> 2) & 1]};
    for (int i = 0; i < kFittedViewCount; ++i) {
      StandardViewRecord& r = g_StandardViews[static_cast<std::size_t>(i)];
      geo_point_3d t;
      geo_transform_point(&r.matrix, &p, &t);
      const auto skipped = [](double v) { return std::fabs(v + 999.999) < 0.0001; };
      // A corner with a transformed coordinate within 0.0001 of -999.999 does not count towards
      // the extents.
      if (skipped(t.x) || skipped(t.y) || skipped(t.z)) continue;
      ViewExtents& f = r.fitted;
      f.xmin = std::min(f.xmin, t.x), f.xmax = std::max(f.xmax, t.x);
      f.ymin = std::min(f.ymin, t.y), f.ymax = std::max(f.ymax, t.y);
      f.zmin = std::min(f.zmin, t.z), f.zmax = std::max(f.zmax, t.z);
    }
  }
  const double w = g_rcViewClient.width(), h = g_rcViewClient.height();
  for (int i = 0; i < kFittedViewCount; ++i) {
    StandardViewRecord& r = g_StandardViews[static_cast<std::size_t>(i)];
    ViewExtents& f = r.fitted;
    const double dx = f.xmax - f.xmin, dy = f.ymax - f.ymin;
    // A window without area keeps the model's own proportions.
    if (w > 0 && h > 0 && dx > 0 && dy > 0) {
      if (w / dx >= h / dy) {
        // The window is wider than the model, so x is widened evenly. For an 800 by 400 window and
        // a 100 by 100 model, grow is (800 * 100 / 400 - 100) / 2 = 50, giving a width of 200 and
        // the window's ratio of 2.
        const double grow = (w * dy / h - dx) / 2;
        f.xmin -= grow, f.xmax += grow;
      } else {
        const double grow = (h * dx / w - dy) / 2;
        // The window is taller in proportion, so the same is done for y.
        f.ymin -= grow, f.ymax += grow;
      }
    }
    r.current = f;
  }
}

void CKaratoolView::SetupViewProjection() {
  double d = 0;
  if (const CKaratoolDoc* doc = g_pDoc) {
    // d becomes the largest size or distance from zero along an axis. Non-finite values are passed
    // over so that they cannot spoil the eye position.
    for (double v : {doc->m_maxX - doc->m_minX, doc->m_maxY - doc->m_minY, doc->m_maxZ - doc->m_minZ,
                     std::fabs(doc->m_minX), std::fabs(doc->m_maxX), std::fabs(doc->m_minY), std::fabs(doc->m_maxY),
                     std::fabs(doc->m_minZ), std::fabs(doc->m_maxZ)})
      if (std::isfinite(v)) d = std::max(d, v);
  }
  const int type = std::clamp(g_nViewType, 0, kStandardViewCount - 1);
  const ViewExtents& e = g_StandardViews[static_cast<std::size_t>(type)].current;
  double w = e.xmax - e.xmin, h = e.ymax - e.ymin;
  // A record never fitted (or fitted to nothing) still gives a valid projection.
  if (!(w > 0) || !std::isfinite(w)) w = kEmptyAxisSide;
  if (!(h > 0) || !std::isfinite(h)) h = kEmptyAxisSide;
  const double cx = std::isfinite(e.xmin + e.xmax) ? (e.xmin + e.xmax) / 2 : 0;
  const double cy = std::isfinite(e.ymin + e.ymax) ? (e.ymin + e.ymax) / 2 : 0;
  // The eye lies well above the model: with d = 50 it is at 5001. The added 1 keeps it above zero
  // for an empty document.
  const double eyeZ = 100 * d + 1;
  // The point looked at must be below the eye, or the viewing direction would vanish or turn
  // round.
  const double zmin = std::isfinite(e.zmin) && e.zmin < eyeZ ? e.zmin : eyeZ - 1;
  // The eye takes the centre's x and y, so the limits are symmetric: extents of 10 to 30 give -10
  // to 10 with the eye at 20.
  m_projection = {false, -w / 2, w / 2, -h / 2, h / 2, {cx, cy, eyeZ}, {cx, cy, zmin}};
  // Callers that want to keep their orientation save it around this call.
  m_orientation = identity();
}

// ---- view commands

void CKaratoolView::ClearDragState() {
  m_bLeftDown = 0;
  m_bRightDown = 0;
}

// Other numbers are ignored and the old type stays. The projection does not change until
// SetupViewProjection runs.
void CKaratoolView::SetViewType(int type) {
  if (type >= 0 && type < kFittedViewCount) g_nViewType = type;
}

void CKaratoolView::RestoreFittedExtents(int type) {
  if (type < 0 || type >= kFittedViewCount) return;
  StandardViewRecord& r = g_StandardViews[static_cast<std::size_t>(type)];
  r.current = r.fitted;
}

// New factors are multiplied on the right, so a point is scaled first, then turned about Z, Y and
// X, and then meets the orientation that was there before.
void CKaratoolView::ApplyViewTransform(double rotX, double rotY, double rotZ, double scale) {
  Mat4 s = identity();
  s[0] = s[5] = s[10] = scale;
  m_orientation = multiply(multiply(multiply(multiply(m_orientation, rotation(0, rotX)), rotation(1, rotY)),
                                    rotation(2, rotZ)),
                           s);
}

void CKaratoolView::ResetDisplay() {
  m_orientation = identity();
  m_projection = Projection{};
}

void CKaratoolView::ZoomIn() {
  if (g_pDoc) g_pDoc->m_scale *= kZoomStep;
  Redraw();
}

void CKaratoolView::ZoomOut() {
  if (g_pDoc) g_pDoc->m_scale *= 0.8695652173913044;
  Redraw();
}

// ---- picking map

double PickingMap::Scale() const { return std::sqrt(std::fabs(axx * ayy - ayx * axy)); }

// Inverts the two-by-two part of ToDevice. With axx 2, ayy -2 and the origin at (100, 200), pixel
// (110, 190) gives (5, 5). An unusable map gives (0, 0), so callers test valid first.
geo_point_2d PickingMap::ToWorld(double px, double py) const {
  const double det = axx * ayy - ayx * axy;
  if (!valid || det == 0) return {0, 0};
  const double dx = px - ox, dy = py - oy;
  return {(dx * ayy - ayx * dy) / det, (axx * dy - axy * dx) / det};
}

void PickingMap::ToDevice(double x, double y, double& px, double& py) const {
  px = ox + axx * x + ayx * y;
  py = oy + axy * x + ayy * y;
}

void CKaratoolView::UpdatePickingMap() {
  // The model-view matrix of the paint: the orientation, then the document's pan,
  // turns and zoom (as DrawScene applies them).
  Mat4 mv = m_orientation;
  // Rebuilds in numbers what DrawScene tells OpenGL, so that picks meet what is on the screen.
  if (const CKaratoolDoc* doc = g_pDoc) {
    const double s = doc->m_scale;
    Mat4 t = identity();
    t[12] = doc->m_panX * s * 0.02;
    t[13] = -doc->m_panY * s * 0.02;
    Mat4 sc = identity();
    sc[0] = sc[5] = sc[10] = s;
    mv = multiply(multiply(multiply(multiply(multiply(mv, t), rotation(0, doc->m_rotX)), rotation(1, doc->m_rotY)),
                           rotation(2, doc->m_rotZ)),
                  sc);
  }
  const Projection& p = m_projection;
  // Before the first paint or resize there is no viewport, and the window's rectangle is used.
  const double w = m_viewport[0] > 0 ? m_viewport[0] : g_rcViewClient.width();
  const double h = m_viewport[1] > 0 ? m_viewport[1] : g_rcViewClient.height();
  // The eye looks down -z with y up, so the look-at is a shift by the eye's x and y.
  const double cx = p.identity ? 0 : p.eye[0], cy = p.identity ? 0 : p.eye[1];
  // Maps a point of the plane z = 0 to pixels, so the matrix's z column is not needed. Y is
  // measured from the top because pixel rows count downwards.
  auto device = [&](double x, double y, double& px, double& py) {
    const double ex = mv[0] * x + mv[4] * y + mv[12] - cx;
    const double ey = mv[1] * x + mv[5] * y + mv[13] - cy;
    px = (ex - p.left) / (p.right - p.left) * w;
    py = (p.top - ey) / (p.top - p.bottom) * h;
  };
  PickingMap m;
  double x1, y1, x2, y2;
  // The mapping is affine, so the images of the origin and of one unit along x and y define it
  // completely.
  device(0, 0, m.ox, m.oy);
  device(1, 0, x1, y1);
  device(0, 1, x2, y2);
  m.axx = x1 - m.ox, m.axy = y1 - m.oy;
  m.ayx = x2 - m.ox, m.ayy = y2 - m.oy;
  const double det = m.axx * m.ayy - m.ayx * m.axy;
  const double norms = std::hypot(m.axx, m.axy) * std::hypot(m.ayx, m.ayy);
  // The determinant divided by the two lengths is the sine of the angle between the drawn axes.
  // Near zero the plane is seen edge-on, a pixel no longer names one point, and picking is
  // switched off.
  m.valid = w > 0 && h > 0 && std::isfinite(det) && norms > 0 && std::fabs(det) > 1e-6 * norms;
  m_pick = m;
}

// ---- picking and selection

bool CKaratoolView::IsWindowStroke(const CStroke* stroke) const {
  return std::find(m_windowStrokes.begin(), m_windowStrokes.end(), stroke) != m_windowStrokes.end();
}

void CKaratoolView::ClearSelection() {
  m_selection.clear();
  // Strokes made by a window selection belong to the view and are deleted here. The selection is
  // emptied first, so it never holds a deleted stroke; strokes picked by a click are merely
  // dropped from it.
  for (CStroke* s : m_windowStrokes) DeleteBorrowingStroke(s);
  m_windowStrokes.clear();
}

CStroke* CKaratoolView::TakeFirstSelected() {
  if (m_selection.empty()) return nullptr;
  CStroke* first = m_selection.front();
  m_selection.remove(first);
  // Once off m_windowStrokes, a stroke is no longer deleted by ClearSelection, so a window stroke
  // passes to the caller. If it is still selected a second time, the view keeps it.
  if (std::find(m_selection.begin(), m_selection.end(), first) == m_selection.end()) m_windowStrokes.remove(first);
  return first;
}

// Returns 1 when a stroke was added or taken away and 0 otherwise. The left button's handler
// finishes a single-pick command only on a 1.
int CKaratoolView::PickAt(int x, int y) {
  const CKaratoolDoc* doc = g_pDoc;
  if (!doc) return 0;
  CStroke* found = nullptr;
  if (m_pick.valid) {
    const geo_point_2d w = DeviceToWorld(x, y);
    found = doc->FindStrokeAt(w.x, w.y, m_pick.Scale());
  }
  if (!found) {
    // A click that meets no stroke starts a selection rectangle with both corners at the click.
    m_bWindowSelect = 1;
    m_anchor[0] = m_lastCorner[0] = x;
    m_anchor[1] = m_lastCorner[1] = y;
    return 0;
  }
  if (found->m_nGroup != 0 && g_bNoGroupedPicks == 1) return 0;
  // A second click on a selected stroke removes it again.
  if (!m_selection.remove(found)) m_selection.push_back(found);
  return 1;
}

void CKaratoolView::SetCursor(int cursor) {
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  if (m_setCursor) m_setCursor(cursor);
}

// ---- view commands

void CKaratoolView::BeginViewCommand(const char* prompt, int noGroupedPicks, int command, int multiSelect) {
  // A command started while another runs takes over its selection mode; the prompt to
  // come back to stays the one from before the first.
  const bool running = m_bSelectionMode != 0;
  // Strokes, a rectangle or a waiting point left by an earlier command must not reach the new one.
  ClearSelection();
  m_bWindowSelect = 0;
  m_bPointPending = 0;
  m_bStartPicked = m_bEntryPicked = 0;
  m_bSelectionMode = 1;
  g_bNoGroupedPicks = noGroupedPicks;
  g_nViewCommand = command;
  g_bMultiSelect = multiSelect;
  if (g_pCommandBar) {
    if (!running) g_szCommandPrompt = g_pCommandBar->Prompt().substr(0, 255);
    g_pCommandBar->SetPrompt(prompt);
  }
  SetCursor(kSelectionCursor);
}

// With saveText false the prompt saved earlier is kept, so ending the command returns to that one
// and not to an intermediate text.
void CKaratoolView::PromptForPoint(const char* prompt, bool saveText) {
  m_bPointPending = 1;
  if (g_pCommandBar) {
    if (saveText) g_szCommandPrompt = g_pCommandBar->Prompt().substr(0, 255);
    g_pCommandBar->SetPrompt(prompt);
    g_pCommandBar->FocusEdit();
  }
  SetCursor(ui::cursor::cross);
}

// The selection and the rectangle are not touched here; callers that cancel clear them before the
// call, so the redraw at the end no longer shows them.
void CKaratoolView::EndViewCommand() {
  m_bSelectionMode = 0;
  m_bPointPending = 0;
  m_bStartPicked = m_bEntryPicked = 0;
  g_nViewCommand = VIEWCMD_NONE;
  SetCursor(ui::cursor::arrow);
  if (g_pCommandBar) g_pCommandBar->SetPrompt(g_szCommandPrompt);
  Redraw();
}

void CKaratoolView::FinishViewCommand(unsigned /*flags*/, int x, int y) {
  // Nothing happens without a selection. The handler may end the command or ask for a point, so
  // callers look at the flags again afterwards.
  if (m_bSelectionMode && !m_selection.empty() && m_finish) m_finish(x, y);
}

bool CKaratoolView::OnTypedPoint() {
  // With no point awaited the input is not consumed, and false tells the caller so.
  if (!m_bPointPending) return false;
  const std::string text = g_pCommandBar ? g_pCommandBar->EditText().substr(0, 255) : std::string();
  // x, then y after the first comma, z after the second; a missing part reads as 0.
  double v[3] = {0, 0, 0};
  std::size_t from = 0;
  for (int i = 0; i < 3 && from <= text.size(); ++i) {
    const std::size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    // Text after a number is ignored and an unreadable part gives 0: "10,,5" becomes 10, 0, 5 and
    // "12mm" becomes 12.
    v[i] = end != part.c_str() && std::isfinite(value) ? value : 0.0;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  g_ptPicked = {v[0], v[1], v[2]};
  // Cleared before the finish runs, so that the finish can ask for another point and have its
  // request stand.
  m_bPointPending = 0;
  FinishViewCommand(0, 0, 0);
  return true;
}

// ---- mouse and keys

void CKaratoolView::OnLButtonDown(int x, int y, unsigned keys) {
  // A view command may have changed the projection since the last paint.
  UpdatePickingMap();
  if (m_bWindowSelect) {
    // The release of the last rectangle was never seen: start it again here.
    m_anchor[0] = m_lastCorner[0] = x;
    m_anchor[1] = m_lastCorner[1] = y;
    m_bSelectionMode = 0;
  } else if (m_bSelectionMode && !m_bPointPending) {
    // A command for one stroke finishes on the first pick. With g_bMultiSelect set, strokes gather
    // until the right button is pressed.
    if (PickAt(x, y) == 1 && m_selection.size() == 1 && g_bMultiSelect == 0) FinishViewCommand(keys, x, y);
    Redraw();
  }
  m_lastLeft[0] = x;
  m_lastLeft[1] = y;
  m_bLeftDown = 1;
}

void CKaratoolView::OnLButtonUp(int x, int y, unsigned keys) {
  UpdatePickingMap();
  m_release[0] = x;
  m_release[1] = y;
  if (m_bWindowSelect) {
    m_bWindowSelect = 0;
    if (g_pDoc && m_pick.valid) {
      StrokeList found;
      g_pDoc->SelectInWindow(DeviceToWorld(m_anchor[0], m_anchor[1]), DeviceToWorld(x, y), found);
      for (CStroke* s : found) {
        // A stroke goes into both lists: the first makes it selected, the second makes the view
        // delete it later. Earlier picks stay, as the selection is not cleared.
        m_selection.push_back(s);
        m_windowStrokes.push_back(s);
      }
    }
  } else if (m_bPointPending && m_pick.valid) {
    const geo_point_2d w = DeviceToWorld(x, y);
    // The picking map covers just the plane z = 0, so a clicked point has no height, unlike a
    // typed one.
    g_ptPicked = {w.x, w.y, 0};
    m_bPointPending = 0;
    FinishViewCommand(keys, x, y);
  }
  m_bLeftDown = 0;
  Redraw();
}

void CKaratoolView::OnRButtonDown(int x, int y, unsigned keys) {
  // Both flags are read before the finish, which may change them.
  const bool pendingBefore = m_bPointPending != 0;
  const bool running = m_bSelectionMode != 0;
  FinishViewCommand(keys, x, y);
  // A profile's finish that asked for a point (or waits for one) keeps the command.
  if (running && m_bSelectionMode && (m_bPointPending || pendingBefore)) return;
  m_lastRight[0] = x;
  m_lastRight[1] = y;
  // Reached when no point is being asked for, so the press can start a zoom drag.
  m_bRightDown = 1;
}

void CKaratoolView::OnRButtonUp(int /*x*/, int /*y*/, unsigned /*keys*/) {
  m_bRightDown = 0;
  Redraw();
}

void CKaratoolView::OnMouseMove(int x, int y, unsigned keys) {
  if (m_bPointPending)
    SetCursor(ui::cursor::cross);
  else if (m_bSelectionMode)
    SetCursor(kSelectionCursor);
  else if (m_bWindowSelect)
    SetCursor(ui::cursor::cross);
  if (keys != 0 && m_bWindowSelect) {
    // The rubber band follows; the model stays as it is.
    m_lastCorner[0] = x;
    m_lastCorner[1] = y;
    Redraw();
    return;
  }
  CKaratoolDoc* doc = g_pDoc;
  if (!doc) return;
  const bool left = keys & viewkey::left, right = keys & viewkey::right;
  const bool ctrl = keys & viewkey::control, shift = keys & viewkey::shift;
  if (left && !right) {
    if (ctrl) return;
    if (shift) {
      // Half a degree per pixel: 20 pixels to the right add 10 to the angle. Shift turns about Y
      // in place of X and Z.
      doc->m_rotY -= (m_lastLeft[0] - x) / 2;
    } else {
      doc->m_rotZ -= (m_lastLeft[0] - x) / 2;
      doc->m_rotX -= (m_lastLeft[1] - y) / 2;
    }
    m_lastLeft[0] = x;
    m_lastLeft[1] = y;
    Redraw();
  } else if (left && right) {
    // With both buttons down the start comes from m_lastLeft, which each step renews so that the
    // next one adds just its own distance.
    doc->m_panX -= m_lastLeft[0] - x;
    doc->m_panY -= m_lastLeft[1] - y;
    m_lastLeft[0] = x;
    m_lastLeft[1] = y;
    Redraw();
  } else if (right) {
    // One zoom step per mouse message, however far the mouse moved; moving up enlarges.
    doc->m_scale *= y < m_lastRight[1] ? kZoomStep : 0.8695652173913044;
    m_lastRight[0] = x;
    m_lastRight[1] = y;
    Redraw();
  }
}

void CKaratoolView::CancelViewCommand() {
  ClearSelection();
  m_bWindowSelect = 0;
  if (m_bSelectionMode || m_bPointPending) EndViewCommand();
}

void CKaratoolView::OnKeyDown(int key) {
  if (key == viewcode::shift) m_bShiftDown = 1;
  if (key == viewcode::control) m_bCtrlDown = 1;
  if (key == viewcode::escape) {
    // Emptied before EndViewCommand, whose redraw would otherwise still show the strokes as
    // selected.
    ClearSelection();
    m_bWindowSelect = 0;
    EndViewCommand();
  }
}

void CKaratoolView::OnKeyUp(int key) {
  if (key == viewcode::shift) m_bShiftDown = 0;
  if (key == viewcode::control) m_bCtrlDown = 0;
}

// ---- the drawing, the selection, the toolpaths and the rubber band

void CKaratoolView::DrawDrawing() {
  const CKaratoolDoc* doc = g_pDoc;
  if (!doc) return;
  std::unordered_set<const CStroke*> picked;
  std::unordered_set<const CEntity*> pickedEntities;
  for (const CStroke* s : m_selection) {
    picked.insert(s);
    // A window stroke is not itself in the document's geometry, so its entities are marked one by
    // one and found again when the document's strokes are drawn.
    if (IsWindowStroke(s))
      for (const CEntity* e : s->m_entities) pickedEntities.insert(e);
  }
  // Chords a fraction of a pixel from the arc.
  const double scale = m_pick.valid ? m_pick.Scale() : 0;
  // A quarter of a pixel in model units: at 5 pixels per unit this is 0.05. Without a usable map a
  // fixed 0.01 is taken.
  const double tolerance = scale > 0 ? 0.25 / scale : 0.01;
  // Lighting is off so that the colours below appear as given.
  gl::Disable(GL_LIGHTING);
  auto line_strip = [](const std::vector<geo_point_3d>& run) {
    gl::Begin(GL_LINE_STRIP);
    for (const geo_point_3d& p : run) gl::Vertex3d(p.x, p.y, p.z);
    gl::End();
  };
  std::vector<geo_point_3d> points;
  for (const CStroke* s : doc->m_geometry) {
    // Strokes that begin with a facet are passed over; the model has its own display list.
    if (s->m_entities.empty() || s->m_entities.front()->m_kind == ENTITY_FACET) continue;
    const bool wholeStroke = picked.count(s) != 0;
    for (const CEntity* e : s->m_entities) {
      if (wholeStroke || pickedEntities.count(e)) {
        gl::Color3f(kSelectedRgb[0], kSelectedRgb[1], kSelectedRgb[2]);
      } else {
        // Red is the lowest byte, then green, then blue, so 0x0000FF is pure red.
        const std::uint32_t c = static_cast<std::uint32_t>(e->m_color);
        gl::Color3f((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
      }
      points.clear();
      if (e->m_kind == ENTITY_LINE) {
        points.push_back(e->m_line.start);
        points.push_back(e->m_line.end);
      } else if (e->m_kind == ENTITY_ARC) {
        points.push_back({e->m_arc.start.x, e->m_arc.start.y, 0});
        AppendArcPoints(*e, 0, tolerance, points);
      }
      line_strip(points);
    }
  }
  // The toolpaths over everything: a profile runs below the line it follows.
  gl::Disable(GL_DEPTH_TEST);
  gl::Color3f(kToolpathRgb[0], kToolpathRgb[1], kToolpathRgb[2]);
  for (const COperation* op : doc->m_operations)
    for (const CStroke* s : op->m_strokes)
      for (const auto& run : StrokeRuns(*s, tolerance)) line_strip(run);
  // Depth test and lighting go back on here because the rest of the scene expects them.
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_LIGHTING);
}

void CKaratoolView::DrawRubberBand() {
  if (!m_bWindowSelect || m_viewport[0] <= 0 || m_viewport[1] <= 0) return;
  // In pixels over the scene, black.
  gl::MatrixMode(GL_PROJECTION);
  // Both matrices are saved and restored around the rectangle, so the scene's projection survives.
  gl::PushMatrix();
  gl::LoadIdentity();
  // Bottom is the height and top is 0, which makes y run downwards as in the mouse coordinates of
  // the corners.
  gl::Ortho(0, m_viewport[0], m_viewport[1], 0, -1, 1);
  gl::MatrixMode(GL_MODELVIEW);
  gl::PushMatrix();
  gl::LoadIdentity();
  gl::Disable(GL_LIGHTING);
  gl::Disable(GL_DEPTH_TEST);
  gl::Color3f(0, 0, 0);
  gl::Begin(GL_LINE_LOOP);
  // Half a pixel is added to draw through pixel centres, which keeps the one-pixel lines from
  // falling between two rows.
  gl::Vertex3d(m_anchor[0] + 0.5, m_anchor[1] + 0.5, 0);
  gl::Vertex3d(m_lastCorner[0] + 0.5, m_anchor[1] + 0.5, 0);
  gl::Vertex3d(m_lastCorner[0] + 0.5, m_lastCorner[1] + 0.5, 0);
  gl::Vertex3d(m_anchor[0] + 0.5, m_lastCorner[1] + 0.5, 0);
  gl::End();
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_LIGHTING);
  gl::PopMatrix();
  gl::MatrixMode(GL_PROJECTION);
  gl::PopMatrix();
  gl::MatrixMode(GL_MODELVIEW);
}

// ---- commands

bool CKaratoolView::OnCommand(int id) {
  switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
      OnFilePrint();
      return true;
    case ID_FILE_PRINT_PREVIEW:
      OnFilePrintPreview();
      return true;
    // Bound to the view, doing nothing.
    case ID_VIEW_PAN:
      return true;
    default:
      // Ids in this table count as handled although nothing happens; for others false lets the
      // caller look elsewhere.
      return std::ranges::find(kCommandsWithoutAction, id) != std::end(kCommandsWithoutAction);
  }
}

std::optional<bool> CKaratoolView::CommandEnabled(int id) const {
  switch (id) {
    case ID_VIEW_UNDO:
    case ID_VIEW_REDO:
      return false;
    case ID_VIEW_PAN:
      return true;
    default:
      // No value means that the view has no opinion on this command.
      return std::nullopt;
  }
}

// ---- printing

ViewImage CKaratoolView::RenderImage(int width, int height) {
  ViewImage image;
  std::unique_ptr<gl::OffscreenContext> context = gl::OffscreenContext::create(width, height);
  // A failure returns an empty image, which PrintImage recognises by its missing pixels. Nothing
  // has been changed at this point.
  if (!context) return image;
  gl::Context* previous = gl::current_context();
  // The picture is fitted to its own size; the window's fitting comes back after.
  const auto records = g_StandardViews;
  const ViewRect client = g_rcViewClient;
  const Projection projection = m_projection;
  const Mat4 orientation = m_orientation;
  // The fitting takes its proportions from this rectangle, so the picture's size stands in for the
  // window's during the render.
  g_rcViewClient = {0, 0, width, height};
  FitStandardViews();
  SetupViewProjection();
  // Keeps the user's orientation in the picture. As this is the value from before, it needs no
  // restoring below.
  m_orientation = orientation;
  if (OnPaint(*context)) {
    image.rgba = context->read_pixels();
    if (!image.rgba.empty()) image.width = width, image.height = height;
  }
  // The offscreen context is released first, and then the one that was current before is made
  // current again.
  context.reset();
  g_StandardViews = records;
  g_rcViewClient = client;
  m_projection = projection;
  if (previous) previous->make_current();
  return image;
}

bool CKaratoolView::PrintImage(bool preview) {
  if (!m_print) return false;
  int w = g_rcViewClient.width(), h = g_rcViewClient.height();
  // A window without area gives no proportions, so 4 to 3 is used.
  if (w <= 0 || h <= 0) w = 4, h = 3;
  // An 800 by 600 window gives a factor of 3 and a picture of 2400 by 1800. The short side is held
  // to at least 1 pixel, as a very narrow window could round to 0.
  const double k = static_cast<double>(kPrintLongSide) / std::max(w, h);
  const ViewImage image = RenderImage(std::max(1, static_cast<int>(std::lround(w * k))),
                                      std::max(1, static_cast<int>(std::lround(h * k))));
  if (image.rgba.empty()) return false;
  return m_print(image, preview);
}

bool CKaratoolView::OnFilePrint() { return PrintImage(false); }
bool CKaratoolView::OnFilePrintPreview() { return PrintImage(true); }
