// NcConvert: with a file path on its command line it translates that NC file in place
// into the device's command language and exits, 0 on success and 1 on any failure with
// the reason on standard error; the file is never left half-written.
#include "utilities/translator/translate_file.h"
#include "utilities/translator/translator_texts.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc > 1) {
    const TranslationResult result = TranslateFileInPlace(argv[1]);
    if (!result.ok) {
      std::fprintf(stderr, "NcConvert: %s: %s\n", argv[1], result.message.c_str());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "NcConvert: usage: NcConvert <NC file>\n");
  return 2;
}
