/*
 * Small helpers for the wizard pages, most of which work on the run's document or on texts shown
 * to the user.
 */
#include "plugin/pages/page_support.h"

#include <map>

#include "platform/win/message_box.h"
#include "wizard/calculation.h"
#include "wizard/step_forms.h"

namespace plugin_pages {

// Dereferences g_pDoc unchecked, so the document must be set before any page code runs.
CKaratoolDoc& doc() { return *g_pDoc; }

void say(const MessageText& message) { win::message_box(message.text, {}, win::MB_OK); }

std::string EnglishLabel(const std::string& label) {
  static const std::map<std::string, std::string, std::less<>> words{
      {kLabelLengthX, "Length(X):"},        {kLabelWidthY, "Width(Y):"},     {kLabelLengthZ, "Height(Z):"},
      {kLabelMaxDiameter, "Maximum Dia.:"}, {kLabelThickness, "Thickness:"}, {kLabelMinDiameter, "Minimum Dia.:"},
      {kLabelOffsetX, "X Shift:"},
  };
  const auto it = words.find(label);
  // A label missing from the table comes back unchanged.
  return it != words.end() ? it->second : label;
}

// Building the list also changes the document's extents, so they are saved before and put back
// after.
void CompileModelKeepingStock(CKaratoolDoc& d, int listId) {
  const wizard::SavedExtents saved = wizard::SavedExtents::Of(d);
  d.BuildModelDisplayList(listId, d.m_geometry);
  saved.RestoreTo(d);
}

}  // namespace plugin_pages
