/*
 * Holds the wizard's message texts in two languages and the conversions between field text and
 * numbers. The two tables fill the same struct, so shared step code can work with either one and
 * never needs to know which program it runs in. Reading comes in a strict form, which reports bad
 * input as an empty optional, and a lenient form, which yields a number for any text. Writing uses
 * one fixed format with four decimals.
 */
#include "wizard/wizard_program.h"

#include <cmath>

#include "platform/win/numbers.h"

// The placeholders are filled by position, so their order and types are a contract with the code
// that formats each text: a translation may reword a sentence but not reorder them. In
// stockOffsetOutOfBounds the minus sign is part of the text, so a limit of 50 is passed as 50 both
// times and shows as -50.000 and 50.000.
const WizardProgram kKaratoolWizard{
    .noFileChosen = "Nessun file selezionato...",
    .convertToInches = "Convertire il modello in pollici?",
    .convertToMillimetres = "Convertire il modello in millimetri?",
    .notANumber = "Il valore \"%s\" non è un numero: il modello non è stato modificato.",
    .zeroScale = "Una scala di 0 non è ammessa: il modello non è stato scalato.",
    .centreCaption = "Avvertenza",
    .centreQuestion = "L'anello verrà centrato in X0Y0Z0.\\Questo spostamento non può essere annullato.\nProseguire?",
    .ringNotAligned =
        "Il modello non sembra correttamente ruotato.\nL'asse dell'anello deve coincidere con l'asse X "
        "(verde). Ruotare il modello.",
    .fixtureMissing = "Impossibile leggere il file dello staffaggio:\n%s",
    .modelFarFromOrigin =
        "Il modello si trova a %s dall'origine: la macchina dovrebbe spostarsi fin lì.\n"
        "Centrare il modello nel passo di posizionamento. Proseguire comunque?",
    .passesOutOfBounds = "Errore: \"Nr. di passate\" deve essere un numero intero da 1 a %d.",
    .toolDiameterOutOfBounds =
        "Errore: il diametro dell'utensile %d (\"%s\") deve essere maggiore di zero e al massimo %s.",
    .stepoverTooSmall = "Errore: la \"Passata laterale\" dell'utensile %d deve essere almeno %s.",
    .stepoverTooLarge =
        "Errore: la \"Passata laterale\" dell'utensile %d (%s) supera il diametro massimo di un utensile (%s).",
    .allowanceOutOfBounds = "Errore: il \"Sovramateriale\" deve essere un valore da 0 a %s.",
    .stepoverNotANumber = "Errore: la \"Passata laterale\" dell'utensile %d non è un numero.",
    .stockSizeOutOfBounds = "Errore: \"%s\" deve essere un numero maggiore di 0 e al massimo %.3f %s.",
    .stockOffsetOutOfBounds = "Errore: \"%s\" deve essere un numero tra -%.3f e %.3f %s.",
    .tubeOutOfBounds =
        "Errore: il \"Diametro tubo\" deve essere un numero maggiore del diametro esterno "
        "dell'anello (%s) e al massimo %s.",
    .tubeWallThin =
        "Il \"Diametro tubo\" (%s) lascia solo %s di materiale attorno all'anello (O.D. %s).\n"
        "Proseguire comunque?",
    .marginOutOfBounds = "Errore: il \"Margine\" deve essere un numero da 0 a %s.",
    .stockAroundThin =
        "\"%s\" (%s) lascia solo %s di materiale attorno al modello, meno del raggio dell'utensile (%s).\n"
        "Proseguire comunque?",
};

// Each text takes the same placeholders in the same order as its Italian counterpart. A member
// left out of either table still compiles and is just an empty text, so a new one has to be added
// to both.
const WizardProgram kPlugInWizard{
    .noFileChosen = "No file selected...",
    .convertToInches = "Convert the model to inches?",
    .convertToMillimetres = "Convert the model to millimeters?",
    .notANumber = "The value \"%s\" is not a number: the model was not changed.",
    .zeroScale = "A scale of 0 is not allowed: the model was not scaled.",
    .centreCaption = "Warning",
    .centreQuestion =
        "You are about to center the model about X0Y0Z0.\nThis move cannot be undone.\n\nDo you wish to "
        "continue!",
    .ringNotAligned =
        "The model does not seem to be rotated correctly.\nThe center of the ring should be inline with "
        "the\nX axis (green).  \n\nDo you want to rotate the model?",
    .fixtureMissing = "The fixture file could not be read:\n%s",
    .modelFarFromOrigin =
        "The model lies %s from the origin: the machine would have to travel there.\n"
        "Center the model in the placement step. Continue anyway?",
    .passesOutOfBounds = "Error: \"Number of Passes to Full Depth\" must be a whole number from 1 to %d.",
    .toolDiameterOutOfBounds = "Error: the diameter of tool %d (\"%s\") must be above zero and at most %s.",
    .stepoverTooSmall = "Error: the \"Stepover Distance\" of tool %d must be at least %s.",
    .stepoverTooLarge = "Error: the \"Stepover Distance\" of tool %d (%s) is larger than any tool (%s).",
    .allowanceOutOfBounds = "Error: the \"Leave Finish Stock Allowance\" must be a value from 0 to %s.",
    .stepoverNotANumber = "Error: the \"Stepover Distance\" of tool %d is not a number.",
    .stockSizeOutOfBounds = "Error: \"%s\" must be a number above 0 and at most %.3f %s.",
    .stockOffsetOutOfBounds = "Error: \"%s\" must be a number from -%.3f to %.3f %s.",
    .tubeOutOfBounds =
        "Error: the \"Ring Tube Diameter\" must be a number larger than the ring's O.D. (%s) and at most %s.",
    .tubeWallThin =
        "The \"Ring Tube Diameter\" (%s) leaves only %s of material around the ring (O.D. %s).\n"
        "Continue anyway?",
    .marginOutOfBounds = "Error: the \"Margin\" must be a number from 0 to %s.",
    .stockAroundThin =
        "\"%s\" (%s) leaves only %s of material around the model, less than the tool's radius (%s).\n"
        "Continue anyway?",
};

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// Takes "2.5 " as 2.5 but refuses "2.5mm" and "2.5 3". Zero and negative numbers pass, so range
// checks remain with the caller.
std::optional<double> ReadFieldNumber(std::string_view text) {
  std::size_t used = 0;
  const double value = win::parse_double(text, &used);
  // A count of zero tells text without a number apart from a typed 0. Infinity and NaN are refused
  // here because NaN makes every ordered comparison false and could slip through a later bounds
  // check.
  if (used == 0 || !std::isfinite(value)) return std::nullopt;
  // Scanning starts just after the number: for "2.5mm" used is 3, and the 'm' there ends in a
  // refusal.
  for (std::size_t i = used; i < text.size(); ++i)
    if (!blank(text[i])) return std::nullopt;
  return value;
}

// Without the count of characters used, trailing text goes unnoticed: "2.5mm" gives 2.5, and a
// result of 0 may mean either a typed 0 or no number.
double FieldValue(std::string_view text) { return win::parse_double(text); }

// Rounding makes this lossy: 1.23456 becomes "1.2346", and 0.00004 becomes "0.0000", which reads
// back as 0.
std::string FieldText(double value) { return win::format("%.4f", value); }
