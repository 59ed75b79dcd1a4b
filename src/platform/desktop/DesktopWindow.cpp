/*
 * Puts the stage in a GTK window and feeds the window's input to the runtime. In each render phase
 * present() draws the stage into a canvas of the stage's own size, and the draw handler later
 * paints that canvas scaled and centred. fit() keeps the scale and margins which drawing, input
 * and the placing of web views share. Mouse, touch and keys go to the input manager, with the
 * mouse passing as a touch of its own; the Ctrl wheel and touchpad pinches go to the pinch
 * emulation, which real presses end.
 */
#include "platform/desktop/DesktopWindow.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/input/InputManager.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// The touch id of a pressed mouse button; touchId() keeps fingers off it while the button is down.
constexpr int kMouseTouch = 1;
// Lines of a wheel notch.
constexpr double kWheelLines = 3;

// Looks in the table first, then at the function keys, then goes by the character the key gives.
// Left and right modifiers share one code, and so do both Enter keys; ISO_Left_Tab is what Shift
// with Tab sends.
unsigned keyCodeOf(guint keyval) {
  static const std::pair<guint, unsigned> named[] = {
      {GDK_KEY_BackSpace, keys::kBackspace},
      {GDK_KEY_Tab, keys::kTab},
      {GDK_KEY_ISO_Left_Tab, keys::kTab},
      {GDK_KEY_Return, keys::kEnter},
      {GDK_KEY_KP_Enter, keys::kEnter},
      {GDK_KEY_Shift_L, keys::kShift},
      {GDK_KEY_Shift_R, keys::kShift},
      {GDK_KEY_Control_L, keys::kControl},
      {GDK_KEY_Control_R, keys::kControl},
      {GDK_KEY_Alt_L, keys::kAlt},
      {GDK_KEY_Alt_R, keys::kAlt},
      {GDK_KEY_Escape, keys::kEscape},
      {GDK_KEY_End, keys::kEnd},
      {GDK_KEY_Home, keys::kHome},
      {GDK_KEY_Left, keys::kLeft},
      {GDK_KEY_Up, keys::kUp},
      {GDK_KEY_Right, keys::kRight},
      {GDK_KEY_Down, keys::kDown},
      {GDK_KEY_Delete, keys::kDelete},
      {GDK_KEY_Back, keys::kBack},
  };
  for (const auto& [key, code] : named)
    if (key == keyval) return code;
  // F1 to F12 follow each other in both numberings, so F5 gives 112 + 4 = 116.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return 112 + (keyval - GDK_KEY_F1);
  return KeyboardEvent::keyCodeFor(static_cast<char32_t>(gdk_keyval_to_unicode(keyval)));
}

KeyModifiers modifiersOf(guint state) {
  KeyModifiers m;
  m.shift = (state & GDK_SHIFT_MASK) != 0;
  m.ctrl = (state & GDK_CONTROL_MASK) != 0;
  m.alt = (state & GDK_MOD1_MASK) != 0;
  return m;
}

// Pointer events GDK makes up from a touch: the touch events carry them already.
bool fromTouch(const GdkEvent* e) {
  // Checks both the event's emulated mark and the device it came from, as either can show that a
  // finger caused it.
  if (gdk_event_get_pointer_emulated(const_cast<GdkEvent*>(e))) return true;
  GdkDevice* d = gdk_event_get_source_device(e);
  return d && gdk_device_get_source(d) == GDK_SOURCE_TOUCHSCREEN;
}

}  // namespace

// The callbacks get the window as plain user data, so the destructor must disconnect them before
// the object goes. TRUE from an event handler ends the handling of that event; FALSE lets GTK
// carry on with it.
struct DesktopWindow::Signals {
  static gboolean draw(GtkWidget*, cairo_t* cr, DesktopWindow* w) {
    // The whole area is painted first, so the bands beside the picture have the stage's colour.
    // The colour is split into bytes: 0xFF8000 gives red 1, green about 0.5 and blue 0.
    const std::uint32_t c = w->stage_->color();
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
    cairo_paint(cr);
    // Before the first frame there is no canvas, and the plain colour is all that shows.
    if (!w->canvas_ || w->canvas_->width() == 0) return TRUE;
    // The surface borrows the canvas's pixels without copying them, so it must not outlive this
    // call.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(w->canvas_->data()), CAIRO_FORMAT_ARGB32,
        w->canvas_->width(), w->canvas_->height(), w->canvas_->stride());
    // The margins are in window pixels, so the shift comes before the scaling.
    cairo_translate(cr, w->left_, w->top_);
    cairo_scale(cr, w->scale_, w->scale_);
    cairo_set_source_surface(cr, s, 0, 0);
    if (w->scale_ != 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, w->canvas_->width(), w->canvas_->height());
    cairo_fill(cr);
    cairo_surface_destroy(s);
    return TRUE;
  }

  static void sizeAllocate(GtkWidget*, GdkRectangle* a, DesktopWindow* w) {
    // An empty allocation is skipped, since it would bring the scale down to 0; the last usable
    // one stays.
    if (a->width > 0 && a->height > 0) w->fit(a->width, a->height);
  }

  static gboolean button(GtkWidget* area, GdkEventButton* e, DesktopWindow* w) {
    // Just the primary button acts, and presses made up from a touch are left out, as touch()
    // would otherwise count them twice.
    if (e->button != 1 || fromTouch(reinterpret_cast<GdkEvent*>(e))) return FALSE;
    w->pinch_->end();
    InputManager& in = InputManager::of(w->rt_);
    in.setModifiers(modifiersOf(e->state));
    const Point at = w->toStage(e->x, e->y);
    // GDK also sends a double click's extra press through this signal, with another type, which
    // matches neither branch. mouseDown_ pairs every begin with one end.
    if (e->type == GDK_BUTTON_PRESS && !w->mouseDown_) {
      gtk_widget_grab_focus(area);
      w->mouseDown_ = true;
      in.touchBegin(kMouseTouch, at.x, at.y);
    } else if (e->type == GDK_BUTTON_RELEASE && w->mouseDown_) {
      w->mouseDown_ = false;
      in.touchEnd(kMouseTouch, at.x, at.y);
    }
    return TRUE;
  }

  static gboolean motion(GtkWidget*, GdkEventMotion* e, DesktopWindow* w) {
    if (fromTouch(reinterpret_cast<GdkEvent*>(e))) return FALSE;
    const Point at = w->toStage(e->x, e->y);
    // The pinch's fingers hold the pointer until it moves away.
    if (w->pinch_->active() && !w->pinch_->leaves(at)) return TRUE;
    // Past this point the pointer really moves, so the pinch lets go before the move is passed on.
    w->pinch_->end();
    InputManager& in = InputManager::of(w->rt_);
    if (w->mouseDown_)
      in.touchMove(kMouseTouch, at.x, at.y);
    else
      in.pointerMove(at.x, at.y);
    return TRUE;
  }

  static gboolean touch(GtkWidget* area, GdkEventTouch* e, DesktopWindow* w) {
    InputManager& in = InputManager::of(w->rt_);
    const Point at = w->toStage(e->x, e->y);
    switch (e->type) {
      case GDK_TOUCH_BEGIN:
        gtk_widget_grab_focus(area);
        w->pinch_->end();
        in.touchBegin(w->touchId(e->sequence, true), at.x, at.y);
        break;
      case GDK_TOUCH_UPDATE:
        // An id of 0 means the sequence never began here or has already ended, and the event is
        // dropped.
        if (const int id = w->touchId(e->sequence, false)) in.touchMove(id, at.x, at.y);
        break;
      case GDK_TOUCH_END:
      case GDK_TOUCH_CANCEL:
        // A cancelled touch ends like a lifted finger, so no touch is left hanging in the input
        // manager.
        if (const int id = w->touchId(e->sequence, false)) {
          // The id is given back before the end is reported, so it is free for the next finger.
          w->touches_.erase(e->sequence);
          in.touchEnd(id, at.x, at.y);
        }
        break;
      default:
        return FALSE;
    }
    return TRUE;
  }

  static gboolean scroll(GtkWidget*, GdkEventScroll* e, DesktopWindow* w) {
    // Ctrl scrolling goes to the pinch alone and never reaches wheel(). Smooth deltas are positive
    // downwards, hence the minus sign here and below.
    if (e->state & GDK_CONTROL_MASK) {
      // Ctrl with the wheel zooms: a notch up spreads the pinch's fingers.
      double notches = 0;
      if (e->direction == GDK_SCROLL_UP)
        notches = 1;
      else if (e->direction == GDK_SCROLL_DOWN)
        notches = -1;
      else if (e->direction == GDK_SCROLL_SMOOTH)
        notches = -e->delta_y;
      // No pinch starts while the button or a finger is down, as its made-up fingers would mix
      // with the real touch.
      if (!w->mouseDown_ && w->touches_.empty())
        w->pinch_->wheel(w->toStage(e->x, e->y), notches, w->rt_.clock().now());
      return TRUE;
    }
    double lines = 0;
    if (e->direction == GDK_SCROLL_UP)
      lines = kWheelLines;
    else if (e->direction == GDK_SCROLL_DOWN)
      lines = -kWheelLines;
    else if (e->direction == GDK_SCROLL_SMOOTH)
      lines = -e->delta_y * kWheelLines;
    // Smooth scrolling comes in fractions, so the part below a whole line is carried over. Two
    // deltas of 0.2 add -0.6 each: the first sends nothing, the second reaches -1.2, sends -1 and
    // leaves -0.2.
    w->wheelRest_ += lines;
    const int whole = static_cast<int>(std::trunc(w->wheelRest_));
    if (whole == 0) return TRUE;
    w->wheelRest_ -= whole;
    const Point at = w->toStage(e->x, e->y);
    InputManager::of(w->rt_).wheel(at.x, at.y, whole);
    return TRUE;
  }

  // A touchpad's pinch gesture (the device's own zoom gesture), as the pinch it stands for.
  static gboolean gesture(GtkWidget*, GdkEvent* event, DesktopWindow* w) {
    // The "event" signal comes before the specific ones and for every kind of event, so anything
    // but a pinch must be passed on.
    if (event->type != GDK_TOUCHPAD_PINCH) return FALSE;
    const GdkEventTouchpadPinch& e = event->touchpad_pinch;
    switch (e.phase) {
      case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
        if (!w->mouseDown_ && w->touches_.empty()) w->pinch_->gestureBegin(w->toStage(e.x, e.y));
        break;
      case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
        // GDK gives the scale relative to the start of the gesture, not to the previous update.
        w->pinch_->gestureScale(e.scale);
        break;
      // The end and the cancel of a gesture are handled alike.
      default:
        w->pinch_->end();
        break;
    }
    return TRUE;
  }

  static gboolean key(GtkWidget*, GdkEventKey* e, DesktopWindow* w) {
    InputManager& in = InputManager::of(w->rt_);
    // The modifiers are set before the key is reported, so listeners see the state that came with
    // this event.
    in.setModifiers(modifiersOf(e->state));
    const unsigned code = keyCodeOf(e->keyval);
    const unsigned ch = gdk_keyval_to_unicode(e->keyval);
    if (e->type == GDK_KEY_PRESS)
      in.keyDown(code, ch);
    else
      in.keyUp(code, ch);
    return TRUE;
  }

  // Follows GTK's own active property, so focus gained and lost both come through here.
  static void active(GObject*, GParamSpec*, DesktopWindow* w) {
    w->focusChanged(gtk_window_is_active(GTK_WINDOW(w->window_)));
  }

  static gboolean state(GtkWidget*, GdkEventWindowState* e, DesktopWindow* w) {
    // Acts only when the iconified bit itself changed. A window that is restored but not yet
    // active still counts as inactive.
    if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
      w->focusChanged(!(e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) &&
                      gtk_window_is_active(GTK_WINDOW(w->window_)));
    return FALSE;
  }

  static gboolean close(GtkWidget*, GdkEvent*, DesktopWindow* w) {
    if (w->closeRequest_) w->closeRequest_();
    return TRUE;  // the owner destroys the window when it is done
  }
};

// Installs the stage first, because the handlers and the frame hook connected below use it. The
// widgets nest as window, overlay, drawing area; web views are added to the overlay above the
// area.
DesktopWindow::DesktopWindow(Runtime& rt, const Options& options) : rt_(rt) {
  StageSettings s;
  s.width = options.size.width;
  s.height = options.size.height;
  s.color = options.color;
  stage_ = &Stage::install(rt, s);
  pinch_ = std::make_unique<PinchEmulation>(InputManager::of(rt));

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Keeps the window object valid until the destructor's unref, even after GTK has destroyed the
  // widget.
  g_object_ref_sink(window_);
  gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), options.size.width, options.size.height);
  overlay_ = gtk_overlay_new();
  area_ = gtk_drawing_area_new();
  // The tiny minimum lets the user make the window smaller than the stage; fit() then scales the
  // picture down.
  gtk_widget_set_size_request(area_, 1, 1);
  // Without focus the drawing area would get no key events.
  gtk_widget_set_can_focus(area_, TRUE);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_TOUCH_MASK | GDK_SCROLL_MASK |
                                   GDK_SMOOTH_SCROLL_MASK | GDK_TOUCHPAD_GESTURE_MASK |
                                   GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  gtk_container_add(GTK_CONTAINER(overlay_), area_);
  gtk_container_add(GTK_CONTAINER(window_), overlay_);

  g_signal_connect(area_, "draw", G_CALLBACK(Signals::draw), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(Signals::sizeAllocate), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(Signals::button), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(Signals::button), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(Signals::motion), this);
  g_signal_connect(area_, "touch-event", G_CALLBACK(Signals::touch), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(Signals::scroll), this);
  g_signal_connect(area_, "event", G_CALLBACK(Signals::gesture), this);
  g_signal_connect(area_, "key-press-event", G_CALLBACK(Signals::key), this);
  g_signal_connect(area_, "key-release-event", G_CALLBACK(Signals::key), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(Signals::active), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(Signals::state), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(Signals::close), this);

  renderHook_ = rt.loop().addFrameHook(MainLoop::Phase::Render, [this] { present(); });
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(area_);
}

// The frame hook and the handlers all point at this object, so they are removed before the widget
// is destroyed, which can itself emit signals.
DesktopWindow::~DesktopWindow() {
  rt_.loop().removeFrameHook(renderHook_);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

void DesktopWindow::hide() {
  gtk_widget_hide(window_);
}

void DesktopWindow::present() {
  // Runs before the visibility check, so a pinch can time out even while the window is hidden.
  pinch_->idle(rt_.clock().now());
  if (!gtk_widget_get_visible(window_)) return;
  const int w = std::max(1, stage_->stageWidth()), h = std::max(1, stage_->stageHeight());
  // The canvas follows the stage's size, not the window's, so resizing the window alone never
  // replaces it.
  if (!canvas_ || canvas_->width() != w || canvas_->height() != h)
    canvas_ = BitmapData::create(w, h, false, 0);
  if (!canvas_) return;
  Renderer::renderStage(*stage_, *canvas_);
  // Only asks for a repaint; GTK calls the draw handler later, which then reads the finished
  // canvas.
  gtk_widget_queue_draw(area_);
  ++shown_;
}

// Takes the largest scale at which the whole stage fits and centres the rest. A 400 by 300 stage
// in a 1000 by 600 area gets min(2.5, 2) = 2, a left margin of (1000 - 800) / 2 = 100 and no top
// margin.
void DesktopWindow::fit(int width, int height) {
  const double w = std::max(1, stage_->stageWidth()), h = std::max(1, stage_->stageHeight());
  scale_ = std::min(width / w, height / h);
  left_ = (width - w * scale_) / 2;
  top_ = (height - h * scale_) / 2;
  gtk_widget_queue_draw(area_);
}

// Maps a stage rectangle to window pixels and cuts it to the picture. With scale 2, left margin
// 100 and a 400 wide stage, x 350 with width 100 runs from 800 to 1000 and is cut at 900.
Rect DesktopWindow::windowRect(const Rect& stageRect) const {
  const double w = stage_->stageWidth() * scale_, h = stage_->stageHeight() * scale_;
  const double l = std::clamp(left_ + stageRect.x * scale_, left_, left_ + w);
  const double t = std::clamp(top_ + stageRect.y * scale_, top_, top_ + h);
  // The lower bound is the left edge just found, so the edges never cross; a rectangle outside the
  // picture ends up with no width.
  const double r = std::clamp(left_ + (stageRect.x + stageRect.width) * scale_, l, left_ + w);
  const double b = std::clamp(top_ + (stageRect.y + stageRect.height) * scale_, t, top_ + h);
  return Rect::fromEdges(l, t, r, b);
}

// Finds the id of a finger's sequence, or 0 when it is unknown and none is to be made, so real ids
// start at 1.
int DesktopWindow::touchId(GdkEventSequence* sequence, bool create) {
  auto it = touches_.find(sequence);
  if (it != touches_.end()) return it->second;
  if (!create) return 0;
  // The smallest id no point holds (the mouse holds 1 while pressed).
  auto taken = [this](int id) {
    if (id == kMouseTouch && mouseDown_) return true;
    for (const auto& [s, held] : touches_)
      if (held == id) return true;
    return false;
  };
  // With the mouse pressed and no finger down, the first finger gets 2; without the mouse it gets
  // 1. Ids of lifted fingers are used again.
  int id = 1;
  while (taken(id)) ++id;
  touches_[sequence] = id;
  return id;
}

void DesktopWindow::focusChanged(bool active) {
  // A pinch must not outlive the focus, whatever modal_ says.
  if (!active) pinch_->end();
  if (active)
    stage_->activateApplication();
  else if (modal_ == 0)
    stage_->deactivateApplication();
}

bool DesktopWindow::screenshot(const std::filesystem::path& file, std::string& error) const {
  // There is no GDK window until the widget is realized, so both this and the mapped state are
  // checked.
  GdkWindow* gw = gtk_widget_get_window(window_);
  if (!gw || !gtk_widget_get_mapped(window_)) {
    error = "the window is not shown";
    return false;
  }
  // Reads the window as it is on screen, so web views above the stage are included, which the
  // canvas alone would not show.
  GdkPixbuf* pixels =
      gdk_pixbuf_get_from_window(gw, 0, 0, gdk_window_get_width(gw), gdk_window_get_height(gw));
  if (!pixels) {
    error = "cannot read the window's pixels";
    return false;
  }
  GError* failure = nullptr;
  const bool ok = gdk_pixbuf_save(pixels, file.c_str(), "png", &failure, nullptr);
  if (!ok) {
    // The message is copied before the GError that owns it is freed.
    error = failure ? failure->message : "cannot write " + file.string();
    if (failure) g_error_free(failure);
  }
  g_object_unref(pixels);
  return ok;
}

}  // namespace platform
