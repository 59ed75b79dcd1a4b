/*
 * Drives the desktop's alerts, browser and mail services through a real shell and checks both what
 * they report and what GTK shows. The alert tests show a dialog, run the shell until openDialog
 * finds it over the toplevel window, click a button by its response number and run the shell again
 * until the alert is answered or closed. The address test opens nothing on screen and goes by
 * return values and the traces captured since they were last read.
 */
#include <gtk/gtk.h>

#include <algorithm>

#include "ShellTest.h"
#include "WindowProbe.h"
#include "platform/desktop/DesktopNativeAlert.h"
#include "platform/device/Browser.h"
#include "platform/device/MailComposer.h"
#include "platform/display/Stage.h"

using namespace platform;
using desktop_test::openDialog;
using desktop_test::ShellTest;

class DesktopServicesTest : public ShellTest {};

TEST_F(DesktopServicesTest, AlertsAnswerThePressedButtonOnALaterTurn) {
  struct Case {
    std::string button2;
    int press;
    std::string answer;
  };
  // An empty second label asks for a dialog with one button. The answer is the pressed response
  // number as text, so pressing 1 with "Non" given must yield "1".
  const Case cases[] = {{"", 0, "0"}, {"Non", 0, "0"}, {"Non", 1, "1"}};
  DesktopShell& s = shell();
  auto& alert = static_cast<DesktopNativeAlert&>(NativeAlert::current());
  EXPECT_TRUE(alert.isSupported());
  for (const Case& c : cases) {
    std::vector<std::string> answers;
    ASSERT_TRUE(alert.show("Téléchargement", "Télécharger le circuit ?", "Oui", c.button2,
                           [&](const std::string& a) { answers.push_back(a); }));
    GtkWidget* dialog = nullptr;
    // The dialog comes up as the loop turns. The assignment inside the condition keeps the widget
    // found for the steps below.
    ASSERT_TRUE(runUntil([&] { return (dialog = openDialog(s.window().toplevel())) != nullptr; }));
    EXPECT_EQ(alert.openCount(), 1);
    // Closing without a button is no answer; the dialog stays.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    // The lookup goes by response number: with an empty second label there must be no widget for
    // response 1.
    EXPECT_EQ(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1) != nullptr,
              !c.button2.empty());
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), c.press);
    ASSERT_TRUE(button);
    // GTK emits the click's signals before this call returns, so an empty list right after it
    // shows that the answer was put off and not given from inside the signal.
    gtk_button_clicked(GTK_BUTTON(button));
    EXPECT_TRUE(answers.empty()) << "the answer comes on a later turn";
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    // The dialog must be gone as well as answered, or openDialog could find it again in the next
    // case.
    EXPECT_EQ(alert.openCount(), 0);
    EXPECT_EQ(openDialog(s.window().toplevel()), nullptr);
  }
  EXPECT_TRUE(s.window().stage().applicationActive());
}

// A dialog stands within the window whatever its message: a long message wraps to the
// window's width (less a margin), a short one keeps its own; nothing of it is cut.
TEST_F(DesktopServicesTest, AlertsStandWithinTheWindowTheirMessageWrapped) {
  struct Case {
    platform::ScreenSize window;
    std::string title, message;
    int lines;  // 1: one line, 2: more, 0: either
  };
  const std::string language =
      "Passer Orvalis en English ? Les circuits téléchargés et les favoris seront effacés.";
  const std::string download = "Télécharger le circuit « Au fil de la Vaudrelle » (688 Ko) ?";
  // 120 letters without a space leave no word break to wrap at, so the label has to break inside
  // the word to stay within 375 px.
  const std::string unbroken(120, 'x');
  const Case cases[] = {{{375, 667}, "Changer de langue", language, 2},
                        {{375, 667}, "Télécharger", download, 2},
                        {{320, 568}, "Changer de langue", language, 2},
                        {{375, 667}, "Effacer", "Vos traces sont effacées.", 1},
                        {{375, 667}, "Oups", unbroken, 2},
                        {{768, 1024}, "Changer de langue", language, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " on " + std::to_string(c.window.width));
    // shell() returns an existing shell whatever size it is asked for, so the old one must go
    // before a window of another size can be made.
    closeShell();
    DesktopShell& s = shell(c.window);
    auto& alert = static_cast<DesktopNativeAlert&>(NativeAlert::current());
    ASSERT_TRUE(alert.show(c.title, c.message, "Oui", "Non", {}));
    GtkWidget* dialog = nullptr;
    // Being listed is not enough here: the dialog must be mapped before its position and size mean
    // anything.
    ASSERT_TRUE(runUntil([&] {
      dialog = openDialog(s.window().toplevel());
      return dialog && gtk_widget_get_mapped(dialog);
    }));
    settle(200);
    int wx = 0, wy = 0, ww = 0, wh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    gtk_window_get_position(GTK_WINDOW(s.window().toplevel()), &wx, &wy);
    gtk_window_get_size(GTK_WINDOW(s.window().toplevel()), &ww, &wh);
    gtk_window_get_position(GTK_WINDOW(dialog), &dx, &dy);
    gtk_window_get_size(GTK_WINDOW(dialog), &dw, &dh);
    EXPECT_EQ(ww, c.window.width);
    // A margin of 16 px in all: in a window 375 px wide the dialog may take at most 359.
    EXPECT_LE(dw, ww - 16) << "dialog " << dw << " px wide";
    EXPECT_GE(dx, wx) << "dialog at " << dx;
    EXPECT_LE(dx + dw, wx + ww) << "dialog at " << dx << ", " << dw << " px wide";
    // The message whole, on as many lines as it takes.
    GtkWidget* label = nullptr;
    GList* labels = gtk_container_get_children(
        GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
    // The area may hold other labels too, so the message is picked out by its text. The list is
    // freed afterwards but its widgets stay the dialog's own.
    for (GList* l = labels; l; l = l->next)
      if (GTK_IS_LABEL(l->data) && c.message == gtk_label_get_text(GTK_LABEL(l->data)))
        label = GTK_WIDGET(l->data);
    g_list_free(labels);
    ASSERT_TRUE(label) << "the message shown";
    EXPECT_EQ(gtk_label_get_ellipsize(GTK_LABEL(label)), PANGO_ELLIPSIZE_NONE);
    EXPECT_LE(gtk_widget_get_allocated_width(label), dw);
    const int lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(label)));
    // Two lines or more count alike: a message on 3 lines gives min(3, 2) = 2. A case with 0
    // leaves the count open, as the wide window may or may not need to wrap.
    if (c.lines) {
      EXPECT_EQ(std::min(lines, 2), c.lines) << lines << " lines";
    }
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0)));
    // Waits for the alert to close before the next case takes the shell down.
    ASSERT_TRUE(runUntil([&] { return alert.openCount() == 0; }));
  }
}

TEST_F(DesktopServicesTest, BrowserAndMailOpenOnlyWebAndMailAddresses) {
  shell();
  // Reading the traces also restarts the capture, so the comparison below holds the four refusals
  // and nothing from the start of the shell.
  traces();
  // The last address has a web scheme but no "//" and host, so the scheme alone does not let an
  // address through.
  for (const char* refused :
       {"file:///etc/passwd", "javascript:alert(1)", "guide://app/x", "http:x"})
    EXPECT_FALSE(Browser::current().open(refused)) << refused;
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          "Browser: refused to open file:///etc/passwd",
                          "Browser: refused to open javascript:alert(1)",
                          "Browser: refused to open guide://app/x",
                          "Browser: refused to open http:x",
                      }));
  // Only where nothing takes mail: a test opens no mail program.
  if (MailComposer::current().isAvailable()) GTEST_SKIP() << "this desktop has a mail program";
  EXPECT_FALSE(MailComposer::current().compose("contact@example.org", "Sujet", "Corps"));
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 1u);
  // The text after the prefix is the reason for the failure and depends on the system, so it is
  // left out of the comparison.
  EXPECT_EQ(lines[0].rfind("MailComposer: cannot open the mail program: ", 0), 0u) << lines[0];
}
