// What the plug-in's wizard pages share: the document of the run, messages, the pages'
// English words for the shared forms' stock labels, the model list compiled for a
// preview with the stock kept, the stock fields of the cutting-area and core pages and
// the groups of controls of the tool pages.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "model/document.h"
#include "model/message_text.h"
#include "model/wizard_state.h"
#include "platform/ui/window.h"
#include "resources/ktrhino/wizard_ids.h"

namespace plugin_pages {

CKaratoolDoc& doc();

// The message in a box with OK.
void say(const MessageText& message);

// Stock labels: the shared forms carry the desktop program's; the pages show these.
std::string EnglishLabel(const std::string& label);

// The three stock labels of a page's form, in the pages' words.
template <class Form>
void EnglishLabels(Form& form) {
  for (std::string* l : {&form.label1, &form.label2, &form.label3}) *l = EnglishLabel(*l);
}

// The model list compiled again for a page's preview; the stock (envelope and stock
// radius) stays as the earlier pages left it.
void CompileModelKeepingStock(CKaratoolDoc& d, int listId);

// The three labelled stock fields and "Use Rectangular Region" of the cutting-area and
// core pages.
template <class Form>
void ExchangeStockFields(ui::DataExchange& dx, Form& form) {
  using namespace ktrhino;
  dx.text(IDC_STOCK_LABEL_1, form.label1);
  dx.text(IDC_STOCK_LABEL_3, form.label3);
  dx.text(IDC_STOCK_VALUE_3, form.height);
  dx.text(IDC_STOCK_VALUE_1, form.length);
  dx.text(IDC_STOCK_VALUE_2, form.width);
  dx.text(IDC_STOCK_LABEL_2, form.label2);
  dx.check(IDC_RECTANGULAR, form.rectangular);
}

// The buttons the cutting-area and core pages share: the page's initialisation,
// "Apply" (the fields read, then the page's Apply) and "Use Rectangular Region" (the
// fields read and the stock kind taken from the check, then the page's own change).
template <class Page>
void BindStockPageButtons(Page& page, std::function<void()> init, std::function<void()> apply,
                          std::function<void()> rectangular) {
  page.on_init(std::move(init));
  page.on_click(ktrhino::IDC_APPLY, [&page, apply = std::move(apply)] {
    page.update_data(true);
    apply();
  });
  page.on_click(ktrhino::IDC_RECTANGULAR, [&page, rectangular = std::move(rectangular)] {
    page.update_data(true);
    g_bRectangularStock = page.m_form.rectangular;
    rectangular();
  });
}

// The controls of a tool page's first and second tool.
inline constexpr int kFirstToolControls[] = {
    ktrhino::IDC_TOOLPATH1_GROUP, ktrhino::IDC_TOOL1_DESCRIPTION, ktrhino::IDC_FINE1,           ktrhino::IDC_MEDIUM1,
    ktrhino::IDC_COURSE1,         ktrhino::IDC_SPECIFY1,          ktrhino::IDC_STEPOVER1_LABEL, ktrhino::IDC_STEPOVER1,
    ktrhino::IDC_PASSES,          ktrhino::IDC_PASSES_LABEL,      ktrhino::IDC_ALLOWANCE_LABEL, ktrhino::IDC_ALLOWANCE};
inline constexpr int kSecondToolControls[] = {ktrhino::IDC_TOOLPATH2_GROUP,   ktrhino::IDC_TOOL2_GROUP,
                                              ktrhino::IDC_TOOL2_DESCRIPTION, ktrhino::IDC_FINE2,
                                              ktrhino::IDC_MEDIUM2,           ktrhino::IDC_COURSE2,
                                              ktrhino::IDC_SPECIFY2,          ktrhino::IDC_STEPOVER2_LABEL,
                                              ktrhino::IDC_STEPOVER2};

}  // namespace plugin_pages
