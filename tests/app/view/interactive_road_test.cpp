// The interactive road from a drawing to an NC program, headless: a DXF drawing
// imported, its strokes picked with clicks and a window, the operation's dialog
// answered by script, the toolpath drawn, listed, saved and read back with the model
// file, and written as an NC program that a standard RS-274 interpreter accepts (the
// stand-alone "rs274" of the Debian package linuxcnc-uspace; without it that check is
// skipped).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/dialogs/face_milling_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "app/common/tool_dialog.h"
#include "app/dialogs/profile_dialogs.h"
#include "app/view/operation_tree.h"
#include "model/cam_settings.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "post/nc_emitter.h"
#include "post/nc_writer.h"
#include "platform/win/numbers.h"
#include "tests/app/view/view_commands_fixture.h"
#include "tests/support/clean_macro.h"
#include "tests/support/clean_post.h"
#include "tests/support/program_folder.h"
#include "tests/support/rs274.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace viewtest;
using testsupport::interpret_nc;
using testsupport::rs274;

class InteractiveRoadTest : public ViewCommandsTest {
 protected:
  void SetUp() override {
    ViewCommandsTest::SetUp();
    g_units = UNITS_MM;
    const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
    fs::copy_file(examples / "KaratoolPost.txt", folder.file("KaratoolPost.txt"));
    fs::copy(examples / "Post Processors", folder.file("Post Processors"), fs::copy_options::recursive);
    for (PostEntry& e : g_postList) e = PostEntry{};
    ASSERT_EQ(ReadPostList(PostListPath()), 2);
    doc.m_clearanceZ = 5;
    tree.SetEditHandler([this](COperation& op) { commands.EditOperation(op); });
    ASSERT_TRUE(tree.create());
  }
  void TearDown() override {
    tree.destroy();
    testsupport::ResetAllState();
    ViewCommandsTest::TearDown();
  }

  // Imports the drawing: a 60 x 40 rounded rectangle with a circle island about
  // (15, 20) of radius 6 and a slot island from x 30 to 50, y 15 to 25.
  void ImportDrawing() {
    files.answers.push_back(std::string(KARATOOL_TEST_FIXTURES) + "/pocket-islands.dxf");
    ASSERT_TRUE(commands.OnImportDxf());
    ASSERT_EQ(doc.m_geometry.size(), 3u);
    script.view_paint(pane, kView);
  }
  // The boundary and the circle by clicks, the slot by a window around it.
  void PickAll() {
    for (auto [x, y] : {Pixel(30, 0), Pixel(15, 26)}) Click(x, y);
    const auto a = Pixel(28, 13), b = Pixel(52, 27);
    Window(a.first, a.second, b.first, b.second);
  }
  // A pocket of every stroke, 1 deep in passes of 0.5, with the current tool.
  void MakePocket() {
    commands.OnCommand(CViewCommands::ID_POCKET);
    PickAll();
    ASSERT_EQ(view.m_selection.size(), 6u);  // two groups, four single entities of the slot
    script.on_dialog(pocket_dialog::kTemplate)
        .set_text(operation_dialog::kClearanceZ, "5")
        .set_text(operation_dialog::kZBottom, "-1")
        .set_text(operation_dialog::kMaxCutDepth, "0.5")
        .ok();
    RightClick(390, 190);
  }
  std::vector<std::string> TreeTexts() const {
    std::vector<std::string> out;
    for (const ui::TreeItem& item : tree.control(operation_tree::kTree)->tree) out.push_back(item.text);
    return out;
  }
  // The toolpath's points below the top and inside the boundary box.
  static void ExpectToolpathInside(const COperation& op, double zBottom, double margin) {
    double lowest = 0;
    for (const CStroke* s : op.m_strokes)
      for (const CEntity* e : s->m_entities) {
        const EntityBox& b = e->m_box;
        EXPECT_GE(b.minX, -margin);
        EXPECT_LE(b.maxX, 60 + margin);
        EXPECT_GE(b.minY, -margin);
        EXPECT_LE(b.maxY, 40 + margin);
        lowest = std::min(lowest, b.minZ);
      }
    EXPECT_NEAR(lowest, zBottom, 1e-9);
  }
  // Saves, empties the document, reads the model file back; the operation read.
  const COperation* SaveAndReload(std::size_t entities) {
    const std::string path = folder.file("road.mdl");
    EXPECT_TRUE(doc.OnSaveDocument(path));
    doc.DeleteAllGeometry();
    EXPECT_TRUE(doc.m_operations.empty());
    EXPECT_TRUE(doc.LoadModelFile(path));
    EXPECT_EQ(doc.m_operations.size(), 1u);
    if (doc.m_operations.size() != 1) return nullptr;
    const COperation* op = doc.m_operations.front();
    std::size_t n = 0;
    for (const CStroke* s : op->m_strokes) n += s->m_entities.size();
    EXPECT_EQ(n, entities);
    // Its objects are the drawing's strokes read back.
    for (const CStroke* s : op->m_geometryRefs)
      EXPECT_NE(std::find(doc.m_geometry.begin(), doc.m_geometry.end(), s), doc.m_geometry.end());
    return op;
  }
  void WriteAndInterpret(const std::string& name) { WriteAndInterpretAt(name, "Z-1.0000"); }
  void WriteAndInterpretAt(const std::string& name, const std::string& depth) {
    const std::string nc = folder.file(name);
    files.answers.push_back(nc);
    ASSERT_TRUE(commands.WriteOperationsNcFile());
    const std::string text = testsupport::read_bytes(nc);
    EXPECT_NE(text.find("M30"), std::string::npos);
    EXPECT_NE(text.find(depth), std::string::npos) << text.substr(0, 5000);
    // The tool's 300 mm a minute, the plunges at the settings' 10 %.
    EXPECT_NE(text.find("F300.00"), std::string::npos);
    EXPECT_NE(text.find("F30.00"), std::string::npos);
    const std::string program = rs274();
    if (program.empty()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
    std::string log;
    EXPECT_EQ(interpret_nc(program, nc, folder.dir().path(), &log), 0) << log;
  }

  testsupport::ProgramFolder folder;
  COperationTreeDlg tree;
};

TEST_F(InteractiveRoadTest, APocketOfTheDrawing) {
  ImportDrawing();
  EXPECT_EQ(doc.m_minX, 0);
  EXPECT_NEAR(doc.m_maxX, 60, 1e-9);
  EXPECT_NEAR(doc.m_maxY, 40, 1e-9);
  MakePocket();
  ASSERT_EQ(doc.m_operations.size(), 1u);
  const COperation* op = doc.m_operations.front();
  EXPECT_EQ(op->m_strName, "Pocket - Full");
  EXPECT_EQ(op->m_nKind, OP_POCKET);
  ASSERT_EQ(op->m_geometryRefs.size(), 3u);  // the slot's stroke in place of its entities
  ASSERT_EQ(op->m_strokes.size(), 1u);
  ExpectToolpathInside(*op, -1, 0);
  EXPECT_TRUE(view.m_selection.empty());
  EXPECT_FALSE(view.SelectionMode());

  // Drawn in the toolpath colour.
  script.view_paint(pane, kView);
  EXPECT_GT(CountColour(255, 0, 0), 200);

  // Listed.
  const auto texts = TreeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Pocket - Full");
  EXPECT_EQ(texts[1], "Tool...Fresa 2");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Z Bottom - -1.0000"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Group #1 - Imported - Circle"), texts.end());

  std::size_t entities = op->m_strokes.front()->m_entities.size();
  WriteAndInterpret("pocket.nc");
  ASSERT_NE(SaveAndReload(entities), nullptr);
  script.view_paint(pane, kView);
  EXPECT_GT(CountColour(255, 0, 0), 200);
}

// A ring opened before leaves the wizard's Z origin at its top (3-D milling on one
// side): the drawing's pocket, 1 deep in cuts of 0.5, still cuts at Z-0.5 and Z-1.
TEST_F(InteractiveRoadTest, TheDrawingKeepsItsZAfterARingWasOpened) {
  g_nMachiningType = MACHINING_3D;
  g_nSideMode = SIDE_ONE;
  g_dZOrigin = 2.0;
  ImportDrawing();
  MakePocket();
  ASSERT_EQ(doc.m_operations.size(), 1u);
  WriteAndInterpret("after-ring.nc");
  const std::string text = testsupport::read_bytes(folder.file("after-ring.nc"));
  EXPECT_NE(text.find("Z-0.5000"), std::string::npos);
  for (const char* deeper : {"Z-2.5000", "Z-3.0000", "Z-1.5000"})
    EXPECT_EQ(text.find(deeper), std::string::npos) << deeper;
  EXPECT_DOUBLE_EQ(g_dZOrigin, 2.0);  // the wizard's own
}

TEST_F(InteractiveRoadTest, AProfileOfTheDrawing) {
  ImportDrawing();
  commands.OnCommand(CViewCommands::ID_PROFILE);
  const auto p = Pixel(30, 0);
  Click(p.first, p.second);
  RightClick(390, 190);
  const auto start = Pixel(30, -4);
  Click(start.first, start.second);
  bar.edit = "30,-6";
  script.on_dialog(profile_dialog::kTemplate)
      .set_text(operation_dialog::kClearanceZ, "5")
      .set_text(operation_dialog::kStartDistance, "1")
      .click(profile_dialog::kCutDepth)
      .click(win::IDOK);
  script.on_dialog(cut_depth_dialog::kTemplate)
      .set_text(operation_dialog::kZBottom, "-1")
      .set_text(operation_dialog::kMaxCutDepth, "0.5")
      .ok();
  commands.OnCommand(CViewCommands::ID_TYPED_POINT);
  ASSERT_EQ(doc.m_operations.size(), 1u);
  const COperation* op = doc.m_operations.front();
  EXPECT_EQ(op->m_strName, "Profile");
  EXPECT_EQ(op->m_nKind, OP_PROFILE);
  ASSERT_EQ(op->m_strokes.size(), 1u);
  ExpectToolpathInside(*op, -1, 7);
  script.view_paint(pane, kView);
  EXPECT_GT(CountColour(255, 0, 0), 200);
  const auto texts = TreeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Profile");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Offset Path: NONE"), texts.end());
  WriteAndInterpret("profile.nc");
  ASSERT_NE(SaveAndReload(op->m_strokes.front()->m_entities.size()), nullptr);
}

// "Numero di passate" of the cut width reaches the profile: the boundary cut outside
// with the 1 mm tool, passes 0.5 apart, the outermost one tool radius plus a stepover
// for each extra pass off the boundary's left edge at x 0.
TEST_F(InteractiveRoadTest, AProfileCutsOneOffsetForEachPassOfTheCutWidth) {
  ImportDrawing();
  for (int passes : {1, 3}) {
    SCOPED_TRACE(passes);
    doc.DeleteAllGeometry();
    ImportDrawing();
    commands.OnCommand(CViewCommands::ID_PROFILE);
    const auto p = Pixel(30, 0);
    Click(p.first, p.second);
    RightClick(390, 190);
    const auto start = Pixel(30, -8);
    Click(start.first, start.second);
    bar.edit = "30,-10";
    script.on_dialog(profile_dialog::kTemplate)
        .set_text(operation_dialog::kClearanceZ, "5")
        .click(profile_dialog::kOffsetLeft)
        .click(profile_dialog::kOutside)
        .click(profile_dialog::kCutDepth)
        .click(profile_dialog::kCutWidth)
        .click(win::IDOK);
    script.on_dialog(cut_depth_dialog::kTemplate)
        .set_text(operation_dialog::kZBottom, "-1")
        .set_text(operation_dialog::kMaxCutDepth, "1")
        .ok();
    script.on_dialog(cut_width_dialog::kTemplate)
        .set_text(cut_width_dialog::kSideStep, "0.5")
        .set_text(cut_width_dialog::kPasses, std::to_string(passes))
        .ok();
    commands.OnCommand(CViewCommands::ID_TYPED_POINT);
    ASSERT_EQ(doc.m_operations.size(), 1u);
    double left = 0;
    for (const CStroke* s : doc.m_operations.front()->m_strokes)
      for (const CEntity* e : s->m_entities) left = std::min(left, e->m_box.minX);
    EXPECT_NEAR(left, -(1.0 + (passes - 1) * 0.5), 1e-6);
  }
}

TEST_F(InteractiveRoadTest, AFaceMillingOfTheDrawing) {
  ImportDrawing();
  commands.OnCommand(CViewCommands::ID_FACE_MILL);
  const auto p = Pixel(30, 0);
  Click(p.first, p.second);
  script.on_dialog(face_dialog::kTemplate)
      .set_text(operation_dialog::kClearanceZ, "5")
      .set_text(operation_dialog::kZBottom, "-0.2")
      .set_text(operation_dialog::kMaxCutDepth, "0.2")
      .click(win::IDOK);
  RightClick(390, 190);
  ASSERT_EQ(doc.m_operations.size(), 1u);
  const COperation* op = doc.m_operations.front();
  EXPECT_EQ(op->m_strName, "Face Milling");
  EXPECT_EQ(op->m_nKind, OP_FACE_MILL);
  ASSERT_EQ(op->m_strokes.size(), 1u);
  EXPECT_GT(op->m_strokes.front()->m_entities.size(), 40u);  // rows 1 apart over 40
  const auto texts = TreeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Face Milling");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cut Method - Bi-Directional"), texts.end());
  WriteAndInterpretAt("face.nc", "G1 Z");
}

TEST_F(InteractiveRoadTest, WithNoToolpathOrTooManyNothingIsWrittenAndTheUserIsTold) {
  struct Case {
    int operations;
    std::string message;
  };
  const Case cases[] = {{0, kNoOperationToolpath},
                        {kMaxPostJobs + 1, "Troppe lavorazioni per un file NC: al massimo 20."}};
  for (const Case& c : cases) {
    doc.DeleteAllGeometry();
    doc.AddOperation();  // no toolpath: not written
    for (int i = 0; i < c.operations; ++i) {
      COperation* op = doc.AddOperation();
      op->m_tool = MillTool(1);
      op->m_strokes.push_back(Single(Line(0, 0, 10, 0)));
    }
    files.answers.push_back(folder.file("none.nc"));
    EXPECT_FALSE(commands.WriteOperationsNcFile());
    ASSERT_FALSE(script.messages().empty());
    EXPECT_EQ(script.messages().back().text, c.message);
    EXPECT_EQ(files.answers.size(), 1u);  // no file was asked for
    files.answers.clear();
  }
  EXPECT_FALSE(fs::exists(folder.file("none.nc")));
}

// ---- The feed of an operation read back from a model file

// The model file keeps no feed units or feed mode of an operation's tool: the tool
// database in the program folder gives them back, or the NC output is refused.
class ToolFeedTest : public InteractiveRoadTest {
 protected:
  static void StoreTools(std::initializer_list<ToolRecord> tools) {
    ToolDatabase db;
    for (const ToolRecord& t : tools) db.Append(t);
    ASSERT_TRUE(db.Write(ToolDatabasePath()));
  }
  // An operation machining one straight cut with the tool.
  COperation* AddCut(const ToolRecord& tool) {
    COperation* op = doc.AddOperation();
    op->m_strName = "Profile";
    op->m_nKind = OP_PROFILE;
    op->m_tool = tool;
    op->m_strokes.push_back(Single(Line(0, 0, 10, 0)));
    return op;
  }
  void Reload() {
    const std::string path = folder.file("feed.mdl");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.DeleteAllGeometry();
    ASSERT_TRUE(doc.LoadModelFile(path));
    ASSERT_EQ(doc.m_operations.size(), 1u);
  }
  std::string WriteNc(const std::string& name) {
    const std::string nc = folder.file(name);
    files.answers.push_back(nc);
    EXPECT_TRUE(commands.WriteOperationsNcFile());
    return testsupport::read_bytes(nc);
  }
};

TEST_F(ToolFeedTest, AnOperationReadBackWithAToolOfTheDatabaseWritesTheSameFeed) {
  struct Case {
    std::int32_t mode, units;
    const char *feed, *speed;
    double rate;  // millimetres a minute, the program in millimetres
  };
  const Case cases[] = {
      {FEED_PER_MINUTE, 1, "300", "12000", 300},
      {FEED_PER_REVOLUTION, 1, "0.05", "8000", 0.05 * 8000},
      {FEED_PER_TOOTH, 1, "0.02", "10000", 0.02 * 10000 * 2},
      {FEED_PER_MINUTE, 0, "10", "12000", 10 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    doc.DeleteAllGeometry();
    ToolRecord tool = MillTool(1);
    tool.feedMode = c.mode;
    tool.feedUnits = c.units;
    SetToolText(tool.feed, c.feed);
    SetToolText(tool.speed, c.speed);
    StoreTools({MillTool(2), tool});
    AddCut(tool);
    const std::string before = WriteNc("before.nc");
    EXPECT_NE(before.find(win::format("F%.2f", c.rate)), std::string::npos) << before;
    Reload();
    const COperation* op = doc.m_operations.front();
    EXPECT_TRUE(op->m_bToolFeedKnown);
    EXPECT_EQ(op->m_tool.feedMode, c.mode);
    EXPECT_EQ(op->m_tool.feedUnits, c.units);
    EXPECT_EQ(WriteNc("after.nc"), before);
  }
}

TEST_F(ToolFeedTest, AnOperationWhoseToolTheDatabaseLacksIsRefusedUntilTheToolIsChosenAgain) {
  // The pocket of the drawing with the tool of 300 mm a minute; the database holds
  // that tool changed since (another speed), so it does not name the operation's.
  ToolRecord changed = g_currentTool;
  SetToolText(changed.speed, "15000");
  StoreTools({changed});
  ImportDrawing();
  MakePocket();
  ASSERT_EQ(doc.m_operations.size(), 1u);
  EXPECT_TRUE(doc.m_operations.front()->m_bToolFeedKnown);
  const std::string nc = folder.file("pocket.nc");
  files.answers.push_back(nc);
  ASSERT_TRUE(commands.WriteOperationsNcFile());
  const std::string first = testsupport::read_bytes(nc);
  Reload();
  COperation* op = doc.m_operations.front();
  EXPECT_FALSE(op->m_bToolFeedKnown);

  files.answers.push_back(nc);
  EXPECT_FALSE(commands.WriteOperationsNcFile());
  ASSERT_FALSE(script.messages().empty());
  EXPECT_EQ(script.messages().back().text,
            "La lavorazione 1 \"Pocket - Full\" ha un utensile di cui non si conosce l'avanzamento (il file del "
            "modello non lo conserva e l'utensile non è nell'archivio utensili). Scegliere di nuovo il suo utensile "
            "(\"Seleziona utensile\") e ripetere: il file NC non è stato scritto.");
  EXPECT_EQ(files.answers.size(), 1u);  // no file was asked for
  files.answers.clear();
  EXPECT_EQ(testsupport::read_bytes(nc), first);  // the previous program stays

  // Edited from the list without choosing the tool: still refused.
  script.on_dialog(pocket_dialog::kTemplate).click(win::IDOK);
  ASSERT_TRUE(commands.EditOperation(*op));
  EXPECT_FALSE(op->m_bToolFeedKnown);
  EXPECT_FALSE(commands.WriteOperationsNcFile());

  // The tool chosen again: the database's record, 300 mm a minute and plunges at the
  // settings' 10 %.
  script.on_dialog(pocket_dialog::kTemplate).click(operation_dialog::kSelectTool).click(win::IDOK);
  script.on_dialog(tool_dialog::kTemplate)
      .select(tool_dialog::kType, TOOL_FLAT)
      .select(tool_dialog::kToolList, 0)
      .expect_text(tool_dialog::kDescription, "Fresa 2")
      .click(win::IDOK);
  ASSERT_TRUE(commands.EditOperation(*op));
  EXPECT_TRUE(op->m_bToolFeedKnown);
  EXPECT_EQ(ToolTextView(op->m_tool.speed), "15000");
  files.answers.push_back(nc);
  ASSERT_TRUE(commands.WriteOperationsNcFile());
  const std::string text = testsupport::read_bytes(nc);
  EXPECT_NE(text.find("F300.00"), std::string::npos);
  EXPECT_NE(text.find("F30.00"), std::string::npos);
}

}  // namespace
