// The program's four resource sets as a whole: every dialog template is defined in one
// set only, and a template never gives two of its controls one id (a control placed
// under an id its template already holds would answer for the other one).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/karatool/karatool_ids.h"
#include "resources/karatool/resources.h"

namespace {

const ui::ResourceSet* const kSets[] = {&karatool::resources(), &karatool::frame_resources(),
                                        &karatool::step_form_resources(), &karatool::pass_step_form_resources()};

TEST(ProgramResourcesTest, EveryDialogTemplateIsDefinedOnce) {
  std::map<int, std::string> definedIn;
  for (const ui::ResourceSet* set : kSets)
    for (const ui::DialogTemplate& d : set->dialogs) {
      const auto [at, added] = definedIn.emplace(d.id, set->name);
      EXPECT_TRUE(added) << "dialog " << d.id << " in " << set->name << " and in " << at->second;
    }
  // Each of the wizard's fourteen step forms is among them.
  for (int form : karatool::kStepForms) EXPECT_EQ(definedIn.count(form), 1u) << form;
}

TEST(ProgramResourcesTest, NoTemplateGivesTwoControlsOneId) {
  for (const ui::ResourceSet* set : kSets)
    for (const ui::DialogTemplate& d : set->dialogs) {
      std::set<int> ids;
      for (const ui::ControlTemplate& c : d.controls) {
        if (c.id == ui::kNoId) continue;
        EXPECT_TRUE(ids.insert(c.id).second) << "dialog " << d.id << ", control " << c.id;
      }
    }
}

}  // namespace
