// The G-code emitters: they write the toolpath of one wizard pass into the open NC file
// as motion blocks. Four dialects share one plan and differ in the point mapping, the
// words written and the start and end blocks; each dialect is one row (`NcDialect`):
//   3-axis   X Y Z; short XY moves may be split into an X line and a Y line
//   rotary   X Z A, A = y / stock radius in degrees plus the start angle; a clock-hour
//            window of angles runs at its own feed
//   flipped  side 2 of a ring face: the point turned half round about X and Y, then
//            wrapped onto the stock cylinder
//   wrapped  side 1 of a ring face: the point wrapped onto the stock cylinder
//
// The emitters read the machine settings the NC writer took from the configuration
// (g_post.machine), the post settings of the job dialog (g_post.settings), the working
// unit and the wizard globals. The stored points are never changed.
//
// Output is buffered: lines are formatted straight into a block that is written to the
// file when full and at the end of the pass; nothing is allocated per point. Lines end
// with CR LF, as everything in an NC file.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "model/raster_point.h"
#include "post/machine_list.h"
#include "model/tool_record.h"

class CKaratoolDoc;
struct MeshOperation;
struct NcPointFrame;

// Which program the post-processor runs in. The plug-in writes no word delimiter
// inside motion lines, does no short-move splitting, takes every "Delimiter" text as it
// stands, reads no short-move keys and speaks English.
enum class PostFlavour { Program, PlugIn };

// What the NC writer keeps of the machine configuration for the emitters.
struct NcMachine {
  std::string wordDelimiter;  // g_szWordDelimiter
  std::array<std::string, 4> axisLetters{"X", "Y", "Z", "A"};
  std::array<double, 4> axisMultipliers{1.0, 1.0, 1.0, 1.0};
  int useCoolant = 0;            // g_bUseCoolant
  int trapShortXYMoves = 0;      // g_bTrapShortXYMoves
  double shortXYMoveSize = 1.0;  // g_dShortXYMoveSize
  double clearanceZ = 0;         // g_dClearanceZ
  std::FILE* ncFile = nullptr;   // g_ncFile, while writing
};

// The post settings of the job dialog; they live for the program's run, no file.
struct PostSettings {
  double plungeFeedPct = 10;     // g_dPlungeFeedPct
  double fullDepthFeedPct = 10;  // g_dFullDepthFeedPct
  double rotaryFeedPct = 100;    // g_dRotaryFeedPct
  double fromHour = 0;           // g_dFromHour
  double toHour = 12;            // g_dToHour
};

// The last written point, before multipliers: x, y (the rotary dialect keeps A here), z.
struct NcPoint {
  double x = 0, y = 0, z = 0;
};

struct PostState {
  PostFlavour flavour = PostFlavour::Program;
  std::array<PostEntry, kPostListRows> postList;  // g_postList: the machine list
  NcMachine machine;
  PostSettings settings;
  NcPoint lastPoint;       // g_lastPoint
  int feedWritten = 0;     // g_bFeedWritten
  bool coolantOn = false;  // the last pass left the coolant running (M08 and no M09 after it)
  void reset() { *this = PostState{}; }
};

extern PostState g_post;

// Puts the post state back as the program starts (g_post.reset()): no machine list, the
// job dialog's settings at their start values, no NC file.
void ResetPostState();

// The globals under their established names.
extern std::string& g_szWordDelimiter;
extern int& g_bUseCoolant;
extern int& g_bTrapShortXYMoves;
extern double& g_dShortXYMoveSize;
extern double& g_dClearanceZ;
extern std::FILE*& g_ncFile;
extern double& g_dPlungeFeedPct;
extern double& g_dFullDepthFeedPct;
extern double& g_dRotaryFeedPct;
extern double& g_dFromHour;
extern double& g_dToHour;
extern NcPoint& g_lastPoint;
extern int& g_bFeedWritten;

// The four feeds of a pass.
struct PassFeeds {
  double plunge = 0;     // POINT_LEVEL_START, and the plunge of the start blocks
  double fullDepth = 0;  // POINT_FIRST_ROW
  double window = 0;     // POINT_IN_WINDOW (rotary clock-hour window)
  double cut = 0;        // every other kind
  double for_kind(int kind) const {
    switch (kind) {
      case POINT_LEVEL_START:
        return plunge;
      case POINT_FIRST_ROW:
        return fullDepth;
      case POINT_IN_WINDOW:
        return window;
      default:
        return cut;
    }
  }
};

// The axes a dialect's moves write: X Y Z, or X Z A with the point's y as the A angle
// (three decimals); with A the start blocks turn A before lowering Z.
enum class NcAxes { Xyz, Xza };

// How a pass ends: a rapid at the clearance height above the last point (M09 after
// pass 1); a rapid to the clearance height, then A back to 0 after pass 0 (M09 after
// pass 1); a rapid to the clearance height, which becomes the last Z (M09 after both).
enum class NcPassEnd { AboveLastPoint, ClearanceThenAngleZero, Clearance };

// Where the NC writer leaves a pass it writes in the document: the toolpath point slot
// (m_toolpathPoints) and the work slot that holds its operation and tool.
struct NcPassSlots {
  int points;
  MeshOperation CKaratoolDoc::*work;
};

// One post dialect: everything the emitter and the writer need to know of it. The rows
// are the four static members; a new dialect is a new row.
struct NcDialect {
  // The written axes of a stored point; may turn a POINT_CUT into POINT_IN_WINDOW (the rotary window).
  NcPoint (*map)(const RasterPoint& point, int& kind, const NcPointFrame& frame);
  NcAxes axes;
  bool usesStockRadius;   // the mapping divides by the stock radius
  bool feedDelimiter;     // the word delimiter follows the feed word
  bool splitsShortMoves;  // short XY moves may be split (in the program, when configured)
  NcPassEnd end;
  std::array<NcPassSlots, 2> passSlots;  // of pass 0 (roughing) and pass 1 (finishing)

  static const NcDialect Xyz, Rotary, Flipped, Wrapped;
};

// Feed rate of a tool in the working unit: by its feed mode (per tooth, revolution,
// minute, second) from the feed text, the speed text read as a whole number and the
// flutes, converted between inch and millimetre feeds when the tool's unit is not the
// working unit (`units`: 0 inch, 1 millimetre).
double ToolFeedRate(const ToolRecord& tool, int units);
// The four feeds of a pass with `tool`, from the post settings' percentages.
PassFeeds ComputePassFeeds(const ToolRecord& tool);

// Writes one pass in a dialect: `pass` 0 or 1 (roughing or finishing; it decides some
// end blocks), `stockRadius` the document's stock radius. Nothing is written when the
// list is missing or empty. False when writing to the file failed.
bool EmitPass(std::FILE* file, const NcDialect& dialect, int pass, const RasterPointList* points,
              const ToolRecord& tool, double stockRadius);
// The highest Z the dialect writes for the points (before the Z multiplier), as
// EmitPass would write them; -infinity for no points.
double PassHighestZ(const NcDialect& dialect, const RasterPointList& points, double stockRadius);
