// Symbols of shared libraries read from their files: the names a library exports,
// and the addresses of symbols it keeps to itself once it is loaded, so tests can see
// the state a library hides from its users (its globals).
#pragma once

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct ElfSymbol {
  std::string name;
  std::uint64_t value;
};

// The symbols the file defines in its table of that kind: SHT_DYNSYM (what it
// exports) or SHT_SYMTAB (every symbol, when the file was not stripped).
inline std::vector<ElfSymbol> elf_symbols(const std::string& path, std::uint32_t table) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
  std::vector<ElfSymbol> symbols;
  if (file.size() < sizeof(Elf64_Ehdr)) return symbols;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  const auto section = [&](std::size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
    return sh;
  };
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = section(i);
    if (sh.sh_type != table) continue;
    const Elf64_Shdr strings = section(sh.sh_link);
    for (std::size_t k = 1; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + k * sizeof sym, sizeof sym);
      if (sym.st_shndx != SHN_UNDEF) symbols.push_back({file.data() + strings.sh_offset + sym.st_name, sym.st_value});
    }
  }
  return symbols;
}

// Where the library loaded from `path` (the path it was opened with) starts in
// memory; nothing when it is not loaded.
inline bool library_base(const std::string& path, std::uintptr_t& base) {
  struct Search {
    const std::string* path;
    std::uintptr_t base;
    bool found;
  } search{&path, 0, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && *s->path == info->dlpi_name) {
          s->base = info->dlpi_addr;
          s->found = true;
          return 1;
        }
        return 0;
      },
      &search);
  base = search.base;
  return search.found;
}

// A variable of a loaded library by its symbol name, also one it does not export; null
// when the library is not loaded or has no such symbol.
class LibrarySymbols {
 public:
  explicit LibrarySymbols(std::string path) : path_(std::move(path)), symbols_(elf_symbols(path_, SHT_SYMTAB)) {}

  template <class T>
  T* get(const char* name) const {
    std::uintptr_t base = 0;
    if (!library_base(path_, base)) return nullptr;
    for (const ElfSymbol& s : symbols_)
      if (s.name == name) return reinterpret_cast<T*>(base + s.value);
    return nullptr;
  }

 private:
  std::string path_;
  std::vector<ElfSymbol> symbols_;
};

}  // namespace testsupport
