// Every text Jobcast shows, in English and in Japanese. Both sets have the same
// entries; the locale picks one at start. The Japanese texts keep their half-width
// katakana exactly.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace jobcast {

enum class Language { English, Japanese };

// "ja", "ja_JP.UTF-8", "Japanese_Japan.932" ... give Japanese; anything else English.
Language language_for_locale(std::string_view localeName);
// The language of this process's locale: LC_ALL, then LC_MESSAGES, then LANG.
Language current_language();

struct MenuTexts {
  const char* file;
  const char* fileNew;
  const char* fileOpen;
  const char* fileOutput;
  const char* filePrintSetup;
  const char* fileRecent;
  const char* fileExit;
  const char* view;
  const char* viewToolbar;
  const char* viewStatusBar;
  const char* help;
  const char* helpAbout;
};

struct JobcastTexts {
  // Form of the main window.
  const char* fileList;
  const char* add;
  const char* ins;
  const char* del;
  const char* output;
  const char* targetPort;
  const char* blockSizeGroup;
  const char* kbytes;
  const char* cancel;

  MenuTexts menu;

  // String table.
  const char* documentString;
  const char* appTitle;
  const char* ready;
  const char* outputPrompt;
  const char* blockSizePrompt;
  const char* aboutTitle;
  const char* aboutVersion;
  const char* ok;

  // Messages. "%1", "%2" stand for the values filled in by fill().
  const char* notInteger;
  const char* blockSizeRange;
  const char* noPrinter;
  const char* printerNotOpened;
  const char* spoolFailed;
  const char* endFailed;
  const char* readFailed;
  const char* cancelled;
  const char* notOpened;
  const char* sentTo;
  const char* nothingOpened;
  const char* noQueues;

  // Title of the print setup dialog, title of a new document.
  const char* printSetup;
  const char* untitled;
};

const JobcastTexts& jobcast_texts(Language language);

// A message with "%1", "%2" ... replaced by the values in order; the values are
// taken as they are (a '%' in a file name stays text).
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace jobcast
