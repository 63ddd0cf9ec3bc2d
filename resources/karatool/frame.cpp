// Resources of the main frame: its menu, the prompts and button texts of its
// commands, the about box and the operation list's dialog.
#include "app/karatool/karatool_ids.h"
#include "app/view/operation_tree.h"
#include "platform/win/message_box.h"
#include "resources/karatool/resources.h"

namespace karatool {
namespace {

using enum ui::Kind;
using enum ui::MenuEntry;

// The nesting is carried by order alone: Popup opens a menu, the rows after it belong to it, and
// End closes the menu opened last. "Configurazione macchine" opens inside "Utility", so two End
// rows follow one another there, the first for the inner menu and the second for the outer one. A
// missing End would put the next top-level menu inside the one before it. The text after \t is
// only a label; the key itself is bound in kKeys, so "Ctrl+N" has to be changed in both places.
constexpr ui::MenuEntryTemplate kMainMenu[] = {
    {Popup, 0, "&File"},
    {Item, ID_FILE_NEW, "&Nuovo\tCtrl+N"},
    {Separator, 0, ""},
    {Item, ID_PREFERENCES, "Preferenze"},
    {Separator, 0, ""},
    {Item, ID_APP_EXIT, "&Esci"},
    {End, 0, ""},
    {Popup, 0, "Visualizza"},
    {Item, ID_ZOOM_ALL, "Zoom tutto"},
    {Item, ID_ZOOM_IN, "Zoom In"},
    {Item, ID_ZOOM_OUT, "Zoom Out"},
    {Separator, 0, ""},
    {Item, ID_VIEW_TOP, "Vista superiore"},
    {Item, ID_VIEW_FRONT, "Vista frontale"},
    {Item, ID_VIEW_SIDE, "Vista laterale"},
    {Item, ID_VIEW_ISOMETRIC, "Vista isometrica"},
    {Separator, 0, ""},
    {Item, ID_VIEW_LARGE_BUTTONS, "Pulsanti &grandi"},
    {End, 0, ""},
    // The view's interactive editing, reachable from these two menus.
    {Popup, 0, "&Disegno"},
    {Item, ID_IMPORT_DXF, "Importa &DXF..."},
    {Item, ID_IMPORT_STL, "Importa &STL..."},
    {Separator, 0, ""},
    {Item, ID_LINE_ARC, "Definizione &linea/arco..."},
    {Separator, 0, ""},
    {Item, ID_GROUP, "&Raggruppa"},
    {Item, ID_UNGROUP, "&Separa gruppo"},
    {Item, ID_PROPERTIES, "&Proprietà"},
    {End, 0, ""},
    {Popup, 0, "&Lavorazioni"},
    {Item, ID_PROFILE, "&Profilo"},
    {Item, ID_POCKET, "&Tasca"},
    {Item, ID_FACE_MILL, "&Spianatura"},
    {Item, ID_HOLE_WIZARD, "&Foratura..."},
    {Separator, 0, ""},
    {Item, ID_TOOL_MANAGER, "&Utensili..."},
    {Separator, 0, ""},
    {Item, ID_WRITE_OPERATIONS_NC, "Crea file &NC delle lavorazioni..."},
    {Separator, 0, ""},
    {Item, ID_VIEW_OPERATION_LIST, "&Elenco lavorazioni"},
    {End, 0, ""},
    {Popup, 0, "Utility"},
    {Item, ID_CYCLE_TIME, "Calcola tempi lavorazione"},
    {Separator, 0, ""},
    {Popup, 0, "Configurazione macchine"},
    {Item, ID_EDIT_MACHINE_LIST, "Modifica elenco lavorazioni"},
    {Item, ID_EDIT_MACHINE_CONFIG, "Modifica configurazione macchina"},
    {Item, ID_EDIT_MACRO, "Modifica macro"},
    {End, 0, ""},
    {End, 0, ""},
    {Popup, 0, "&?"},
    {Item, ID_HELP_FINDER, "Aiuti di Karatool"},
    {Separator, 0, ""},
    {Item, ID_APP_ABOUT, "Informazioni su Karatool"},
    {End, 0, ""},
};

// The menu shares the id IDR_MAINFRAME with the accelerators, the small toolbar and the title
// string. They do not clash, since each kind of resource has its own table.
constexpr ui::MenuTemplate kMenus[] = {{IDR_MAINFRAME, kMainMenu}};

// Several keys may send one command: Ctrl+Z and Alt+Backspace both send ID_EDIT_UNDO. A key needs
// no menu item: open, save, print, undo, the two pane commands and ID_TYPED_POINT are absent from
// kMainMenu, so removing a row here can take away a command's only entry in these tables, as it
// would for ID_NEXT_PANE.
constexpr ui::AcceleratorEntry kKeys[] = {
    {"Ctrl+N", ID_FILE_NEW},   {"Ctrl+O", ID_FILE_OPEN},      {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT}, {"Ctrl+Z", ID_EDIT_UNDO},      {"Alt+Backspace", ID_EDIT_UNDO},
    {"F6", ID_NEXT_PANE},      {"Shift+F6", ID_PREV_PANE},    {"Enter", ID_TYPED_POINT},
};
// The id is that of the menu, so the frame's keys and menu can be found under one number.
constexpr ui::AcceleratorTemplate kAccelerators[] = {{IDR_MAINFRAME, kKeys}};

// Toolbar 128 (small images) and 108 (large images); command 0 is a separator.
constexpr ui::ToolbarButtonTemplate kSmallButtons[] = {
    {ID_FILE_NEW, 0}, {0, 0},  {ID_ZOOM_ALL, 1},  {ID_ZOOM_IN, 2},        {ID_ZOOM_OUT, 3}, {0, 0},
    {ID_VIEW_TOP, 4}, {ID_VIEW_FRONT, 5}, {ID_VIEW_SIDE, 6}, {ID_VIEW_ISOMETRIC, 7}, {0, 0}, {ID_HELP_FINDER, 8},
};
// The second number is the place of the image in the large strip, counted from 0, and has no link
// with the small strip: ID_ZOOM_ALL is image 1 there and image 4 here. Images 0 to 13 make 14,
// which at 32 pixels each gives the strip's width of 448. A separator also has image 0, the
// picture of ID_FILE_NEW, so it is told apart by its command and not by its image.
constexpr ui::ToolbarButtonTemplate kLargeButtons[] = {
    {ID_FILE_NEW, 0},   {ID_FILE_OPEN, 1},     {ID_FILE_SAVE, 2},   {ID_FILE_PRINT, 3},        {0, 0},
    {ID_ZOOM_ALL, 4},   {ID_ZOOM_WINDOW, 5},   {ID_ZOOM_IN, 6},     {ID_ZOOM_OUT, 7},          {ID_ZOOM_PREVIOUS, 8},
    {0, 0},             {ID_VIEW_TOP, 9},      {ID_VIEW_FRONT, 10}, {ID_VIEW_SIDE, 11},        {ID_VIEW_ISOMETRIC, 12},
    {0, 0},             {ID_APP_ABOUT, 13},
};
// Width and height are those of one button image, not of the strip. Image n begins at column n
// times the width: image 4 of the small strip begins at 4 x 16 = 64. The heights 15 and 30 must
// match those in kBitmaps.
constexpr ui::ToolbarTemplate kToolbars[] = {
    {IDR_MAINFRAME, kSmallToolbarBitmap, 16, 15, kSmallButtons},
    {IDR_LARGE_TOOLBAR, kLargeToolbarBitmap, 32, 30, kLargeButtons},
};

// Prompts: the status line's text, then (after "\n") the tooltip.
constexpr ui::StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Karatool\n\nKaratool\nKaratool Files (*.mdl)\n.mdl\nKaratool.Document\nKaratool Document"},
    {613, "Nuovo"},
    {614, "Tutto"},
    {615, "In"},
    {616, "Out"},
    {617, "Superiore"},
    {618, "Frontale"},
    {619, "Laterale"},
    {620, "Iso"},
    {621, "Aiuti"},
    {ID_FILE_NEW, "Crea un nuovo documento\nNuovo"},
    {ID_FILE_OPEN, "Apre un modello STL\nApri"},
    {ID_FILE_SAVE, "Salva il documento\nSalva"},
    {ID_FILE_PRINT, "Stampa la vista\nStampa"},
    {ID_FILE_PRINT_SETUP, "Sceglie la stampante e le sue opzioni\nImposta stampante"},
    {ID_APP_ABOUT, "Mostra le informazioni sul programma e la sua versione\nInformazioni su Karatool"},
    {ID_APP_EXIT, "Chiude il programma\nEsci"},
    {ID_HELP_FINDER, "Apre la guida di Karatool\nAiuti"},
    {ID_PREFERENCES, "Modifica le preferenze del programma\nPreferenze"},
    {ID_ZOOM_ALL, "Mostra tutto il modello\nZoom tutto"},
    {ID_ZOOM_IN, "Ingrandisce la vista\nZoom In"},
    {ID_ZOOM_OUT, "Riduce la vista\nZoom Out"},
    {ID_VIEW_TOP, "Mostra il modello visto dall'alto\nVista superiore"},
    {ID_VIEW_FRONT, "Mostra il modello visto di fronte\nVista frontale"},
    {ID_VIEW_SIDE, "Mostra il modello visto di lato\nVista laterale"},
    {ID_VIEW_ISOMETRIC, "Mostra il modello in vista isometrica\nVista isometrica"},
    {ID_VIEW_OPERATION_LIST, "Mostra o nasconde l'elenco delle lavorazioni\nElenco lavorazioni"},
    {ID_VIEW_LARGE_BUTTONS, "Mostra la barra degli strumenti con pulsanti grandi\nPulsanti grandi"},
    {ID_CYCLE_TIME, "Stima il tempo di lavorazione di un file NC\nCalcola tempi lavorazione"},
    {ID_EDIT_MACHINE_LIST, "Modifica l'elenco delle macchine\nModifica elenco lavorazioni"},
    {ID_EDIT_MACHINE_CONFIG, "Modifica il file di configurazione di una macchina\nModifica configurazione macchina"},
    {ID_EDIT_MACRO, "Modifica una macro del post processor\nModifica macro"},
    {ID_IMPORT_DXF, "Importa un disegno DXF\nImporta DXF"},
    {ID_IMPORT_STL, "Importa un modello STL\nImporta STL"},
    {ID_LINE_ARC, "Definisce una linea o un arco per coordinate\nLinea/arco"},
    {ID_GROUP, "Riunisce in un gruppo le entità scelte\nRaggruppa"},
    {ID_UNGROUP, "Divide un gruppo nelle sue entità\nSepara gruppo"},
    {ID_PROPERTIES, "Mostra le proprietà di un'entità o di un gruppo\nProprietà"},
    {ID_PROFILE, "Crea una lavorazione di profilo sulle entità scelte\nProfilo"},
    {ID_POCKET, "Crea una lavorazione di tasca sulle entità scelte\nTasca"},
    {ID_FACE_MILL, "Crea una lavorazione di spianatura sulle entità scelte\nSpianatura"},
    {ID_HOLE_WIZARD, "Crea una foratura\nForatura"},
    {ID_TOOL_MANAGER, "Gestisce l'archivio utensili\nUtensili"},
};

// The version and the build are plain text in two separate rows, so a new release has to change
// both. The button ends at 178 + 50 = 228, which leaves 7 of the dialog's width of 235 in
// kDialogs, the same as its distance from the top.
constexpr ui::ControlTemplate kAbout[] = {
    {IDC_ABOUT_ICON, Static, "", 11, 17, 21, 21},
    {IDC_ABOUT_VERSION, Static, "Karatool Versione 3.0", 40, 10, 119, 8},
    {IDC_ABOUT_BUILD, Static, "Build 3.0.0.16", 40, 25, 119, 8},
    {win::IDOK, Button, "OK", 178, 7, 50, 14, ui::style::group | ui::style::default_button},
};

// The widths add up to the 282 given in kDialogs: the prompt ends at 4 + 150 = 154, the edit field
// starts 4 further on and ends at 158 + 120 = 278, and 4 remain at the right. A longer prompt
// needs the field moved and the dialog widened.
constexpr ui::ControlTemplate kCommandBar[] = {
    {IDC_COMMAND_PROMPT, Static, "Command: ", 4, 3, 150, 9},
    {IDC_COMMAND_EDIT, Edit, "", 158, 2, 120, 11},
};

// The tree leaves a margin of 4 on all sides of its 151 x 266 dialog: 4 + 143 + 4 = 151 and 4 +
// 258 + 4 = 266. Change these sizes together with the row in kDialogs.
constexpr ui::ControlTemplate kOperationTree[] = {
    {operation_tree::kTree, Tree, "", 4, 4, 143, 258},
};

// The 3-D view's pane: a window of no size fills its pane and the view fills the
// window; 400 x 300 is the view's size where no pane sizes it (scripted runs).
constexpr ui::ControlTemplate kViewPane[] = {
    {kViewControl, View, "", 0, 0, 400, 300, ui::style::fill},
};

// A row gives the id, the title, the width and height, and the controls. The view form and the two
// bars have an empty title; only the about box has a caption. The rows refer to the control arrays
// above, which have static storage and so outlive any window made from them.
constexpr ui::DialogTemplate kDialogs[] = {
    {kViewForm, "", 0, 0, kViewPane},
    {IDD_ABOUTBOX, "Informazioni su Karatool", 235, 55, kAbout},
    {kOperationBarId, "", 151, 266, kOperationTree},
    {kCommandBarId, "", 282, 15, kCommandBar},
};

}  // namespace

// The set is built on the first call, and C++ guarantees that this happens once even if several
// threads arrive together. The bitmaps come through a function because their table is local to its
// own source file. The arguments are matched by position, so the nullptr must stay between the
// strings and the bitmaps.
const ui::ResourceSet& frame_resources() {
  static const ui::ResourceSet set{"karatool-frame", kDialogs,     kStrings,       nullptr,
                                   frame_bitmap_table(), kMenus, kAccelerators, kToolbars};
  // Later calls return the same object, so a caller may keep the reference while the program runs
  // and must not delete it.
  return set;
}

}  // namespace karatool
