/*
 * Fills the global machining parameters, saves them into the current operation's list and loads
 * them back, checking id order, values and stored bytes. ParamSetOf gives the slots of a kind,
 * each tying an id to an int or double member of g_machiningParams. SaveOperationParams appends to
 * the operation behind g_pCurOperation and LoadOperationParams reads from it, so the fixture
 * points that global at its own operation before each test. The expected orders are written out
 * here, so a reordered slot table makes the save test fail.
 */
#include "model/operation_params.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/model/bytes.h"
#include "tests/support/clean_model.h"

namespace {

using namespace testbytes;

// The storing orders, as ids.
const std::vector<int> kPocketOrder{201, 1,   202, 203, 2, 206, 207, 3,   4,  5,  208, 209, 210, 205, 204, 211, 212,
                                    6,   213, 7,   8,   9, 214, 215, 216, 10, 11, 217, 218, 219, 220, 221, 222, 223};
const std::vector<int> kProfileOrder{12,  13,  14,  224, 15,  203, 204, 209, 225, 226, 3,   2,   227, 228, 229,
                                     230, 231, 232, 214, 215, 216, 202, 205, 8,   16,  233, 234, 235, 236, 17,
                                     206, 18,  19,  20,  21,  201, 22,  10,  11,  217, 218, 219, 220, 221, 23};

// A distinct value per id: ints id * 10 + 1, doubles id + 0.25.
std::int32_t int_value(int id) { return id * 10 + 1; }
// Quarters are exact in binary, so EXPECT_EQ can compare the doubles: id 201 gives 201.25, and id
// 12 gives the int 121.
double double_value(int id) { return id + 0.25; }

// A null intValue marks a double slot; doubleValue is then followed without a check.
void fill(std::span<const ParamSlot> set) {
  for (const ParamSlot& s : set) {
    if (s.intValue)
      g_machiningParams.*s.intValue = int_value(s.id);
    else
      g_machiningParams.*s.doubleValue = double_value(s.id);
  }
}

class ParamsTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    g_pCurOperation = &op;
  }
  void TearDown() override {
    // The global must not outlive op, which is destroyed with the fixture.
    g_pCurOperation = nullptr;
    op.DeleteContents();
  }
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const CParameter* p : op.m_params) out.push_back(p->m_id);
    return out;
  }
  COperation op;
};

TEST_F(ParamsTest, SavingAppendsEachSetInItsOrder) {
  struct Case {
    std::int32_t kind;
    const std::vector<int>& order;
  } cases[] = {{OP_POCKET, kPocketOrder}, {OP_PROFILE, kProfileOrder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Saving appends, so entries left from the pocket case would come first in the profile list.
    op.DeleteContents();
    fill(ParamSetOf(c.kind));
    SaveOperationParams(c.kind);
    EXPECT_EQ(ids(), c.order);
    // Each value in the field of its type, and the stored bytes by the type rule.
    std::string expected = le16(static_cast<std::uint16_t>(c.order.size()));
    // Only the first entry carries the class header: new-class tag, schema 1, name length 10 and
    // the name. Later ones refer back to class index 1, written as 0x8001 with the low byte first.
    bool first = true;
    for (const CParameter* p : op.m_params) {
      expected += first ? hex("FFFF 0100 0A00") + "CParameter" : hex("0180");
      first = false;
      expected += le32(static_cast<std::uint32_t>(p->m_id));
      if (p->m_id < 200) {
        EXPECT_EQ(p->m_nValue, int_value(p->m_id));
        expected += le32(static_cast<std::uint32_t>(int_value(p->m_id)));
      } else {
        EXPECT_EQ(p->m_dValue, double_value(p->m_id));
        expected += f64(double_value(p->m_id));
      }
    }
    Archive ar;
    op.m_params.Serialize(ar, ObjectUse::owned);
    EXPECT_EQ(ar.data(), expected);
  }
}

TEST_F(ParamsTest, EveryIdOfBothSetsRoundTrips) {
  for (std::int32_t kind : {OP_POCKET, OP_PROFILE}) {
    SCOPED_TRACE(kind);
    op.DeleteContents();
    g_machiningParams.reset();
    fill(ParamSetOf(kind));
    const MachiningParams saved = g_machiningParams;
    SaveOperationParams(kind);
    Archive out;
    op.m_params.Serialize(out, ObjectUse::owned);
    const std::string bytes = out.data();
    op.DeleteContents();
    Archive in(bytes);
    op.m_params.Serialize(in, ObjectUse::owned);
    ASSERT_TRUE(in.ok());
    // With the list rebuilt from the bytes and the global reset, the values below have to come
    // from the loaded entries.
    g_machiningParams.reset();
    LoadOperationParams(kind);
    for (const ParamSlot& s : ParamSetOf(kind)) {
      SCOPED_TRACE(s.id);
      if (s.intValue)
        EXPECT_EQ(g_machiningParams.*s.intValue, saved.*s.intValue);
      else
        EXPECT_EQ(g_machiningParams.*s.doubleValue, saved.*s.doubleValue);
    }
  }
}

TEST_F(ParamsTest, ProfileListLeavesPocketValuesAndIdThreeIsTheLeadIn) {
  op.m_params.push_back(new CParameter(PRM_LEAD_IN_TYPE, 2));
  op.m_params.push_back(new CParameter(PRM_CUT_ANGLE, 45.0));  // not a profile id: skipped
  g_machiningParams.entryMethod = 4;
  g_machiningParams.cutAngle = 30.0;
  // Entry 3 goes to leadInType here and to entryMethod in the pocket load further down; the
  // presets 4 and 30.0 show what the profile load leaves alone.
  LoadOperationParams(OP_PROFILE);
  EXPECT_EQ(g_machiningParams.leadInType, 2);
  EXPECT_EQ(g_machiningParams.entryMethod, 4);
  EXPECT_EQ(g_machiningParams.cutAngle, 30.0);
  // The same list read as a pocket list sets the entry method and the cut angle.
  LoadOperationParams(OP_POCKET);
  EXPECT_EQ(g_machiningParams.entryMethod, 2);
  EXPECT_EQ(g_machiningParams.cutAngle, 45.0);
}

TEST_F(ParamsTest, ToolRadiusIsSetOnlyWhenTheListHoldsParameters) {
  g_currentTool.bodyRadius = 1.5;
  g_dToolRadius = 9;
  LoadOperationParams(OP_POCKET);
  EXPECT_EQ(g_dToolRadius, 9);
  op.m_params.push_back(new CParameter(PRM_STEPOVER, 0.5));
  LoadOperationParams(OP_POCKET);
  EXPECT_EQ(g_dToolRadius, 1.5);
}

TEST_F(ParamsTest, LaterCopyWinsAndOtherKindsDoNothing) {
  op.m_params.push_back(new CParameter(PRM_STEPOVER, 0.5));
  op.m_params.push_back(new CParameter(PRM_STEPOVER, 0.75));
  // Entries are applied in list order, so 0.75 overwrites the 0.5 set just before it.
  LoadOperationParams(OP_POCKET);
  EXPECT_EQ(g_machiningParams.stepover, 0.75);

  g_machiningParams.stepover = 0.1;
  g_currentTool.bodyRadius = 2;
  LoadOperationParams(OP_FACE_MILL);
  EXPECT_EQ(g_machiningParams.stepover, 0.1);
  // The pocket load above copied a body radius of 0. It is 2 by now, so 0 shows that this kind
  // copies nothing.
  EXPECT_EQ(g_dToolRadius, 0);
  SaveOperationParams(OP_FACE_MILL);
  EXPECT_EQ(op.m_params.size(), 2u);

  // Saving twice keeps both copies.
  SaveOperationParams(OP_PROFILE);
  SaveOperationParams(OP_PROFILE);
  EXPECT_EQ(op.m_params.size(), 2u + 2 * kProfileOrder.size());
}

TEST_F(ParamsTest, FaceMillingStoresIslandsLastAsThePocketDoes) {
  g_machiningParams.pocketStyle = 1;
  g_machiningParams.islandsLast = kFaceMillIslandsLast;
  SaveOperationParams(OP_POCKET);
  EXPECT_EQ(op.m_params[1]->m_id, PRM_ISLANDS_LAST);
  EXPECT_EQ(op.m_params[1]->m_nValue, 0);
}

TEST(Params, WithoutCurrentOperationNothingHappens) {
  g_pCurOperation = nullptr;
  // Both calls have to test the pointer before using it; reaching the end without a crash is the
  // whole check.
  SaveOperationParams(OP_POCKET);
  LoadOperationParams(OP_PROFILE);
  SUCCEED();
}

}  // namespace
