// The library's binary interface: layout and table order shared with callers, the
// exported names, and a derived class that extends the language.
#include "evaluator/exprcalc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/library_symbols.h"

namespace {

using VOLMAR::CEvaluateMath;

// Slot of a virtual member function in the table of virtual operations: in the
// Itanium C++ ABI a pointer to a virtual member holds 1 + the slot's byte offset.
template <typename F>
long slot(F member) {
  static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1) == 0) return -1;  // not virtual
  return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct SlotProbe : CEvaluateMath {
  static long level(int n) {
    switch (n) {
      case 6:
        return slot(&SlotProbe::Level6);
      case 5:
        return slot(&SlotProbe::Level5);
      case 4:
        return slot(&SlotProbe::Level4);
      case 3:
        return slot(&SlotProbe::Level3);
      case 2:
        return slot(&SlotProbe::Level2);
      default:
        return slot(&SlotProbe::Level1);
    }
  }
};

TEST(EvaluatorInterface, VirtualOperationsInTableOrder) {
  EXPECT_EQ(slot(&CEvaluateMath::Evaluate), 0);
  EXPECT_EQ(slot(&CEvaluateMath::RemoveWhiteSpace), 1);
  EXPECT_EQ(slot(&CEvaluateMath::ClassifyToken), 2);
  EXPECT_EQ(slot(&CEvaluateMath::Function), 3);
  EXPECT_EQ(slot(&CEvaluateMath::UserConsts), 4);
  EXPECT_EQ(slot(&CEvaluateMath::UserFunctions), 5);
  for (int n = 6; n >= 1; --n) EXPECT_EQ(SlotProbe::level(n), 6 + (6 - n)) << "Level" << n;
  EXPECT_EQ(slot(&CEvaluateMath::Error), -1);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
TEST(EvaluatorInterface, MembersFollowTheTablePointerInOrder) {
  static_assert(sizeof(void*) == 8, "offsets below are those of a 64-bit build");
  EXPECT_EQ(offsetof(CEvaluateMath, m_nAngleMode), 8u);
  EXPECT_EQ(offsetof(CEvaluateMath, m_nTokenClass), 12u);
  EXPECT_EQ(offsetof(CEvaluateMath, m_pszStart), 16u);
  EXPECT_EQ(offsetof(CEvaluateMath, m_pszPos), 24u);
  EXPECT_EQ(offsetof(CEvaluateMath, m_pszWhat), 32u);
  EXPECT_EQ(offsetof(CEvaluateMath, m_nWhere), 40u);
  EXPECT_EQ(sizeof(CEvaluateMath), 48u);
}
#pragma GCC diagnostic pop

TEST(EvaluatorInterface, OnlyTheClassIsExported) {
  const std::string path = std::string(KARATOOL_BIN_DIR) + "/libExprcalc.so.2";
  void* lib = dlopen(path.c_str(), RTLD_NOW);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"_ZTVN6VOLMAR13CEvaluateMathE", "_ZN6VOLMAR13CEvaluateMathC1Ev", "_ZN6VOLMAR13CEvaluateMath8EvaluateEPKcPd",
        "_ZN6VOLMAR13CEvaluateMath6Level1EPd", "_ZN6VOLMAR13CEvaluateMath11CheckSyntaxEv",
        "_ZNK6VOLMAR13CEvaluateMath5whereEv", "_ZTIN6VOLMAR13CEvaluateMath10CMathErrorE",
        "_ZTVN6VOLMAR15CExpressionEditE", "_ZN6VOLMAR15CExpressionEdit11OnKillFocusEi", "_ZTVN6VOLMAR11CEvalDialogE",
        "_ZN6VOLMAR11CEvalDialog6CreateEjPN2ui6WindowE", "_ZN6VOLMAR11CEvalDialog4OnOKEv"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // The number routines linked into the library stay private to it.
  EXPECT_EQ(dlsym(lib, "_ZN3win12parse_doubleESt17basic_string_viewIcSt11char_traitsIcEEPm"), nullptr);
  dlclose(lib);
}

TEST(EvaluatorInterface, EveryExportBelongsToTheThreeClasses) {
  const std::vector<testsupport::ElfSymbol> symbols = testsupport::elf_symbols(std::string(KARATOOL_BIN_DIR) +
                                                                                   "/libExprcalc.so.2",
                                                                               SHT_DYNSYM);
  ASSERT_FALSE(symbols.empty());
  for (const testsupport::ElfSymbol& symbol : symbols) {
    const std::string& name = symbol.name;
    // Members (const ones too), tables of virtual operations and type information.
    bool ours = false;
    for (const char* kind : {"_ZN", "_ZNK", "_ZTVN", "_ZTIN", "_ZTSN"})
      for (const char* cls : {"13CEvaluateMath", "15CExpressionEdit", "11CEvalDialog"})
        ours = ours || name.starts_with(std::string(kind) + "6VOLMAR" + cls);
    EXPECT_TRUE(ours) << name;
  }
}

// A caller's extension: two constants and two functions, one of them reporting its
// own error through the evaluator.
class ShopEvaluator : public CEvaluateMath {
 public:
  int UserConsts(const char* name, double* result) override {
    ++constsAsked;
    if (std::strcmp(name, "WIDTH") == 0) {
      *result = 12.5;
      return 1;
    }
    if (std::strcmp(name, "GAUGE") == 0) {
      *result = 0.4;
      return 1;
    }
    return CEvaluateMath::UserConsts(name, result);
  }
  int UserFunctions(const char* name, double* args, int count, double* result) override {
    if (std::strcmp(name, "TWICE") == 0 && count == 1) {
      *result = 2 * args[0];
      return 1;
    }
    if (std::strcmp(name, "POSITIVE") == 0) {
      if (args[0] <= 0) Error("Value must be positive");
      *result = args[0];
      return 1;
    }
    return CEvaluateMath::UserFunctions(name, args, count, result);
  }
  int constsAsked = 0;
};

TEST(EvaluatorInterface, DerivedClassExtendsConstantsAndFunctions) {
  ShopEvaluator shop;
  CEvaluateMath& eval = shop;  // the library reaches the overrides through the table
  double v = 0;

  ASSERT_EQ(eval.Evaluate("WIDTH*2", &v), 0) << eval.what();
  EXPECT_DOUBLE_EQ(v, 25.0);
  ASSERT_EQ(eval.Evaluate("width-GAUGE", &v), 0) << eval.what();
  EXPECT_DOUBLE_EQ(v, 12.1);
  ASSERT_EQ(eval.Evaluate("ABS(-1)+TWICE(WIDTH)", &v), 0) << eval.what();
  EXPECT_DOUBLE_EQ(v, 26.0);
  ASSERT_EQ(eval.Evaluate("SQR(2)+POSITIVE(3)", &v), 0) << eval.what();
  EXPECT_DOUBLE_EQ(v, 7.0);
  EXPECT_GT(shop.constsAsked, 0);

  // A user function needs a known name before it, as any unknown name does.
  EXPECT_EQ(eval.Evaluate("TWICE(3)", &v), 1);
  EXPECT_STREQ(eval.what(), "Invalid Syntax.");
  EXPECT_EQ(eval.where(), 0);
  EXPECT_EQ(eval.Evaluate("WIDTHS", &v), 1);
  EXPECT_STREQ(eval.what(), "Invalid Syntax.");
  EXPECT_EQ(eval.Evaluate("ABS(0)+THRICE(1)", &v), 1);
  EXPECT_STREQ(eval.what(), "Unkown function");
  EXPECT_EQ(eval.where(), 7);
  // Its own error, thrown from the caller's code and caught by the library.
  EXPECT_EQ(eval.Evaluate("SQR(2)+POSITIVE(-3)", &v), 1);
  EXPECT_STREQ(eval.what(), "Value must be positive");
  EXPECT_EQ(eval.where(), 19);

  // The base object knows none of the caller's names.
  CEvaluateMath plain;
  EXPECT_EQ(plain.Evaluate("WIDTH*2", &v), 1);
  EXPECT_STREQ(plain.what(), "Invalid Syntax.");
}

}  // namespace
