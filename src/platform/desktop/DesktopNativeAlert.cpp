#include "platform/desktop/DesktopNativeAlert.h"

#include <gtk/gtk.h>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopWindow.h"

namespace platform {

struct DesktopNativeAlert::Dialog {
  DesktopNativeAlert* owner;
  std::weak_ptr<bool> alive;
  Answer answer;

  static void response(GtkDialog* d, gint id, Dialog* self) {
    if (id != 0 && id != 1) return;  // closing without a button is not an answer
    auto alive = self->alive.lock();
    if (alive) {
      --self->owner->open_;
      self->owner->window_.endModal();
    }
    if (Runtime* rt = Runtime::currentOrNull(); rt && self->answer)
      rt->loop().post([answer = std::move(self->answer), id] { answer(std::to_string(id)); });
    gtk_widget_destroy(GTK_WIDGET(d));
  }
  static gboolean deleted(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }
  static void destroyed(gpointer self, GClosure*) { delete static_cast<Dialog*>(self); }
};

DesktopNativeAlert::~DesktopNativeAlert() = default;

bool DesktopNativeAlert::show(const std::string& title, const std::string& message,
                              const std::string& button, const std::string& button2,
                              Answer answer) {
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
