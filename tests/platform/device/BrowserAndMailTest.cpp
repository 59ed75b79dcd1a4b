/*
 * Checks which addresses may be opened and what an outside program receives for an address or a
 * mail. The headless classes record requests in memory, while the command classes start a real
 * child process. For those, recorder() supplies the command line, the object under test adds the
 * address as the last argument, and received() waits for the file the child leaves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/CommandBrowser.h"
#include "platform/device/CommandMailComposer.h"
#include "platform/device/HeadlessBrowser.h"
#include "platform/device/HeadlessMailComposer.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

class BrowserAndMailTest : public RuntimeTest {
 protected:
  // A command that writes its one argument to a file, to see what the program received.
  std::vector<std::string> recorder() const {
    // After -c and the script, sh takes the next word as $0 and the one after as $1, so the file
    // path is $0 and the added address is $1. The rename makes the file appear complete, so
    // received() cannot read half of it.
    return {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"",
            out().string()};
  }
  std::filesystem::path out() const { return dir() / "argument.txt"; }
  // The argument the command received (waits, in real time, for the child to write it).
  std::string received() const {
    // Gives up after 2000 waits of 5 ms, about 10 seconds, and then answers an empty string, so a
    // missing child fails the comparison instead of hanging.
    for (int i = 0; i < 2000 && !std::filesystem::exists(out()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(BrowserAndMailTest, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"http://example.org/credits", true},
      {"HTTPS://example.org/a?b=1", true},
      {"mailto:contact@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"-e", false},
      {"http:", false},
      {"", false},
  };
  auto& browser = static_cast<HeadlessBrowser&>(Browser::current());
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(browser.open(c.url), c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  EXPECT_EQ(browser.opened(), expected);
}

TEST_F(BrowserAndMailTest, CommandGetsTheAddressAsOneArgumentWithoutAShell) {
  // A shell would expand or run parts of this text, so any change in the argument or a file named
  // pwned would show that one had read it.
  const std::string url = "http://example.org/a?x=1;touch${IFS}pwned&y=$(id)|`id` 'q'";
  CommandBrowser browser({recorder()});
  ASSERT_TRUE(browser.open(url));
  EXPECT_EQ(received(), url);
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  EXPECT_FALSE(browser.open("file:///etc/passwd"));
  CommandBrowser missing({{"/nonexistent/opener"}});
  EXPECT_FALSE(missing.open("https://example.org/x?secure_key=abc"));
  // The failed start is traced without the query, which keeps the value of secure_key out of the
  // log.
  EXPECT_EQ(traces(), (std::vector<std::string>{"Browser: refused to open file:///etc/passwd",
                                                "Browser: cannot open https://example.org/x: "
                                                "/nonexistent/opener: No such file or directory"}));
}

TEST_F(BrowserAndMailTest, MailGoesOutAsAMailtoAddress) {
  // The é is two bytes in UTF-8, hence %C3%A9. An & in the subject must become %26 or it would
  // start a new field, and a line feed becomes CR LF.
  EXPECT_EQ(
      MailComposer::mailtoAddress("contact@example.org", "Crédits & contact", "ligne 1\nligne 2"),
      "mailto:contact@example.org?subject=Cr%C3%A9dits%20%26%20contact&body=ligne%201%0D%0Aligne%"
      "202");
  EXPECT_EQ(MailComposer::mailtoAddress("a@b.fr", "", ""), "mailto:a@b.fr");

  auto& mail = static_cast<HeadlessMailComposer&>(MailComposer::current());
  EXPECT_TRUE(mail.compose("a@b.fr", "Objet", ""));
  mail.setAvailable(false);
  EXPECT_FALSE(mail.isAvailable());
  EXPECT_FALSE(mail.compose("c@d.fr", "Autre", "x"));
  EXPECT_EQ(mail.mails(), (std::vector<HeadlessMailComposer::Mail>{{"a@b.fr", "Objet", ""}}));

  CommandMailComposer real({recorder()});
  EXPECT_TRUE(real.isAvailable());
  ASSERT_TRUE(real.compose("a@b.fr", "Objet", "Corps"));
  EXPECT_EQ(received(), "mailto:a@b.fr?subject=Objet&body=Corps");
  EXPECT_FALSE(CommandMailComposer({{"no-such-mail-program-here"}}).isAvailable());
}
