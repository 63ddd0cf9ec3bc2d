/*
 * Shows the layer's windows as Qt widgets and passes the user's acts back to them. The layer's
 * calls arrive through opened, changed and closed, which build, update and drop a Peer per window;
 * widget signals travel the other way through act, which restores the widget from the model when
 * the window refuses. The syncing flag separates the two directions, so an update made here is not
 * mistaken for something the user did. An application-wide event filter applies the input guard
 * before widgets see an event. Windows are found by address, so closed has to run before a window
 * goes away.
 */
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <clocale>
#include <unordered_map>
#include <vector>

#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gl_view.h"
#include "platform/qt/x11_lock_keys.h"
#include "platform/ui/sheet.h"

namespace qtui {
namespace {

using ui::Change;
using ui::Kind;

// Name of the dynamic property that carries the serial of a window outside the layer, such as a
// message box, for the input guard in eventFilter.
const char* const kSerial = "karatool_serial";

// The length is passed along because a view need not end with a null.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string us(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// A label shows '&' only when doubled; a single one marks a mnemonic.
QString label_text(std::string_view s) {
  // For example "R&&D &File" becomes "R&D File"; a lone '&' at the end is dropped.
  QString out;
  const QString in = qs(s);
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == u'&') {
      if (i + 1 < in.size() && in[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

// Check boxes and radio buttons change only through the model.
class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Qt would toggle the box here on a click. With this empty, the clicked signal still goes out,
  // and the mark moves only when apply sets it.
  void nextCheckState() override {}
};

class RadioButton : public QRadioButton {
 public:
  // Auto-exclusive buttons would clear their siblings under the same parent by themselves, behind
  // the model's back.
  explicit RadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setAutoExclusive(false); }

 protected:
  void nextCheckState() override {}
};

// Rewrites the input instead of refusing it: typing "AbC" leaves "abc" in the field.
class LowerCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toLower();
    return Acceptable;
  }
};

// The progress bar: a sunken frame filled with blue from the left in proportion.
class Bar : public QWidget {
 public:
  using QWidget::QWidget;
  int percent = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(192, 192, 192));
    p.setPen(QColor(125, 125, 125));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    // For an inner width of 200, 50 percent gives 101 pixels. The extra pixel keeps a sliver at 0
    // percent, and the minimum below keeps 100 percent inside the frame.
    const int w = static_cast<int>(inner.width() * percent * 0.01) + 1;
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 255));
    // drawRect paints its right and bottom outline one pixel beyond the given size, hence the
    // adjustment by -1.
    p.drawRect(QRect(inner.left(), inner.top(), std::min(w, inner.width()), inner.height()).adjusted(0, 0, -1, -1));
  }
};

// A picture button: the bitmap stretched over the whole button, sunk while pressed.
class PictureButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QPixmap picture;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // Until a picture is set the button paints as an ordinary one.
    if (picture.isNull()) return QPushButton::paintEvent(e);
    QPainter p(this);
    const QRect r = rect();
    p.drawPixmap(isDown() ? r.translated(1, 1) : r, picture);
    // A half-transparent grey veil marks the disabled state, since the picture itself has no
    // disabled form.
    if (!isEnabled()) p.fillRect(r, QColor(192, 192, 192, 128));
    if (hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
      p.drawRect(r.adjusted(2, 2, -3, -3));
    }
  }
};

// Up and down arrows reporting -1 and +1.
class UpDown : public QWidget {
 public:
  explicit UpDown(QWidget* parent) : QWidget(parent), up(new QToolButton(this)), down(new QToolButton(this)) {
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // The arrows take no focus, so clicking them leaves the focus in the field the user is working
    // in.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
  }
  QToolButton* up;
  QToolButton* down;
};

}  // namespace

class QtBackend::Impl : public QObject {
 public:
  // The widget side of one open window. The plain pointers are owned by their Qt parents and are
  // usable only while top is alive; the map holds each Peer by unique_ptr, so references to it
  // survive other windows opening.
  struct Peer {
    ui::Window* window = nullptr;
    QPointer<QWidget> top;    // the dialog, or a page's form
    QWidget* form = nullptr;  // parent of the controls
    int y_offset = 0;         // pixels below the sheet's tab bar
    QTabWidget* tabs = nullptr;
    QStackedWidget* stack = nullptr;
    std::vector<QWidget*> places;  // page places of a sheet
    // Found by control id. Controls without an id are absent here and, when an id repeats, the
    // first one built holds it.
    std::unordered_map<int, QWidget*> controls;
    int base_x = 6;   // pixels per 4 dialog units across
    int base_y = 13;  // pixels per 8 dialog units down
    QFont font;       // the window's font (the application's unless it sets a size)
  };
  struct ControlRef {
    ui::Window* window;
    int id;
  };

  Impl();
  ~Impl() override;

  bool eventFilter(QObject* object, QEvent* event) override;
  void focus_changed(QWidget* old, QWidget* now);

  Peer* peer(const ui::Window& w) const {
    auto it = peers.find(&w);
    return it == peers.end() ? nullptr : it->second.get();
  }
  // Both conversions round to the nearest pixel. With base units 6 and 13, 7 units are (42 + 2) /
  // 4 = 11 pixels across and (91 + 4) / 8 = 11 pixels down.
  static int px(const Peer& p, int dlu) { return (dlu * p.base_x + 2) / 4; }
  static int py(const Peer& p, int dlu) { return (dlu * p.base_y + 4) / 8; }
  static void widen(int& bx, const QFont& font, Kind kind, std::string_view text, int cx, int cy);
  // The font's units, widened to fit the window's texts.
  static void fit(Peer& p, ui::Window& window);
  static int average_width(const QFont& font);
  void build_control(Peer& p, const ui::Control& c);
  // The widget of a control of each kind, wired to pass the user's acts to the window.
  QWidget* make_control(ui::Window* window, const ui::Control& c, QWidget* parent);
  QWidget* make_edit(ui::Window* window, const ui::Control& c, QWidget* parent);
  QWidget* make_combo(ui::Window* window, const ui::Control& c, QWidget* parent);
  QWidget* make_list(ui::Window* window, const ui::Control& c, QWidget* parent);
  QWidget* make_tree(ui::Window* window, const ui::Control& c, QWidget* parent);
  void apply(ui::Window& w, const ui::Control& c, QWidget* widget, Change what);
  void refresh(ui::Window& w, int id);
  void center(QWidget* top);
  // Controls of the fill style take the whole of their window.
  void fill(const ui::Window& w, QWidget* form);
  // A window that fills its place was sized: the layer learns its size in dialog units.
  void resized(ui::Window& w, const QWidget* form);
  QWidget* parent_for(const ui::Window& w) const;
  static QWidget* active_window();
  // Runs a user's act; puts the control back from the model when it was refused.
  template <class Fn>
  void act(ui::Window* w, int id, Fn fn) {
    // Signals caused by this backend's own updates stop here, as do late signals of a window that
    // was already closed.
    if (syncing || !peers.count(w)) return;
    const bool done = fn(*w);
    // The act may have closed the window, so it is looked up again before being touched.
    if (!done && peers.count(w)) refresh(*w, id);
  }
  ControlRef control_of(QWidget* widget) const {
    // Focus can land on an inner widget, such as the line edit inside an editable combo, so the
    // search climbs to the nearest registered control. A null widget gives the empty reference.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      auto it = refs.find(w);
      if (it != refs.end()) return it->second;
    }
    return {nullptr, 0};
  }

  std::unordered_map<const ui::Window*, std::unique_ptr<Peer>> peers;
  // Registers each built control's widget, including those without an id, so focus changes can be
  // traced back to their window.
  std::unordered_map<QWidget*, ControlRef> refs;
  // Holds the dialogs only. A page is found through the dialog around it.
  std::unordered_map<QWidget*, ui::Window*> tops;
  std::vector<QPointer<QWidget>> closing;  // closed, deleted by the event loop or at the end
  // Set while the model is being written into widgets. Users save the old value and restore it, so
  // nested updates do not clear it too early.
  bool syncing = false;
  int base_x = 6, base_y = 13;
  std::unique_ptr<Frames> frames;
};

namespace {

// Top-level window of the layer: Enter and Esc go to the layer, which decides.
class Dialog : public QDialog {
 public:
  Dialog(QtBackend::Impl* impl, ui::Window* window, QWidget* parent) : QDialog(parent), impl_(impl), window_(window) {}
  // Tells a close made by the layer from one asked for by the user. Without it the handlers below
  // would turn the layer's own close into another request.
  bool layer_closing = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Enter and Esc count with Shift or from the keypad; with Ctrl, Alt or Meta they are left to
    // Qt.
    if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return QDialog::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
      return impl_->act(window_, 0, [](ui::Window& w) { return w.user_enter(); });
    if (e->key() == Qt::Key_Escape) return impl_->act(window_, 0, [](ui::Window& w) { return w.user_escape(); });
    QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (layer_closing) return QDialog::closeEvent(e);
    // The close is refused first and then put to the window, which closes itself through the layer
    // if it agrees.
    e->ignore();
    impl_->act(window_, 0, [](ui::Window& w) { return w.user_close(); });
  }
  // QDialog can reject on its own, so that path also becomes an Esc for the window to judge.
  void reject() override {
    if (layer_closing) return QDialog::reject();
    impl_->act(window_, 0, [](ui::Window& w) { return w.user_escape(); });
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    // Filling controls get their new size before the layer hears of it, so code reacting to the
    // resize sees the widgets in place.
    impl_->fill(*window_, this);
    impl_->resized(*window_, this);
  }

 private:
  QtBackend::Impl* impl_;
  ui::Window* window_;
};

QMessageBox::Icon icon_of(unsigned style) {
  // Only the icon bits are compared; the same word also carries the buttons and the default
  // answer.
  switch (style & win::MB_ICONMASK) {
    case win::MB_ICONSTOP:
      return QMessageBox::Critical;
    case win::MB_ICONQUESTION:
      return QMessageBox::Question;
    case win::MB_ICONWARNING:
      return QMessageBox::Warning;
    case win::MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

// Keeps the decimal point a point in both the C library and Qt. It has to run after the
// application object exists, because on Unix QApplication adopts the locale of the environment,
// and a comma there would break number parsing.
void keep_c_numbers() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

bool use_toolkit_language(const std::string& language) {
  // Owned by the application once loaded, so it lives as long as the texts it supplies; on failure
  // it is deleted at once.
  auto* translator = new QTranslator(qApp);
  if (!translator->load(QLocale(qs(language)), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<QApplication> make_application(int& argc, char** argv) {
  // Built before the number format is reset, since the constructor changes the locale.
  auto app = std::make_unique<QApplication>(argc, argv);
  keep_c_numbers();
  return app;
}

// ---- Impl ----

QtBackend::Impl::Impl() {
  const QFontMetrics fm(QApplication::font());
  // The 52 letters divided by 26 give twice the average width, and the rest rounds the half: 338
  // pixels give 13, then (13 + 1) / 2 = 7.
  base_x = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
  base_y = fm.height();
  frames = std::make_unique<Frames>(base_x, base_y);
  // A filter on the application object sees the events of all widgets in its thread, including
  // dialogs that Qt makes itself.
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &Impl::focus_changed);
}

QtBackend::Impl::~Impl() {
  qApp->removeEventFilter(this);
  // Frames still open go first, with no focus notices reaching a backend being taken down.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  frames.reset();
  // Windows never closed join the ones awaiting deletion. Those with a parent are left out because
  // the parent deletes them, and the QPointers turn null when that happens.
  for (auto& [w, p] : peers)
    if (p->top && p->top->parentWidget() == nullptr) closing.push_back(p->top);
  for (QPointer<QWidget>& w : closing)
    if (w && w->parentWidget() == nullptr) delete w.data();
}

// While the input guard refuses a window, the user's mouse, keys and close requests
// to it are dropped here, whether it is a window of the layer or not.
bool QtBackend::Impl::eventFilter(QObject* object, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
      // Only events from the window system are judged. Those the program sends itself pass, so the
      // layer can still close a window that the guard refuses to the user.
      if (!event->spontaneous()) return false;
      break;
    // Qt generates shortcut events itself, so they are never spontaneous and the test above would
    // let them through.
    case QEvent::Shortcut:
      break;
    default:
      return false;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  // Events for objects that are not widgets pass on; the widget is judged when the event reaches
  // it.
  if (!widget) return false;
  QWidget* top = widget->window();
  auto it = tops.find(top);
  // Returning true swallows the event, so the guard's answer is inverted.
  if (it != tops.end()) return !ui::input_allowed(it->second, it->second->serial());
  // A window with no serial of its own is judged with serial 0.
  const QVariant serial = top->property(kSerial);
  return !ui::input_allowed(nullptr, serial.isValid() ? serial.toULongLong() : 0);
}

void QtBackend::Impl::focus_changed(QWidget* old, QWidget* now) {
  // Focus moved by the backend is already known to the model and must not be reported back.
  if (syncing) return;
  const ControlRef from = control_of(old);
  const ControlRef to = control_of(now);
  // Moving between controls of one top window, also between a sheet and its page, is not leaving
  // it.
  if (from.window && peers.count(from.window) && (!to.window || to.window->top() != from.window->top()))
    from.window->user_focus_leaves(now ? ui::kFocusOther : ui::kFocusNone);
  // The notice above may have closed the target window, so its peer is checked afresh.
  if (to.window && peers.count(to.window))
    act(to.window, to.id, [id = to.id](ui::Window& w) { return w.user_focus(id); });
}

// A modal window stays above the window it was opened from; a modeless one needs an
// explicit parent.
// The font's average character width, widened where a one-line text would not fit
// its place: the window keeps the template's proportions and shows every label whole.
void QtBackend::Impl::widen(int& bx, const QFont& font, Kind kind, std::string_view text, int cx, int cy) {
  if (text.empty() || cx <= 0) return;
  const QFontMetrics fm(font);
  const int base_x = average_width(font);
  // Measured without the mnemonic mark, which takes no width on screen.
  int need = fm.horizontalAdvance(label_text(text));
  switch (kind) {
    case Kind::Static:
      // A static taller than 10 units is shown with word wrap, so its text need not fit one line;
      // make_control uses the same limit.
      if (cy > 10) return;  // wraps
      break;
    case Kind::Check:
    case Kind::Radio:
      need += QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) +
              QApplication::style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
      break;
    case Kind::Button:
      // Room for the button's borders, which the text width does not include.
      need += 8;
      break;
    case Kind::Group:
      need += 12;
      break;
    default:
      return;
  }
  // The smallest unit that fits, rounded up: 100 pixels of text in 50 units need (400 + 49) / 50 =
  // 8. The result never shrinks below bx, and one long text can raise it no further than twice the
  // average.
  bx = std::max(bx, std::min(2 * base_x, (need * 4 + cx - 1) / cx));
}

int QtBackend::Impl::average_width(const QFont& font) {
  const QFontMetrics fm(font);
  return (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
}

void QtBackend::Impl::resized(ui::Window& w, const QWidget* form) {
  const Peer* p = peer(w);
  // Only a child that fills its place learns its size from the widget; other windows keep the size
  // they were given. Changes made while syncing are not the user's and are skipped.
  if (!p || !w.is_child() || !w.fills_place() || syncing) return;
  // The inverse of px and py, rounded: 300 pixels at 6 per 4 units are (1200 + 3) / 6 = 200 units.
  w.user_resize((form->width() * 4 + p->base_x / 2) / std::max(p->base_x, 1),
                (form->height() * 8 + p->base_y / 2) / std::max(p->base_y, 1));
}

void QtBackend::Impl::fit(Peer& p, ui::Window& window) {
  p.font = QApplication::font();
  // Templates are laid out for 8 points: another size scales the desktop's font.
  if (window.font_points() > 0) {
    // A 10-point window scales the font by 1.25. A font sized in pixels reports a negative point
    // size, so that case scales the pixel size instead.
    const double scale = window.font_points() / 8.0;
    if (p.font.pointSizeF() > 0)
      p.font.setPointSizeF(p.font.pointSizeF() * scale);
    else
      p.font.setPixelSize(std::max(1, static_cast<int>(p.font.pixelSize() * scale + 0.5)));
  }
  // Rows follow the font's height alone; only the horizontal unit is widened to fit texts.
  p.base_y = QFontMetrics(p.font).height();
  int bx = average_width(p.font);
  const QFont& font = p.font;
  for (const ui::Control& c : window.controls()) widen(bx, font, c.kind, c.text, c.cx, c.cy);
  // The pages share the sheet's units but need not be open yet, so their texts are read from the
  // templates. Otherwise a long label on a later page would be cut off.
  if (auto* sheet = dynamic_cast<ui::Sheet*>(&window))
    for (int i = 0; i < sheet->page_count(); ++i)
      if (const ui::DialogTemplate* t = ui::find_dialog(sheet->page(i).template_id()))
        for (const ui::ControlTemplate& c : t->controls) widen(bx, font, c.kind, c.text, c.cx, c.cy);
  p.base_x = bx;
}

QWidget* QtBackend::Impl::parent_for(const ui::Window& w) const {
  if (w.parent())
    if (Peer* p = peer(*w.parent()->top()); p && p->top) return p->top;
  // With no parent given, a modal window takes the window the user is in.
  if (w.is_modal()) return active_window();
  // A modeless window opened while a modal one runs (the progress window of a pass
  // started from a wizard sheet) belongs to the modal window: a window manager keeps it
  // above that window, and the modal window does not block its Cancel.
  return w.is_child() ? nullptr : QApplication::activeModalWidget();
}

QWidget* QtBackend::Impl::active_window() {
  QWidget* active = QApplication::activeWindow();
  // A hidden window is not used as a parent, so callers fall back to none.
  return active && active->isVisible() ? active : nullptr;
}

QWidget* QtBackend::Impl::make_edit(ui::Window* window, const ui::Control& c, QWidget* parent) {
  const int id = c.id;
  if (c.style & ui::style::multi_line) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(c.style & ui::style::read_only);
    // This signal also fires when apply sets the text; the syncing test in act keeps that from
    // returning as typing.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, window, id, edit] {
      act(window, id, [id, edit](ui::Window& w) { return w.user_text(id, us(edit->toPlainText())); });
    });
    return edit;
  }
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(c.style & ui::style::read_only);
  if (c.style & ui::style::lower_case) edit->setValidator(new LowerCase(edit));
  // textEdited reports only what the user types, not what setText writes.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this, window, id](const QString& text) {
    act(window, id, [id, &text](ui::Window& w) { return w.user_text(id, us(text)); });
  });
  return edit;
}

QWidget* QtBackend::Impl::make_combo(ui::Window* window, const ui::Control& c, QWidget* parent) {
  const int id = c.id;
  auto* combo = new QComboBox(parent);
  combo->setEditable(c.style & ui::style::editable);
  // activated comes from the user's choice only, so filling the list or setting the current index
  // does not fire it.
  QObject::connect(combo, &QComboBox::activated, combo, [this, window, id](int index) {
    act(window, id, [id, index](ui::Window& w) { return w.user_select(id, index); });
  });
  if (combo->isEditable())
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [this, window, id](const QString& text) {
      act(window, id, [id, &text](ui::Window& w) { return w.user_text(id, us(text)); });
    });
  return combo;
}

QWidget* QtBackend::Impl::make_list(ui::Window* window, const ui::Control& c, QWidget* parent) {
  const int id = c.id;
  auto* list = new QListWidget(parent);
  const bool multi = c.style & ui::style::multi_select;
  // In the multiple mode each click toggles its row without a modifier key.
  list->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, window, id, list, multi] {
    act(window, id, [id, list, multi](ui::Window& w) {
      // A single choice reports its row number, a multiple one the full list of selected rows,
      // which may be empty.
      if (!multi) return w.user_select(id, list->currentRow());
      std::vector<int> rows;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
      return w.user_select_items(id, rows);
    });
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this, window, id, list](QListWidgetItem* item) {
    // The row is read before the call, because the window's handler may refill the list and delete
    // the item.
    act(window, id, [id, row = list->row(item)](ui::Window& w) { return w.user_double_click(id, row); });
  });
  return list;
}

QWidget* QtBackend::Impl::make_tree(ui::Window* window, const ui::Control& c, QWidget* parent) {
  const int id = c.id;
  auto* tree = new QTreeWidget(parent);
  tree->setHeaderHidden(true);
  // A tree item's handle is its place in the model's list counted from 1, stored by apply; 0
  // stands for no item.
  auto handle = [](QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; };
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this, window, id, tree, handle] {
    // The handle is worked out while the item surely exists, not inside the window's handler.
    act(window, id, [id, h = handle(tree->currentItem())](ui::Window& w) { return w.user_select(id, h); });
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [this, window, id, handle](QTreeWidgetItem* item) {
    act(window, id, [id, h = handle(item)](ui::Window& w) { return w.user_double_click(id, h); });
  });
  return tree;
}

QWidget* QtBackend::Impl::make_control(ui::Window* window, const ui::Control& c, QWidget* parent) {
  const int id = c.id;
  // Creates and wires the widget only. Its place, text and state come from build_control, which
  // every kind goes through.
  switch (c.kind) {
    case Kind::Static: {
      auto* label = new QLabel(parent);
      label->setWordWrap(c.cy > 10);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case Kind::Edit:
      return make_edit(window, c, parent);
    case Kind::Button:
    case Kind::Picture: {
      auto* button = c.kind == Kind::Picture ? new PictureButton(parent) : new QPushButton(parent);
      // Inside a QDialog, auto-default buttons would claim the Enter key, which belongs to the
      // layer here.
      button->setAutoDefault(false);
      button->setFocusPolicy(Qt::TabFocus);  // the layer moves the focus on a click
      QObject::connect(button, &QPushButton::clicked, button,
                       [this, window, id] { act(window, id, [id](ui::Window& w) { return w.user_click(id); }); });
      return button;
    }
    case Kind::Check:
    case Kind::Radio: {
      // The cast gives both branches of the choice a common type.
      QAbstractButton* button = c.kind == Kind::Check ? static_cast<QAbstractButton*>(new CheckBox(parent))
                                                      : new RadioButton(QString(), parent);
      // Reached by Tab but not focused by a click, as with the push buttons above.
      button->setFocusPolicy(Qt::TabFocus);
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [this, window, id] { act(window, id, [id](ui::Window& w) { return w.user_click(id); }); });
      return button;
    }
    case Kind::Group: {
      auto* group = new QGroupBox(parent);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case Kind::Combo:
      return make_combo(window, c, parent);
    case Kind::List:
      return make_list(window, c, parent);
    case Kind::Tree:
      return make_tree(window, c, parent);
    case Kind::Bar:
      return new Bar(parent);
    case Kind::UpDown: {
      auto* spin = new UpDown(parent);
      // Up reports -1 and down +1, so the numbers follow the order of a list, not the size of a
      // value.
      for (auto [button, delta] : {std::pair{spin->up, -1}, std::pair{spin->down, 1}})
        QObject::connect(button, &QToolButton::clicked, spin, [this, window, id, delta = delta] {
          act(window, id, [id, delta](ui::Window& w) { return w.user_delta(id, delta); });
        });
      return spin;
    }
    case Kind::View:
      return make_gl_view(parent, [this, window, id](const ui::ViewEvent& e) {
        // The event is captured by reference, which holds because act runs the call before it
        // returns.
        act(window, id, [id, &e](ui::Window& w) { return w.user_view(id, e); });
      });
  }
  // A kind with no case gets no widget, and build_control leaves it out.
  return nullptr;
}

void QtBackend::Impl::build_control(Peer& p, const ui::Control& c) {
  ui::Window* window = p.window;
  const int id = c.id;
  QWidget* widget = make_control(window, c, p.form);
  if (!widget) return;
  int height = py(p, c.cy);
  // A combo's height in a dialog template covers its dropped list too, so the closed box is
  // limited to its natural height.
  if (c.kind == Kind::Combo) height = std::min(height, widget->sizeHint().height());
  // y_offset moves a tabbed sheet's own controls down by the room its tab bar takes; it is 0 for
  // other windows.
  widget->setGeometry(px(p, c.x), py(p, c.y) + p.y_offset, px(p, c.cx), height);
  // A group box built after its controls would lie over them and take their clicks, so it goes to
  // the bottom.
  if (c.kind == Kind::Group) widget->lower();
  if (id != ui::kNoId && !p.controls.count(id)) p.controls[id] = widget;
  refs[widget] = {window, id};
  // Brings the new widget level with the model. Callers have syncing set, so none of these updates
  // reaches the window as the user's act.
  for (Change what : {Change::Text, Change::Check, Change::Items, Change::State, Change::Value, Change::Picture})
    apply(*window, c, widget, what);
}

void QtBackend::Impl::apply(ui::Window& w, const ui::Control& c, QWidget* widget, Change what) {
  switch (what) {
    case Change::Text:
      if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(label_text(c.text));
      else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Equal text is not set again, because setting it would move the cursor while the user is
        // typing.
        if (line->text() != qs(c.text)) line->setText(qs(c.text));
      } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        if (plain->toPlainText() != qs(c.text)) plain->setPlainText(qs(c.text));
      } else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(label_text(c.text));
      else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Push buttons, check boxes and radio buttons get the raw text, since Qt reads '&' there
        // as a mnemonic itself.
        if (c.kind != Kind::Picture) button->setText(qs(c.text));
      } else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        combo->setEditText(qs(c.text));
      break;
    case Change::Check:
      if (auto* button = qobject_cast<QAbstractButton*>(widget);
          button && (c.kind == Kind::Check || c.kind == Kind::Radio)) {
        // Comes first, because setChecked has no effect on a button that is not checkable.
        button->setCheckable(true);
        button->setChecked(c.check != 0);
      }
      break;
    case Change::State:
      widget->setEnabled(c.enabled);
      widget->setVisible(c.visible);
      break;
    case Change::Items:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Clearing also loses the current item and the typed text, which the selection step after
        // the fill brings back.
        combo->clear();
        for (const std::string& s : c.items) combo->addItem(qs(s));
      } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clear();
        for (const std::string& s : c.items) list->addItem(qs(s));
      } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        tree->clear();
        std::vector<QTreeWidgetItem*> made;
        for (std::size_t i = 0; i < c.tree.size(); ++i) {
          const ui::TreeItem& t = c.tree[i];
          // The parent is a handle counted from 1, so an item with parent 1 hangs under made[0]. A
          // parent must therefore stand before its children in the model's list.
          QTreeWidgetItem* item = t.parent > 0 ? new QTreeWidgetItem(made[static_cast<std::size_t>(t.parent - 1)])
                                               : new QTreeWidgetItem(tree);
          item->setText(0, qs(t.text));
          // The handle that make_tree reads back and that the selection is compared with.
          item->setData(0, Qt::UserRole, static_cast<int>(i) + 1);
          made.push_back(item);
        }
        tree->expandAll();
      } else {
        // Controls without items have no selection to restore either.
        break;
      }
      apply(w, c, widget, Change::Selection);
      break;
    case Change::Selection:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An index of -1 leaves nothing selected. In an editable combo this call replaces the
        // typed text, so the model's text is written again afterwards.
        combo->setCurrentIndex(c.selection);
        if (combo->isEditable()) combo->setEditText(qs(c.text));
      } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clearSelection();
        if (c.style & ui::style::multi_select) {
          // Bounded by both the flags and the rows, in case the model and the widget differ in
          // length.
          for (std::size_t i = 0; i < c.selected.size() && static_cast<int>(i) < list->count(); ++i)
            list->item(static_cast<int>(i))->setSelected(c.selected[i]);
        } else if (c.selection >= 0 && c.selection < list->count()) {
          list->setCurrentRow(c.selection);
        }
      } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QTreeWidgetItem* found = nullptr;
        // Selection 0 means none: the loop does not run, found stays null and the tree is cleared.
        for (QTreeWidgetItemIterator it(tree); *it && c.selection > 0; ++it)
          if ((*it)->data(0, Qt::UserRole).toInt() == c.selection) found = *it;
        tree->setCurrentItem(found);
        if (!found) tree->clearSelection();
      }
      break;
    case Change::Value:
      // Bar declares no meta-object of its own, so qobject_cast could not tell it from other
      // widgets.
      if (auto* bar = dynamic_cast<Bar*>(widget)) {
        bar->percent = c.value;
        bar->update();
      }
      break;
    case Change::EditSelection:
      if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Qt takes a start and a length: 2 to 5 selects 3 characters. An empty range only places
        // the cursor.
        line->setSelection(c.sel_start, c.sel_end - c.sel_start);
        if (c.sel_start == c.sel_end) line->setCursorPosition(c.sel_start);
      }
      break;
    case Change::Focus:
      widget->setFocus(Qt::OtherFocusReason);
      break;
    case Change::Picture:
      if (auto* picture = dynamic_cast<PictureButton*>(widget)) {
        picture->picture = bitmap_pixmap(c.picture);
        picture->update();
      } else if (auto* label = qobject_cast<QLabel*>(widget); label && c.picture) {
        // An icon static: the bitmap over the whole label.
        label->setScaledContents(true);
        label->setPixmap(bitmap_pixmap(c.picture));
      }
      break;
    default:
      break;
  }
}

// Writes the model back over a control after the window refused an act, for instance restoring
// text that was not accepted. An id of 0 stands for the window itself.
void QtBackend::Impl::refresh(ui::Window& w, int id) {
  Peer* p = peer(w);
  if (!p) return;
  const bool was = syncing;
  syncing = true;
  if (auto* sheet = dynamic_cast<ui::Sheet*>(&w); sheet && id == 0) {
    // The tab widget has already switched when the sheet refuses a page, so it is turned back
    // here.
    if (p->tabs) p->tabs->setCurrentIndex(sheet->active_index());
  }
  auto it = p->controls.find(id);
  if (const ui::Control* c = w.control(id); c && it != p->controls.end())
    for (Change what : {Change::Text, Change::Check, Change::Items, Change::State}) apply(w, *c, it->second, what);
  syncing = was;
}

void QtBackend::Impl::fill(const ui::Window& w, QWidget* form) {
  Peer* p = peer(w);
  // A resize can arrive during opening, before the peer knows its form; such early calls do
  // nothing.
  if (!p || p->form != form) return;
  for (const ui::Control& c : w.controls())
    if (c.style & ui::style::fill)
      if (auto it = p->controls.find(c.id); it != p->controls.end())
        it->second->setGeometry(0, p->y_offset, form->width(), form->height() - p->y_offset);
}

void QtBackend::Impl::center(QWidget* top) {
  QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->geometry();
  // Centred on the screen the window is on: a 400-pixel window on a 1920-pixel screen starts at
  // 760.
  top->move(g.x() + (g.width() - top->width()) / 2, g.y() + (g.height() - top->height()) / 2);
}

// ---- backend ----

QtBackend::QtBackend() : impl_(std::make_unique<Impl>()) { keep_c_numbers(); }

QtBackend::~QtBackend() = default;

QWidget* QtBackend::window_widget(const ui::Window& window) const {
  Impl::Peer* p = impl_->peer(window);
  return p ? p->top.data() : nullptr;
}

QWidget* QtBackend::control_widget(const ui::Window& window, int id) const {
  Impl::Peer* p = impl_->peer(window);
  if (!p) return nullptr;
  // Controls sharing an id give the first one built.
  auto it = p->controls.find(id);
  return it == p->controls.end() ? nullptr : it->second;
}

void QtBackend::opened(ui::Window& window) {
  Impl& d = *impl_;
  auto peer = std::make_unique<Impl::Peer>();
  Impl::Peer& p = *peer;
  p.window = &window;
  // Registered before any widget is made, because events of the new dialog already look the peer
  // up.
  d.peers[&window] = std::move(peer);
  const bool was = d.syncing;
  d.syncing = true;
  if (window.top() != &window) {
    // A page: its form goes into the place kept for it in the sheet.
    auto* sheet = static_cast<ui::Sheet*>(window.top());
    Impl::Peer* sp = d.peer(*sheet);
    int index = 0;
    while (index < sheet->page_count() && &sheet->page(index) != &window) ++index;
    // Without an open sheet or a place for it the page gets no form. Its peer stays with a null
    // top, which later calls check for.
    if (sp && index < static_cast<int>(sp->places.size())) {
      // Taking the sheet's units and font keeps the page in scale with the frame that was sized
      // for it.
      p.base_x = sp->base_x;
      p.base_y = sp->base_y;
      p.font = sp->font;
      QWidget* slot = sp->places[static_cast<std::size_t>(index)];
      p.form = new QWidget(slot);
      slot->layout()->addWidget(p.form);
      p.form->setFixedSize(Impl::px(p, window.width()), Impl::py(p, window.height()));
      p.form->show();
      p.top = p.form;
    }
  } else {
    auto* dialog = new Dialog(&d, &window, d.parent_for(window));
    QWidget* form_place = nullptr;
    // Only a child for which the frame has a place is embedded; otherwise the dialog stays a
    // window of its own.
    if (window.is_child())
      if (QWidget* place = d.frames->place(*window.child_frame(), window.child_place())) {
        form_place = place;
        // A form in a pane or a bar: a child widget, not a window. A window of no size
        // fills its place; a form keeps its size in the corner.
        dialog->setParent(place, Qt::Widget);
        auto* layout = static_cast<QBoxLayout*>(place->layout());
        if ((window.width() == 0 && window.height() == 0) || window.fills_place())
          layout->addWidget(dialog, 1);
        else
          layout->addWidget(dialog, 0, Qt::AlignLeft | Qt::AlignTop);
      }
    dialog->setWindowTitle(qs(window.caption()));
    p.top = dialog;
    p.form = dialog;
    // Settles the font and the units, which every px and py call below depends on.
    Impl::fit(p, window);
    if (window.font_points() > 0) dialog->setFont(p.font);
    d.tops[dialog] = &window;
    int height = Impl::py(p, window.height());
    if (auto* sheet = dynamic_cast<ui::Sheet*>(&window)) {
      const int margin = Impl::px(p, 7);
      QWidget* pages = nullptr;
      // A wizard shows one page at a time without tabs, so it uses a plain stack and needs no
      // y_offset.
      if (sheet->wizard_mode()) {
        p.stack = new QStackedWidget(dialog);
        pages = p.stack;
      } else {
        p.tabs = new QTabWidget(dialog);
        pages = p.tabs;
      }
      for (int i = 0; i < sheet->page_count(); ++i) {
        // An empty holder per page, filled when that page is opened; its index in places matches
        // the sheet's page index.
        auto* slot = new QWidget;
        auto* layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        p.places.push_back(slot);
        if (p.tabs)
          p.tabs->addTab(slot, label_text(sheet->page_caption(i)));
        else
          p.stack->addWidget(slot);
      }
      if (p.tabs) {
        // Room for the tab bar plus 4 pixels. The sheet's height and its own controls shift by the
        // same amount, so the pages keep their full height.
        p.y_offset = p.tabs->tabBar()->sizeHint().height() + 4;
        // Arrives after the tab has changed. If the guard or the sheet says no, act calls refresh,
        // which returns to the active page.
        QObject::connect(p.tabs, &QTabWidget::currentChanged, p.tabs, [&d, sheet](int index) {
          d.act(sheet, 0, [index](ui::Window& w) {
            auto& s = static_cast<ui::Sheet&>(w);
            return ui::input_allowed(&s, s.serial()) && s.set_active_page(index);
          });
        });
      }
      // The sheet's buttons stand below the pages, 7 units under them.
      const ui::Control* first = window.controls().empty() ? nullptr : &window.controls().front();
      // The 14 units are 7 above the pages and 7 below. A first button at 200 gives 186 units, so
      // the pages run from 7 to 193.
      const int page_height = Impl::py(p, first ? first->y - 14 : window.height() - 14) + p.y_offset;
      pages->setGeometry(margin, Impl::py(p, 7), Impl::px(p, window.width()) - 2 * margin, page_height);
      height += p.y_offset;
    }
    // Windows sized by their template cannot be resized by the user; those that fill a place must
    // stay free to follow it.
    if (!window.is_child() || ((window.width() != 0 || window.height() != 0) && !window.fills_place()))
      dialog->setFixedSize(Impl::px(p, window.width()), height);
    // Forms switched in one pane each widen their units to fit their own texts: the
    // pane keeps the width of the widest, so it does not jump from step to step.
    if (form_place && window.width() != 0 && !window.fills_place())
      form_place->setMinimumWidth(std::max(form_place->minimumWidth(), dialog->width()));
  }
  // Controls come last, once the units, the tab bar offset and the form's size are settled.
  if (p.form)
    for (const ui::Control& c : window.controls()) d.build_control(p, c);
  // A child takes its visibility from the model at once, after its filling controls have been
  // stretched.
  if (window.is_child() && p.top) {
    d.fill(window, p.form);
    p.top->setVisible(window.window_visible());
  }
  d.syncing = was;
}

void QtBackend::show(ui::Window& window) {
  Impl::Peer* p = impl_->peer(window);
  // A page that found no place has no widget to show.
  if (!p || !p->top) return;
  p->top->show();
  if (window.centered()) impl_->center(p->top);
  p->top->raise();
  p->top->activateWindow();
}

void QtBackend::run_modal(ui::Window& window) {
  Impl::Peer* p = impl_->peer(window);
  auto* dialog = p ? qobject_cast<QDialog*>(p->top.data()) : nullptr;
  if (!dialog) {
    // With no dialog to run, the window ends as cancelled, so its caller gets an answer instead of
    // waiting for one.
    window.end(win::IDCANCEL);
    return;
  }
  if (window.centered()) impl_->center(dialog);
  // Runs a nested event loop and returns once end_modal calls done.
  dialog->exec();
}

void QtBackend::end_modal(ui::Window& window) {
  Impl::Peer* p = impl_->peer(window);
  if (auto* dialog = p ? dynamic_cast<Dialog*>(p->top.data()) : nullptr) {
    // Set before done, so a close event on the way goes to Qt and not back to the window as a
    // request.
    dialog->layer_closing = true;
    dialog->done(window.end_code());
  }
}

void QtBackend::closed(ui::Window& window) {
  Impl& d = *impl_;
  auto it = d.peers.find(&window);
  if (it == d.peers.end()) return;
  std::unique_ptr<Impl::Peer> p = std::move(it->second);
  // Removed first, so any signal raised during the teardown finds no peer and is ignored by act.
  d.peers.erase(it);
  for (auto r = d.refs.begin(); r != d.refs.end();) {
    if (r->second.window == &window) {
      // The widget lives on until the event loop deletes it, and its signals still name a window
      // that may soon be gone.
      r->first->blockSignals(true);
      r = d.refs.erase(r);
    } else {
      ++r;
    }
  }
  if (!p->top) return;
  d.tops.erase(p->top);
  // Windows opened above this one live on without it.
  for (auto& [other, op] : d.peers)
    if (op->top && op->top->parentWidget() == p->top) op->top->setParent(nullptr, op->top->windowFlags());
  if (auto* dialog = dynamic_cast<Dialog*>(p->top.data())) dialog->layer_closing = true;
  p->top->hide();
  // Deletion waits for the event loop, because this call may come from inside a handler of the
  // same widget.
  p->top->deleteLater();
  std::erase_if(d.closing, [](const QPointer<QWidget>& w) { return w.isNull(); });
  // Remembered in case the event loop does not run again; the destructor then deletes it.
  d.closing.push_back(p->top);
}

void QtBackend::changed(ui::Window& window, int id, ui::Change what) {
  Impl& d = *impl_;
  Impl::Peer* p = d.peer(window);
  if (!p || !p->top) return;
  const bool was = d.syncing;
  d.syncing = true;
  // Only a top window has a title bar.
  if (what == Change::Caption && window.top() == &window) {
    p->top->setWindowTitle(qs(window.caption()));
  } else if (what == Change::Position) {
    // A hidden window is centred when it is shown, so there is nothing to move yet.
    if (p->top->isVisible()) d.center(p->top);
  } else if (what == Change::Page) {
    auto& sheet = static_cast<ui::Sheet&>(window);
    // The tab signal this raises is dropped, because syncing is set.
    if (p->tabs) p->tabs->setCurrentIndex(sheet.active_index());
    if (p->stack) p->stack->setCurrentIndex(sheet.active_index());
  } else if (what == Change::Focus && id == ui::kFocusWindow) {
    p->top->setFocus(Qt::OtherFocusReason);
  } else if (what == Change::Shown && id == 0) {
    p->top->setVisible(window.window_visible());
  } else if (what == Change::Geometry) {
    auto c = p->controls.find(id);
    if (const ui::Control* control = window.control(id); control && c != p->controls.end())
      c->second->setGeometry(Impl::px(*p, control->x), Impl::py(*p, control->y) + p->y_offset,
                             Impl::px(*p, control->cx), Impl::py(*p, control->cy));
  } else if (what == Change::Added) {
    // A control added after opening goes through the same building step as the first ones.
    if (const ui::Control* c = window.control(id)) d.build_control(*p, *c);
  } else if (auto c = p->controls.find(id); c != p->controls.end()) {
    // What is left concerns a single control. An unknown id changes nothing.
    if (const ui::Control* control = window.control(id)) d.apply(window, *control, c->second, what);
  }
  d.syncing = was;
}

int QtBackend::message_box(std::string_view text, std::string_view caption, unsigned style) {
  const ui::StandardTexts& t = ui::standard_texts();
  struct Choice {
    int id;
    std::string_view text;
    QMessageBox::ButtonRole role;
  };
  std::vector<Choice> choices;
  switch (style & win::MB_BUTTONMASK) {
    case win::MB_OKCANCEL:
      choices = {{win::IDOK, t.ok, QMessageBox::AcceptRole}, {win::IDCANCEL, t.cancel, QMessageBox::RejectRole}};
      break;
    case win::MB_ABORTRETRYIGNORE:
      choices = {{win::IDABORT, t.abort, QMessageBox::RejectRole},
                 {win::IDRETRY, t.retry, QMessageBox::AcceptRole},
                 {win::IDIGNORE, t.ignore, QMessageBox::AcceptRole}};
      break;
    case win::MB_YESNOCANCEL:
      choices = {{win::IDYES, t.yes, QMessageBox::YesRole},
                 {win::IDNO, t.no, QMessageBox::NoRole},
                 {win::IDCANCEL, t.cancel, QMessageBox::RejectRole}};
      break;
    case win::MB_YESNO:
      choices = {{win::IDYES, t.yes, QMessageBox::YesRole}, {win::IDNO, t.no, QMessageBox::NoRole}};
      break;
    case win::MB_RETRYCANCEL:
      choices = {{win::IDRETRY, t.retry, QMessageBox::AcceptRole}, {win::IDCANCEL, t.cancel, QMessageBox::RejectRole}};
      break;
    default:
      choices = {{win::IDOK, t.ok, QMessageBox::AcceptRole}};
      break;
  }
  const QString title = caption.empty() ? QApplication::applicationDisplayName() : qs(caption);
  QMessageBox box(icon_of(style), title, qs(text), QMessageBox::NoButton, Impl::active_window());
  // Keeps Qt from reading a message that contains angle brackets as rich text.
  box.setTextFormat(Qt::PlainText);
  // A fresh serial lets the event filter judge this box, which has no window of the layer behind
  // it.
  box.setProperty(kSerial, QVariant::fromValue<qulonglong>(ui::next_serial()));
  std::vector<QPushButton*> buttons;
  for (const Choice& c : choices) buttons.push_back(box.addButton(qs(c.text), c.role));
  // The style names a default answer by id; the loop finds the button carrying it, and buttons[i]
  // always belongs to choices[i].
  const int preferred = win::default_answer(style);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].id == preferred) box.setDefaultButton(buttons[i]);
    // Esc and the close box answer Cancel where there is one, and a lone button answers them as
    // well.
    if (choices[i].id == win::IDCANCEL || choices.size() == 1) box.setEscapeButton(buttons[i]);
  }
  box.exec();
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (box.clickedButton() == buttons[i]) return choices[i].id;
  // Reached when no listed button was clicked: a box with one button reports that button, others
  // report a cancel.
  return choices.size() == 1 ? choices[0].id : win::IDCANCEL;
}

std::optional<std::string> QtBackend::choose_file(const ui::FileDialogRequest& request) {
  QFileDialog dialog(Impl::active_window(), qs(request.title), qs(request.folder));
  // Qt's own dialog is made of widgets, so the event filter and the column setup below can reach
  // it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked by the layer
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const ui::FileFilter& f : ui::parse_filter(request.filter)) {
    QString patterns;
    for (const std::string& s : f.patterns) patterns += (patterns.isEmpty() ? "" : " ") + qs(s);
    const QString name = qs(f.name);
    // "Meshes" with *.stl and *.obj becomes "Meshes (*.stl *.obj)", the form Qt parses. A name
    // already ending with its patterns is kept, so they are not shown twice.
    filters << (name.endsWith("(" + patterns + ")") ? name : name + " (" + patterns + ")");
  }
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.file_name.empty()) dialog.selectFile(qs(request.file_name));
  // The detail view's size, type and date columns as wide as their texts, the name
  // taking the rest.
  if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  dialog.setProperty(kSerial, QVariant::fromValue<qulonglong>(ui::next_serial()));
  // No value means the user gave up, which callers can tell from a chosen path.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return us(dialog.selectedFiles().front());
}

QMainWindow* QtBackend::frame_widget(const ui::Frame& frame) const { return impl_->frames->window(frame); }

QDockWidget* QtBackend::dock_widget(const ui::Frame& frame, int id) const { return impl_->frames->dock(frame, id); }

QToolBar* QtBackend::toolbar_widget(const ui::Frame& frame, int id) const { return impl_->frames->toolbar(frame, id); }

void QtBackend::frame_opened(ui::Frame& frame) { impl_->frames->opened(frame); }

void QtBackend::frame_changed(ui::Frame& frame, ui::FrameChange what) { impl_->frames->changed(frame, what); }

void QtBackend::frame_closed(ui::Frame& frame) { impl_->frames->closed(frame); }

std::optional<ui::PrintDialogResult> QtBackend::choose_printer(const ui::PrintDialogRequest& request) {
  return Frames::choose_printer(request, Impl::active_window());
}

// Handles the events waiting now and returns without blocking, so handlers may run, and windows
// may close, inside this call.
void QtBackend::pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::optional<ui::LockKeys> QtBackend::lock_keys() {
  // The X11 interface is null on other platforms such as Wayland, and the lock state is then
  // reported as unknown.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11_lock_keys(x11->display()) : std::nullopt;
}

// Qt stacks override cursors, so each call with true needs one with false before the normal cursor
// returns.
void QtBackend::wait_cursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace qtui
