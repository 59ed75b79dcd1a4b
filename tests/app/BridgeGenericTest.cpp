/*
 * Checks the parts of ORVBridge that need no board server: the signed address of a generic
 * request, the reading of a reply, the configuration file of the package and the hooks of a
 * hosting module. ORVBridge is used through static calls, so settings, waiting callbacks and hooks
 * are put in place before the call under test. Address, reply and hook results are checked
 * directly after the call, while the configuration is waited for on the main loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/ServiceSettings.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/value/List.h"
#include "support/TestRuntime.h"

using orv::ORVBridge;
using platform::Value;

namespace {

class BridgeGenericTest : public testing_support::RuntimeTest {
 protected:
  // A fixed salt gives fixed signatures, which the expected addresses can then spell out. The mail
  // set here is the one sent when a request names none.
  BridgeGenericTest() {
    orv::ServiceSettings::current().apply(Value(platform::makeRecord({
        {"GENERIC_REQUEST_URL", "http://service.test/request.php"},
        {"GENERIC_REQUEST_MAIL", "anon@x.fr"},
        {"GENERIC_SALT", "0123456789abcdef"},
    })));
  }
  // A completion event carrying the reply text.
  static Value reply(const std::string& text) {
    // The text sits under target.data, where the reply reader looks for it; the type is there as
    // in a finished load.
    return Value(platform::makeRecord(
        {{"target", Value(platform::makeRecord({{"data", text}}))}, {"type", "complete"}}));
  }
};

TEST_F(BridgeGenericTest, GenericRequestSignsTheActionAndTheUser) {
  struct Case {
    Value value;
    std::string mail;
    std::string address;
  };
  // "test" is sent as "myTest", after the values. The first two cases have the same security
  // although their values differ, and the third, with another mail, has a different one: the mail
  // counts, the values do not. A userId adds securityId. Among the values 0 is kept, while false,
  // an empty text and an empty list are left out; the 3 in the list is written as text.
  const std::vector<Case> cases = {
      {Value(), "",
       "http://service.test/request.php?action=myTest&email=anon@x.fr"
       "&security=445e16aad36b601fd2722d13ffef384b"},
      {Value(platform::makeRecord({{"userId", 42},
                                   {"n", 0},
                                   {"off", false},
                                   {"blank", ""},
                                   {"plants", Value(platform::makeList({"rose", 3}))}})),
       "",
       "http://service.test/request.php?userId=42&n=0&plants=[\"rose\",\"3\"]&action=myTest"
       "&email=anon@x.fr&security=445e16aad36b601fd2722d13ffef384b"
       "&securityId=73fc0df13a8c08699e3e54288f9bd643"},
      {Value(platform::makeRecord({{"plants", Value(platform::makeList())}})), "me@x.fr",
       "http://service.test/request.php?action=myTest&email=me@x.fr"
       "&security=038e0b7a381e9d05b5c9cc71a34812d2"},
  };
  // The whole address is compared, so the order of the values matters as well.
  for (const Case& c : cases)
    EXPECT_EQ(ORVBridge::setAndLoadRequest("test", {}, {}, c.value, c.mail, true), c.address);
}

TEST_F(BridgeGenericTest, ReplyReaderHandsOverJsonTextOrTheError) {
  struct Case {
    Value event;
    std::string success, fail;
  };
  // Text that parses as JSON arrives as a list or record, and other text, even broken JSON,
  // arrives unchanged. A reply with "Warning Error:" goes to the fail callback with what follows
  // the colon, leading blank included. An event without a target hands over its own text as a
  // success, even one that reads like an error.
  const std::vector<Case> cases = {
      {reply("{\"plants\":[1,2]}"), "record 1,2", ""},
      {reply("[\"a\",\"b\"]"), "list a,b", ""},
      {reply("merci"), "text merci", ""},
      {reply("{broken"), "text {broken", ""},
      {reply("Warning Error: no such user"), "", " no such user"},
      {Value(platform::makeRecord({{"text", "Error #2032"}})), "text Error #2032", ""},
      {Value(platform::makeRecord()), "nothing", ""},
  };
  for (const Case& c : cases) {
    std::string success, fail;
    // Set again for each case, since reading a reply removes the entry. The callbacks write to
    // locals of this loop, which works because they run before callback() returns.
    ORVBridge::actionCallback()["test"] = {
        {"success",
         [&](const Value& v) {
           if (v.isList())
             success = "list " + v.toText();
           else if (v.isRecord())
             success = "record " + v.get("plants").toText();
           else if (v.isText())
             success = "text " + v.toText();
           else
             success = "nothing";
         }},
        {"fail", [&](const Value& v) { fail = v.get("error").toText(); }},
    };
    ORVBridge::callback(c.event, "test");
    // Both texts are compared, so the callback that should not run is checked too: its text must
    // stay empty.
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(fail, c.fail);
    EXPECT_EQ(ORVBridge::actionCallback().count("test"), 0u) << "both cleared";
  }
  // Nothing waiting for that type: nothing runs.
  ORVBridge::callback(reply("x"), "other");
}

TEST_F(BridgeGenericTest, ConfigurationFromAFileOfThePackage) {
  orv::ORVCore::Paper() = kaLIpe::PaperTools::create();
  // This is the path listed under "local", taken from the package folder.
  const auto file = rt().settings().packageDir / "ORV/data/build/define/default.xml";
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the file is complete before it
  // is read.
  std::ofstream(file) << "<data><values versionUpload=\"\" date=\"2026-01-01\"/></data>";
  ORVBridge::defaultPath() = "local";
  std::vector<std::string> got;
  // The wait ends as soon as got holds something, so got must be emptied before each further run;
  // otherwise the old answer would end it at once.
  const auto run = [&] {
    ORVBridge::getDefault(
        [&](const Value& c) { got.push_back("date " + c.get("values").get("date").toText()); },
        [&](const Value&) { got.push_back("error"); });
    EXPECT_TRUE(loop().pumpUntil([&] { return !got.empty(); }));
  };
  run();
  EXPECT_EQ(got, std::vector<std::string>{"date 2026-01-01"});
  got.clear();
  ORVBridge::defaultPath() = "localTest";  // not shipped
  run();
  EXPECT_EQ(got, std::vector<std::string>{"error"});
}

TEST_F(BridgeGenericTest, HostingModuleHooks) {
  std::vector<std::string> calls;
  ORVBridge::callSetMusic() = [&](double v) {
    calls.push_back("music " + platform::numberToText(v));
  };
  ORVBridge::callSetVolume() = [&](double v) {
    calls.push_back("volume " + platform::numberToText(v));
  };
  ORVBridge::callPause() = [&] { calls.push_back("pause"); };
  // An event whose hook is not set is passed over: it leaves no entry in calls.
  ORVBridge::eventHelp();  // no hook set
  ORVBridge::eventSetVolume(
      Value(platform::makeRecord({{"data", Value(platform::makeRecord({{"volume", 0.5}}))}})));
  // On and off go to the music hook, as 25 and 0, and not to the volume hook.
  ORVBridge::eventSetVolumeOn();
  ORVBridge::eventSetVolumeOff();
  ORVBridge::eventPause();
  // The callback runs once when it is attached and again at moduleIsInit, hence "init" twice in
  // the list.
  ORVBridge::attachedToModule([&] { calls.push_back("init"); });
  ORVBridge::moduleIsInit(Value(platform::makeRecord(
      {{"data", Value(platform::makeRecord({{"datapath", "module/guide/"}}))}})));
  EXPECT_EQ(calls, (std::vector<std::string>{"volume 0.5", "music 25", "music 0", "pause", "init",
                                             "init"}));
  // The module's datapath becomes the root path, but the choice of configuration and its listed
  // path stay as they were, without that prefix.
  EXPECT_EQ(ORVBridge::pathRoot(), "module/guide/");
  EXPECT_EQ(ORVBridge::defaultPath(), "server");
  EXPECT_EQ(ORVBridge::defaultPathList()->at("local").toText(),
            "ORV/data/build/define/default.xml");
}

}  // namespace
