/*
 * Stores objects in a document and hands out references to them, chosen by the user or gathered
 * with their render meshes. A pick runs from the filter over the document's objects to the
 * application's picker, and its answer is checked before m_chosen is filled. References hold plain
 * pointers, so the document must outlive them.
 */
#include "platform/host/host_app.h"

#include <algorithm>

CRhinoObject* CRhinoDoc::AddMeshObject(const ON_Mesh& mesh, const wchar_t* name) {
  return AddObject(ON::mesh_object, &mesh, name);
}

CRhinoObject* CRhinoDoc::AddObject(ON::object_type type, const ON_Mesh* renderMesh, const wchar_t* name) {
  // The mesh is copied, so the caller may drop its own; null leaves the object without one.
  std::optional<ON_Mesh> mesh;
  if (renderMesh) mesh = *renderMesh;
  // The serial is taken before the push, so the first object gets 1. Growth of the vector moves
  // the owning pointers, not the objects.
  m_objects.push_back(std::make_unique<CRhinoObject>(type, std::move(mesh), ON_wString(name),
                                                     static_cast<unsigned>(m_objects.size() + 1)));
  return m_objects.back().get();
}

CRhinoGet::result CRhinoGetObject::GetObjects(int minimum, int maximum) {
  m_chosen.Empty();
  CRhinoApp& app = RhinoApp();
  ObjectRequest request;
  request.prompt = m_prompt.str();
  request.filter = m_filter;
  // A minimum of 0 or less becomes 1, so an empty answer ends as nothing.
  request.minimum = std::max(minimum, 1);
  request.maximum = std::max(maximum, 0);
  const CRhinoDoc& doc = app.ActiveDoc();
  for (int i = 0; i < doc.ObjectCount(); ++i)
    if (m_filter == 0 || (doc.Object(i)->ObjectType() & m_filter) != 0) request.candidates.push_back(doc.Object(i));
  app.Print((m_prompt.str() + L"\n").c_str());

  const auto answer = app.PickObjects(request);
  if (!answer) {
    m_result = cancel;
    return m_result;
  }
  // Only candidates count, each once, up to the maximum.
  std::vector<const CRhinoObject*> chosen;
  for (const CRhinoObject* o : *answer) {
    const bool candidate = std::find(request.candidates.begin(), request.candidates.end(), o) !=
                           request.candidates.end();
    const bool again = std::find(chosen.begin(), chosen.end(), o) != chosen.end();
    if (!candidate || again) continue;
    // With a maximum of 2, the answer A, A, B, C keeps A and B.
    if (request.maximum > 0 && static_cast<int>(chosen.size()) == request.maximum) break;
    chosen.push_back(o);
  }
  if (static_cast<int>(chosen.size()) < request.minimum) {
    m_result = nothing;
    return m_result;
  }
  for (const CRhinoObject* o : chosen) m_chosen.Append(CRhinoObjRef(o));
  m_result = object;
  return m_result;
}

int RhinoGetRenderMeshes(const ON_SimpleArray<const CRhinoObject*>& objects, ON_ClassArray<CRhinoObjRef>& meshes,
                         bool /*okToCreate*/, bool returnAllObjects) {
  int appended = 0;
  for (const CRhinoObject* o : objects) {
    if (!o) continue;
    const ON_Mesh* mesh = o->RenderMesh();
    if (!mesh && !returnAllObjects) continue;
    meshes.Append(CRhinoObjRef(o, mesh));
    ++appended;
  }
  return appended;
}
