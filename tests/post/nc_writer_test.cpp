// The NC file writer: macro sections, tool changes and passes in one file; the checks
// made before anything is written; the save dialog, the list of created files, the
// follow-on program and the closing message.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/text_file.h"
#include "post/machine_config.h"
#include "post/macro.h"
#include "tests/post/nc_writer_fixture.h"
#include "tests/support/child_process.h"

namespace {

using nctest::Pt;
namespace fs = std::filesystem;

const std::string kMarkers =
    "macro start\r\nprint \"(START)\"\r\nend\r\n"
    "macro tool\r\nprint \"(TOOL \";nc_tool_num$;\" \";nc_tool_loffset$;\" \";nc_tool_doffset$;\" \";nc_spindle_rpm$;\")\"\r\nend\r\n"
    "macro notool\r\nprint \"(NOTOOL)\"\r\nend\r\n"
    "macro stop\r\nprint \"(STOP)\"\r\nend\r\n"
    "macro extra\r\nprint \"(EXTRA)\"\r\nend\r\n";

const std::string kMachine =
    "[FILENAME]\r\nExtension=nc\r\n[MACRO]\r\nFilename=test.mac\r\n"
    "[PARAMETERS]\r\nDelimiter=1\r\nUseCoolant=1\r\n";

class NcWriter : public nctest::NcWriterTest {
 protected:
  void SetUp() override {
    NcWriterTest::SetUp();
    AddMachine("Test mill", "test.cfg", kMachine, "test.mac", kMarkers);
    saveDialog.answer = folder.file("part.nc");
  }
  bool Write(const std::vector<PostJob>& jobs, const std::string& machine = "Test mill") {
    LoadMacroFile(PostFile("test.mac"));
    return doc.CreateNcFile(jobs.data(), static_cast<int>(jobs.size()), machine);
  }
  // Writes while files may not grow beyond `bytes`.
  bool WriteLimited(const std::vector<PostJob>& jobs, rlim_t bytes) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = Write(jobs);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    return ok;
  }
  // A roughing pass of 5000 points: far more than 4 KB of NC text.
  PostJob LongPass() {
    std::vector<Pt> many;
    for (int i = 0; i < 5000; ++i) many.push_back({i * 0.1, 0, -1, i == 0 ? 3 : 1});
    return Pass(1, MESHOP_TOOL1, t1_, many);
  }
  std::string Output() const { return testsupport::read_bytes(*saveDialog.answer); }
  // The least job list a file is written for: one pass of one cut.
  std::vector<PostJob> OnePass() { return {Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}, {1, 0, 0, 1}})}; }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (const win::TextLine& line : win::split_lines(text)) lines.emplace_back(line.text);
    return lines;
  }
  // The lines the macros printed (in parentheses), each with its line end.
  std::string MacroLines() const {
    std::string out;
    for (const std::string& line : Lines(Output()))
      if (line.rfind("(", 0) == 0) out += line + "\r\n";
    return out;
  }
  bool NothingWritten() const {
    return !fs::exists(*saveDialog.answer) && written.paths.empty() && g_macroState.program == nullptr;
  }
  ToolRecord t1_ = nctest::PerMinuteTool("1000", "1");
  ToolRecord t2_ = nctest::PerMinuteTool("1000", "2");
};

TEST_F(NcWriter, WritesMacrosToolChangesAndPasses) {
  ASSERT_TRUE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, -1, 3}, {1, 0, -1, 2}}, "Roughing"),
                     Pass(2, MESHOP_TOOL2, t1_, {{1, 1, -2, 3}, {2, 1, -2, 1}}, "Finishing")}));
  EXPECT_EQ(Output(),
            "(START)\r\n"
            "(TOOL T1 H1 D1 S10000)\r\n"
            "G0 X0.0000 Y0.0000 Z10.0000\r\n"
            "G1 Z-1.0000 F100.00\r\n"
            "X1.0000 F100.00M08\r\n"
            "G0 X1.0000 Y0.0000 Z10.0000\r\n"
            "(NOTOOL)\r\n"
            "G0 X1.0000 Y1.0000 Z10.0000\r\n"
            "G1 Z-2.0000 F100.00\r\n"
            "X2.0000 F1000.00M08\r\n"
            "G0 X2.0000 Y1.0000 Z10.0000\r\n"
            "M09\r\n"
            "(STOP)\r\n");
  ASSERT_EQ(saveDialog.requests.size(), 1u);
  EXPECT_EQ(saveDialog.requests[0].filter, "nc File (*.nc)|*.nc||");
  EXPECT_EQ(saveDialog.requests[0].default_ext, "nc");
  EXPECT_EQ(saveDialog.requests[0].folder, "");
  EXPECT_EQ(written.paths, std::vector<std::string>{*saveDialog.answer});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Post processing completato!");
  EXPECT_EQ(messages[0].style, win::MB_OK | win::MB_ICONINFORMATION);
  EXPECT_EQ(g_macroState.program, nullptr);
  // The running slot holds a copy of the last pass.
  EXPECT_EQ(doc.m_finishOp.name, "Finishing");
}

TEST_F(NcWriter, RunsToolOnlyWhenTheToolNumberChanges) {
  ASSERT_TRUE(Write({Macro("extra"), Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}}),
                     Pass(2, MESHOP_TOOL2, t1_, {{0, 0, 0, 3}}), Pass(3, MESHOP_TOOL2, t2_, {{0, 0, 0, 3}}),
                     Macro("EXTRA")}));
  EXPECT_EQ(MacroLines(),
            "(START)\r\n(EXTRA)\r\n(TOOL T1 H1 D1 S10000)\r\n(NOTOOL)\r\n(TOOL T2 H2 D2 S10000)\r\n(EXTRA)\r\n"
            "(STOP)\r\n");
}

// A pass that came out with nothing to cut would give a program that changes tools and
// cuts nothing: it is named and nothing is written.
TEST_F(NcWriter, APassWithNothingToCutIsRefused) {
  const struct {
    std::vector<Pt> first, second;
    const char* named;
  } cases[] = {
      {{}, {{0, 0, 0, 3}, {1, 0, 0, 1}}, "Vuoto"},
      {{{0, 0, 0, 3}, {1, 0, 0, 1}}, {}, "Pieno"},
      {{}, {}, "Vuoto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    messages.clear();
    const PostJob first = Pass(1, MESHOP_FACE1_TOOL2, t1_, c.first, "Vuoto");
    const PostJob second = Pass(2, MESHOP_FACE2_TOOL2, t1_, c.second, "Pieno");
    EXPECT_FALSE(Write({first, second}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Il percorso \"" + std::string(c.named) +
                                    "\" non ha movimenti di taglio: toglierlo dall'elenco delle lavorazioni.\n"
                                    "Il file NC non è stato scritto.");
    EXPECT_TRUE(saveDialog.requests.empty());
    EXPECT_TRUE(NothingWritten());
    doc.FreeMeshOperationPaths();
  }
  // A pass that was never computed (a side the user chose not to rough) is no cut either.
  MeshOperation never;
  never.name = "Mai";
  EXPECT_FALSE(Write({PostJob{MESHOP_TOOL1, &never, nullptr, {}}}));
  EXPECT_NE(messages.back().text.find("\"Mai\""), std::string::npos);
}

// A list without a pass (none at all, or macro sections alone) machines nothing.
TEST_F(NcWriter, AJobListWithoutAPassWritesNothing) {
  const std::vector<PostJob> lists[] = {{}, {Macro("extra")}, {Macro("extra"), Macro("extra")}};
  for (const std::vector<PostJob>& jobs : lists) {
    SCOPED_TRACE(jobs.size());
    messages.clear();
    EXPECT_FALSE(Write(jobs));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "L'elenco delle lavorazioni non contiene alcun percorso.\nIl file NC non è stato scritto.");
    EXPECT_TRUE(saveDialog.requests.empty());
    EXPECT_TRUE(NothingWritten());
    EXPECT_EQ(g_macroState.program, nullptr);
  }
}

// A rotary pass turns the A axis: through a machine whose macros never position it the
// user is asked first, and No writes nothing.
TEST_F(NcWriter, APassTurningAThroughAMachineWithoutARotaryAxisIsAskedAbout) {
  // Its rotary axis is called B.
  AddMachine("Rotary mill", "rotary.cfg", "[MACRO]\r\nFilename=rotary.mac\r\n[AXIS]\r\nA=B\r\n", "rotary.mac",
             "macro start\r\nprint \"G0\", \"B0.000\"\r\nend\r\n");
  const std::string question =
      "I percorsi scelti ruotano l'asse A, ma la macchina \"Test mill\" non ha un asse rotante.\n"
      "Creare comunque il file NC?";
  struct Case {
    const char* machine;
    int kind;
    int answer;
    bool asked, written;
  };
  const Case cases[] = {
      {"Test mill", MESHOP_ROTARY_TOOL1, win::IDNO, true, false},
      {"Test mill", MESHOP_ROTARY_TOOL2, win::IDYES, true, true},
      {"Test mill", MESHOP_TOOL1, win::IDNO, false, true},
      {"Rotary mill", MESHOP_ROTARY_TOOL1, win::IDNO, false, true},
      {"", MESHOP_ROTARY_TOOL1, win::IDNO, false, true},  // no machine: every default, as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + std::to_string(c.kind));
    fs::remove(*saveDialog.answer);
    messages.clear();
    win::set_message_box_hook([&](std::string_view text, std::string_view, unsigned style) {
      messages.push_back({std::string(text), style});
      return (style & 0xFu) == win::MB_YESNO ? static_cast<win::MessageBoxResult>(c.answer) : win::IDOK;
    });
    EXPECT_EQ(Write({Pass(1, c.kind, t1_, {{0, 0, 0, 3}, {1, 0, 0, 1}})}, c.machine), c.written);
    const bool asked = std::any_of(messages.begin(), messages.end(), [&](const nctest::MessageRecord& m) {
      return m.text == question && (m.style & 0xFu) == win::MB_YESNO;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(fs::exists(*saveDialog.answer), c.written);
    doc.FreeMeshOperationPaths();
  }
}

// Passes that hold the part another way in one file: before the first pass of the other
// side the machine stops and the operator is told to turn the part, before the rotary
// passes of a ring whose faces are milled to mount it on the mandrel. The program starts
// on side 1, so a first pass of side 2 starts with the turn. The coolant goes off once
// before each stop: by the stop after a roughing pass, which leaves it on, by the pass
// itself after a finishing pass. Passes of one side, the rotary passes of a ring with no
// face passes and the drawing's operations need no stop.
TEST_F(NcWriter, TheMachineStopsForEveryChangeOfHowThePartIsHeld) {
  const std::vector<Pt> cut = {{0, 0, 0, 3}, {1, 0, 0, 1}};
  const std::string turnTo1 = "M00 (GIRARE IL PEZZO: LATO 1)", turnTo2 = "M00 (GIRARE IL PEZZO: LATO 2)";
  const std::string mandrel = "M00 (MONTARE L'ANELLO SUL MANDRINO)";
  const struct {
    const char* road;
    std::vector<std::pair<int, int>> jobs;  // record, type
    std::vector<std::string> sides;         // the stops and passes in file order
  } cases[] = {
      {"front and back, two tools",
       {{1, MESHOP_TOOL1}, {2, MESHOP_TOOL2}, {3, MESHOP_TOOL1}, {4, MESHOP_TOOL2}},
       {"1", "2", "M09", "M05", turnTo2, "3", "4", "M09"}},
      {"front and back, one tool, side 2 first",
       {{2, MESHOP_TOOL1}, {1, MESHOP_TOOL1}},
       {"M05", turnTo2, "7", "M09", "M05", turnTo1, "7"}},
      {"one side", {{1, MESHOP_TOOL1}, {2, MESHOP_TOOL2}}, {"1", "2", "M09"}},
      {"ring faces and rotary",
       {{1, MESHOP_FACE1_TOOL1},
        {2, MESHOP_FACE2_TOOL1},
        {3, MESHOP_ROTARY_TOOL1},
        {4, MESHOP_FACE1_TOOL2},
        {5, MESHOP_FACE2_TOOL2}},
       {"1", "M09", "M05", turnTo2, "2", "M09", "M05", mandrel, "3", "M09", "M05", turnTo1, "4", "M09", "M05", turnTo2,
        "5", "M09"}},
      {"ring, side 2 first, then the rotary finishing",
       {{1, MESHOP_FACE2_TOOL2}, {2, MESHOP_ROTARY_TOOL2}},
       {"M05", turnTo2, "1", "M09", "M05", mandrel, "2", "M09"}},
      {"ring rotary only", {{1, MESHOP_ROTARY_TOOL1}, {2, MESHOP_ROTARY_TOOL2}}, {"1", "2", "M09"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    std::vector<PostJob> jobs;
    // Each record its own tool; the one-tool road one tool, which must start again
    // after the turn ("tool", not "notool").
    const bool oneTool = c.jobs.size() == 2 && c.jobs[0].second == c.jobs[1].second;
    doc.m_nMeshOps = 0;
    for (auto [record, type] : c.jobs) {
      ToolRecord tool = nctest::PerMinuteTool("1000", oneTool ? "7" : std::to_string(record).c_str());
      jobs.push_back(Pass(record, type, tool, cut));
    }
    ASSERT_TRUE(Write(jobs));
    std::vector<std::string> seen;
    for (const std::string& line : Lines(Output())) {
      if (line == "M05" || line == "M09" || line.rfind("M00", 0) == 0) seen.push_back(line);
      if (line.rfind("(TOOL T", 0) == 0) seen.push_back(line.substr(7, line.find(' ', 7) - 7));
    }
    EXPECT_EQ(seen, c.sides);
    doc.FreeMeshOperationPaths();
  }
  // The drawing's operations are no records of the wizard: no stop between them.
  MeshOperation a, b;
  for (MeshOperation* op : {&a, &b}) nctest::SetPass(*op, MESHOP_TOOL1, "Pocket", t1_, cut);
  ASSERT_TRUE(Write({PostJob{MESHOP_TOOL1, &a, a.points, {}}, PostJob{MESHOP_TOOL1, &b, b.points, {}}}));
  EXPECT_EQ(Output().find("M00"), std::string::npos);
}

TEST_F(NcWriter, FillsTheStartStrings) {
  testsupport::write_bytes(
      PostFile("test.mac"),
      "macro start\r\nprint nc_clear_height$, nc_core_z$, nc_rplane$, nc_corecavity_z$, nc_feed$\r\nend\r\n");
  testsupport::write_bytes(PostFile("test.cfg"),
                           kMachine + "CoreMillFeedrate=12.5\r\nCoreCavityDepth=1.5\r\n[AXIS]\r\nZ=W\r\n");
  testsupport::write_bytes(folder.file("KaratoolCAM.INI"), "[NCOutput]\r\nOutputFolder=/srv/nc\r\n");
  g_dStockTopZ = 3;
  doc.m_startDist = 2;
  ASSERT_TRUE(Write(OnePass()));
  // Z letter and clearance; stock top; top plus start distance; top minus the cavity.
  EXPECT_EQ(Lines(Output()).front(), "W10.0000 3.0000 5.0000 1.5000 12.5");
  EXPECT_EQ(saveDialog.requests.at(0).folder, "/srv/nc");
}

// No rapid runs lower than the start distance above the highest point a pass cuts: a
// safe height typed or fixed below the part, or below the first level of a roughing in
// a tube, is raised for the whole file, the macros' clearance height included; a higher
// one stays. One-sided 3-D milling writes Z from the top of the model.
TEST_F(NcWriter, RapidsRunAboveTheHighestPointThePassesCut) {
  testsupport::write_bytes(PostFile("test.mac"), "macro start\r\nprint nc_clear_height$\r\nend\r\n");
  const struct {
    const char* road;
    int type;
    double clearance, startDist, zOrigin;  // zOrigin: one-sided 3-D milling from the top
    std::vector<Pt> cut;
    const char* rapidZ;
  } cases[] = {
      {"safe height above the part", MESHOP_TOOL1, 10, 2, 0, {{0, 0, -1, 3}, {1, 0, 4, 1}}, "10.0000"},
      {"typed into the part", MESHOP_TOOL1, 3, 2, 0, {{0, 0, -1, 3}, {1, 0, 4, 1}}, "6.0000"},
      {"from the top of the model", MESHOP_TOOL1, 2, 2, 4, {{0, 0, 3, 3}, {1, 0, 4, 1}}, "2.0000"},
      {"rotary roughing in a tube",
       MESHOP_ROTARY_TOOL1,
       12.45,
       1.95,
       0,
       {{0, 0, 13.8837, 3}, {1, 1, 13, 1}},
       "15.8337"},
      {"ring face 2", MESHOP_FACE2_TOOL2, 1, 1.5, 0, {{0, 0, 2.5, 3}, {1, 1, -2, 1}}, "4.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    doc.m_clearanceZ = c.clearance;
    doc.m_startDist = c.startDist;
    doc.m_stockRadius = 10;
    g_nMachiningType = c.zOrigin > 0 ? MACHINING_3D : MACHINING_RING;
    g_nSideMode = SIDE_ONE;
    g_dZOrigin = c.zOrigin;
    ASSERT_TRUE(Write({Pass(1, c.type, t1_, c.cut)}));
    const std::vector<std::string> lines = Lines(Output());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Z" + std::string(c.rapidZ));
    int rapids = 0;
    for (const std::string& line : lines) {
      if (line.rfind("G0", 0) != 0 || line.find('Z') == std::string::npos) continue;
      ++rapids;
      EXPECT_EQ(line.substr(line.find('Z') + 1, std::strlen(c.rapidZ)), c.rapidZ) << line;
    }
    EXPECT_GE(rapids, 2);
    doc.FreeMeshOperationPaths();
  }
}

TEST_F(NcWriter, UnknownMachineTakesEveryDefault) {
  ASSERT_TRUE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}, {1, 0, 0, 1}})}, "No such mill"));
  EXPECT_EQ(saveDialog.requests.at(0).filter, " File (*.)|*.||");
  // The macros still loaded run; no delimiter, no coolant.
  EXPECT_EQ(Output(),
            "(START)\r\n(TOOL T1 H1 D1 S10000)\r\nG0X0.0000Y0.0000Z10.0000\r\nG1Z0.0000F100.00\r\nX1.0000F1000.00\r\n"
            "G0X1.0000Y0.0000Z10.0000\r\n(STOP)\r\n");
}

TEST_F(NcWriter, FaceAndRingKindsUseTheirSlots) {
  ASSERT_TRUE(Write({Pass(1, MESHOP_FACE1_TOOL1, t1_, {{0, 0, 0, 3}}, "Face"),
                     Pass(2, MESHOP_FACE2_TOOL2, t1_, {{2, 0, 0, 3}}, "Flip")}));
  // Face roughing leaves no list in raster slot 0; the flipped pass writes X −2.
  EXPECT_EQ(doc.m_toolpathPoints[0], nullptr);
  EXPECT_EQ(doc.m_toolpathPoints[2], doc.m_meshOps[1].points);
  EXPECT_EQ(doc.m_toolpathPoints[5], doc.m_meshOps[2].points);
  EXPECT_NE(Output().find("G0 X-2.0000 Y0.0000 Z10.0000\r\n"), std::string::npos);
}

TEST_F(NcWriter, RefusesBadMachineValuesAndFeedsBeforeWriting) {
  struct Case {
    const char* config;  // added to the machine's keys
    int kind;
    const char* feed;
    double stockRadius;
    double plungePct;
    const char* message;  // start of the refusal; empty: accepted
  } cases[] = {
      {"[AXIS]\r\nXMultiplier=0\r\n", MESHOP_TOOL1, "1000", 10, 10, "Il coefficiente dell'asse X"},
      {"[AXIS]\r\nZMultiplier=abc\r\n", MESHOP_FACE1_TOOL2, "1000", 10, 10, "Il coefficiente dell'asse Z"},
      {"[AXIS]\r\nYMultiplier=1,5\r\n", MESHOP_TOOL2, "1000", 10, 10, "Il coefficiente dell'asse Y"},
      {"[AXIS]\r\nAMultiplier=0\r\n", MESHOP_ROTARY_TOOL1, "1000", 10, 10, "Il coefficiente dell'asse A"},
      {"[AXIS]\r\nAMultiplier=0\r\n", MESHOP_TOOL1, "1000", 10, 10, ""},         // no A words
      {"[AXIS]\r\nYMultiplier=0\r\n", MESHOP_ROTARY_TOOL2, "1000", 10, 10, ""},  // no Y words
      {"", MESHOP_ROTARY_TOOL1, "1000", 0, 10, "Il raggio del grezzo è nullo"},
      {"", MESHOP_FACE1_TOOL2, "1000", 0, 10, "Il raggio del grezzo è nullo"},
      {"", MESHOP_FACE2_TOOL2, "1000", 0, 10, "Il raggio del grezzo è nullo"},
      {"", MESHOP_TOOL1, "1000", 0, 10, ""},
      {"", MESHOP_TOOL1, "0", 10, 10, "L'avanzamento del percorso \"Pass\" è nullo o negativo (F0.00)"},
      {"", MESHOP_TOOL2, "-5", 10, 10, "L'avanzamento del percorso \"Pass\" è nullo o negativo (F-0.50)"},
      {"", MESHOP_TOOL1, "1000", 10, 0, "L'avanzamento del percorso \"Pass\" è nullo o negativo (F0.00)"},
  };
  // A machine that positions its rotary axis: the rotary passes need no question.
  testsupport::write_bytes(PostFile("test.mac"), kMarkers + "macro home\r\nprint \"A0\"\r\nend\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " kind " + std::to_string(c.kind));
    testsupport::write_bytes(PostFile("test.cfg"), kMachine + c.config);
    fs::remove(*saveDialog.answer);
    messages.clear();
    written.paths.clear();
    saveDialog.requests.clear();
    doc.m_stockRadius = c.stockRadius;
    g_dPlungeFeedPct = c.plungePct;
    const bool ok = Write({Pass(1, c.kind, nctest::PerMinuteTool(c.feed), {{0, 0, 0, 3}, {1, 0, 0, 1}})});
    doc.FreeMeshOperationPaths();
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Post processing completato!"});
      continue;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind(c.message, 0), 0u) << messages[0].text;
    EXPECT_EQ(messages[0].style, win::MB_OK | win::MB_ICONSTOP);
    EXPECT_TRUE(saveDialog.requests.empty());
    EXPECT_TRUE(NothingWritten());
  }
}

TEST_F(NcWriter, CancelWritesNothingAndSaysNothing) {
  saveDialog.answer.reset();
  EXPECT_FALSE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}})}));
  EXPECT_EQ(saveDialog.requests.size(), 1u);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(written.paths.empty());
  EXPECT_EQ(g_macroState.program, nullptr);
}

TEST_F(NcWriter, OpenFailureIsReportedAndNothingListed) {
  saveDialog.answer = folder.file("missing/part.nc");
  EXPECT_FALSE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}})}));
  EXPECT_TRUE(NothingWritten());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("Impossibile aprire in scrittura il file NC:\n" + *saveDialog.answer, 0), 0u);
}

// A configuration that cannot be read is not taken for a missing one: its defaults
// would make a program for another machine.
TEST_F(NcWriter, ConfigurationThatCannotBeReadWritesNoFile) {
  const std::vector<PostJob> jobs = {Pass(1, MESHOP_TOOL1, t1_, {{0, 0, -1, 3}})};
  const std::string cfg = PostFile("test.cfg");
  const std::string expected = "Impossibile leggere la configurazione macchina:\n" + cfg + "\n";
  // A folder in its place.
  fs::remove(cfg);
  fs::create_directory(cfg);
  EXPECT_FALSE(Write(jobs));
  EXPECT_TRUE(NothingWritten());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind(expected, 0), 0u) << messages[0].text;
  EXPECT_TRUE(saveDialog.requests.empty());
  // A file without read permission, for an ordinary user.
  fs::remove(cfg);
  testsupport::write_bytes(cfg, kMachine);
  ::chmod(cfg.c_str(), 0200);
  for (const fs::path& p : {folder.dir().path(), fs::path(PostFolder())}) ::chmod(p.c_str(), 0777);
  const int result = testsupport::run_in_child(
      [&] {
        messages.clear();
        if (Write(jobs)) return 1;
        if (!NothingWritten() || messages.size() != 1 || messages[0].text.rfind(expected, 0) != 0) return 2;
        return 0;
      },
      {.asOtherUser = true});
  EXPECT_EQ(result, 0);
}

// A pipe (or a link to one) chosen as the NC file is refused and stays a pipe.
TEST_F(NcWriter, TargetThatIsNotARegularFileIsRefused) {
  const std::string fifo = folder.file("p.nc");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = folder.file("link.nc");
  fs::create_symlink(fifo, link);
  for (const std::string& target : {fifo, link}) {
    messages.clear();
    saveDialog.answer = target;
    EXPECT_FALSE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}})}));
    EXPECT_TRUE(written.paths.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Impossibile aprire in scrittura il file NC:\n" + target + "\nnot a regular file");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  }
}

TEST_F(NcWriter, ReadOnlyFileIsRefused) {
  testsupport::write_bytes(*saveDialog.answer, "old program\r\n");
  ::chmod(saveDialog.answer->c_str(), 0444);
  EXPECT_FALSE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}})}));
  EXPECT_EQ(Output(), "old program\r\n");
  EXPECT_TRUE(written.paths.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            "Impossibile aprire in scrittura il file NC:\n" + *saveDialog.answer + "\nread-only file");
}

TEST_F(NcWriter, WriteFailureKeepsTheOldFileAndListsNothing) {
  testsupport::write_bytes(*saveDialog.answer, "old program\r\n");
  // Files may not grow beyond 4 KB while the writer runs.
  const bool ok = WriteLimited({LongPass()}, 4096);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Output(), "old program\r\n");
  EXPECT_TRUE(written.paths.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("Impossibile scrivere il file NC:\n" + *saveDialog.answer, 0), 0u);
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(folder.dir().path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A pass that cannot be written ends the run there: the user hears of the failed write,
// not of what the jobs after it would have done, and the old file stays.
TEST_F(NcWriter, APassThatCannotBeWrittenEndsTheRun) {
  testsupport::write_bytes(PostFile("test.mac"), kMarkers + "macro broken\r\nreturn\r\nend\r\n");
  testsupport::write_bytes(*saveDialog.answer, "old program\r\n");
  EXPECT_FALSE(WriteLimited({LongPass(), Macro("broken")}, 4096));
  EXPECT_EQ(Output(), "old program\r\n");
  EXPECT_TRUE(written.paths.empty());
  EXPECT_EQ(g_macroState.program, nullptr);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Impossibile scrivere il file NC:\n" + *saveDialog.answer + "\n" +
                                                     std::strerror(EFBIG) + "\nIl file NC non è stato scritto."});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir().path()), {}), 2);  // the file, the folder
}

// A macro error would leave a program without its end: nothing is put in place and
// nothing speaks of success.
TEST_F(NcWriter, MacroErrorWritesNoFile) {
  AddProgram("NcConvert");
  testsupport::write_bytes(PostFile("test.cfg"), kMachine + "[SECONDARY]\r\nFilename=NcConvert\r\n");
  const std::vector<PostJob> jobs = {Macro("extra"), Pass(1, MESHOP_TOOL1, t1_, {{0, 0, -1, 3}}),
                                     Pass(2, MESHOP_TOOL2, t1_, {{1, 1, -2, 3}})};
  for (const char* section : {"START", "TOOL", "NOTOOL", "EXTRA", "STOP"}) {
    messages.clear();
    testsupport::write_bytes(*saveDialog.answer, "old program\r\n");
    std::string macros = kMarkers;
    const std::string line = std::string("print \"(") + section;
    const std::size_t at = macros.find("\r\nend", macros.find(line));
    macros.insert(at, "\r\nreturn");
    testsupport::write_bytes(PostFile("test.mac"), macros);
    EXPECT_FALSE(Write(jobs)) << section;
    EXPECT_EQ(Output(), "old program\r\n") << section;
    EXPECT_TRUE(written.paths.empty()) << section;
    EXPECT_TRUE(launches.empty()) << section;
    EXPECT_EQ(g_macroState.program, nullptr) << section;
    ASSERT_EQ(messages.size(), 2u) << section;
    EXPECT_EQ(messages[0].text.rfind("RETURN without GOSUB in line ", 0), 0u) << section;
    EXPECT_EQ(messages[1].text, "Errore nelle macro della configurazione macchina.\nIl file NC non è stato scritto:\n" +
                                    *saveDialog.answer)
        << section;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir().path()), {}), 2) << section;  // the file, the folder
  }
}

TEST_F(NcWriter, StartsTheFollowOnProgramWithTheNcPathAsOneArgument) {
  fs::create_directories(folder.file("my \"nc\" files"));
  saveDialog.answer = folder.file("my \"nc\" files/ring; rm -rf x.nc");
  testsupport::write_bytes(PostFile("test.cfg"), kMachine + "[SECONDARY]\r\nFilename=ncpost\r\n");
  AddProgram("ncpost");
  std::string seenAtLaunch;
  win::set_launch_hook([&](const std::vector<std::string>& argv, std::string*) {
    launches.push_back(argv);
    seenAtLaunch = testsupport::read_bytes(*saveDialog.answer);
    return true;
  });
  ASSERT_TRUE(Write(OnePass()));
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{PostFile("ncpost"), *saveDialog.answer}));
  // Complete before the start.
  EXPECT_EQ(seenAtLaunch, Output());
  EXPECT_EQ(Lines(seenAtLaunch).back(), "(STOP)");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Post processing completato!"});
}

TEST_F(NcWriter, RefusesAFollowOnProgramOutsideItsFolder) {
  AddProgram("ncpost");
  AddProgram("plain", 0644);
  fs::create_directories(PostFile("sub"));
  AddProgram("sub/ncpost");
  for (const char* name : {"../ncpost", "sub/ncpost", "..", "ncpost ; ls", "missing", "plain", "sub"}) {
    SCOPED_TRACE(name);
    testsupport::write_bytes(PostFile("test.cfg"), kMachine + "[SECONDARY]\r\nFilename=" + name + "\r\n");
    messages.clear();
    written.paths.clear();
    EXPECT_TRUE(Write(OnePass()));
    doc.FreeMeshOperationPaths();
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(written.paths.size(), 1u);  // the NC file itself was written
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Il post processor secondario \"" + std::string(name) +
                                    "\" non è un programma della cartella Post Processors e non è stato avviato.\n"
                                    "Il file NC è stato scritto.");
  }
}

TEST_F(NcWriter, ReportsAFollowOnProgramThatDoesNotStart) {
  testsupport::write_bytes(PostFile("test.cfg"), kMachine + "[SECONDARY]\r\nFilename=ncpost\r\n");
  AddProgram("ncpost");
  launchSucceeds = false;
  EXPECT_TRUE(Write(OnePass()));
  EXPECT_EQ(launches.size(), 1u);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Impossibile avviare il post processor secondario:\n" + PostFile("ncpost") +
                                     "\nrefused by the test\nIl file NC è stato scritto."});
}

// The plug-in's machine (delimiter "1") puts a blank between the macro's words and no
// delimiter inside motion lines.
TEST_F(NcWriter, PlugInTakesTheDelimiterCodeAlone) {
  g_post.flavour = PostFlavour::PlugIn;
  testsupport::write_bytes(PostFile("test.mac"), "macro start\r\nprint \"A\", \"B\"\r\nend\r\n");
  testsupport::write_bytes(PostFile("test.cfg"), kMachine + "TrapShortXYMoves=1\r\n");
  ASSERT_TRUE(Write({Pass(1, MESHOP_TOOL1, t1_, {{0, 0, 0, 3}, {0.1, 0.1, 0, 1}})}));
  EXPECT_EQ(g_bTrapShortXYMoves, 0);
  EXPECT_EQ(
      Output(),
      "A B\r\nG0X0.0000Y0.0000Z10.0000\r\nG1Z0.0000F100.00\r\nX0.1000Y0.1000F1000.00M08\r\nG0X0.1000Y0.1000Z10.0000\r\n");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Post Processing Complete!"});
}

TEST(Delimiter, CodesAndTexts) {
  EXPECT_EQ(DecodeDelimiter("0"), "");
  EXPECT_EQ(DecodeDelimiter(""), "");
  EXPECT_EQ(DecodeDelimiter("1"), " ");
  EXPECT_EQ(DecodeDelimiter("2"), "\t");
  EXPECT_EQ(DecodeDelimiter("; "), "; ");
  // The plug-in takes texts as they stand, but never a lone digit that would run into
  // the numbers of the words.
  EXPECT_EQ(DecodeDelimiter("0", false), "");
  EXPECT_EQ(DecodeDelimiter("1", false), " ");
  EXPECT_EQ(DecodeDelimiter("2", false), "\t");
  EXPECT_EQ(DecodeDelimiter("10", false), "10");
  EXPECT_EQ(DecodeDelimiter("; ", false), "; ");
  EXPECT_EQ(DecodeDelimiter("", false), "");
}

TEST(CreatedFiles, ToldApartByFullPath) {
  CreatedNcFiles files;
  EXPECT_EQ(files.Add("/a/ring.nc"), 0);
  EXPECT_EQ(files.Add("/a/ring.nc"), 0);  // the same file again: no second row
  EXPECT_EQ(files.Add("/b/ring.nc"), 1);  // same name, other folder
  ASSERT_EQ(files.rows().size(), 2u);
  EXPECT_EQ(files.rows()[0].text, "ring.nc");
  EXPECT_EQ(files.rows()[1].text, "/b/ring.nc");
  EXPECT_EQ(files.PathOf(1), "/b/ring.nc");
  EXPECT_EQ(files.PathOf(2), "");
  for (int i = 0; i < 10; ++i) files.Add("/c/f" + std::to_string(i) + ".nc");
  ASSERT_EQ(files.rows().size(), 10u);  // the oldest made room
  EXPECT_EQ(files.rows()[0].path, "/c/f0.nc");
  EXPECT_EQ(files.rows()[9].path, "/c/f9.nc");
}

}  // namespace
