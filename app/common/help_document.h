// The help document both programs open: a page in the program folder (the plug-in's
// folder for the plug-in), shown by the desktop's viewer through the argument-list
// launcher. A missing document or viewer is said in a message.
#pragma once

#include <string>
#include <string_view>

// The document in the program folder, and the desktop's opener that shows it.
inline constexpr std::string_view kHelpDocument = "KARATOOL.HTML";
inline constexpr std::string_view kHelpViewer = "xdg-open";
// How long the opener is watched for an early failure (it found no viewer).
inline constexpr int kHelpViewerWatchMs = 1500;

// The messages of a program: "%s" is the document's path, or the launcher's reason.
struct HelpTexts {
  std::string_view caption;
  std::string_view missing;
  std::string_view noViewer;
};

// A message with its "%s" replaced by a path or a reason (the text taken as it is).
std::string with_path(std::string_view pattern, const std::string& path);

// Opens the program folder's help document with the desktop's viewer; false, after a
// message, when the document is missing or no viewer could be started.
bool OpenHelpDocument(const HelpTexts& texts);
