// Interactive machining operations and their parameters, persistent like the drawing
// classes: a typed parameter (CParameter), a list of them (CParameterList) and the
// operation (COperation) with its tools, parameters, computed toolpath and the
// drawing strokes it machines.
//
// Ownership: an operation owns its parameters and its toolpath strokes and only
// refers to the drawing's strokes. Its destructor frees its lists, not their
// elements; owners call DeleteContents first.
//
// Stream layouts (schema 1 each):
//   CParameter      id (int32), then the value: int32 when the id taken as unsigned is
//                   below 200, double from 200 to 399, nothing from 400 on
//   COperation      name (string), kind (int32), tool, second tool (each as below),
//                   then the parameter, toolpath and geometry-reference lists
//   CParameterList  the list encoding alone
// A tool record of an operation is written as: its first int32, type (int32), body
// radius, tip radius, body diameter, angle, flute length, corner radius, diameter
// again, angle again, height (doubles), flutes, material (int32), the six texts (feed,
// speed, tool number, diameter offset, length offset, description) as strings, then
// the metric flag (int32). Feed units and feed mode are not stored; loading keeps
// what the record held, and cuts each text to 29 characters. A loaded operation's feed
// is unknown until RestoreToolFeeds finds its tool in the tool database or the user
// chooses the tool again: the NC output refuses it meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "model/archive.h"
#include "model/entity.h"
#include "model/tool_record.h"

enum OperationKind : std::int32_t {
  OP_POCKET = 5000,  // full or re-machining pocket
  OP_PROFILE = 5007,
  OP_FACE_MILL = 5031,  // parameters kept in the pocket form, pocket style facing
};

// Whether an operation read from a file holds only what the program writes: a known
// kind, tools of a known type with sizes from 0 to kMaxToolpathCoordinate, and a
// toolpath within kMaxToolpathCoordinate of the origin.
bool OperationValuesPlausible(const class COperation& operation);

// The largest toolpath coordinate and tool size a model file may hold, in the
// model's units: a kilometre, farther than any machine travels.
inline constexpr double kMaxToolpathCoordinate = 1.0e6;

class CParameter final : public Persistent {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override;

  CParameter() = default;
  CParameter(std::int32_t id, std::int32_t value) : m_id(id), m_nValue(value) {}
  CParameter(std::int32_t id, double value) : m_id(id), m_dValue(value) {}

  // What the id stores: an int32 below 200, a double from 200 to 399 (the id taken as
  // unsigned), nothing from 400 on.
  enum class ValueType { integer, real, none };
  static ValueType TypeOf(std::int32_t id);

  std::int32_t m_id = 0;
  std::int32_t m_nValue = 0;  // the value of an int id
  double m_dValue = 0.0;      // the value of a double id
};

class CParameterList final : public Persistent, public ObjectList<CParameter> {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override { ObjectList<CParameter>::Serialize(ar, ObjectUse::owned); }
  using ObjectList<CParameter>::Serialize;
};

class COperation final : public Persistent {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override;

  COperation();
  // Frees the lists and the name, not their elements.
  ~COperation() override = default;

  // Deletes every parameter and every toolpath stroke with its entities; forgets the
  // geometry references without deleting them.
  void DeleteContents();
  // Forgets every reference to the stroke; true when there was one.
  bool ForgetStroke(const CStroke* stroke);

  std::string m_strName;  // "Profile", "Pocket - Full", "Pocket - Re-Machine", "Face Milling"
  std::int32_t m_nKind = 0;
  ToolRecord m_tool;          // the machining tool
  ToolRecord m_tool2;         // the tool that drills the entry hole of a pre-drilled pocket
  CParameterList m_params;    // owned
  StrokeList m_strokes;       // computed toolpath, owned
  StrokeList m_geometryRefs;  // strokes of the document's drawing, referenced
  // Whether m_tool's feed units and feed mode are the tool's own (not stored): true
  // for an operation made in this session or whose tool was chosen again, false for
  // one read back until the tool database names its tool.
  bool m_bToolFeedKnown = true;
};

using OperationList = ObjectList<COperation>;

// The operation being created, edited or computed (set by the view and the
// operation tree); the parameter transfer works on its list.
extern COperation*& g_pCurOperation;

// Stores or loads a tool record as an operation writes it (see above).
void SerializeOperationTool(Archive& ar, ToolRecord& tool);
// Gives both tools of an operation read back the feed units and feed mode of the one
// database record that agrees with them in every stored field (FindStoredTool); a tool
// with no such record keeps what it has. Sets m_bToolFeedKnown when the machining tool
// was found; returns it.
bool RestoreToolFeeds(COperation& operation, const ToolDatabase& db);
