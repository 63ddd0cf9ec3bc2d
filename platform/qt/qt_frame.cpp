/*
 * Builds the Qt widgets of the layer's frames, one Peer per open frame, and carries changes
 * between the two sides. The layer's changes arrive in changed(), which updates the named part
 * with the Peer's syncing flag set; the user's acts arrive as Qt signals and events and go to the
 * user_ methods of the frame or bar, those on docks through from_user(), which drops them while
 * syncing is set. Input and changes also arm a zero timer whose idle pass lets the frames refresh.
 * A frame needs opened() first: the other methods look up its Peer and do nothing without one.
 */
#include "platform/qt/qt_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/ui/resources.h"

namespace qtui {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string us(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

Qt::DockWidgetArea area_of(ui::DockBar::Side side) {
  switch (side) {
    case ui::DockBar::Side::Top:
      return Qt::TopDockWidgetArea;
    case ui::DockBar::Side::Left:
      return Qt::LeftDockWidgetArea;
    case ui::DockBar::Side::Right:
      return Qt::RightDockWidgetArea;
    case ui::DockBar::Side::Bottom:
      return Qt::BottomDockWidgetArea;
  }
  // A value outside the enumeration falls back to the left side.
  return Qt::LeftDockWidgetArea;
}

// Empty for Qt's no-area value and for a combination of areas; the callers then report no docking
// to the bar.
std::optional<ui::DockBar::Side> side_of(Qt::DockWidgetArea area) {
  switch (area) {
    case Qt::TopDockWidgetArea:
      return ui::DockBar::Side::Top;
    case Qt::LeftDockWidgetArea:
      return ui::DockBar::Side::Left;
    case Qt::RightDockWidgetArea:
      return ui::DockBar::Side::Right;
    case Qt::BottomDockWidgetArea:
      return ui::DockBar::Side::Bottom;
    default:
      return std::nullopt;
  }
}

// Bit n of `allowed` stands for the side whose enumeration value is n. A mask of 0 gives no areas,
// so the user can then dock the bar nowhere.
Qt::DockWidgetAreas areas_of(unsigned allowed) {
  Qt::DockWidgetAreas out;
  for (auto side :
       {ui::DockBar::Side::Top, ui::DockBar::Side::Left, ui::DockBar::Side::Right, ui::DockBar::Side::Bottom})
    if (allowed & (1u << static_cast<unsigned>(side))) out |= area_of(side);
  return out;
}

// The key of an accelerator as Qt reads it: Enter is the main keyboard's Return and
// the keypad's Enter.
QList<QKeySequence> sequences(const std::string& key) {
  if (key == "Enter") return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
  const std::string prefix = "Enter";
  if (key.size() > prefix.size() && key.compare(key.size() - prefix.size(), prefix.size(), prefix) == 0) {
    // The modifiers keep their plus sign: "Ctrl+Enter" has 10 characters, the last 5 are cut, and
    // "Ctrl+" yields "Ctrl+Return" and "Ctrl+Enter".
    const std::string mods = key.substr(0, key.size() - prefix.size());
    return {QKeySequence::fromString(qs(mods + "Return"), QKeySequence::PortableText),
            QKeySequence::fromString(qs(mods + "Enter"), QKeySequence::PortableText)};
  }
  return {QKeySequence::fromString(qs(key), QKeySequence::PortableText)};
}

}  // namespace

// An unknown id and a bitmap without pixels both give a null pixmap, which callers test with
// isNull(). The pixels are read row by row from the top: in a bitmap 16 wide, the point x 3, y 2
// is element 2 * 16 + 3 = 35.
QPixmap bitmap_pixmap(int id) {
  const ui::BitmapTemplate* b = ui::find_bitmap(id);
  if (!b) return {};
  const std::vector<std::uint32_t> pixels = ui::bitmap_pixels(*b);
  if (pixels.empty()) return {};
  QImage image(b->width, b->height, QImage::Format_ARGB32);
  for (int y = 0; y < b->height; ++y)
    for (int x = 0; x < b->width; ++x)
      image.setPixel(
          x, y, pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b->width) + static_cast<std::size_t>(x)]);
  return QPixmap::fromImage(image);
}

// The main window of a frame: closing, dropped files and activation go to the layer.
class FrameWindow : public QMainWindow {
 public:
  // Drops are offered to the frame, which takes them while it has a handler.
  explicit FrameWindow(ui::Frame& frame) : frame_(frame) { setAcceptDrops(true); }
  // Set by Frames::closed before it closes the window, so that a close the layer ordered is not
  // put to the frame as a question again.
  bool layer_closing = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (layer_closing) return QMainWindow::closeEvent(e);
    // The layer decides; when the frame closed, this close goes on (and the program
    // ends with its last window).
    if (frame_.user_close())
      e->accept();
    else
      e->ignore();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (frame_.accepts_drops() && e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    // Only local files are kept. A drop made up of web addresses alone still reaches the frame,
    // with an empty list.
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(us(url.toLocalFile()));
    e->acceptProposedAction();
    frame_.user_drop_files(paths);
  }
  void changeEvent(QEvent* e) override {
    // Qt sends this event on losing the activation too, hence the second test. The 0 names the
    // frame itself; a floating bar passes its own id through on_activated.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) frame_.user_activate(0);
    QMainWindow::changeEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    if (resized) resized();
  }

 public:
  // Empty until Frames::opened sets it, and emptied again by Frames::closed, as it refers to the
  // Peer, which ends before the window does.
  std::function<void()> resized;

 private:
  ui::Frame& frame_;
};

// A docking bar: its close button and its double clicks go to the layer.
class DockWidget : public QDockWidget {
 public:
  DockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}
  // Both callbacks are set by connect_dock and refer to the Peer and the bar. Frames::closed
  // clears them before the Peer goes, because the dock itself lives on until the window's deferred
  // deletion.
  std::function<void()> on_resized;
  std::function<void()> on_activated;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QDockWidget::resizeEvent(e);
    if (on_resized) on_resized();
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isFloating() && isActiveWindow() && on_activated) on_activated();
    QDockWidget::changeEvent(e);
  }
};

// The pointer left a toolbar button: the status bar shows the idle message again.
class LeaveWatch : public QObject {
 public:
  explicit LeaveWatch(ui::Frame& frame) : frame_(frame) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Leave) frame_.user_hover(0);
    return false;
  }

 private:
  ui::Frame& frame_;
};

// What the backend keeps for one open frame. The window has no parent and is deleted by Frames;
// the other widgets and the actions belong to it or to its children, so the raw pointers here own
// nothing. Signal handlers hold the Peer's address, so it has to stay at one place on the heap for
// its whole life.
struct Frames::Peer {
  ui::Frame* frame = nullptr;
  FrameWindow* window = nullptr;
  QSplitter* splitter = nullptr;
  // The holders of child windows, under one numbering for splitter panes (Splitter::pane_id) and
  // docking bars (the bar's id).
  std::map<int, QWidget*> places;
  std::multimap<int, QAction*> actions;  // command -> the menu items and buttons showing it
  std::vector<QAction*> key_actions;
  std::map<int, QToolBar*> toolbars;
  std::map<int, DockWidget*> docks;
  std::map<int, QLabel*> indicators;
  QLabel* message = nullptr;
  // The column widths last given to the splitter, in the layer's units; negative ones share the
  // free space. Emptying the list forces the next layout to apply them again.
  std::vector<int> applied_widths;
  // True while a change is being passed in either direction, so that the echo from the other side
  // is not taken for a new act.
  bool syncing = false;
  // Set at the first show. After that the frame's size is no longer applied, which keeps a size
  // the user has given the window.
  bool shown_once = false;
  std::unique_ptr<LeaveWatch> leave;
};

// Arms the idle processing after each act of the user.
class InputWatch : public QObject {
 public:
  std::function<void()> on_input;
  // Installed on the application, so it sees the events of other objects too. It returns false to
  // let them go on to their receivers.
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::FocusIn:
      case QEvent::WindowActivate:
      case QEvent::Show:
      case QEvent::Hide:
        if (on_input) on_input();
        break;
      default:
        break;
    }
    return false;
  }
};

struct FramesState {
  int base_x = 6, base_y = 13;
  std::unordered_map<const ui::Frame*, std::unique_ptr<Frames::Peer>> peers;
  QTimer idle;
  // The lock indicators follow locks switched while another window has the keyboard.
  QTimer locks;
  InputWatch watch;
  bool in_idle = false;
  // sx and sy turn the layer's units into screen pixels by the font's size, ux and uy turn them
  // back. Adding half the divisor rounds to the nearest for values from 0 up: 10 units with a font
  // of 9 over a reference of 6 give (90 + 3) / 6 = 15, and back (60 + 4) / 9 = 7 would be cut from
  // 6.4 for 10, not 15.
  int sx(int px) const { return (px * base_x + ui::kReferenceBaseX / 2) / ui::kReferenceBaseX; }
  int sy(int px) const { return (px * base_y + ui::kReferenceBaseY / 2) / ui::kReferenceBaseY; }
  int ux(int px) const { return (px * ui::kReferenceBaseX + base_x / 2) / base_x; }
  int uy(int px) const { return (px * ui::kReferenceBaseY + base_y / 2) / base_y; }
};

namespace {

// Runs a toolkit signal's act on the layer unless the change came from the layer.
template <class Fn>
void from_user(Frames::Peer& p, Fn fn) {
  // An act that arrives while syncing is set is dropped, not queued. While fn runs, the layer may
  // call changed(), which puts the flag back to true at its end, so widget signals caused by the
  // answer are dropped as well.
  if (p.syncing) return;
  p.syncing = true;
  fn();
  p.syncing = false;
}

}  // namespace

Frames::Frames(int base_x, int base_y) : d_(std::make_unique<FramesState>()) {
  d_->base_x = base_x;
  d_->base_y = base_y;
  // Idle processing once the events of the user's act are handled: the commands'
  // states are refreshed, and nothing is activated or focused.
  d_->idle.setSingleShot(true);
  // An interval of 0 fires when the event loop has worked off the waiting events.
  d_->idle.setInterval(0);
  QObject::connect(&d_->idle, &QTimer::timeout, [this] { idle(); });
  // Four times a second the idle pass is armed, without input from the user. The timer is started
  // by show_status, for a frame that has indicators.
  d_->locks.setInterval(250);
  QObject::connect(&d_->locks, &QTimer::timeout, [this] { arm_idle(); });
  d_->watch.on_input = [this] { arm_idle(); };
  qApp->installEventFilter(&d_->watch);
}

void Frames::arm_idle() {
  // A burst of events leads to one idle pass, since an armed timer is left alone. Without open
  // frames there is nothing to refresh.
  if (!d_->idle.isActive() && !d_->peers.empty()) d_->idle.start();
}

Frames::~Frames() {
  // The filter goes first: deleting the windows sends events, and these would otherwise arm the
  // idle timer during the teardown.
  qApp->removeEventFilter(&d_->watch);
  for (auto& [f, p] : d_->peers) delete p->window;
}

Frames::Peer* Frames::peer(const ui::Frame& frame) const {
  auto it = d_->peers.find(&frame);
  return it == d_->peers.end() ? nullptr : it->second.get();
}

void Frames::idle() {
  // A frame's idle work may run an event loop of its own, in which the timer can fire again; the
  // nested pass is skipped.
  if (d_->in_idle) return;
  d_->in_idle = true;
  // The loop runs over a copy, because idle work may open or close frames and so change the map. A
  // frame closed by an earlier one in the list is skipped by looking its Peer up again.
  std::vector<ui::Frame*> frames;
  for (auto& [f, p] : d_->peers) frames.push_back(p->frame);
  for (ui::Frame* f : frames)
    if (peer(*f)) f->idle();
  d_->in_idle = false;
}

QMainWindow* Frames::window(const ui::Frame& frame) const {
  Peer* p = peer(frame);
  return p ? p->window : nullptr;
}

QDockWidget* Frames::dock(const ui::Frame& frame, int id) const {
  Peer* p = peer(frame);
  if (!p) return nullptr;
  auto it = p->docks.find(id);
  return it == p->docks.end() ? nullptr : it->second;
}

QToolBar* Frames::toolbar(const ui::Frame& frame, int id) const {
  Peer* p = peer(frame);
  if (!p) return nullptr;
  auto it = p->toolbars.find(id);
  return it == p->toolbars.end() ? nullptr : it->second;
}

void Frames::opened(ui::Frame& frame) {
  auto peer = std::make_unique<Peer>();
  Peer& p = *peer;
  p.frame = &frame;
  p.window = new FrameWindow(frame);
  p.leave = std::make_unique<LeaveWatch>(frame);
  p.window->setProperty(kSerialProperty, QVariant::fromValue<qulonglong>(frame.serial()));
  p.window->setWindowTitle(qs(frame.caption()));
  // A bar docked at the bottom runs under the side bars: a bar at the left never
  // covers the start of a bottom bar (the command bar's prompt and field).
  p.window->setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  p.window->setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
  // The frame is told the size of the central area, in its own units, not the size of the window
  // with its bars. Resizes that changed() causes are left out. Capturing `p` by reference holds
  // after the move below, which moves the pointer and not the Peer.
  p.window->resized = [this, &p] {
    if (!p.syncing)
      p.frame->user_resize({d_->ux(p.window->centralWidget() ? p.window->centralWidget()->width() : 0),
                            d_->uy(p.window->centralWidget() ? p.window->centralWidget()->height() : 0)});
  };
  // The Peer has to be in the map before the calls below, since changed() looks it up there. They
  // build the parts while the window is still hidden; it appears with a Shown change.
  d_->peers[&frame] = std::move(peer);
  for (ui::FrameChange what :
       {ui::FrameChange::Menu, ui::FrameChange::Toolbars, ui::FrameChange::Status, ui::FrameChange::Layout})
    changed(frame, what);
}

void Frames::closed(ui::Frame& frame) {
  auto it = d_->peers.find(&frame);
  if (it == d_->peers.end()) return;
  // The Peer leaves the map before the window is closed, so a call for this frame that comes in
  // meanwhile finds nothing and returns. It lives until the end of this function.
  std::unique_ptr<Peer> p = std::move(it->second);
  d_->peers.erase(it);
  p->window->layer_closing = true;
  p->window->resized = nullptr;
  for (auto& [id, dock] : p->docks) {
    dock->on_resized = nullptr;
    dock->on_activated = nullptr;
    // Closing the window hides its docks, which must not reach the bars as the user closing them.
    dock->blockSignals(true);
  }
  // Closed, not only hidden: the program ends with its last window.
  p->window->close();
  // Deletion waits for the event loop, because this call may come from within the window's own
  // closeEvent, through user_close().
  p->window->deleteLater();
}

// Gives the holder for a child window. When it does not exist yet but the frame has such a pane or
// bar, a Layout change builds it at once, so a child can be placed before the layer has reported
// the layout.
QWidget* Frames::place(ui::Frame& frame, int place) {
  Peer* p = peer(frame);
  if (!p) return nullptr;
  if (auto it = p->places.find(place); it != p->places.end()) return it->second;
  int row = 0, column = 0;
  if (frame.splitter() && frame.splitter()->pane_of_place(place, row, column)) {
    changed(frame, ui::FrameChange::Layout);
  } else if (frame.dock_bar(place)) {
    changed(frame, ui::FrameChange::Layout);
  }
  auto it = p->places.find(place);
  return it == p->places.end() ? nullptr : it->second;
}

namespace {

using Peer = Frames::Peer;

// A holder without margins or gaps, so that the child put in its layout fills it to the edges.
QWidget* make_place(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return w;
}

// An action that runs command `id` of the frame and shows its state.
QAction* command_action(Peer& p, const QString& text, int id) {
  auto* a = new QAction(text, p.window);
  ui::Frame* f = p.frame;
  // The action is also the context of the connection, so the connection ends with it. The handlers
  // take the frame and the id, not the Peer or the map entry.
  QObject::connect(a, &QAction::triggered, a, [f, id] { f->user_command(id); });
  QObject::connect(a, &QAction::hovered, a, [f, id] { f->user_hover(id); });
  const ui::CommandState s = f->state(id);
  a->setEnabled(s.enabled);
  // Made checkable only when checked now; show_states adds it later for a command that becomes
  // checked.
  if (s.checked) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  // One command may have several entries, such as a menu item and a toolbar button, and
  // show_states updates them together.
  p.actions.emplace(id, a);
  return a;
}

QAction* menu_action(Peer& p, const ui::Menu::Entry& e) {
  QAction* a = command_action(p, qs(e.text), e.id);
  // Marks the action as the menu's, so that rebuilding the menu bar removes it from the map and
  // leaves the toolbar buttons of the same command.
  a->setProperty("karatool_menu", true);
  return a;
}

void fill_menu(Peer& p, QMenu* m, const std::vector<ui::Menu::Entry>& entries) {
  for (const ui::Menu::Entry& e : entries) {
    if (e.kind == ui::MenuEntry::Separator)
      m->addSeparator();
    else if (e.kind == ui::MenuEntry::Popup)
      fill_menu(p, m->addMenu(qs(e.text)), e.entries);
    else
      m->addAction(menu_action(p, e));
  }
}

// The menu bar anew; the actions of the old menu go with it.
void show_menu_bar(Peer& p, ui::Frame& frame) {
  // The map entries are erased along with the actions, or show_states would reach deleted ones.
  // Deletion is deferred because the rebuild may be the result of a command chosen in this very
  // menu.
  for (auto it = p.actions.begin(); it != p.actions.end();) {
    if (it->second->property("karatool_menu").toBool()) {
      it->second->deleteLater();
      it = p.actions.erase(it);
    } else {
      ++it;
    }
  }
  QMenuBar* bar = p.window->menuBar();
  bar->clear();
  // clear() takes the entries off the bar but leaves the popup menus as its children; they would
  // pile up with each rebuild.
  for (QMenu* m : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) m->deleteLater();
  const std::vector<ui::Menu::Entry>& top = frame.menu().entries();
  for (std::size_t i = 0; i < top.size(); ++i) {
    const ui::Menu::Entry& e = top[i];
    if (e.kind == ui::MenuEntry::Popup) {
      QMenu* m = bar->addMenu(qs(e.text));
      fill_menu(p, m, e.entries);
      ui::Frame* f = &frame;
      const int index = static_cast<int>(i);
      // The index counts the top entries of the menu, plain items and separators included, so it
      // matches the frame's own list. Popups inside popups are not announced.
      QObject::connect(m, &QMenu::aboutToShow, m, [f, index] { f->user_menu_opening(index); });
      QObject::connect(m, &QMenu::aboutToHide, m, [f] { f->user_hover(0); });
    } else if (e.kind == ui::MenuEntry::Item) {
      bar->addAction(menu_action(p, e));
    }
  }
}

// The keys have actions of their own, apart from the menu's, so a key works without a menu item.
// These are not in p.actions, and enabling or disabling a command does not touch them.
void show_accelerators(Peer& p, ui::Frame& frame) {
  for (QAction* a : p.key_actions) {
    p.window->removeAction(a);
    a->deleteLater();
  }
  p.key_actions.clear();
  for (const ui::Accelerator& key : frame.accelerators()) {
    auto* a = new QAction(p.window);
    // Both Enter keys share one action, and the handler passes the accelerator's own text, so the
    // frame gets "Enter" whichever of them was pressed.
    a->setShortcuts(sequences(key.key));
    a->setShortcutContext(Qt::WindowShortcut);
    ui::Frame* f = &frame;
    QObject::connect(a, &QAction::triggered, a, [f, k = key.key] { f->user_key(k); });
    p.window->addAction(a);
    p.key_actions.push_back(a);
  }
}

void show_states(Peer& p, ui::Frame& frame) {
  for (auto& [id, a] : p.actions) {
    const ui::CommandState s = frame.state(id);
    a->setEnabled(s.enabled);
    // Once checkable, an action stays so: a command going from checked to unchecked keeps its box
    // and loses the mark. Qt flips a checkable action itself when it is clicked; the next line
    // brings it back to the frame's state. setChecked() does not emit triggered, so no command
    // runs.
    a->setCheckable(s.checked != 0 || a->isCheckable());
    a->setChecked(s.checked != 0);
  }
  for (auto& [id, label] : p.indicators) label->setText(qs(frame.indicator_text(id)));
}

// The bar of toolbar `t`, made the first time, emptied of its old buttons.
QToolBar* empty_toolbar(Peer& p, const ui::Toolbar& t) {
  // A reference into the map: a new id starts as null and is filled in below, while later calls
  // find the same bar and keep its position in the window.
  QToolBar*& bar = p.toolbars[t.id()];
  if (!bar) {
    bar = p.window->addToolBar(QString());
    bar->setObjectName(QString("toolbar%1").arg(t.id()));
  }
  for (QAction* a : bar->actions()) {
    // Searched by action, since the command is not known here. Separators are in no map entry and
    // are just deleted.
    for (auto it = p.actions.begin(); it != p.actions.end();)
      it = it->second == a ? p.actions.erase(it) : std::next(it);
    a->deleteLater();
  }
  bar->clear();
  return bar;
}

void show_toolbar(Peer& p, const FramesState& d, const ui::Toolbar& t) {
  QToolBar* bar = empty_toolbar(p, t);
  const QPixmap strip = bitmap_pixmap(t.bitmap());
  const ui::Size image = t.image_size();
  bar->setIconSize(QSize(image.cx, image.cy));
  bool texts = false;
  for (const ui::ToolButton& b : t.buttons()) texts = texts || !b.text.empty();
  bar->setToolButtonStyle(texts ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  for (std::size_t i = 0; i < t.buttons().size(); ++i) {
    const ui::ToolButton& b = t.buttons()[i];
    if (!b.command) {
      bar->addSeparator();
      continue;
    }
    // A command of 0 is a separator and has been handled above, so this id is a real command.
    QAction* a = command_action(p, qs(b.text), b.command);
    // The pictures lie side by side in one strip: with images 16 wide, number 3 is cut from x 48.
    // A negative number means no picture.
    if (!strip.isNull() && b.image >= 0) a->setIcon(QIcon(strip.copy(b.image * image.cx, 0, image.cx, image.cy)));
    a->setToolTip(qs(t.tooltip(static_cast<int>(i))));
    bar->addAction(a);
    // The button widget exists only after addAction(). The filter on it reports the pointer
    // leaving, which QAction has no signal for.
    if (QWidget* w = bar->widgetForAction(a)) {
      w->installEventFilter(p.leave.get());
      // The toolbar's button size, widened (never narrowed) where the text
      // under the icon would be cut in the desktop's font.
      if (const ui::Size bs = t.button_size(); bs.cx > 0)
        w->setFixedSize(std::max(d.sx(bs.cx), b.text.empty() ? 0 : w->sizeHint().width()),
                        std::max(d.sy(bs.cy), b.text.empty() ? 0 : w->sizeHint().height()));
    }
  }
  bar->setVisible(t.visible());
}

void show_status(Peer& p, ui::Frame& frame, FramesState& d) {
  if (!frame.has_status_bar()) return;
  QStatusBar* s = p.window->statusBar();
  // Label and panes are made once and reused; later calls change the text and the visibility.
  if (!p.message) {
    p.message = new QLabel(s);
    s->addWidget(p.message, 1);
  }
  // The lock keys can change without an event reaching this program, so they are polled from the
  // first frame with indicators on.
  if (!frame.indicators().empty() && !d.locks.isActive()) d.locks.start();
  for (int id : frame.indicators())
    if (!p.indicators.count(id)) {
      // A sunken pane as wide as its text, empty while the command is off.
      auto* label = new QLabel(s);
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setAlignment(Qt::AlignCenter);
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(qs(ui::load_string(id))) + 8);
      // The pane stays empty here; show_states fills in its text with the next States change.
      s->addPermanentWidget(label);
      p.indicators[id] = label;
    }
  p.message->setText(qs(frame.status_text()));
  s->setVisible(frame.status_bar_visible());
}

// The splitter and its panes, made the first time; the column widths when they changed.
void show_splitter(Peer& p, const ui::Splitter& sp, const FramesState& d) {
  if (!p.splitter) {
    // Rows stacked in a single column need a vertical splitter; otherwise the panes stand side by
    // side.
    p.splitter = new QSplitter(sp.rows() > 1 && sp.columns() == 1 ? Qt::Vertical : Qt::Horizontal, p.window);
    p.splitter->setChildrenCollapsible(false);
    for (int r = 0; r < sp.rows(); ++r)
      for (int c = 0; c < sp.columns(); ++c) {
        QWidget* w = make_place(p.splitter);
        p.splitter->addWidget(w);
        p.places[ui::Splitter::pane_id(r, c)] = w;
      }
    p.window->setCentralWidget(p.splitter);
  }
  std::vector<int> widths;
  for (int c = 0; c < sp.columns(); ++c) widths.push_back(sp.column_width(c));
  // Equal widths are not applied again, which would undo the dividers the user has moved. With
  // several rows the sizes are left to Qt.
  if (widths == p.applied_widths || sp.rows() != 1) return;
  p.applied_widths = widths;
  QList<int> sizes;
  int total = 0, fixed = 0, free = 0;
  for (int w : widths) {
    if (w >= 0)
      fixed += d.sx(w);
    else
      ++free;
  }
  // Each free column gets at least 100 pixels in the sum. With 150 fixed, two free columns and a
  // splitter 300 wide, the total is max(300, 350) = 350 and each free one gets (350 - 150) / 2 =
  // 100. The max(free, 1) below avoids dividing by 0 when none is free.
  total = std::max(p.splitter->width(), fixed + 100 * free);
  for (int w : widths) sizes << (w >= 0 ? d.sx(w) : (total - fixed) / std::max(free, 1));
  p.splitter->setSizes(sizes);
  // Panes of a set width keep it when the frame is sized; the others share the rest.
  for (std::size_t i = 0; i < widths.size(); ++i)
    p.splitter->setStretchFactor(static_cast<int>(i), widths[i] >= 0 ? 0 : 1);
}

// Passes the user's acts on a bar's dock window to the bar.
void connect_dock(Peer& p, ui::DockBar& bar, DockWidget* dock, const FramesState& d) {
  ui::DockBar* b = &bar;
  Peer* peer = &p;
  const FramesState* state = &d;
  // The signal alone is not enough: it also comes when another tab covers the dock, and when the
  // whole window is hidden. A close is reported only with the dock itself hidden in a visible
  // window that is not minimised.
  QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [peer, b, dock](bool visible) {
    // Hidden by its close button (a minimised frame hides its bars too).
    if (!visible && !dock->isVisible() && !peer->window->isMinimized() && peer->window->isVisible())
      from_user(*peer, [b] { b->user_close(); });
  });
  // Floating or docking by the user. The bar is told first, so that the floating size read below
  // is the one it holds after user_float().
  QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [state, peer, b, dock](bool floating) {
    from_user(*peer, [&] {
      if (floating)
        b->user_float();
      else if (auto side = side_of(peer->window->dockWidgetArea(dock)))
        b->user_dock(*side);
    });
    if (floating) {
      const ui::Size s = b->floating_size();
      dock->resize(state->sx(s.cx), state->sy(s.cy));
    }
  });
  // Covers a bar dragged from one side to another, where the floating state may end as it began.
  // An area that is no single side is ignored.
  QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, [peer, b](Qt::DockWidgetArea area) {
    if (auto side = side_of(area)) from_user(*peer, [&] { b->user_dock(*side); });
  });
  // A floating bar reports both measures, a docked one just its depth: the height for a horizontal
  // bar, the width for a vertical one. The other measure follows from the window.
  dock->on_resized = [state, peer, b, dock] {
    from_user(*peer, [&] {
      if (dock->isFloating())
        b->user_resize_floating(state->ux(dock->width()), state->uy(dock->height()));
      else
        b->user_resize_docked(b->horizontal() ? state->uy(dock->height()) : state->ux(dock->width()));
    });
  };
  dock->on_activated = [peer, b] { peer->frame->user_activate(b->id()); };
}

DockWidget* make_dock(Peer& p, ui::DockBar& bar, const FramesState& d) {
  auto* dock = new DockWidget(qs(bar.title()), p.window);
  dock->setObjectName(QString("dock%1").arg(bar.id()));
  dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                    QDockWidget::DockWidgetFloatable);
  dock->setMinimumWidth(d.sx(ui::DockBar::kMinimum));
  dock->setMinimumHeight(d.sy(ui::DockBar::kMinimum));
  // Child windows go into this holder, which place() hands out under the bar's id, not into the
  // dock itself.
  QWidget* holder = make_place(dock);
  dock->setWidget(holder);
  p.places[bar.id()] = holder;
  p.window->addDockWidget(area_of(bar.side()), dock);
  // Connected after the dock has been added, so its first placement is not reported as an act of
  // the user.
  connect_dock(p, bar, dock, d);
  return dock;
}

void show_dock(Peer& p, ui::DockBar& bar, const FramesState& d) {
  // The reference stays valid while make_dock adds to other maps. The order below matters: the
  // dock must be docked or floating as the bar says before its side and depth can be set.
  DockWidget*& dock = p.docks[bar.id()];
  if (!dock) dock = make_dock(p, bar, d);
  dock->setAllowedAreas(areas_of(bar.allowed()));
  // Compared first here and below, as setting an unchanged state again could move the dock and
  // disturb its neighbours.
  if (dock->isFloating() != bar.floating()) dock->setFloating(bar.floating());
  if (!bar.floating()) {
    if (p.window->dockWidgetArea(dock) != area_of(bar.side())) p.window->addDockWidget(area_of(bar.side()), dock);
    // resizeDocks() takes the direction of the measure, not of the bar: a horizontal bar is
    // resized vertically, by its height.
    const Qt::Orientation o = bar.horizontal() ? Qt::Vertical : Qt::Horizontal;
    const int want = bar.horizontal() ? d.sy(bar.docked_extent()) : d.sx(bar.docked_extent());
    if ((bar.horizontal() ? dock->height() : dock->width()) != want) p.window->resizeDocks({dock}, {want}, o);
  }
  dock->setVisible(bar.visible());
}

void show_layout(Peer& p, ui::Frame& frame, const FramesState& d) {
  if (const ui::Splitter* sp = frame.splitter()) show_splitter(p, *sp, d);
  for (const auto& bar : frame.dock_bars()) show_dock(p, *bar, d);
  // The size is applied until the first show; a width of 0 or less means the frame has set none.
  if (frame.size().cx > 0 && !p.shown_once && frame.sizable())
    p.window->resize(d.sx(frame.size().cx), d.sy(frame.size().cy));
}

// Shows or hides the window; true the first time it is shown, when the panes' widths
// are to be laid out again now that the frame has its size.
bool show_window(Peer& p, ui::Frame& frame) {
  if (!frame.window_visible()) {
    p.window->hide();
    return false;
  }
  // A frame of fixed size takes the size its contents ask for. The flags leave out the maximise
  // button, and they are set before show() because setting them hides the window.
  if (!frame.sizable()) {
    p.window->adjustSize();
    p.window->setFixedSize(p.window->sizeHint());
    p.window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  }
  p.window->show();
  if (p.shown_once) return false;
  // Raised and activated at the first show only, so showing the frame again later does not take
  // the focus from another window.
  p.shown_once = true;
  p.window->raise();
  p.window->activateWindow();
  return true;
}

}  // namespace

void Frames::changed(ui::Frame& frame, ui::FrameChange what) {
  Peer* pp = peer(frame);
  if (!pp) return;
  Peer& p = *pp;
  FramesState& d = *d_;
  // Calls can nest, so the earlier value is kept and put back, instead of clearing a flag that an
  // outer call or from_user() still needs.
  const bool was = p.syncing;
  p.syncing = true;
  switch (what) {
    case ui::FrameChange::Caption:
      p.window->setWindowTitle(qs(frame.caption()));
      break;
    case ui::FrameChange::Menu:
      show_menu_bar(p, frame);
      show_accelerators(p, frame);
      break;
    case ui::FrameChange::States:
      show_states(p, frame);
      break;
    case ui::FrameChange::Toolbars:
      for (const auto& t : frame.toolbars()) show_toolbar(p, d, *t);
      break;
    case ui::FrameChange::Status:
      show_status(p, frame, d);
      break;
    case ui::FrameChange::Layout:
      show_layout(p, frame, d);
      break;
    case ui::FrameChange::Shown:
      if (show_window(p, frame)) {
        // The widths worked out before the window had its real size are forgotten, so that the
        // Layout change computes the free columns from the real width.
        p.applied_widths.clear();
        p.syncing = was;
        changed(frame, ui::FrameChange::Layout);
        p.syncing = true;
      }
      break;
    case ui::FrameChange::Active:
      break;
  }
  p.syncing = was;
  // States is left out: a States change reported during an idle pass would otherwise arm the next
  // pass, and so on without end.
  if (what != ui::FrameChange::States) arm_idle();
}

std::optional<ui::PrintDialogResult> Frames::choose_printer(const ui::PrintDialogRequest& request, QWidget* parent) {
  // Without a name in the request, Qt's default printer is preselected. The dialog writes the
  // user's choice into this object, from which the result is read after it is accepted.
  QPrinter printer;
  if (!request.printer.empty()) printer.setPrinterName(qs(request.printer));
  QPrintDialog dialog(&printer, parent);
  if (!request.title.empty()) dialog.setWindowTitle(qs(request.title));
  // For setup alone, the optional parts of the dialog, such as the page range, are switched off.
  if (request.setup_only) dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  // The dialog belongs to no window of the layer, so it draws its own opening number for the input
  // guard.
  dialog.setProperty(kSerialProperty, QVariant::fromValue<qulonglong>(ui::next_serial()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ui::PrintDialogResult{us(printer.printerName()), printer.copyCount()};
}

}  // namespace qtui
