// The host's document: objects with their render meshes, the document's units, the
// view, and the interactive choice of objects.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/host/export.h"
#include "platform/host/on_geometry.h"

namespace ui {
class Window;
}

// One object of a document. Mesh objects draw with their own mesh; other objects
// have a render mesh only when the host made one (it may be absent).
class KTHOST_API CRhinoObject {
 public:
  CRhinoObject(ON::object_type type, std::optional<ON_Mesh> renderMesh, ON_wString name, unsigned serial)
      : m_type(type), m_mesh(std::move(renderMesh)), m_name(std::move(name)), m_serial(serial) {}
  ON::object_type ObjectType() const { return m_type; }
  const ON_Mesh* RenderMesh() const { return m_mesh ? &*m_mesh : nullptr; }
  const ON_wString& Name() const { return m_name; }
  // Numbers objects from 1 in the order they were added.
  unsigned RuntimeSerialNumber() const { return m_serial; }

 private:
  ON::object_type m_type;
  std::optional<ON_Mesh> m_mesh;
  ON_wString m_name;
  unsigned m_serial;
};

// A reference to an object, and to a mesh of it when the reference came from
// RhinoGetRenderMeshes.
class KTHOST_API CRhinoObjRef {
 public:
  CRhinoObjRef() = default;
  explicit CRhinoObjRef(const CRhinoObject* object, const ON_Mesh* mesh = nullptr) : m_object(object), m_mesh(mesh) {}
  const CRhinoObject* Object() const { return m_object; }
  // Null when the reference has no mesh.
  const ON_Mesh* Mesh() const { return m_mesh; }

 private:
  const CRhinoObject* m_object = nullptr;
  const ON_Mesh* m_mesh = nullptr;
};

class KTHOST_API CRhinoDocProperties {
 public:
  // A copy of the document's units and tolerances.
  ON_3dmUnitsAndTolerances UnitsAndTolerances() const { return m_units; }
  void SetUnitsAndTolerances(const ON_3dmUnitsAndTolerances& units) { m_units = units; }

 private:
  ON_3dmUnitsAndTolerances m_units;
};

class KTHOST_API CRhinoDoc {
 public:
  CRhinoDoc() = default;
  CRhinoDoc(const CRhinoDoc&) = delete;
  CRhinoDoc& operator=(const CRhinoDoc&) = delete;

  const CRhinoDocProperties& Properties() const { return m_properties; }
  CRhinoDocProperties& Properties() { return m_properties; }

  // A mesh object drawn with its own mesh.
  CRhinoObject* AddMeshObject(const ON_Mesh& mesh, const wchar_t* name = L"");
  // An object of any kind, with a render mesh or without.
  CRhinoObject* AddObject(ON::object_type type, const ON_Mesh* renderMesh, const wchar_t* name = L"");
  int ObjectCount() const { return static_cast<int>(m_objects.size()); }
  CRhinoObject* Object(int i) const { return m_objects.at(static_cast<std::size_t>(i)).get(); }

 private:
  CRhinoDocProperties m_properties;
  std::vector<std::unique_ptr<CRhinoObject>> m_objects;
};

// A view of the document.
class KTHOST_API CRhinoView {
 public:
  explicit CRhinoView(CRhinoDoc& doc) : m_doc(doc) {}
  CRhinoDoc& Document() const { return m_doc; }
  // The view as a window of the shared window layer, the parent of a plug-in's
  // windows; null in a host that shows no window of the layer.
  ui::Window* Window() const { return nullptr; }

 private:
  CRhinoDoc& m_doc;
};

// Asking the user for something: a prompt on the command line and a result.
class KTHOST_API CRhinoGet {
 public:
  enum result : int {
    nothing = 0,  // ended without a choice
    cancel = 1,   // the user cancelled (Esc)
    object = 12,  // objects were chosen
  };
  void SetCommandPrompt(const wchar_t* prompt) { m_prompt = prompt; }
  const ON_wString& CommandPrompt() const { return m_prompt; }
  result Result() const { return m_result; }

 protected:
  result m_result = nothing;
  ON_wString m_prompt;
};

class KTHOST_API CRhinoGetObject : public CRhinoGet {
 public:
  // Or-ed ON::object_type bits; 0 accepts every kind.
  void SetGeometryFilter(unsigned filter) { m_filter = filter; }
  unsigned GeometryFilter() const { return m_filter; }
  // Asks the user for objects of the document that pass the filter: at least
  // `minimum` (at least one), at most `maximum` (0: any number). The prompt goes to
  // the command line and the application's object picker answers. Result: object
  // when enough were chosen, nothing when fewer, cancel when the user cancelled.
  result GetObjects(int minimum = 1, int maximum = 1);
  int ObjectCount() const { return m_chosen.Count(); }
  const CRhinoObjRef& Object(int i) const { return m_chosen[i]; }

 private:
  unsigned m_filter = 0;
  ON_ClassArray<CRhinoObjRef> m_chosen;
};

// Appends to `meshes` one reference per render mesh of the objects, in their order.
// okToCreate: make the render meshes objects lack (this host has no mesher: objects
// keep what they have). returnAllObjects: also a reference (without a mesh) for each
// object that has none. Returns the number of references appended.
KTHOST_API int RhinoGetRenderMeshes(const ON_SimpleArray<const CRhinoObject*>& objects,
                                    ON_ClassArray<CRhinoObjRef>& meshes, bool okToCreate, bool returnAllObjects);
