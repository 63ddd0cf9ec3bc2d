// Binding the plug-in to the host: exports, identity, data folder, menu, unloading.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "app/post_dialogs/machine_dialogs.h"
#include "model/cam_settings.h"
#include "post/nc_emitter.h"
#include "resources/ktrhino/resources.h"
#include "tests/plugin/plugin_fixture.h"

namespace {

using plugintest::PlugInTest;

// g_szAppDir's symbol (a std::string carries the library's ABI tag in its name).
constexpr const char* kAppDirSymbol = "_Z10g_szAppDirB5cxx11";

// The load test looks up each of these after loading, and the unload test expects each to be gone.
// Their six identifiers also enter the count of eight in the load test, so a command added here
// changes that number too.
const wchar_t* const kCommandNames[] = {L"Karatool",       L"KTAbout",          L"KTCycleTime",
                                        L"KTEditMachList", L"KTEditMachConfig", L"KTEditMachMacro"};

// Reads the library file's dynamic symbol table without loading the plug-in. Because whole sets
// are compared, an extra exported symbol fails the test just as a missing one does.
TEST(PlugInLibrary, ExportsTheHostsEntryPointsAndNothingElse) {
  std::map<std::string, std::uint64_t> exported;
  // The addresses are kept along with the names for the comparison of two entry points at the end.
  for (const auto& s : testsupport::elf_symbols(KTRHINO_PATH, SHT_DYNSYM)) exported[s.name] = s.value;
  std::set<std::string> names;
  for (const auto& [name, value] : exported) names.insert(name);
  EXPECT_EQ(names,
            (std::set<std::string>{"RhinoPlugInSdkVersion", "RhinoPlugInDeveloperOrganization",
                                   "RhinoPlugInDeveloperAddress", "RhinoPlugInDeveloperCountry",
                                   "RhinoPlugInDeveloperPhone", "RhinoPlugInDeveloperFax", "RhinoPlugInDeveloperEmail",
                                   "RhinoPlugInDeveloperWebsite", "RhinoPlugInUpdateURL"}));
  // Equal addresses mean that both names lead to the same function. A name missing from the map
  // would read as 0 here, so it is the set comparison above that proves both are present.
  EXPECT_EQ(exported["RhinoPlugInUpdateURL"], exported["RhinoPlugInDeveloperWebsite"]) << "one body, two names";
}

TEST_F(PlugInTest, LoadingGivesTheHostTheMakerTheIdentityAndTheCommands) {
  ASSERT_TRUE(Load()) << host::narrow(app.CommandLine());
  EXPECT_EQ(app.CommandLine(), L"");
  const auto& developer = app.PlugIns().back().developer;
  // Copied into a map so that the order in which the host holds the answers does not matter.
  const std::map<std::string, std::wstring> texts(developer.begin(), developer.end());
  EXPECT_EQ(texts, (std::map<std::string, std::wstring>{
                       {"RhinoPlugInDeveloperOrganization", host::widen(MAKER_ORGANIZATION)},
                       {"RhinoPlugInDeveloperAddress", host::widen(MAKER_ADDRESS_LINE1 "\n" MAKER_ADDRESS_LINE2)},
                       {"RhinoPlugInDeveloperCountry", host::widen(MAKER_COUNTRY)},
                       {"RhinoPlugInDeveloperPhone", host::widen(MAKER_PHONE)},
                       {"RhinoPlugInDeveloperFax", host::widen(MAKER_FAX)},
                       {"RhinoPlugInDeveloperEmail", host::widen(MAKER_EMAIL)},
                       {"RhinoPlugInDeveloperWebsite", host::widen(MAKER_WEBSITE)},
                       {"RhinoPlugInUpdateURL", host::widen(MAKER_WEBSITE)}}));

  // plugin() searches by the library path SetUp placed and returns null when nothing is loaded, so
  // this dereference relies on the ASSERT on Load above.
  CRhinoPlugIn& p = *plugin();
  EXPECT_STREQ(p.PlugInName(), L"Karatool");
  EXPECT_EQ(p.PlugInType(), CRhinoPlugIn::utility_plugin);
  // The build's date and time: month name, day, year, two blanks, the time.
  EXPECT_TRUE(std::regex_match(host::narrow(p.PlugInVersion()),
                               std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}  [0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
      << host::narrow(p.PlugInVersion());
  // The identifier comes back twice, through the argument and as the return value, and the two
  // must agree.
  ON_UUID filled;
  const ON_UUID id = p.GetPlugInId(filled);
  EXPECT_EQ(id, filled);
  // Collects identifiers as text so that duplicates collapse: one for the plug-in, six for the
  // commands and the nil one make 8. Two commands sharing an identifier, or one left nil, would
  // give 7.
  std::set<std::string> ids{ON_UuidToString(id)};

  for (const wchar_t* name : kCommandNames) {
    const CRhinoCommand* c = app.FindCommand(name);
    ASSERT_NE(c, nullptr) << host::narrow(name);
    EXPECT_EQ(c->PlugIn(), &p);
    EXPECT_STREQ(c->EnglishName(), name);
    EXPECT_STREQ(c->LocalCommandName(), name);
    ids.insert(ON_UuidToString(c->CommandId()));
  }
  ids.insert(ON_UuidToString(ON_nil_uuid));
  EXPECT_EQ(ids.size(), 8u) << "seven fixed identifiers, none of them nil";

  // Every data file is looked for in the plug-in's folder, in the plug-in's own copy
  // of the program folder; the post-processor speaks as the plug-in.
  EXPECT_EQ(Hidden<std::string>(kAppDirSymbol), Folder());
  EXPECT_EQ(Hidden<PostState>("g_post").flavour, PostFlavour::PlugIn);
}

// The menu as lines: text, id and prompt of items, "-" for separators, popups with
// their entries indented.
void Describe(const std::vector<ui::Menu::Entry>& entries, const std::string& indent, std::vector<std::string>& out) {
  // Walks the entries depth first, adding two blanks per popup level. An item's prompt may hold a
  // line break, which stays inside its one string, so each entry still gives exactly one element
  // of `out`.
  for (const ui::Menu::Entry& e : entries) {
    if (e.kind == ui::MenuEntry::Separator) out.push_back(indent + "-");
    if (e.kind == ui::MenuEntry::Item) out.push_back(indent + e.text + " " + std::to_string(e.id) + " " + e.prompt);
    if (e.kind == ui::MenuEntry::Popup) {
      out.push_back(indent + e.text + ":");
      Describe(e.entries, indent + "  ", out);
    }
  }
}

TEST_F(PlugInTest, TheMenuJoinsTheMenuBarAndItsItemsRunTheCommands) {
  ASSERT_TRUE(Load());
  // Stops the test here when the count is wrong, since the next line takes the first element.
  ASSERT_EQ(app.MenuBar().size(), 1u);
  const CRhinoApp::AddedMenu& menu = app.MenuBar()[0];
  EXPECT_EQ(menu.title, L"Karatool");
  EXPECT_EQ(menu.plugin, plugin());
  std::vector<std::string> lines;
  Describe(menu.popup.entries(), "", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Create ToolPath 33000 Run the Karatool ToolPath Generator\nCreate ToolPath",
                       "-",
                       "Estimate Cycle Time 33001 Estimate the Cycle Time of existing files\nEstimate Cycle Time",
                       "-",
                       "Machine Configuration:",
                       "  Edit Machine List 33002 Edit the Machine List\nEdit Machine List",
                       "  -",
                       "  Edit Machine Configuration 33003 Edit the Machine Configuration files\nEdit Machine "
                       "Configuration",
                       "  Edit Machine Macro 33004 Edit the Machine Macro File\nEdit Machine Macros",
                       "-",
                       "About Karatool 33005 About Karatool\nAbout Karatool",
                   }));

  // Each item runs its command's script, the About item without the leading "! ".
  // The windows the commands open are dismissed.
  using namespace ktrhino;
  const std::pair<int, std::wstring> items[] = {
      {ID_CREATE_TOOLPATH, L"! Karatool"},           {ID_CYCLE_TIME, L"! KTCycleTime"},
      {ID_EDIT_MACHINE_LIST, L"! KTEditMachList"},   {ID_EDIT_MACHINE_CONFIG, L"! KTEditMachConfig"},
      {ID_EDIT_MACHINE_MACRO, L"! KTEditMachMacro"}, {ID_ABOUT, L"KTAbout"}};
  for (const auto& [id, scriptText] : items) {
    // The check below looks at the start of the command line, so the echo of the previous item has
    // to be gone first.
    app.ClearCommandLine();
    EXPECT_EQ(app.ClickMenuItem(id), 1) << id;
    // Only the beginning is compared, because a command may print more after its echo.
    EXPECT_TRUE(app.CommandLine().starts_with(L"Command: " + scriptText + L"\n")) << host::narrow(app.CommandLine());
  }
  // The six clicks leave two windows, in click order, and three file requests. Karatool leaves
  // neither, because the object picker set in SetUp cancels its selection.
  EXPECT_EQ(script.opened_windows(), (std::vector<int>{machine_dialogs::kListTemplate, IDD_ABOUTBOX}));
  EXPECT_EQ(script.file_requests().size(), 3u);

  // An id outside the menu's runs nothing and is still handled.
  app.ClearCommandLine();
  // Asked of the plug-in directly, with the two numbers just outside the menu's range of 33000 to
  // 33005.
  EXPECT_EQ(plugin()->OnMenuCommand(32999), 1);
  EXPECT_EQ(plugin()->OnMenuCommand(33006), 1);
  EXPECT_EQ(app.CommandLine(), L"");
}

TEST_F(PlugInTest, UnloadingTakesCommandsMenuAndLibraryAwayAndALoadStartsAfresh) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(Run(L"Karatool"), 1) << "selection cancelled";
  // SetUp writes the settings file in inches and opens a millimetre document, so even a cancelled
  // run leaves a changed global. That change is what tells the old copy of the library from a new
  // one below.
  EXPECT_EQ(Hidden<CamSettings>("g_camSettings").units, UNITS_MM) << "converted to the host's millimetres";

  // From here until the next Load, Hidden must not be used: the fixture's symbol table still
  // belongs to the unloaded library and is replaced only by a successful load.
  ASSERT_TRUE(app.UnloadPlugIn(*plugin()));
  for (const wchar_t* name : kCommandNames) EXPECT_EQ(app.FindCommand(name), nullptr) << host::narrow(name);
  EXPECT_TRUE(app.MenuBar().empty());
  std::uintptr_t base;
  EXPECT_FALSE(testsupport::library_base(File("KTRhino.so"), base));
  app.ClearCommandLine();
  // Run gives -2 when the host ran no command, which differs from the 1 of the cancelled run
  // above.
  EXPECT_EQ(Run(L"Karatool"), -2);
  EXPECT_EQ(app.CommandLine(), L"Unknown command: Karatool\n");

  ASSERT_TRUE(Load());
  // Had the library stayed in memory, its globals would have survived and this would still read
  // millimetres.
  EXPECT_EQ(Hidden<CamSettings>("g_camSettings").units, UNITS_INCH) << "a new copy of the settings, not yet read";
  EXPECT_EQ(Hidden<std::string>(kAppDirSymbol), Folder());
  EXPECT_NE(app.FindCommand(L"Karatool"), nullptr);
  EXPECT_EQ(app.MenuBar().size(), 1u);
}

// A folder of exactly `length` characters with its separator, made of folders below
// `base`.
std::filesystem::path FolderOfLength(const std::filesystem::path& base, std::size_t length) {
  // Appends folders until the path plus one separator reaches `length`. From a base of 30
  // characters to 259: room is 228, so a name of 200 brings the path to 231; room is then 27, so a
  // name of 26 brings it to 258, and the separator makes 259. A base already long enough is used
  // as it is.
  std::string folder = base.string();
  while (folder.size() + 1 < length) {
    const std::size_t room = length - 1 - folder.size();  // for "/" and a name
    // One character of the room goes to the slash. The cap of 200 keeps each name below the usual
    // 255-byte limit of Linux file systems.
    const std::size_t name = std::min<std::size_t>(room - 1, 200);
    // The name is never empty. With room for a single character, the slash and one letter end up
    // one over `length`, so the caller checks the resulting size.
    folder += "/" + std::string(std::max<std::size_t>(name, 1), 'k');
  }
  std::filesystem::create_directories(folder);
  return folder;
}

// Tests both sides of the limit, which counts the trailing separator: 259 characters load, 260 are
// refused.
TEST_F(PlugInTest, AFolderThatDoesNotFitIsRefusedWithAMessage) {
  const std::filesystem::path fits = FolderOfLength(dir_.path() / "a", 259);
  const std::filesystem::path tooLong = FolderOfLength(dir_.path() / "b", 260);
  ASSERT_EQ(fits.string().size() + 1, 259u);
  ASSERT_EQ(tooLong.string().size() + 1, 260u);

  const std::string refused = Place(tooLong);
  EXPECT_FALSE(Load(refused));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text,
            "Karatool cannot be loaded: the plug-in folder\n" + tooLong.string() + "/\nis longer than 259 characters.");
  EXPECT_EQ(script.messages()[0].caption, "Karatool");
  EXPECT_EQ(app.CommandLine(), L"Unable to load plug-in " + host::widen(refused) + L": the plug-in did not load\n");
  // A refused load must leave nothing behind: no command, no menu and no library in memory.
  EXPECT_EQ(app.FindCommand(L"Karatool"), nullptr);
  EXPECT_TRUE(app.MenuBar().empty());
  std::uintptr_t base;
  EXPECT_FALSE(testsupport::library_base(refused, base));

  // Loaded after the refusal, so this also shows that a failed load does not block a later one.
  // plugin() would find nothing here, as it knows only SetUp's path, but Hidden works because Load
  // takes its symbols from the library it was given.
  const std::string accepted = Place(fits);
  ASSERT_TRUE(Load(accepted));
  EXPECT_EQ(Hidden<std::string>(kAppDirSymbol), fits.string() + "/");
}

TEST_F(PlugInTest, AFolderWithoutItsSeparatorIsRefused) {
  // Folder() ends with the separator, so dropping the last character leaves the same folder
  // without it.
  const std::string folder = Folder().substr(0, Folder().size() - 1);
  CRhinoApp::LoadOptions options;
  // Hands over the folder text explicitly; a load with default options arrives with the separator
  // in place, as the load test checks.
  options.folder = host::widen(folder);
  EXPECT_FALSE(Load(options));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text,
            "Karatool cannot be loaded: the plug-in folder\n" + folder + "\ndoes not end with a path separator.");
  EXPECT_TRUE(app.PlugIns().empty());
}

}  // namespace
