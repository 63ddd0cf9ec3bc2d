// The fields of the placement and stock steps, as the steps bind them to their
// controls. The shared functions read and write these; a step view copies them to
// its controls and back (and shows, hides or enables controls by the flags).
#pragma once

#include <string>

// Labels of the stock fields (string table 668 to 676).
inline constexpr const char* kLabelLengthX = "Lunghezza(X):";
inline constexpr const char* kLabelWidthY = "Larghezza(Y):";
inline constexpr const char* kLabelLengthZ = "Lunghezza(Z):";
inline constexpr const char* kLabelMaxDiameter = "Diametro max.:";
inline constexpr const char* kLabelThickness = "Spessore:";
inline constexpr const char* kLabelMinDiameter = "Diametro min.:";
inline constexpr const char* kLabelOffsetX = "Offset X:";

// Step 2: turn, move or scale.
enum PlacementMode : int { PLACE_TURN = 0, PLACE_MOVE = 1, PLACE_SCALE = 2 };

struct PlacementForm {
  std::string x = "90.0", y = "90.0", z = "90.0";
  int mode = PLACE_TURN;
  std::string xLabel = "Asse X";
  int nonUniform = 0;             // "Scala non uniforme"
  unsigned char heightTaken = 0;  // the height range was taken by a Next
  // Controls.
  bool centreEnabled = false;    // "Centra modello"
  bool yzEnabled = true;         // the Y and Z rows
  bool nonUniformShown = false;  // "Scala non uniforme"
};

// Step 4: block or cylinder of 3-D and rotary milling.
struct BlockStockForm {
  std::string label1, label2, label3;
  std::string height, length, width, baseHeight = "0.0";
  int rectangular = 1;
  int cutToBoundary = 1;
  // Controls.
  bool depthShown = true;           // 359, 355 to 357, 360, 358
  bool baseEnabled = false;         // 360, 358 (with "Lavora sino a valore")
  bool heightShown = true;          // 350, 351
  bool rectangularShown = true;     // 398 "Usa grezzo rettangolare"
  bool advancedShown = true;        // 457 "Avanzati"
  bool cutToBoundaryShown = false;  // 503 stays hidden
};

// Step 14: tube stock of ring milling, rotary only.
struct TubeStockForm {
  std::string margin, outerDiameter, thickness, tubeDiameter;
  int useSupports = 0;
  std::string supportWidth = "3.0", supportThickness = "0.75", angle = "30.0", count = "6.0", innerDiameter = "19.0";
  // Controls: the support fields and "Applica".
  bool supportsEnabled = false;
};

// Step 11: two-sided ring stock.
struct RingStockForm {
  std::string label1, label2, label3;
  std::string height, length, width;
  int rectangular = 0;
  std::string supportWidth = "2.0", supportThickness = "1.0";
  int coreAndSupports = 0;
  std::string angle = "0.0", count = "6.0";
  std::string coreFileName;
  int noCore = 0;
  std::string innerDiameter = "10.0";
  int showFixture = 0;
  int splitInTwo = 0;
  int applied = 0;
  int fixtureLoaded = 0;
  // Controls.
  std::string coreCheckText;
  bool heightShown = true;  // 350, 351
  bool noCoreShown = true;  // 472
  bool noCoreEnabled = false;
  bool coreFileEnabled = false;  // 437, 438
  bool countEnabled = false;     // 406 to 409
  bool supportsEnabled = false;  // 401 to 404, 410, 412
  bool splitShown = false;       // 494
  bool nextEnabled = true;
};

// What the calculation step shows of the stock: its safe-height text and groups.
struct CalculationFields {
  std::string safeHeight;
  bool zZeroShown = true;         // 386, 387, 377, 378, 380
  bool angleFieldsShown = false;  // table picture, angles, table radius
};
