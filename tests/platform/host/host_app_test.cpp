/*
 * Tests the host application: running commands by name, picking objects, fetching render meshes
 * and loading plug-ins. RhinoApp() is one object shared by the tests, so HostTest::SetUp gives
 * each a new document, an empty command line and no picker. Commands enter its table when
 * constructed and leave it when destroyed. Messages gather on the command line until it is
 * cleared, and the tests compare that text as a whole. The order of the plug-in tests matters,
 * because one of them leaves its library loaded.
 */
#include "platform/host/host_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A command of the host itself (constructed outside any plug-in load).
class CountingCommand final : public CRhinoCommand {
 public:
  // Only the pointer is kept, so the name must outlive the command; the tests pass literals.
  CountingCommand(const wchar_t* name, int transparent) : CRhinoCommand(transparent), name_(name) {}
  ON_UUID CommandId() const override { return ON_UUID{9, 9, 9, {}}; }
  const wchar_t* EnglishName() const override { return name_; }
  int Execute(const CRhinoCommandContext& context) override {
    ++runs;
    EXPECT_EQ(&context.Document(), &RhinoApp().ActiveDoc());
    // Runs the inner script while this command is still executing, which is how the tests get one
    // command inside another.
    if (inner) RhinoApp().RunScript(inner, 0);
    return result;
  }
  const wchar_t* name_;
  const wchar_t* inner = nullptr;
  int runs = 0;
  int result = success;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.NewDocument(ON::millimeters);
    app.ClearCommandLine();
    // A picker left by an earlier test holds a pointer to that test's fixture, which no longer
    // exists.
    app.SetObjectPicker({});
  }
  CRhinoApp& app = RhinoApp();
};

TEST_F(HostTest, ScriptsRunCommandsByTheirEnglishName) {
  CountingCommand cmd(L"Ring", 0);
  EXPECT_TRUE(app.RunScript(L"! Ring", 1));
  // Blanks around the name, a leading exclamation mark and the case of the letters make no
  // difference.
  EXPECT_TRUE(app.RunScript(L"  !ring  ", 0));
  EXPECT_TRUE(app.RunScript(L"RING", 0));
  EXPECT_EQ(cmd.runs, 3);
  EXPECT_FALSE(app.RunScript(L"!", 0));
  EXPECT_FALSE(app.RunScript(L"Rings", 0));
  // Only the first call passed 1, and only it was echoed. The lone exclamation mark failed without
  // a message, while the unknown name is reported even though its call passed 0.
  EXPECT_EQ(app.CommandLine(), L"Command: ! Ring\nUnknown command: Rings\n");
  cmd.result = CRhinoCommand::cancel;
  app.RunScript(L"Ring", 0);
  EXPECT_EQ(app.LastCommandResult(), CRhinoCommand::cancel);
  EXPECT_EQ(app.FindCommand(L"ring"), &cmd);
  // The command does not override this name, so it falls back to the English one.
  EXPECT_STREQ(cmd.LocalCommandName(), L"Ring");
}

TEST_F(HostTest, OnlyTransparentCommandsRunInsideAnother) {
  // The second argument is the transparent flag: See may run inside Outer, Plain may not.
  CountingCommand outer(L"Outer", 0), plain(L"Plain", 0), see(L"See", 1);
  outer.inner = L"Plain";
  app.RunScript(L"Outer", 0);
  EXPECT_EQ(plain.runs, 0);
  EXPECT_EQ(app.CommandLine(), L"\"Plain\" cannot run while another command runs.\n");
  outer.inner = L"See";
  app.RunScript(L"Outer", 0);
  EXPECT_EQ(see.runs, 1);
}

TEST_F(HostTest, CommandsLeaveTheTableWhenDestroyed) {
  { CountingCommand gone(L"Gone", 0); }
  // An entry left behind would point to a destroyed object.
  EXPECT_EQ(app.FindCommand(L"Gone"), nullptr);
}

// The document: two meshes, a surface without a render mesh, a curve.
class SelectionTest : public HostTest {
 protected:
  void SetUp() override {
    // Must come first, as it opens the new document that the objects below are added to.
    HostTest::SetUp();
    ON_Mesh m;
    m.AddVertex(0, 0, 0), m.AddVertex(1, 0, 0), m.AddVertex(0, 1, 0);
    m.AddTriangle(0, 1, 2);
    mesh1 = app.ActiveDoc().AddMeshObject(m, L"one");
    mesh2 = app.ActiveDoc().AddMeshObject(m, L"two");
    surface = app.ActiveDoc().AddObject(ON::surface_object, nullptr);
    curve = app.ActiveDoc().AddObject(ON::curve_object, nullptr);
  }
  // Answers with the objects given, after recording the request.
  void answer(std::optional<std::vector<const CRhinoObject*>> objects) {
    // The list is copied into the picker, which is called after answer has returned. The fixture
    // is held by pointer, so the picker is valid only as long as the test runs.
    app.SetObjectPicker([this, objects](const ObjectRequest& r) {
      request = r;
      return objects;
    });
  }
  std::vector<const CRhinoObject*> chosen(const CRhinoGetObject& go) {
    std::vector<const CRhinoObject*> out;
    for (int i = 0; i < go.ObjectCount(); ++i) out.push_back(go.Object(i).Object());
    return out;
  }
  CRhinoObject *mesh1, *mesh2, *surface, *curve;
  ObjectRequest request;
};

TEST_F(SelectionTest, CandidatesPassTheFilterAndThePromptGoesToTheCommandLine) {
  CRhinoGetObject go;
  go.SetCommandPrompt(L"Pick");
  go.SetGeometryFilter(ON::mesh_object | ON::surface_object);
  // The answer deliberately breaks the rules, with an object outside the filter and one named
  // twice, to show that the host checks what a picker returns.
  answer(std::vector<const CRhinoObject*>{surface, curve, mesh1, mesh1});
  EXPECT_EQ(go.GetObjects(1, 0), CRhinoGet::object);
  EXPECT_EQ(request.prompt, L"Pick");
  EXPECT_EQ(request.minimum, 1);
  // Zero sets no upper limit: the picker receives it unchanged, and two objects are accepted
  // below.
  EXPECT_EQ(request.maximum, 0);
  // Candidates come in the order the objects were added, whereas the result keeps the order of the
  // picker's answer.
  EXPECT_EQ(request.candidates, (std::vector<const CRhinoObject*>{mesh1, mesh2, surface}));
  EXPECT_EQ(chosen(go), (std::vector<const CRhinoObject*>{surface, mesh1})) << "curve not a candidate, mesh once";
  EXPECT_EQ(app.CommandLine(), L"Pick\n");
}

TEST_F(SelectionTest, ResultsForCancelTooFewAndTooMany) {
  CRhinoGetObject go;
  // No value means the user cancelled; an empty list, used next, means that nothing was chosen.
  answer(std::nullopt);
  EXPECT_EQ(go.GetObjects(1, 0), CRhinoGet::cancel);
  EXPECT_EQ(go.Result(), 1);
  answer(std::vector<const CRhinoObject*>{});
  EXPECT_EQ(go.GetObjects(1, 0), CRhinoGet::nothing);
  answer(std::vector<const CRhinoObject*>{mesh1});
  // One object where two are required counts as nothing, and the one picked is not kept.
  EXPECT_EQ(go.GetObjects(2, 0), CRhinoGet::nothing);
  EXPECT_EQ(go.ObjectCount(), 0);
  answer(std::vector<const CRhinoObject*>{mesh1, mesh2, surface});
  EXPECT_EQ(go.GetObjects(1, 2), CRhinoGet::object);
  EXPECT_EQ(go.Result(), 12);
  // Too many objects are no failure: with a maximum of 2 the third is cut off.
  EXPECT_EQ(chosen(go), (std::vector<const CRhinoObject*>{mesh1, mesh2}));
  app.SetObjectPicker({});
  EXPECT_EQ(go.GetObjects(1, 0), CRhinoGet::cancel) << "no picker";
}

TEST_F(SelectionTest, RenderMeshesPerObjectMayBeAbsent) {
  ON_SimpleArray<const CRhinoObject*> objects;
  for (const CRhinoObject* o : {static_cast<const CRhinoObject*>(mesh1), static_cast<const CRhinoObject*>(surface),
                                static_cast<const CRhinoObject*>(mesh2)})
    objects.Append(o);
  ON_ClassArray<CRhinoObjRef> refs;
  // With the last argument false the surface is left out, so positions in refs do not match those
  // in objects: mesh2 is third there and second here.
  EXPECT_EQ(RhinoGetRenderMeshes(objects, refs, true, false), 2);
  ASSERT_EQ(refs.Count(), 2);
  EXPECT_EQ(refs[0].Object(), mesh1);
  // The same address: the reference gives the object's own mesh, not a copy.
  EXPECT_EQ(refs[0].Mesh(), mesh1->RenderMesh());
  EXPECT_EQ(refs[1].Object(), mesh2);
  ON_ClassArray<CRhinoObjRef> all;
  // With true, objects without a mesh keep their place and have a null mesh.
  EXPECT_EQ(RhinoGetRenderMeshes(objects, all, true, true), 3);
  EXPECT_EQ(all[1].Object(), surface);
  EXPECT_EQ(all[1].Mesh(), nullptr);
}

TEST_F(HostTest, LibrariesThatAreNoPlugInsAreRefused) {
  EXPECT_FALSE(app.LoadPlugIn(NOT_A_PLUGIN));
  EXPECT_EQ(app.CommandLine(),
            L"Unable to load plug-in " + host::widen(NOT_A_PLUGIN) + L": it has no export RhinoPlugInSdkVersion\n");
  app.ClearCommandLine();
  // The version can be asked only once the library is open, and by then its static command has
  // entered the table. Refusing the library must take that command out again.
  EXPECT_FALSE(app.LoadPlugIn(FAKE_PLUGIN_OLD));
  EXPECT_EQ(app.CommandLine(), L"Unable to load plug-in " + host::widen(FAKE_PLUGIN_OLD) +
                                   L": it was built for version 199901010 of the interface, this host has 200211190\n");
  EXPECT_EQ(app.FindCommand(L"FakeHello"), nullptr) << "its command left with it";
  app.ClearCommandLine();
  EXPECT_FALSE(app.LoadPlugIn("/nonexistent/plugin.so"));
  // Only the start is compared, because the reason after the colon is left open.
  EXPECT_TRUE(app.CommandLine().starts_with(L"Unable to load plug-in /nonexistent/plugin.so: "));
  // Holds only while no earlier test has left a plug-in loaded, so the test that does so comes
  // after this one.
  EXPECT_TRUE(app.PlugIns().empty());
}

TEST_F(HostTest, APlugInStaysLoadedUnlessItAllowsUnloading) {
  ASSERT_TRUE(app.LoadPlugIn(FAKE_PLUGIN_STICKY)) << host::narrow(app.CommandLine());
  ASSERT_EQ(app.PlugIns().size(), 1u);
  // The reference stays good to the end of the test because the plug-in refuses to be unloaded.
  CRhinoPlugIn& plugin = *app.PlugIns()[0].plugin;
  EXPECT_EQ(plugin.PlugInType(), CRhinoPlugIn::general_plugin);
  ON_wString folder;
  plugin.GetPlugInFolder(folder);
  // The folder ends with a slash, which parent_path leaves off.
  EXPECT_EQ(host::narrow(folder.str()), std::filesystem::path(FAKE_PLUGIN_STICKY).parent_path().string() + "/");
  EXPECT_EQ(app.FindCommand(L"FakeHello")->PlugIn(), &plugin);
  app.RunScript(L"FakeHello", 0);
  EXPECT_EQ(plugin.OnMenuCommand(33000), 0);
  EXPECT_FALSE(app.AddMenu(ui::Menu(), L"Empty", &plugin));
  EXPECT_FALSE(app.ClickMenuItem(1));
  EXPECT_FALSE(app.LoadPlugIn(FAKE_PLUGIN_STICKY));
  EXPECT_FALSE(app.UnloadPlugIn(plugin));
  // The whole output since the test began: the command's greeting, the refused second load and the
  // refused unload. The menu calls in between print nothing.
  EXPECT_EQ(app.CommandLine(), L"Hello from the fake plug-in\nUnable to load plug-in " +
                                   host::widen(FAKE_PLUGIN_STICKY) +
                                   L": it is loaded already\nPlug-in \"Fake\" stays loaded until the host ends.\n");
  EXPECT_EQ(app.PlugIns().size(), 1u);

  // Never from inside a command: the library may hold the code that runs.
  class Unloader final : public CRhinoCommand {
   public:
    explicit Unloader(CRhinoPlugIn& target) : target_(target) {}
    ON_UUID CommandId() const override { return ON_nil_uuid; }
    const wchar_t* EnglishName() const override { return L"Unload"; }
    // Turns a refusal into cancel, so that the test can read it from LastCommandResult.
    int Execute(const CRhinoCommandContext&) override { return RhinoApp().UnloadPlugIn(target_) ? success : cancel; }

   private:
    CRhinoPlugIn& target_;
  } unloader(plugin);
  app.ClearCommandLine();
  app.RunScript(L"Unload", 0);
  EXPECT_EQ(app.LastCommandResult(), CRhinoCommand::cancel);
  EXPECT_EQ(app.CommandLine(), L"A plug-in cannot be unloaded while a command runs.\n");
}

}  // namespace
