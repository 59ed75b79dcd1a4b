/*
 * Shows a modal GTK message with one or two buttons and returns at once; the answer arrives later
 * as a callback posted to the loop. show() builds the dialog, fits it to the window and attaches a
 * heap-allocated state to its response signal. Showing raises open_ and begins the window's modal
 * state, and an answer undoes both if the alert object still exists.
 */
#include "platform/desktop/DesktopNativeAlert.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"

namespace platform {

struct DesktopNativeAlert::Dialog {
  DesktopNativeAlert* owner;
  // The dialog can outlast the alert object, so owner is used only while this token can be locked.
  std::weak_ptr<bool> alive;
  Answer answer;

  static void response(GtkDialog* d, gint id, Dialog* self) {
    if (id != 0 && id != 1) return;  // closing without a button is not an answer
    auto alive = self->alive.lock();
    if (alive) {
      --self->owner->open_;
      self->owner->window_.endModal();
    }
    // Posted, not called here, so the callback runs outside GTK's signal handler and after the
    // dialog is destroyed. The answer is moved out first because that destruction also frees self.
    // The callback receives "0" or "1".
    if (Runtime* rt = Runtime::currentOrNull(); rt && self->answer)
      rt->loop().post([answer = std::move(self->answer), id] { answer(std::to_string(id)); });
    gtk_widget_destroy(GTK_WIDGET(d));
  }
  // TRUE stops GTK's default handling of a close request, which would destroy the dialog without
  // an answer.
  static gboolean deleted(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }
  static void destroyed(gpointer self, GClosure*) { delete static_cast<Dialog*>(self); }
};

DesktopNativeAlert::~DesktopNativeAlert() = default;

namespace {

// Room left on each side of a dialog within the window.
constexpr int kDialogMargin = 20;

int naturalWidth(GtkWidget* w) {
  int natural = 0;
  gtk_widget_get_preferred_width(w, nullptr, &natural);
  return natural;
}

// Wraps the dialog's texts (breaking a word too long for a line) at the widest line that
// keeps the dialog within `limit` pixels; a dialog narrower than that keeps its width.
void fitWidth(GtkWidget* dialog, int limit) {
  std::vector<GtkLabel*> labels;
  int longest = 1;
  GList* children = gtk_container_get_children(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  for (GList* l = children; l; l = l->next) {
    if (!GTK_IS_LABEL(l->data)) continue;
    GtkLabel* label = GTK_LABEL(l->data);
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    labels.push_back(label);
    // Counted in characters, not bytes, to match the unit of the width limit set below.
    longest = std::max(longest, static_cast<int>(g_utf8_strlen(gtk_label_get_text(label), -1)));
  }
  // Frees only the list; the labels still belong to the dialog.
  g_list_free(children);
  if (labels.empty() || naturalWidth(dialog) <= limit) return;
  auto wrapAt = [&](int chars) {
    for (GtkLabel* label : labels) gtk_label_set_max_width_chars(label, chars);
  };
  // The widest line, in characters, that fits.
  int fits = 1, wide = longest + 1;
  // Binary search between a width taken to fit and one taken as too wide. If 25 characters fit and
  // the longest text has 40, it tries 21, 31, 26, 23, 24 and 25, and ends with fits at 25.
  while (wide - fits > 1) {
    const int chars = (fits + wide) / 2;
    wrapAt(chars);
    (naturalWidth(dialog) <= limit ? fits : wide) = chars;
  }
  // The last width tried may have been too wide, so the best one is set again.
  wrapAt(fits);
}

}  // namespace

bool DesktopNativeAlert::show(const std::string& title, const std::string& message,
                              const std::string& button, const std::string& button2,
                              Answer answer) {
  // Texts go through "%s" so that a percent sign in them is shown, not read as a format.
  GtkWidget* d = gtk_message_dialog_new(
      GTK_WINDOW(window_.toplevel()),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s", title.c_str());
  if (!message.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(d), title.c_str());
  gtk_window_set_deletable(GTK_WINDOW(d), FALSE);
  gtk_dialog_add_button(GTK_DIALOG(d), button.empty() ? "OK" : button.c_str(), 0);
  if (!button2.empty()) gtk_dialog_add_button(GTK_DIALOG(d), button2.c_str(), 1);
  gtk_dialog_set_default_response(GTK_DIALOG(d), 0);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window_.toplevel()), &width, &height);
  fitWidth(d, width - 2 * kDialogMargin);
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER_ON_PARENT);
  // Owned by the signal connection from here on: GTK calls Dialog::destroyed to delete it when the
  // handler goes away with the dialog.
  auto* state = new Dialog{this, alive_, std::move(answer)};
  g_signal_connect_data(d, "response", G_CALLBACK(Dialog::response), state, Dialog::destroyed,
                        static_cast<GConnectFlags>(0));
  g_signal_connect(d, "delete-event", G_CALLBACK(Dialog::deleted), nullptr);
  ++open_;
  window_.beginModal();
  gtk_widget_show_all(d);
  return true;
}

}  // namespace platform
