// The operation list's texts, editing an operation from it, and the imports and
// engine failures of the view commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "app/view/operation_tree.h"
#include "tests/app/view/view_commands_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace viewtest;

// The texts of an item tree, depth first, children indented by two blanks.
void Flatten(const std::vector<OperationTreeItem>& items, std::vector<std::string>& out, int depth = 0) {
  // Each parent comes before its children, and an item at depth 2 gets four blanks. The expected
  // texts in the tests rely on both.
  for (const OperationTreeItem& i : items) {
    out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + i.text);
    Flatten(i.children, out, depth + 1);
  }
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  // The whole line must match, indentation included, so a text found at the wrong depth counts as
  // missing.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Parameters travel from the global g_machiningParams into an operation through AddOp, and from
// there into text through Lines. A test therefore fills the globals first, then adds the
// operation, then reads the lines.
class OperationListTest : public ViewCommandsTest {
 protected:
  // An operation of the kind with the present parameter set saved into it.
  COperation* AddOp(std::int32_t kind, const char* name) {
    COperation* op = doc.AddOperation();
    op->m_nKind = kind;
    op->m_strName = name;
    op->m_tool = MillTool(1.5);
    // SaveOperationParams is told just the kind and finds its target in this global. It is cleared
    // again afterwards because no operation is meant to stay current between commands.
    g_pCurOperation = op;
    // Anything but a profile is saved with the pocket's parameter set, face milling included.
    SaveOperationParams(kind == OP_PROFILE ? OP_PROFILE : OP_POCKET);
    g_pCurOperation = nullptr;
    return op;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    Flatten(DescribeOperations(doc.m_operations), out);
    return out;
  }
};

TEST_F(OperationListTest, ADocumentWithoutOperationsShowsNothing) {
  EXPECT_TRUE(Lines().empty());
  COperationTreeDlg tree;
  ASSERT_TRUE(tree.create());
  // Checks the control as well as the description, since the dialog fills its tree on its own when
  // it is created.
  EXPECT_TRUE(tree.control(operation_tree::kTree)->tree.empty());
  tree.destroy();
}

TEST_F(OperationListTest, PocketStylesListTheirOwnItems) {
  struct Case {
    int style;
    std::vector<std::string> present, absent;
  };
  // Style 1 is the face mill, which lists angle and segmentation but no finishing stock. Styles 0
  // and 2 are the reverse, and for style 0 neither wording of the segmentation line may appear.
  const Case cases[] = {
      {1,
       {"    Cut Method - Uni-Directional", "    Cut Angle - 45.0000", "    Use Boundary Segmentation",
        "    Cut Direction - Conventional"},
       {"    Finish Stock - 0.2500", "    Bottom Finish Cut - 0.1000", "    Pocket Style - Full"}},
      {0,
       {"    Pocket Style - Full", "    Finish Stock - 0.2500", "    Bottom Finish Cut - 0.1000"},
       {"    Cut Angle - 45.0000", "    Use Boundary Segmentation", "    Do not use Boundary Segmentation"}},
      {2, {"    Pocket Style - Re-Machine", "    Finish Stock - 0.2500"}, {"    Cut Angle - 45.0000"}},
  };
  for (const Case& c : cases) {
    // Removes the operation of the previous case; its lines could otherwise satisfy or spoil the
    // checks of this one.
    doc.DeleteAllGeometry();
    g_machiningParams.reset();
    MachiningParams& p = g_machiningParams;
    p.pocketStyle = c.style;
    p.cutMethod = 1;
    p.cutAngle = 45;
    p.cutDirection = CUT_DIRECTION_CONVENTIONAL;
    // Switched on for all three styles, so a missing line comes from the style and not from the
    // value.
    p.boundarySegmentation = 1;
    // Numbers are listed with four decimals, so 0.25 is expected as 0.2500.
    p.finishStock = 0.25;
    p.bottomFinishCut = 0.1;
    p.useRapids = 0;
    AddOp(c.style == 1 ? OP_FACE_MILL : OP_POCKET, "Pocket");
    const auto lines = Lines();
    for (const std::string& l : c.present) EXPECT_TRUE(Has(lines, l)) << c.style << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(Has(lines, l)) << c.style << l;
    EXPECT_TRUE(Has(lines, "    Do not use Rapids for Positioning"));
    // These lines come from MillTool(1.5): the radius doubled to 3.0000, two flutes, and the feed
    // text 300 taken over without decimals.
    EXPECT_TRUE(Has(lines, "  Tool...Fresa 2"));
    EXPECT_TRUE(Has(lines, "    Diameter - 3.0000"));
    EXPECT_TRUE(Has(lines, "    Num of Teeth/Rev - 2"));
    EXPECT_TRUE(Has(lines, "    Feedrate - 300"));
    // The tool is a flat one, and the list leaves the corner radius out instead of showing a zero.
    EXPECT_FALSE(Has(lines, "    Corner Radius - 0.0000"));
  }
}

TEST_F(OperationListTest, ProfileTextsIncludeTheRightOffsetAndTheLeads) {
  struct Case {
    int offsetSide;
    const char* text;
  };
  // The sign carries the side: 1 is left, -1 is right and 0 is no offset.
  const Case cases[] = {{0, "    Offset Path: NONE"}, {1, "    Offset Path: LEFT"}, {-1, "    Offset Path: RIGHT"}};
  for (const Case& c : cases) {
    doc.DeleteAllGeometry();
    g_machiningParams.reset();
    MachiningParams& p = g_machiningParams;
    p.offsetSide = c.offsetSide;
    // The same in all cases, so the compensation line has to read RIGHT even when the path is
    // offset to the left or not at all.
    p.cutterCompensation = 2;
    p.leadInType = 3;
    p.leadInRadius = 2, p.leadInAngle = 90, p.leadInDistance = 1;
    p.leadOutType = 1;
    p.leadOutDistance = 4;
    AddOp(OP_PROFILE, "Profile");
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, c.text)) << c.offsetSide;
    EXPECT_TRUE(Has(lines, "    Cutter Compensation: RIGHT"));
    EXPECT_TRUE(Has(lines, "    Lead In Type: Arc Tangent"));
    // Six blanks: the lead's numbers are children of its type line, one level below the other
    // parameters.
    EXPECT_TRUE(Has(lines, "      Radius - 2.0000"));
    EXPECT_TRUE(Has(lines, "      Angle - 90.0000"));
    EXPECT_TRUE(Has(lines, "      Distance - 1.0000"));
    EXPECT_TRUE(Has(lines, "    Lead Out Type: Straight Perpendicular"));
    // The lead-out distance of 4 differs from the lead-in distance of 1, so neither line can pass
    // for the other.
    EXPECT_TRUE(Has(lines, "      Distance - 4.0000"));
  }
}

TEST_F(OperationListTest, ObjectsListGroupsAndTellCirclesFromArcs) {
  COperation* op = doc.AddOperation();
  op->m_strName = "Pocket - Full";
  op->m_nKind = OP_POCKET;
  auto* group = new CStroke;
  // The list shows the group number less one, so 3 is expected as Group #2.
  group->m_nGroup = 3;
  group->m_strName = "Imported";
  // Start and end are the same point, which is what makes an arc a circle in the list.
  CEntity* circle = Arc({1, 0}, {1, 0}, {0, 0});
  // One degree short of a full turn: the end is about (0.9998, -0.0175), close to the start but
  // distinct, so it must still be called an arc.
  const double a = 359 * GEO_PI / 180;
  CEntity* arc = Arc({1, 0}, {std::cos(a), std::sin(a)}, {0, 0});
  // Runs from (0, -1) to (0, 1). A comparison of x alone would take it for a circle.
  CEntity* sameX = Arc({0, -1}, {0, 1}, {0, 0});  // ends share x only
  for (CEntity* e : {circle, arc, sameX}) group->m_entities.push_back(e);
  CEntity* line = Line(0, 0, 1, 1);
  CStroke* single = Single(line);
  doc.m_geometry.push_back(group);
  doc.m_geometry.push_back(single);
  // The references are the same pointers that the document's geometry holds, not copies, so the
  // strokes must stay in the document while the operation lists them.
  op->m_geometryRefs.push_back(group);
  op->m_geometryRefs.push_back(single);
  const auto lines = Lines();
  // The ids are read from the entities because they come from a global counter. The single stroke
  // has no group set, so its line appears directly under Objects without a group heading.
  const std::vector<std::string> want = {
      "  Parameters",  // the operation's parameter list is empty: no children
      "  Objects",
      "    Group #2 - Imported",
      "      Circle - ID#" + std::to_string(circle->m_id),
      "      Arc - ID#" + std::to_string(arc->m_id),
      "      Arc - ID#" + std::to_string(sameX->m_id),
      "    Line - ID#" + std::to_string(line->m_id),
  };
  // Fatal, because the tail taken below would start before the first element if there were fewer
  // lines. Just the tail is compared; the operation and tool lines ahead of it are not pinned down
  // here.
  ASSERT_GE(lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(want.size()), lines.end()), want);
}

TEST_F(OperationListTest, TheListDoesNotCloseOnEscOrEnter) {
  COperationTreeDlg tree;
  ASSERT_TRUE(tree.create());
  tree.user_escape();
  tree.user_enter();
  EXPECT_TRUE(tree.is_open());
  // Neither key closes the window, so the test has to destroy it.
  tree.destroy();
}

// ---- editing from the list

class EditFromListTest : public OperationListTest {
 protected:
  // A pocket of a 20 x 10 rectangle made through the view.
  void SetUp() override {
    OperationListTest::SetUp();
    rect = new CStroke;
    rect->m_nGroup = 2;
    rect->m_strName = "Rettangolo";
    // Each edge ends where the next begins and the last returns to (0, 0). The loop has to be
    // closed, since a pocket over an open line produces no operation.
    for (auto [a, b] : {std::pair{geo_point_2d{0, 0}, geo_point_2d{20, 0}},
                        {{20, 0}, {20, 10}},
                        {{20, 10}, {0, 10}},
                        {{0, 10}, {0, 0}}})
      rect->m_entities.push_back(Line(a.x, a.y, b.x, b.y));
    doc.m_geometry.push_back(rect);
    // Fits the view to the rectangle first; Pixel below converts through the map that this leaves
    // behind.
    Show(0, 0, 20, 10);
    ASSERT_TRUE(tree.create());
    tree.SetEditHandler([this](COperation& op) { commands.EditOperation(op); });
    // The order matters: the command starts the selection, the click picks an edge, the dialog's
    // answers are queued, and the right click ends the selection and opens the dialog. Answers
    // queued after that click would come too late.
    commands.OnCommand(CViewCommands::ID_POCKET);
    // The middle of the bottom edge, away from the corners where two edges meet.
    const auto [x, y] = Pixel(10, 0);
    Click(x, y);
    script.on_dialog(pocket_dialog::kTemplate)
        .set_text(operation_dialog::kClearanceZ, "5")
        .set_text(operation_dialog::kStepover, "0.8")
        .set_text(operation_dialog::kZBottom, "-1")
        .set_text(operation_dialog::kMaxCutDepth, "1")
        .ok();
    // Starting the command and picking geometry must not mark the document, so the flag checked
    // after the right click can be put down to the new operation.
    ASSERT_FALSE(doc.IsModified());
    RightClick(390, 190);
    ASSERT_EQ(doc.m_operations.size(), 1u);
    // A new operation is work not saved yet.
    EXPECT_TRUE(doc.IsModified());
  }
  void TearDown() override {
    // The list goes first, while the operations it shows still exist; the base class then deletes
    // them.
    tree.destroy();
    OperationListTest::TearDown();
  }
  std::size_t PathSize() const {
    // Counts the entities in the toolpath of the first operation, a simple measure of how many
    // passes were computed. There must be at least one operation.
    std::size_t n = 0;
    for (const CStroke* s : doc.m_operations.front()->m_strokes) n += s->m_entities.size();
    return n;
  }
  int ItemOf(const std::string& text) const {
    const auto& items = tree.control(operation_tree::kTree)->tree;
    // Item numbers start at 1, which leaves 0 free for not found. The control's texts carry no
    // indentation, unlike those of Lines, and a repeated text gives the first match.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].text == text) return static_cast<int>(i) + 1;
    return 0;
  }

  CStroke* rect = nullptr;
  COperationTreeDlg tree;
};

TEST_F(EditFromListTest, ADoubleClickEditsThatOperationPreloadedAndComputesItAgain) {
  // A second pocket, so that the clicked one is not the last.
  commands.OnCommand(CViewCommands::ID_POCKET);
  // The middle of the top edge, another side of the same rectangle.
  const auto [x, y] = Pixel(10, 10);
  Click(x, y);
  script.on_dialog(pocket_dialog::kTemplate).set_text(operation_dialog::kClearanceZ, "5").ok();
  RightClick(390, 190);
  ASSERT_EQ(doc.m_operations.size(), 2u);
  COperation* first = doc.m_operations.front();
  const std::size_t before = PathSize();
  const std::size_t params = first->m_params.size();
  // A parameter line inside the first operation, not its heading, so the double click has to find
  // the operation that the line belongs to.
  const int item = ItemOf("Stepover Width - 0.8000");
  ASSERT_GT(item, 0);
  script.on_dialog(pocket_dialog::kTemplate)
      .then([](ui::Window& w) {
        // The values typed in SetUp as 0.8, -1 and 5 come back with four decimals, which shows
        // that they were loaded from the operation. They are checked before the stepover is
        // replaced.
        EXPECT_EQ(w.text(operation_dialog::kStepover), "0.8000");
        EXPECT_EQ(w.text(operation_dialog::kZBottom), "-1.0000");
        EXPECT_EQ(w.text(operation_dialog::kClearanceZ), "5.0000");
      })
      .set_text(operation_dialog::kStepover, "0.4")
      .ok();
  // Cleared so that the flag seen after the double click can come from the edit alone.
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(tree.user_double_click(operation_tree::kTree, item));
  // A changed operation is work not saved yet.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(first->m_params.size(), params);  // replaced, not appended
  EXPECT_GT(PathSize(), before);              // a smaller stepover, more passes
  // The open list has to follow the change: the new text is there and the old one is gone.
  EXPECT_GT(ItemOf("Stepover Width - 0.4000"), 0);
  EXPECT_EQ(ItemOf("Stepover Width - 0.8000"), 0);
  EXPECT_EQ(g_pCurOperation, nullptr);
}

TEST_F(EditFromListTest, ACancelledEditChangesNothing) {
  const std::size_t before = PathSize();
  const std::size_t params = doc.m_operations.front()->m_params.size();
  // A new stepover is typed before cancelling, so the test also shows that the typed value is
  // thrown away.
  script.on_dialog(pocket_dialog::kTemplate).set_text(operation_dialog::kStepover, "0.3").cancel();
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(tree.user_double_click(operation_tree::kTree, 1));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(PathSize(), before);
  EXPECT_EQ(doc.m_operations.front()->m_params.size(), params);
  EXPECT_GT(ItemOf("Stepover Width - 0.8000"), 0);
}

TEST_F(EditFromListTest, AnOperationGoesWithItsToolpath) {
  // The toolpath is the operation's: deleting every operation frees it (the sanitizer
  // build checks nothing is left).
  EXPECT_GT(PathSize(), 0u);
  doc.DeleteAllGeometry();
  EXPECT_TRUE(doc.m_operations.empty());
}

// ---- failures and imports

TEST_F(OperationListTest, APocketWithoutAClosedLoopLeavesNoOperation) {
  CStroke* open = Single(Line(0, 0, 10, 0));
  doc.m_geometry.push_back(open);
  // The line has no height of its own, so the box shown is widened to 5 on either side of it.
  Show(0, -5, 10, 5);
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  // Accepts the dialog with the values it opens with; the failure comes from the geometry, not
  // from the input.
  script.on_dialog(pocket_dialog::kTemplate).click(win::IDOK);
  RightClick(390, 190);
  EXPECT_TRUE(doc.m_operations.empty());
  // A failed computation has to undo all that the command set up: the operation, the current
  // operation, the picked strokes and the selection mode.
  EXPECT_EQ(g_pCurOperation, nullptr);
  EXPECT_TRUE(view.m_selection.empty());
  EXPECT_FALSE(view.SelectionMode());
}

TEST_F(OperationListTest, ACancelledOperationDialogLeavesNoOperation) {
  doc.m_geometry.push_back(Single(Line(0, 0, 10, 0)));
  Show(0, -5, 10, 5);
  // Both commands run on one document, so the second round also depends on the first cancel having
  // left nothing behind.
  for (int id : {CViewCommands::ID_POCKET, CViewCommands::ID_FACE_MILL}) {
    commands.OnCommand(id);
    const auto [x, y] = Pixel(5, 0);
    Click(x, y);
    script.on_dialog(id == CViewCommands::ID_POCKET ? pocket_dialog::kTemplate : 193).cancel();
    RightClick(390, 190);
    EXPECT_TRUE(doc.m_operations.empty());
    // The dialog belongs to an operation that is dropped on cancel, and the document must not be
    // marked for it.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(g_pCurOperation, nullptr);
  }
}

TEST_F(OperationListTest, DismissedOrFailedImportsChangeNothing) {
  testsupport::TempDir dir;
  const std::string broken = dir.file("broken.dxf");
  // Properly closed sections but no entities, so the import fails for want of content.
  testsupport::write_bytes(broken, "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
  const std::string brokenStl = dir.file("broken.stl");
  // Stops in the middle of the first facet, with a vertex that has two of its three coordinates.
  testsupport::write_bytes(brokenStl, "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n");
  CStroke* kept = Single(Line(-5, -5, 1, 1));
  doc.m_geometry.push_back(kept);
  doc.SetExtents(-5, -5, 0, 1, 1, 0, -1000000.0);
  struct Case {
    const char* name;
    bool stl;
    // No value means that the file dialog was dismissed; a path is returned as the chosen file,
    // whether or not it exists.
    std::optional<std::string> answer;
  };
  const Case cases[] = {{"dismissed DXF", false, std::nullopt},
                        {"DXF without entities", false, broken},
                        {"missing DXF", false, dir.file("none.dxf")},
                        {"dismissed STL", true, std::nullopt},
                        {"broken STL", true, brokenStl}};
  for (const Case& c : cases) {
    // One answer is queued for each import and taken by it, so the cases cannot slip out of step.
    files.answers.push_back(c.answer);
    EXPECT_FALSE(c.stl ? commands.OnImportStl() : commands.OnImportDxf()) << c.name;
    ASSERT_EQ(doc.m_geometry.size(), 1u) << c.name;
    // The same pointer, so the drawing was neither replaced nor rebuilt from a copy.
    EXPECT_EQ(doc.m_geometry.front(), kept) << c.name;
    EXPECT_EQ(doc.m_minX, -5) << c.name;
    EXPECT_EQ(doc.m_maxX, 1) << c.name;
    EXPECT_EQ(doc.m_bModelLoaded, 0) << c.name;
  }
}

TEST_F(OperationListTest, AnStlImportShowsTheModelIsometricAndLeavesTheAnglesAtZero) {
  files.answers.push_back(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl");
  EXPECT_TRUE(commands.OnImportStl());
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_EQ(g_nViewType, VIEW_ISOMETRIC);
  EXPECT_EQ(doc.m_bModelLoaded, 1);
  EXPECT_EQ(doc.m_header[0], 8000);
  EXPECT_EQ(doc.m_rotX, 0);
  EXPECT_EQ(doc.m_rotZ, 0);
  // The isometric turn stays in the view's orientation: Z up the screen.
  const auto& m = view.Orientation();
  // Element 9 is the second entry of the third column: the upward screen part of the model's Z
  // axis, sin 60 or about 0.866.
  EXPECT_NEAR(m[9], std::sin(60 * GEO_PI / 180), 1e-9);
}

TEST_F(OperationListTest, ADxfImportWidensTheExtentsToTheUnionWithTheDrawing) {
  doc.m_geometry.push_back(Single(Line(-5, -5, 1, 1)));
  doc.SetExtents(-5, -5, 0, 1, 1, 0, -1000000.0);
  files.answers.push_back(std::string(KARATOOL_TEST_FIXTURES) + "/pocket-islands.dxf");
  EXPECT_TRUE(commands.OnImportDxf());
  // The line already in the drawing and three strokes from the file; an import adds to the
  // geometry and does not replace it.
  EXPECT_EQ(doc.m_geometry.size(), 4u);
  // The minimum comes from the drawing and the maximum from the file: x from -5 to 60, y from -5
  // to 40. Either box alone would give a different result.
  EXPECT_EQ(doc.m_minX, -5);
  EXPECT_EQ(doc.m_minY, -5);
  EXPECT_NEAR(doc.m_maxX, 60, 1e-9);
  EXPECT_NEAR(doc.m_maxY, 40, 1e-9);
  EXPECT_EQ(doc.m_header[0], 8000);
}

}  // namespace
