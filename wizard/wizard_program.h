// What the machining wizard's shared logic needs to know about the program it runs
// in. The desktop program's side-bar steps and the plug-in's wizard pages call the
// same functions (the other headers of this folder); they differ only in the texts
// they show, which the program passes as a WizardProgram.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct WizardProgram {
  // Step 1's Next without a model.
  std::string_view noFileChosen;
  // The unit radios' question (Yes converts the model).
  std::string_view convertToInches;
  std::string_view convertToMillimetres;
  // A placement value that is not a number ("%s": the text), and a scale of 0.
  std::string_view notANumber;
  std::string_view zeroScale;
  // "Centra modello": caption and question.
  std::string_view centreCaption;
  std::string_view centreQuestion;
  // Ring milling with a ring whose axis is not X.
  std::string_view ringNotAligned;
  // The fixture file could not be read ("%s": its path).
  std::string_view fixtureMissing;
  // Step 1's Next with a model far from the origin ("%s": the distance); Yes goes on.
  std::string_view modelFarFromOrigin;
  // A tool step's Next with a value out of its bounds: the passes ("%d": the most),
  // a tool's diameter ("%d" the tool, "%s" its description, "%s" the most), a stepover
  // too small ("%d", "%s" the least) or too large ("%d", "%s" the value, "%s" the
  // most), the stock allowance ("%s" the most).
  std::string_view passesOutOfBounds;
  std::string_view toolDiameterOutOfBounds;
  std::string_view stepoverTooSmall;
  std::string_view stepoverTooLarge;
  std::string_view allowanceOutOfBounds;
  // A tool step's stepover that is not a number ("%d" the tool).
  std::string_view stepoverNotANumber;
  // A stock step's Next: a size ("%s" the field's label, "%.3f" the most, "%s" the
  // unit), the third field that may lie either way ("%s", "%.3f", "%.3f", "%s"), the
  // tube ("%s" the ring's O.D., "%s" the most), a thin wall around the ring (a
  // question: "%s" the tube, "%s" the wall, "%s" the ring's O.D.) and the margin ("%s"
  // the most).
  std::string_view stockSizeOutOfBounds;
  std::string_view stockOffsetOutOfBounds;
  std::string_view tubeOutOfBounds;
  std::string_view tubeWallThin;
  std::string_view marginOutOfBounds;
  // A block or cylinder stock leaving less metal around the model than the tool's
  // radius (a question: "%s" the field's label, "%s" its size, "%s" the metal, "%s" the
  // radius).
  std::string_view stockAroundThin;
};

// The desktop program's texts (Italian, its string table and its code).
extern const WizardProgram kKaratoolWizard;
// The plug-in's texts (English).
extern const WizardProgram kPlugInWizard;

// A number typed into a step's field: blanks around it are allowed, anything else
// that is not part of the number (or no number at all, or a value beyond any
// number) is refused.
std::optional<double> ReadFieldNumber(std::string_view text);
// A field's text as the steps read it when they take any text: the leading number,
// 0 when there is none.
double FieldValue(std::string_view text);
// "%.4f", the form of every number the steps write into a field.
std::string FieldText(double value);
