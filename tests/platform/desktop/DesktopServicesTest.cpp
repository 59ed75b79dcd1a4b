#include <gtk/gtk.h>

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
  const Case cases[] = {{"", 0, "0"}, {"Non", 0, "0"}, {"Non", 1, "1"}};
  DesktopShell& s = shell();
  auto& alert = static_cast<DesktopNativeAlert&>(NativeAlert::current());
  EXPECT_TRUE(alert.isSupported());
  for (const Case& c : cases) {
    std::vector<std::string> answers;
    ASSERT_TRUE(alert.show("Téléchargement", "Télécharger le circuit ?", "Oui", c.button2,
                           [&](const std::string& a) { answers.push_back(a); }));
    GtkWidget* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] { return (dialog = openDialog(s.window().toplevel())) != nullptr; }));
    EXPECT_EQ(alert.openCount(), 1);
    // Closing without a button is no answer; the dialog stays.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    EXPECT_EQ(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1) != nullptr,
              !c.button2.empty());
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), c.press);
    ASSERT_TRUE(button);
    gtk_button_clicked(GTK_BUTTON(button));
    EXPECT_TRUE(answers.empty()) << "the answer comes on a later turn";
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    EXPECT_EQ(alert.openCount(), 0);
    EXPECT_EQ(openDialog(s.window().toplevel()), nullptr);
  }
  EXPECT_TRUE(s.window().stage().applicationActive());
}

TEST_F(DesktopServicesTest, BrowserAndMailOpenOnlyWebAndMailAddresses) {
  shell();
  traces();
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
  EXPECT_EQ(lines[0].rfind("MailComposer: cannot open the mail program: ", 0), 0u) << lines[0];
}
