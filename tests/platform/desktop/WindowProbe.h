#pragma once
// What the window's tests look at and make up: the share of pixels two pictures differ by,
// events of the window system (mouse buttons, the wheel, a touchpad's pinch, keys), the
// dialog up over a window.

#include <gtk/gtk.h>

#include <cstddef>
#include <cstdlib>

#include "platform/graphics/BitmapData.h"

namespace desktop_test {

// Share of pixels that differ by more than `tolerance` on a channel.
inline double differing(const platform::BitmapData& a, const platform::BitmapData& b,
                        int tolerance) {
  if (a.width() != b.width() || a.height() != b.height()) return 1;
  std::size_t off = 0;
  const std::size_t n = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
  for (std::size_t i = 0; i < n; ++i)
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a.data()[i] >> shift) & 0xFF) -
                    static_cast<int>((b.data()[i] >> shift) & 0xFF);
      if (std::abs(d) > tolerance) {
        ++off;
        break;
      }
    }
  return static_cast<double>(off) / static_cast<double>(n);
}

// An event of the window system on the widget's window, from the pointer (or the keyboard).
inline GdkEvent* eventOn(GtkWidget* w, GdkEventType type, bool keyboard = false) {
  GdkEvent* e = gdk_event_new(type);
  GdkWindow* window = gtk_widget_get_window(w);
  e->any.window = GDK_WINDOW(g_object_ref(window));
  e->any.send_event = TRUE;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  gdk_event_set_device(e, keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat));
  return e;
}

// A press or release of the first button at (x, y) of the widget, as the display sends it.
inline GdkEvent* buttonEvent(GtkWidget* w, GdkEventType type, double x, double y) {
  GdkEvent* e = eventOn(w, type);
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = x;
  e->button.y = y;
  e->button.button = 1;
  return e;
}

// A notch of the wheel at (x, y) of the widget, up or down, with the keys of `state` held.
inline GdkEvent* wheelEvent(GtkWidget* w, double x, double y, bool up, guint state) {
  GdkEvent* e = eventOn(w, GDK_SCROLL);
  e->scroll.time = GDK_CURRENT_TIME;
  e->scroll.x = x;
  e->scroll.y = y;
  e->scroll.state = state;
  e->scroll.direction = up ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
  return e;
}

// A touchpad's two-finger pinch at (x, y) of the widget: its phase and its scale so far.
inline GdkEvent* pinchEvent(GtkWidget* w, GdkTouchpadGesturePhase phase, double x, double y,
                            double scale) {
  GdkEvent* e = eventOn(w, GDK_TOUCHPAD_PINCH);
  e->touchpad_pinch.time = GDK_CURRENT_TIME;
  e->touchpad_pinch.phase = phase;
  e->touchpad_pinch.n_fingers = 2;
  e->touchpad_pinch.x = x;
  e->touchpad_pinch.y = y;
  e->touchpad_pinch.scale = scale;
  return e;
}

// The top dialog over the window, if one is up.
inline GtkWidget* openDialog(GtkWidget* parent) {
  GList* all = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)) &&
        gtk_window_get_transient_for(GTK_WINDOW(l->data)) == GTK_WINDOW(parent))
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}

}  // namespace desktop_test
