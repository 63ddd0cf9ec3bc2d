// Jobcast's resources: the form, the about box, the main frame's menu, accelerators and
// toolbar, in English and in Japanese with the same ids and layout. Install the set of the user's
// language with ui::add_resources(jobcast::resources(language)).
#pragma once

#include "platform/ui/resources.h"
#include "utilities/spooler/jobcast_texts.h"

namespace jobcast {

const ui::ResourceSet& resources(Language language);

}  // namespace jobcast
