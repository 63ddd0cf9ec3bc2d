// STL files as mesh objects of the host's document.
#pragma once

#include <string>

#include "platform/host/host_document.h"

namespace host {

// Reads the file and adds it to the document as one mesh object named after the file:
// three vertices and one triangle per facet. False (the document unchanged) when the
// file cannot be read whole.
bool AddStlObject(CRhinoDoc& doc, const std::string& path);

}  // namespace host
