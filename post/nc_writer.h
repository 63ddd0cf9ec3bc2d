// The NC file writer: turns a job list of wizard passes and macro sections into one NC
// program for a machine of the machine list.
//
//   1. the machine's configuration is read (machine_config.h) and checked: one that is
//      there but cannot be read, a multiplier of 0 or a non-number, a stock radius of 0
//      for the rotary and ring dialects, a feed of 0 or below and a pass with nothing
//      to cut are refused with a message before anything is written (a missing
//      configuration gives the defaults);
//   2. the user names the output file (DocumentHooks::ask_save_file);
//   3. the file is written through a temporary file: macro "start", then per job the
//      tool change ("tool" or "notool") and the emitter, or the job's macro section,
//      then "stop". Where the part must be held another way (the other side up for
//      the ring faces or front and back, the ring on the mandrel for the rotary passes
//      of a ring milled on its faces too), the spindle stops (M05, and M09 when the
//      coolant is still on) and a program stop (M00) tells the operator what to do;
//      the program starts on side 1, so a first pass of side 2 is preceded by the
//      turn. The first pass after a stop runs "tool" even with the same tool, to start
//      the spindle again. Every rapid of the file runs at one clearance height: the
//      document's, raised to the highest point a wizard pass cuts plus the start
//      distance where that is higher. A
//      macro error, or a pass that cannot be written, ends the run: the temporary
//      file is dropped (a file already there stays as it was), the user is told and
//      the writer returns false;
//   4. only when every byte was written and the file is in place: the file is handed to
//      NcWriterHooks::file_written (the step's list of created files), the follow-on
//      program of the configuration is started and "completed" is said.
//
// The caller loads the macro file before (LoadMacroFile); the writer frees it on every
// path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "post/nc_emitter.h"
#include "post/post_text.h"

// Jobs of one NC file.
inline constexpr int kMaxPostJobs = 20;
inline constexpr int kPostJobMacro = 9;

// One item of the job list.
struct PostJob {
  int kind = 0;                        // MeshOperationType 1 to 8, or kPostJobMacro
  MeshOperation* operation = nullptr;  // kinds 1 to 8: the wizard pass (points taken from it)
  RasterPath points;                   // kinds 1 to 8: the pass's points, as the step gave them
  std::string section;                 // kind 9: the macro section to run
};

inline constexpr PostText kNcCompleted{690, "Post processing completato!", "Post Processing Complete!"};
inline constexpr PostText kNcOpenFailed{0, "Impossibile aprire in scrittura il file NC:\n%s\n%s",
                                        "Can't open the NC file for writing:\n%s\n%s"};
inline constexpr PostText kNcWriteFailed{0, "Impossibile scrivere il file NC:\n%s\n%s\nIl file NC non è stato scritto.",
                                         "Can't write the NC file:\n%s\n%s\nNo NC file was written."};
inline constexpr PostText kNcConfigUnreadable{
    0, "Impossibile leggere la configurazione macchina:\n%s\n%s\nIl file NC non è stato scritto.",
    "Can't read the machine configuration:\n%s\n%s\nNo NC file was written."};
inline constexpr PostText kNcMacroFailed{
    0, "Errore nelle macro della configurazione macchina.\nIl file NC non è stato scritto:\n%s",
    "Error in the macros of the machine configuration.\nThe NC file was not written:\n%s"};
inline constexpr PostText kNcBadMultiplier{
    0,
    "Il coefficiente dell'asse %s della configurazione macchina non è valido: \"%s\".\nIl file NC non è stato scritto.",
    "The %s axis multiplier of the machine configuration is not valid: \"%s\".\nNo NC file was written."};
inline constexpr PostText kNcBadStockRadius{
    0,
    "Il raggio del grezzo è nullo: il percorso \"%s\" non può essere avvolto sul cilindro.\nIl file NC non è stato scritto.",
    "The stock radius is zero: the toolpath \"%s\" cannot be wrapped onto the cylinder.\nNo NC file was written."};
inline constexpr PostText kNcBadFeed{
    0,
    "L'avanzamento del percorso \"%s\" è nullo o negativo (F%s).\nControllare avanzamento, regime e taglienti "
    "dell'utensile e le percentuali di avanzamento.\nIl file NC non è stato scritto.",
    "The feed rate of the toolpath \"%s\" is zero or below (F%s).\nCheck the tool's feed, speed and flutes and the "
    "feed rate percentages.\nNo NC file was written."};
inline constexpr PostText kNcNothingToCut{
    0,
    "Il percorso \"%s\" non ha movimenti di taglio: toglierlo dall'elenco delle lavorazioni.\n"
    "Il file NC non è stato scritto.",
    "The toolpath \"%s\" has no cutting move: take it off the list of operations.\nNo NC file was written."};
inline constexpr PostText kNcNoPasses{
    0, "L'elenco delle lavorazioni non contiene alcun percorso.\nIl file NC non è stato scritto.",
    "The list of operations holds no toolpath.\nNo NC file was written."};
inline constexpr PostText kNcNoRotaryAxis{
    0,
    "I percorsi scelti ruotano l'asse A, ma la macchina \"%s\" non ha un asse rotante.\n"
    "Creare comunque il file NC?",
    "The chosen toolpaths turn the A axis, but the machine \"%s\" has no rotary axis.\n"
    "Create the NC file anyway?"};
// Written where the part must be held another way before the next pass: the spindle
// stopped, a program stop and what the operator does before starting again; the next
// pass then runs the "tool" section, which starts the spindle. The other side of the
// part up on the face fixture, or the ring onto the mandrel for its rotary passes.
inline constexpr PostText kNcTurnThePart{0, "M00 (GIRARE IL PEZZO: LATO %d)", "M00 (TURN THE PART OVER: SIDE %d)"};
inline constexpr PostText kNcMountOnMandrel{0, "M00 (MONTARE L'ANELLO SUL MANDRINO)",
                                            "M00 (MOUNT THE RING ON THE MANDREL)"};
inline constexpr PostText kNcFollowOnRefused{
    0,
    "Il post processor secondario \"%s\" non è un programma della cartella Post Processors e non è stato avviato.\n"
    "Il file NC è stato scritto.",
    "The secondary post processor \"%s\" is not a program of the Post Processors folder and was not started.\n"
    "The NC file was written."};
inline constexpr PostText kNcFollowOnFailed{
    0, "Impossibile avviare il post processor secondario:\n%s\n%s\nIl file NC è stato scritto.",
    "Can't start the secondary post processor:\n%s\n%s\nThe NC file was written."};

// The writer's calls upward: the list of created files of the NC files step, or of the
// plug-in's post page. The default does nothing.
class NcWriterHooks {
 public:
  virtual ~NcWriterHooks() = default;
  // A file was written completely and is in place.
  virtual void file_written(const std::string& /*path*/) {}
};
// Installs the hooks (null: the default). Returns the previous ones.
NcWriterHooks* SetNcWriterHooks(NcWriterHooks* hooks);
NcWriterHooks& GetNcWriterHooks();

// The created files a step lists: rows of a text and the full path it stands for, at
// most 10. Files are told apart by full path: writing the same path again changes
// nothing; a file of the same name in another folder gets a row of its own showing its
// full path. When 10 rows are listed, the oldest row makes room.
class CreatedNcFiles {
 public:
  static constexpr int kMaxRows = 10;
  struct Row {
    std::string text;
    std::string path;
  };
  // Lists the file; returns its row.
  int Add(const std::string& path);
  void Clear() { rows_.clear(); }
  const std::vector<Row>& rows() const { return rows_; }
  // The path of a row; empty for a row that does not exist.
  std::string PathOf(int row) const;

 private:
  std::vector<Row> rows_;
};

// The follow-on program a configuration names: the program folder's "Post Processors"
// folder followed by `name`, when name is a plain file name (no separator, no "..")
// of an existing executable file. Otherwise nothing, with the reason in *reason.
std::optional<std::string> FollowOnProgram(std::string_view name, std::string* reason = nullptr);

// Whether a pass of that kind (MeshOperationType) is written with A words: the rotary
// passes.
bool JobKindTurnsA(int kind);
// Whether the machine of that description has a rotary axis: its macro file positions
// the A axis (a word of the configuration's A letter followed by a number, as "A0.000").
// The configuration keeps no other mark of it. False for a machine not in the list.
bool MachineHasRotaryAxis(std::string_view machine);

// A multiplier text that is wholly a finite number other than 0.
bool IsValidMultiplier(std::string_view text);
