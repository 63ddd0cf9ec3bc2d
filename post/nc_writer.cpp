#include "post/nc_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "model/cam_settings.h"
#include "model/document_hooks.h"
#include "model/wizard_state.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/progress.h"
#include "platform/win/text_file.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"

namespace {

NcWriterHooks g_defaultWriterHooks;
NcWriterHooks* g_writerHooks = nullptr;

// Feeds below this print as "F0.00".
constexpr double kLeastFeed = 0.005;

void stop_box(const std::string& text) { win::message_box(text, {}, win::MB_OK | win::MB_ICONSTOP); }

std::string fill(const PostText& text, std::string_view a, std::string_view b = {}) {
  const std::string fmt(PostTextOf(text));
  return win::format(fmt.c_str(), std::string(a).c_str(), std::string(b).c_str());
}

// How a kind of pass is written: the dialect and the pass number (the dialect's row
// gives the document's point slot and work slot of that pass). One row per kind, in
// the kinds' order.
struct JobRoute {
  MeshOperationType kind;
  const NcDialect* dialect;
  int pass;
  bool clearsRasterSlot = false;  // face roughing leaves the raster-output slot 0 empty
};

constexpr JobRoute kRoutes[] = {
    {.kind = MESHOP_TOOL1, .dialect = &NcDialect::Xyz, .pass = 0},
    {.kind = MESHOP_TOOL2, .dialect = &NcDialect::Xyz, .pass = 1},
    {.kind = MESHOP_FACE1_TOOL1, .dialect = &NcDialect::Xyz, .pass = 0, .clearsRasterSlot = true},
    {.kind = MESHOP_FACE2_TOOL1, .dialect = &NcDialect::Xyz, .pass = 0, .clearsRasterSlot = true},
    {.kind = MESHOP_ROTARY_TOOL1, .dialect = &NcDialect::Rotary, .pass = 0},
    {.kind = MESHOP_FACE1_TOOL2, .dialect = &NcDialect::Wrapped, .pass = 1},
    {.kind = MESHOP_FACE2_TOOL2, .dialect = &NcDialect::Flipped, .pass = 1},
    {.kind = MESHOP_ROTARY_TOOL2, .dialect = &NcDialect::Rotary, .pass = 1},
};
static_assert(KindRowsComplete(kRoutes), "every kind of pass has one route, in the kinds' order");

const JobRoute* route_of(int kind) {
  const MeshOperationKind* row = MeshOperationKindOf(kind);
  return row ? &kRoutes[row - kMeshOperationKinds] : nullptr;
}

bool has_points(const PostJob& job) { return job.operation && PassHasCuttingMoves(*job.operation); }

// The checks made before anything is written; false after telling the user.
bool check_jobs(const PostJob* jobs, int count, const MachineConfig& config, double stockRadius) {
  bool axisUsed[kMachineAxes] = {false, false, false, false};
  int passes = 0;
  for (int i = 0; i < count; ++i) {
    const PostJob& job = jobs[i];
    const JobRoute* route = route_of(job.kind);
    if (!route || !job.operation) continue;
    ++passes;
    // A pass with nothing to cut would give a program of tool changes that cuts nothing.
    if (!has_points(job)) {
      stop_box(fill(kNcNothingToCut, job.operation->name));
      return false;
    }
    const bool rotary = route->dialect->axes == NcAxes::Xza;
    axisUsed[AXIS_X] = axisUsed[AXIS_Z] = true;
    (rotary ? axisUsed[AXIS_A] : axisUsed[AXIS_Y]) = true;
    if (route->dialect->usesStockRadius && !(std::isfinite(stockRadius) && stockRadius > 1e-7)) {
      stop_box(fill(kNcBadStockRadius, job.operation->name));
      return false;
    }
    const PassFeeds feeds = ComputePassFeeds(job.operation->tool);
    for (double feed : {feeds.plunge, feeds.fullDepth, feeds.cut, rotary ? feeds.window : feeds.cut}) {
      if (std::isfinite(feed) && feed >= kLeastFeed) continue;
      stop_box(fill(kNcBadFeed, job.operation->name, win::format("%.2f", feed)));
      return false;
    }
  }
  for (int axis = 0; axis < kMachineAxes; ++axis) {
    const auto a = static_cast<std::size_t>(axis);
    if (!axisUsed[axis] || IsValidMultiplier(config.axisMultipliers[a])) continue;
    stop_box(fill(kNcBadMultiplier, kAxisKeys[a], config.axisMultipliers[a]));
    return false;
  }
  // A file of tool changes and macro sections alone machines nothing.
  if (passes == 0) {
    stop_box(std::string(PostTextOf(kNcNoPasses)));
    return false;
  }
  return true;
}

// Whether the macro text writes a word of the axis letter followed by a number.
bool macro_positions_axis(const std::string& text, std::string_view letter) {
  if (letter.empty()) return false;
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    const std::size_t start = at + 1;
    if (text.size() < start + letter.size() + 1) break;
    bool same = true;
    for (std::size_t k = 0; k < letter.size(); ++k)
      same = same && std::toupper(static_cast<unsigned char>(text[start + k])) ==
                         std::toupper(static_cast<unsigned char>(letter[k]));
    const char next = text[start + letter.size()];
    if (same && (std::isdigit(static_cast<unsigned char>(next)) || next == '-' || next == '+' || next == '.'))
      return true;
  }
  return false;
}

// Takes the configuration into the settings the emitters and the macros read.
void take_machine(const MachineConfig& config) {
  const bool plugin = g_post.flavour == PostFlavour::PlugIn;
  NcMachine& m = g_post.machine;
  m.wordDelimiter = DecodeDelimiter(config.delimiter, !plugin);
  m.useCoolant = win::parse_int(config.useCoolant) != 0 ? 1 : 0;
  if (plugin) {
    m.trapShortXYMoves = 0;
    m.shortXYMoveSize = 1.0;
  } else {
    m.trapShortXYMoves = win::parse_int(config.trapShortXYMoves);
    m.shortXYMoveSize = win::parse_double(config.sizeShortXYMoves);
  }
  for (std::size_t axis = 0; axis < kMachineAxes; ++axis) {
    m.axisLetters[axis] = config.axisLetters[axis];
    m.axisMultipliers[axis] = win::parse_double(config.axisMultipliers[axis]);
  }
}

// Starts the configuration's follow-on program on the NC file; false after telling
// the user that it was not started.
bool start_follow_on(const std::string& name, const std::string& ncPath) {
  std::string reason;
  const auto program = FollowOnProgram(name, &reason);
  if (!program) {
    stop_box(fill(kNcFollowOnRefused, name));
    return false;
  }
  if (!win::launch_program({*program, ncPath}, &reason)) {
    stop_box(fill(kNcFollowOnFailed, *program, reason));
    return false;
  }
  return true;
}

// The record of the document a job posts; null for a pass that is not one of the
// document's records (the drawing's operations).
const MeshOperation* record_of(const CKaratoolDoc& doc, const PostJob& job) {
  const MeshOperation* first = doc.m_meshOps.data();
  const MeshOperation* op = job.operation;
  return op && op >= first && op < first + doc.m_meshOps.size() ? op : nullptr;
}

// How the part is held for a job: the side up (1, 2) on the table or the face fixture,
// or the ring mandrel for the rotary passes of a ring whose faces are milled too.
constexpr int kOnMandrel = 3;
int fixture_of(const CKaratoolDoc& doc, const PostJob& job) {
  const MeshOperation* op = record_of(doc, job);
  if (!op) return 0;
  if (job.kind == MESHOP_ROTARY_TOOL1 || job.kind == MESHOP_ROTARY_TOOL2) {
    const auto records = doc.m_meshOps.begin() + 1;
    const bool faces = std::any_of(records, records + std::clamp(doc.m_nMeshOps, 0, kMeshOpSlots - 1),
                                   [](const MeshOperation& m) { return IsFacePass(m.type); });
    return faces ? kOnMandrel : 0;
  }
  return MeshOperationSide(job.kind, static_cast<int>(op - doc.m_meshOps.data()));
}

// The height of every rapid of the file: the document's clearance height, raised so
// that no rapid runs lower than the start distance above the highest point a wizard
// pass cuts (a safe height typed or fixed below the part or the stock's first level).
double file_clearance(const CKaratoolDoc& doc, const PostJob* jobs, int count) {
  double clearance = doc.m_clearanceZ;
  for (int i = 0; i < count; ++i) {
    const PostJob& job = jobs[i];
    const JobRoute* route = route_of(job.kind);
    if (!route || !record_of(doc, job) || !job.operation->points) continue;
    const double top = PassHighestZ(*route->dialect, *job.operation->points, doc.m_stockRadius);
    clearance = std::max(clearance, top + doc.m_startDist);
  }
  return clearance;
}

// Frees the macro program however the writer leaves.
struct MacroProgramRelease {
  ~MacroProgramRelease() {
    g_macroState.output = nullptr;
    g_ncFile = nullptr;
    FreeMacroProgram();
  }
};

}  // namespace

std::string_view PostTextOf(const PostText& text) {
  return g_post.flavour == PostFlavour::PlugIn ? text.plugin : text.program;
}

NcWriterHooks* SetNcWriterHooks(NcWriterHooks* hooks) { return std::exchange(g_writerHooks, hooks); }

NcWriterHooks& GetNcWriterHooks() { return g_writerHooks ? *g_writerHooks : g_defaultWriterHooks; }

int CreatedNcFiles::Add(const std::string& path) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].path == path) return static_cast<int>(i);
  }
  if (rows_.size() >= static_cast<std::size_t>(kMaxRows)) rows_.erase(rows_.begin());
  std::string name = std::filesystem::path(path).filename().string();
  const bool nameShown = std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.text == name; });
  rows_.push_back({nameShown ? path : std::move(name), path});
  return static_cast<int>(rows_.size()) - 1;
}

std::string CreatedNcFiles::PathOf(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<std::size_t>(row)].path;
}

std::optional<std::string> FollowOnProgram(std::string_view name, std::string* reason) {
  auto refuse = [&](const char* why) -> std::optional<std::string> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (name.empty()) return refuse("no program named");
  if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos || name == "." ||
      name.find('\0') != std::string_view::npos) {
    return refuse("not a plain file name");
  }
  const std::string path = PostFolderPath() + std::string(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return refuse("no such file");
  if (::access(path.c_str(), X_OK) != 0) return refuse("not an executable file");
  return path;
}

bool JobKindTurnsA(int kind) {
  const JobRoute* route = route_of(kind);
  return route && route->dialect->axes == NcAxes::Xza;
}

bool MachineHasRotaryAxis(std::string_view machine) {
  const PostEntry* entry = machine.empty() ? nullptr : FindPostEntry(machine);
  if (!entry) return false;
  const MachineConfig config = ReadMachineConfig(PostFolderPath() + entry->fileName);
  std::string macro;
  if (config.macroFile.empty() || !win::read_file(PostFolderPath() + config.macroFile, macro)) return false;
  return macro_positions_axis(macro, config.axisLetters[AXIS_A]);
}

bool IsValidMultiplier(std::string_view text) {
  std::size_t used = 0;
  const double value = win::parse_double(text, &used);
  if (used == 0) return false;
  for (char c : text.substr(used)) {
    if (c != ' ' && c != '\t') return false;
  }
  return std::isfinite(value) && std::fabs(value) > 1e-7;
}

bool CKaratoolDoc::CreateNcFile(const PostJob* jobs, int count, std::string_view machine) {
  const LongTaskScope task;
  MacroProgramRelease release;
  if (!jobs) count = 0;
  count = std::clamp(count, 0, kMaxPostJobs);
  // The machine and its configuration; without a row every key takes its default.
  const std::string outputFolder = win::profile_get_string(CamSettingsPath(), "NCOutput", "OutputFolder", "", 40);
  const PostEntry* entry = FindPostEntry(machine);
  const std::string configPath = entry ? PostFolderPath() + entry->fileName : std::string();
  // A configuration that is there but cannot be read would give every default: a
  // program for another machine.
  std::string reason;
  if (entry && !win::profile_file_readable(configPath, &reason)) {
    stop_box(fill(kNcConfigUnreadable, configPath, reason));
    return false;
  }
  const MachineConfig config = entry ? ReadMachineConfig(configPath) : MachineConfig{};
  take_machine(config);
  const std::string& ext = config.extension;
  const std::string filter = win::format("%s File (*.%s)|*.%s||", ext.c_str(), ext.c_str(), ext.c_str());

  // The system strings of the start.
  const std::string zLetter = g_post.machine.axisLetters[AXIS_Z];
  SetMacroString(MSTR_FEED, config.coreMillFeedrate);
  SetMacroString(MSTR_CORECAVITY_Z, win::format("%.4f", g_dStockTopZ - win::parse_double(config.coreCavityDepth)));
  const double clearance = file_clearance(*this, jobs, count);
  SetMacroString(MSTR_CLEAR_HEIGHT, win::format("%s%.4f", zLetter.c_str(), clearance));
  SetMacroString(MSTR_CORE_Z, win::format("%.4f", g_dStockTopZ));
  SetMacroString(MSTR_RPLANE, win::format("%.4f", g_dStockTopZ + m_startDist));

  if (!check_jobs(jobs, count, config, m_stockRadius)) return false;
  // A words through a machine without a rotary axis are asked about first.
  const bool turnsA = std::any_of(jobs, jobs + count, [](const PostJob& job) {
    return job.kind != kPostJobMacro && job.operation && JobKindTurnsA(job.kind);
  });
  if (turnsA && entry && !MachineHasRotaryAxis(machine) &&
      win::message_box(fill(kNcNoRotaryAxis, machine), {}, win::MB_YESNO | win::MB_ICONWARNING) != win::IDYES)
    return false;

  // The model's name with the machine's extension is offered; the folder is the one
  // the settings name, else where NC files were last written.
  FileDialogRequest request{.save = true,
                            .filter = filter,
                            .default_ext = ext,
                            .folder = outputFolder,
                            .overwrite_prompt = true,
                            .kind = win::FileKind::nc};
  if (!m_strPathName.empty())
    request.file_name = std::filesystem::path(m_strPathName).stem().string() + (ext.empty() ? "" : "." + ext);
  const auto path = GetDocumentHooks().ask_save_file(request);
  if (!path) return false;

  win::AtomicFile out(*path);
  if (!out.open()) {
    stop_box(fill(kNcOpenFailed, *path, out.error()));
    return false;
  }
  g_dClearanceZ = clearance;
  g_post.coolantOn = false;
  g_ncFile = out.file();
  g_macroState.output = out.file();
  g_macroState.wordDelimiter = g_szWordDelimiter;

  // A macro error was shown by the interpreter; the program it would leave behind
  // lacks its end, so nothing is put in place.
  auto macro_failed = [&] {
    stop_box(fill(kNcMacroFailed, *path));
    return false;
  };
  // The file is dropped (an old file stays as it was) and the user told why.
  auto write_failed = [&](const std::string& reason) {
    stop_box(fill(kNcWriteFailed, *path, reason));
    return false;
  };
  if (RunMacro("start") != kMacroRunOk) return macro_failed();
  int previousTool = -1;
  int fixture = 1;  // how the part is held: as mounted for side 1 when the program starts
  for (int i = 0; i < count; ++i) {
    const PostJob& job = jobs[i];
    if (job.kind == kPostJobMacro) {
      if (RunMacro(job.section) != kMacroRunOk) return macro_failed();
      continue;
    }
    const JobRoute* route = route_of(job.kind);
    if (!route || !job.operation) continue;
    // The machine must not cut into a part held for another pass, nor turn the spindle
    // while the operator's hands are on the part.
    bool turned = false;
    if (const int jobFixture = fixture_of(*this, job); jobFixture != 0) {
      turned = jobFixture != fixture;
      if (turned) {
        const std::string stop = jobFixture == kOnMandrel
                                     ? std::string(PostTextOf(kNcMountOnMandrel))
                                     : win::format(std::string(PostTextOf(kNcTurnThePart)).c_str(), jobFixture);
        // A failed write fails the commit below.
        out.write(std::string(g_post.coolantOn ? "M09\r\n" : "") + "M05\r\n" + stop + "\r\n");
        g_post.coolantOn = false;
      }
      fixture = jobFixture;
    }
    const ToolRecord& tool = job.operation->tool;
    SetMacroString(MSTR_TOOL_NUM, "T" + std::string(ToolTextView(tool.toolNumber)));
    SetMacroString(MSTR_TOOL_LOFFSET, "H" + std::string(ToolTextView(tool.lengthOffset)));
    SetMacroString(MSTR_TOOL_DOFFSET, "D" + std::string(ToolTextView(tool.diameterOffset)));
    SetMacroString(MSTR_SPINDLE_RPM, win::format("S%d", win::parse_int(ToolTextView(tool.speed))));
    const int number = win::parse_int(ToolTextView(tool.toolNumber));
    const bool toolChange = number != previousTool || i == 0 || turned;
    previousTool = number;
    if (RunMacro(toolChange ? "tool" : "notool") != kMacroRunOk) return macro_failed();

    // The document's slots are left holding the pass, as they always were; the emitter
    // takes the job's own points and tool.
    const NcPassSlots& at = route->dialect->passSlots[static_cast<std::size_t>(route->pass)];
    this->*(at.work) = *job.operation;
    m_toolpathPoints[static_cast<std::size_t>(at.points)] = job.operation->points;
    if (route->clearsRasterSlot) m_toolpathPoints[0] = nullptr;
    const bool emitted = EmitPass(out.file(), *route->dialect, route->pass, job.operation->points.get(), tool,
                                  m_stockRadius);
    const int error = errno;
    // A pass that could not be written leaves a program with a hole: the run ends here.
    if (!emitted) return write_failed(std::strerror(error));
  }
  if (RunMacro("stop") != kMacroRunOk) return macro_failed();
  g_macroState.output = nullptr;
  g_ncFile = nullptr;

  if (!out.commit()) return write_failed(out.error());
  GetNcWriterHooks().file_written(*path);

  if (!config.secondaryFile.empty() && !start_follow_on(config.secondaryFile, *path)) return true;
  win::message_box(PostTextOf(kNcCompleted), {}, win::MB_OK | win::MB_ICONINFORMATION);
  return true;
}
