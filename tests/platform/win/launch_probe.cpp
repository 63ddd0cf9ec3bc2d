// Started by the launch tests: writes its arguments, each ended by a NUL byte, to the
// file named by its first argument.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string tmp = std::string(argv[1]) + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return 1;
  for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
  std::fclose(f);
  return std::rename(tmp.c_str(), argv[1]) == 0 ? 0 : 1;
}
