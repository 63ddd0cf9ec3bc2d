/*
 * Turns the stored raster points of a pass into NC lines and writes them to an open file. The
 * document's methods choose the point list and tool from a dialect row; EmitPass works out the
 * feeds, and PassWriter maps each point and writes the approach, the moves and the retract through
 * a buffer. Settings, machine data and the last position live in g_post, which has to be filled
 * before a pass starts. Ordinary moves name just the axes that changed, so their lines depend on
 * those before them. The bool handed back reports write failures.
 */
#include "post/nc_emitter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "kernel/geo_point.h"
#include "model/document.h"
#include "model/wizard_state.h"
#include "model/cam_settings.h"
#include "platform/win/numbers.h"

PostState g_post;

// These references are other names for members of g_post, not copies, so a change through either
// is seen by both. They are bound after g_post, which has to stay defined above them.
std::array<PostEntry, kPostListRows>& g_postList = g_post.postList;
std::string& g_szWordDelimiter = g_post.machine.wordDelimiter;
int& g_bUseCoolant = g_post.machine.useCoolant;
int& g_bTrapShortXYMoves = g_post.machine.trapShortXYMoves;
double& g_dShortXYMoveSize = g_post.machine.shortXYMoveSize;
double& g_dClearanceZ = g_post.machine.clearanceZ;
std::FILE*& g_ncFile = g_post.machine.ncFile;
double& g_dPlungeFeedPct = g_post.settings.plungeFeedPct;
double& g_dFullDepthFeedPct = g_post.settings.fullDepthFeedPct;
double& g_dRotaryFeedPct = g_post.settings.rotaryFeedPct;
double& g_dFromHour = g_post.settings.fromHour;
double& g_dToHour = g_post.settings.toHour;
NcPoint& g_lastPoint = g_post.lastPoint;
int& g_bFeedWritten = g_post.feedWritten;

void ResetPostState() { g_post.reset(); }

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;
constexpr double kMillimetreToInch = 0.03937007874015748;
constexpr double kInchToMillimetre = 25.4;
constexpr std::string_view kLineEnd = "\r\n";

// A block of output written to the file when full and at the end of a pass.
class NcOutput {
 public:
  explicit NcOutput(std::FILE* file) : file_(file) {}
  NcOutput(const NcOutput&) = delete;
  NcOutput& operator=(const NcOutput&) = delete;

  void put(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > kCapacity - used_) {
      // The buffered text goes out first, so that an oversized text written directly still lands
      // behind it.
      flush();
      if (text.size() > kCapacity) {
        write(text.data(), text.size());
        return;
      }
    }
    std::memcpy(buf_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  // The value as printf("%.<decimals>f") writes it.
  void put_fixed(double value, int decimals) {
    // Room is made before formatting, because the length of the number is not known until it has
    // been written.
    if (kCapacity - used_ < kNumberRoom) flush();
    used_ = static_cast<std::size_t>(win::format_fixed(buf_ + used_, buf_ + kCapacity, value, decimals) - buf_);
  }
  // False once a write failed; errno then says why, as the failed write set it.
  bool flush() {
    if (used_ > 0) write(buf_, used_);
    used_ = 0;
    // Other calls may have changed errno since the failure, so the saved value is put back for the
    // caller.
    if (!ok_) errno = error_;
    return ok_;
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  static constexpr std::size_t kNumberRoom = 400;  // the longest "%.4f" of any double

  void write(const char* data, std::size_t size) {
    // After the first failure nothing more is written, which leaves no gap in the file and keeps
    // the errno of that first failure.
    if (ok_ && std::fwrite(data, 1, size, file_) != size) {
      ok_ = false;
      error_ = errno;
    }
  }

  std::FILE* file_;
  std::size_t used_ = 0;
  bool ok_ = true;
  int error_ = 0;
  char buf_[kCapacity];
};

// An axis value differs from the last one written.
bool changed(double now, double last) { return std::fabs(now - last) > (std::fabs(last) + 1.0) * 1e-7; }

}  // namespace

// What the point mappings read, taken once per pass.
struct NcPointFrame {
  double zOrigin;     // subtracted from z by the 3-axis mapping
  double radius;      // the stock radius
  double startAngle;  // added to the rotary angle
  double lo, hi;      // the rotary clock-hour window, in degrees
  bool wideWindow;    // from hour after to hour: the window wraps past 0

  // From hour 9 to hour 3 gives lo 90 and hi 270, and the window wraps because 9 is larger than 3.
  // An angle of -10 becomes 350 and lies inside; 180 lies outside.
  bool in_window(double angle) const {
    if (angle < 0) angle += 360.0;
    return wideWindow ? (angle < lo || angle > hi) : (angle < lo && angle > hi);
  }
  // Here y is a length along the circumference and x the distance from the axis. With radius 2, a
  // y of pi is a quarter turn, which puts the point at (0, x). The radius must not be zero.
  NcPoint wrap(double x, double y, double z) const {
    const double angle = y / radius;
    return {x * std::cos(angle), x * std::sin(angle), z};
  }
};

namespace {

// Clock hours run against the angle at 30 degrees each, so hour 9 is 90 degrees and hour 3 is 270.
// The Z origin counts for one-sided 3D machining and is 0 otherwise.
NcPointFrame PassFrame(double stockRadius) {
  return {.zOrigin = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE ? g_dZOrigin : 0.0,
          .radius = stockRadius,
          .startAngle = g_dRotaryStartAngle,
          .lo = (12.0 - g_post.settings.fromHour) * 30.0,
          .hi = 360.0 - g_post.settings.toHour * 30.0,
          .wideWindow = g_post.settings.fromHour > g_post.settings.toHour};
}

NcPoint map_xyz(const RasterPoint& s, int&, const NcPointFrame& f) { return {s.x, s.y, s.z - f.zOrigin}; }

// The angle in degrees travels in the y of the result. A cutting point inside the window gets
// another kind, and PassWriter answers the change of kind with a new F word; other kinds stay as
// they are.
NcPoint map_rotary(const RasterPoint& s, int& kind, const NcPointFrame& f) {
  const double a = s.y / f.radius * kDegreesPerRadian + f.startAngle;
  if (kind == POINT_CUT && f.in_window(a)) kind = POINT_IN_WINDOW;
  return {s.x, a, s.z};
}

// Half a turn about X, then about Y, then wrapped.
NcPoint map_flipped(const RasterPoint& s, int&, const NcPointFrame& f) { return f.wrap(-s.x, -s.y, s.z); }

NcPoint map_wrapped(const RasterPoint& s, int&, const NcPointFrame& f) { return f.wrap(s.x, s.y, s.z); }

// Pointers to members let the constant rows below name an operation before there is a document;
// emit_from_slots applies them to one.
constexpr MeshOperation CKaratoolDoc::*kRoughSlot = &CKaratoolDoc::m_roughOp;
constexpr MeshOperation CKaratoolDoc::*kFinishSlot = &CKaratoolDoc::m_finishOp;
constexpr MeshOperation CKaratoolDoc::*kRotaryFinishSlot = &CKaratoolDoc::m_rotaryFinishOp;

}  // namespace

// The dialects, one row each. The work slots hold the pass's tool.
constinit const NcDialect NcDialect::Xyz{.map = map_xyz,
                                         .axes = NcAxes::Xyz,
                                         .usesStockRadius = false,
                                         .feedDelimiter = false,
                                         .splitsShortMoves = true,
                                         .end = NcPassEnd::AboveLastPoint,
                                         .passSlots = {{{2, kRoughSlot}, {1, kFinishSlot}}}};
constinit const NcDialect NcDialect::Rotary{.map = map_rotary,
                                            .axes = NcAxes::Xza,
                                            .usesStockRadius = true,
                                            .feedDelimiter = true,
                                            .splitsShortMoves = false,
                                            .end = NcPassEnd::ClearanceThenAngleZero,
                                            .passSlots = {{{8, kRoughSlot}, {7, kRotaryFinishSlot}}}};
constinit const NcDialect NcDialect::Flipped{.map = map_flipped,
                                             .axes = NcAxes::Xyz,
                                             .usesStockRadius = true,
                                             .feedDelimiter = true,
                                             .splitsShortMoves = false,
                                             .end = NcPassEnd::Clearance,
                                             .passSlots = {{{6, kRoughSlot}, {5, kFinishSlot}}}};
constinit const NcDialect NcDialect::Wrapped{.map = map_wrapped,
                                             .axes = NcAxes::Xyz,
                                             .usesStockRadius = true,
                                             .feedDelimiter = true,
                                             .splitsShortMoves = false,
                                             .end = NcPassEnd::Clearance,
                                             .passSlots = {{{4, kRoughSlot}, {3, kFinishSlot}}}};

namespace {

// One call of an emitter.
class PassWriter {
 public:
  // Members are initialised in the order of their declaration, so plugin_ has to stay declared
  // above delimiter_ and split_, which read it.
  PassWriter(NcOutput& out, const NcDialect& dialect, int pass, const PassFeeds& feeds, double stockRadius)
      : out_(out),
        dialect_(dialect),
        pass_(pass),
        feeds_(feeds),
        plugin_(g_post.flavour == PostFlavour::PlugIn),
        machine_(g_post.machine),
        // The plug-in writes no delimiter inside motion lines.
        delimiter_(plugin_ ? std::string_view{} : std::string_view(g_post.machine.wordDelimiter)),
        split_(dialect.splitsShortMoves && !plugin_ && g_post.machine.trapShortXYMoves == 1),
        frame_(PassFrame(stockRadius)) {}

  // The first point gives the approach, later ones a move or a split move. The points must not be
  // empty, since the retract is written in any case; EmitPass sees to that.
  void run(const RasterPointList& points) {
    g_bFeedWritten = 0;
    bool first = true;
    coolantOn_ = false;
    int previousKind = 0;
    for (const RasterPoint& stored : points) {
      // The mapping may change the kind, so it works on a copy and the stored point keeps its own.
      int kind = stored.kind;
      const NcPoint p = dialect_.map(stored, kind, frame_);
      if (first) {
        g_lastPoint = p;
        // The approach ends with the plunge feed, so the flag stays 0 and the next ordinary move
        // writes its own F word even when the kind is the same.
        g_bFeedWritten = 0;
        start_blocks(p);
        first = false;
      } else if (split_ && is_short_y_move(p)) {
        split_move(p, kind, previousKind);
      } else {
        move(p, kind, previousKind);
      }
      previousKind = kind;
    }
    end_blocks();
    g_post.coolantOn = coolantOn_;
  }

 private:
  // ---- Words
  std::string_view letter(int axis) const { return machine_.axisLetters[static_cast<std::size_t>(axis)]; }
  double multiplier(int axis) const { return machine_.axisMultipliers[static_cast<std::size_t>(axis)]; }
  void put(std::string_view text) { out_.put(text); }
  // Letter, value times the multiplier, delimiter.
  void word(int axis, double value, int decimals = 4) {
    put(letter(axis));
    out_.put_fixed(value * multiplier(axis), decimals);
    put(delimiter_);
    words_ = true;
  }
  void feed_word(int kind) {
    put("F");
    out_.put_fixed(feeds_.for_kind(kind), 2);
    if (dialect_.feedDelimiter) put(delimiter_);
    words_ = true;
  }
  // M08 goes into the first move of the pass after the approach, and no more than once per run.
  void coolant() {
    if (g_post.machine.useCoolant == 0 || coolantOn_) return;
    put("M08");
    coolantOn_ = true;
    words_ = true;
  }
  // A move in which no axis, feed or coolant word was needed leaves no blank line behind.
  void end_line() {
    if (words_) put(kLineEnd);
    words_ = false;
  }
  // "G0" or "G1" and the delimiter, then a letter and a value without multiplier.
  void block(std::string_view g, int axis, double value, int decimals = 4) {
    put(g);
    put(delimiter_);
    put(letter(axis));
    out_.put_fixed(value, decimals);
  }

  // ---- Blocks
  // "G0" at X and Y (times their multipliers) and the clearance height.
  void rapid_above(double x, double y) {
    block("G0", 0, x * multiplier(0));
    put(delimiter_);
    put(letter(1));
    out_.put_fixed(y * multiplier(1), 4);
    put(delimiter_);
    put(letter(2));
    out_.put_fixed(machine_.clearanceZ, 4);
    put(kLineEnd);
  }

  // The rotary approach puts X, the angle and the clearance height in separate blocks, the others
  // in one. G1 stays in force after the last block, which is why move lines carry no G word.
  void start_blocks(const NcPoint& p) {
    const double clearance = machine_.clearanceZ;
    if (dialect_.axes == NcAxes::Xza) {
      block("G0", 0, p.x * multiplier(0));
      put(delimiter_);
      put(letter(1));
      out_.put_fixed(0.0, 4);
      put(kLineEnd);
      block("G0", 3, p.y);
      put(kLineEnd);
      block("G0", 2, clearance);
      put(kLineEnd);
    } else {
      rapid_above(p.x, p.y);
    }
    block("G1", 2, p.z * multiplier(2));
    put(delimiter_);
    put("F");
    out_.put_fixed(feeds_.plunge, 2);
    put(kLineEnd);
  }

  void end_blocks() {
    const double clearance = machine_.clearanceZ;
    switch (dialect_.end) {
      case NcPassEnd::AboveLastPoint:
        rapid_above(g_lastPoint.x, g_lastPoint.y);
        // Pass 0 leaves the coolant running, and run then records that in g_post.coolantOn. The
        // rotary dialect does the same.
        if (pass_ == 1) coolant_off();
        break;
      case NcPassEnd::ClearanceThenAngleZero:
        block("G0", 2, clearance);
        put(kLineEnd);
        if (pass_ == 0) {
          block("G0", 3, 0.0, 3);
          put(kLineEnd);
          // Keeps the recorded position in step with the turn to angle zero just written.
          g_lastPoint.y = 0;
        } else {
          coolant_off();
        }
        break;
      case NcPassEnd::Clearance:
        block("G0", 2, clearance);
        put(kLineEnd);
        g_lastPoint.z = clearance;
        coolant_off();
        break;
    }
  }
  void coolant_off() {
    if (coolantOn_) put("M09\r\n");
    coolantOn_ = false;
  }

  // ---- Moves
  void move(const NcPoint& p, int kind, int previousKind) {
    const NcPoint& last = g_lastPoint;
    if (changed(p.x, last.x)) word(0, p.x);
    if (dialect_.axes == NcAxes::Xza) {
      if (changed(p.z, last.z)) word(2, p.z);
      if (changed(p.y, last.y)) word(3, p.y, 3);
    } else {
      if (changed(p.y, last.y)) word(1, p.y);
      if (changed(p.z, last.z)) word(2, p.z);
    }
    // The feed also stays in force on the control, so it is repeated just when the kind changes or
    // none has been written yet.
    if (g_bFeedWritten == 0 || kind != previousKind) feed_word(kind);
    coolant();
    g_bFeedWritten = 1;
    end_line();
    g_lastPoint = p;
  }

  // Z plays no part in the distance, and a move exactly as long as the limit is not short.
  bool is_short_y_move(const NcPoint& p) const {
    if (!changed(p.y, g_lastPoint.y)) return false;
    const geo_point_2d a{g_lastPoint.x, g_lastPoint.y}, b{p.x, p.y};
    return geo_distance_2d(&a, &b) < machine_.shortXYMoveSize;
  }

  // A short move with a change in Y: an X line, then a Y line.
  void split_move(const NcPoint& p, int kind, int previousKind) {
    const bool kindChanged = kind != previousKind;
    word(0, p.x);
    if (changed(p.z, g_lastPoint.z)) word(2, p.z);
    if (kindChanged) feed_word(kind);
    end_line();
    put(letter(1));
    out_.put_fixed(p.y * multiplier(1), 4);
    if (pass_ == 0) put(delimiter_);
    words_ = true;
    if (kindChanged) feed_word(kind);
    coolant();
    g_bFeedWritten = 1;
    end_line();
    g_lastPoint = p;
  }

  NcOutput& out_;
  const NcDialect& dialect_;
  const int pass_;
  const PassFeeds feeds_;
  const bool plugin_;
  const NcMachine& machine_;
  const std::string_view delimiter_;
  const bool split_;
  const NcPointFrame frame_;
  bool coolantOn_ = false;
  bool words_ = false;
};

}  // namespace

// At 0.002 per tooth, speed 3000 and 4 flutes the rate is 24. The result is then brought to the
// wanted units, 0 for inch and 1 for metric: a metric 254 becomes 10 in inches.
double ToolFeedRate(const ToolRecord& tool, int units) {
  const double feed = win::parse_double(ToolTextView(tool.feed));
  const double speed = win::parse_int(ToolTextView(tool.speed));
  double rate;
  switch (tool.feedMode) {
    case FEED_PER_TOOTH:
      rate = feed * speed * tool.flutes;
      break;
    case FEED_PER_REVOLUTION:
      rate = feed * speed;
      break;
    case FEED_PER_MINUTE:
      rate = feed;
      break;
    default:
      rate = feed * 60.0;
      break;
  }
  const bool toolMetric = tool.feedUnits != 0;
  if (units == 0 && toolMetric) rate *= kMillimetreToInch;
  if (units == 1 && !toolMetric) rate *= kInchToMillimetre;
  return rate;
}

// The settings are percentages of the tool's feed: with a feed of 20 and a plunge setting of 50
// the plunge feed is 10. Plain cutting uses the full feed.
PassFeeds ComputePassFeeds(const ToolRecord& tool) {
  const double feed = ToolFeedRate(tool, g_units);
  const PostSettings& s = g_post.settings;
  PassFeeds f;
  f.plunge = s.plungeFeedPct * feed * 0.01;
  f.fullDepth = s.fullDepthFeedPct * feed * 0.01;
  f.window = s.rotaryFeedPct * feed * 0.01;
  f.cut = feed;
  return f;
}

// A missing file or an empty pass counts as success and writes nothing. The file is flushed from
// the buffer but not closed, so several passes can follow one another in it.
bool EmitPass(std::FILE* file, const NcDialect& dialect, int pass, const RasterPointList* points,
              const ToolRecord& tool, double stockRadius) {
  if (!file || !points || points->empty()) return true;
  NcOutput out(file);
  PassWriter(out, dialect, pass, ComputePassFeeds(tool), stockRadius).run(*points);
  return out.flush();
}

// Uses the same frame and mapping as the emitter, so the height agrees with the Z values before
// their multiplier. An empty list gives minus infinity, which callers have to expect.
double PassHighestZ(const NcDialect& dialect, const RasterPointList& points, double stockRadius) {
  const NcPointFrame frame = PassFrame(stockRadius);
  double highest = -std::numeric_limits<double>::infinity();
  for (const RasterPoint& p : points) {
    int kind = p.kind;
    highest = std::max(highest, dialect.map(p, kind, frame).z);
  }
  return highest;
}

// ---- The document's emitters: the pass's point slot and work slot, from the dialect's row.

namespace {

// A pass other than 0 or 1 is accepted and writes nothing. So does a pass without a point list,
// because EmitPass takes the null pointer as an empty pass.
bool emit_from_slots(const CKaratoolDoc& doc, const NcDialect& dialect, std::FILE* file, int pass) {
  if (pass != 0 && pass != 1) return true;
  const NcPassSlots& at = dialect.passSlots[static_cast<std::size_t>(pass)];
  return EmitPass(file, dialect, pass, doc.m_toolpathPoints[static_cast<std::size_t>(at.points)].get(),
                  (doc.*at.work).tool, doc.m_stockRadius);
}

}  // namespace

bool CKaratoolDoc::EmitXyzPath(std::FILE* file, int pass) { return emit_from_slots(*this, NcDialect::Xyz, file, pass); }

bool CKaratoolDoc::EmitRotaryPath(std::FILE* file, int pass) {
  return emit_from_slots(*this, NcDialect::Rotary, file, pass);
}

bool CKaratoolDoc::EmitFlippedPath(std::FILE* file, int pass) {
  return emit_from_slots(*this, NcDialect::Flipped, file, pass);
}

bool CKaratoolDoc::EmitWrappedPath(std::FILE* file, int pass) {
  return emit_from_slots(*this, NcDialect::Wrapped, file, pass);
}
