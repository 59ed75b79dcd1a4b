// The server-script bridge against the loopback board server: the fields each operation
// posts, the replies handed back, the token codec and the flat form of XML objects.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ToolkitTest.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/LoadProcess.h"
#include "platform/device/HeadlessHostPage.h"
#include "platform/net/BoardFixture.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"

using kaLIpe::WebLink;
using kaLIpe_test::describe;
using kaLIpe_test::errorBlock;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// The path begins with "/", which is why Link_tAvO has to be given without a closing one.
const char* const kBridge = "/tAvO/Annex/bridge.php";

}  // namespace

// A test sends through `web`, pumps the loop with settle(), then compares `log` with the callbacks
// that came and posted() with what the server received.
class WebLinkBridgeTest : public testing_support::BoardTest {
 protected:
  WebLinkBridgeTest() : web(WebLink::create()) {
    // The server's address without the closing "/".
    web->Link_tAvO = url("/").substr(0, url("/").size() - 1);
    // Called for its effect only: lines traced during the set-up are taken out, so a later
    // traces() starts from the test's own calls.
    traces();
  }

  // A launch element that logs its arguments.
  Value logger(const std::string& name) {
    // A call becomes one string, the name followed by the argument list: `reply["OK"]`, or
    // `error[]` when there are no arguments. The function captures `this`, so it must not be
    // called after the fixture is gone.
    return Value(platform::Function::make([this, name](const Args& a) {
      log.push_back(name + describe(Value(makeList(std::vector<Value>(a.begin(), a.end())))));
      return Value();
    }));
  }
  // Runs the loop until `n` callbacks came.
  bool settle(std::size_t n = 1) {
    // The count covers the whole log, so a test that sends again clears the log first, or the old
    // lines would end the wait at once. Extra callbacks do not fail here; comparing the full log
    // afterwards catches them.
    return pump([&] { return log.size() >= n; });
  }
  // The one request the bridge page received.
  board::RecordedRequest posted() {
    // Exactly one request is expected, so tests that send several times call clearRequests() in
    // between. With none, an empty record is returned: back() on an empty vector would be
    // undefined behaviour, and the comparisons that follow can still fail normally.
    const auto seen = server().requests("post");
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? board::RecordedRequest{} : seen.back();
  }

  std::shared_ptr<WebLink> web;
  std::vector<std::string> log;
};

// Each blank, "@" and "$" is replaced on its own, so two blanks give two tokens, and other
// characters, accents included, pass unchanged. Every pair is checked in both directions, since
// what one side encodes the other must restore.
TEST_F(WebLinkBridgeTest, TheTokenCodecCarriesBlanksAtAndDollar) {
  struct Case {
    const char* plain;
    const char* tokens;
  } cases[] = {
      {"a b@c$d", "aooSPACEoobooAROBAZoocooDOLLARood"},
      {"  ", "ooSPACEooooSPACEoo"},
      {"é-ç_%", "é-ç_%"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(web->DBTokens(c.plain), c.tokens);
    EXPECT_EQ(web->DBUntokens(c.tokens), c.plain);
  }
  // A number is accepted too and is encoded from its text.
  EXPECT_EQ(web->DBTokens(12.5), "12.5");
}

// "xxETxx" opens a column, "xxEGALxx" ends its name and "xxSEPARExx" parts its values. Text before
// the first "xxETxx" is dropped, so "debut" disappears and "OK" gives no column. Tokens are turned
// back inside the values, and a column without "xxEGALxx" keeps an empty list.
TEST_F(WebLinkBridgeTest, ColumnRepliesGiveEachColumnItsValues) {
  struct Case {
    const char* reply;
    std::string record;
  } cases[] = {
      {"debutxxETxxnomxxEGALxxJeanxxSEPARExxJeanooSPACEooPaul", "{nom: [\"Jean\", \"Jean Paul\"]}"},
      {"xxETxxnomxxEGALxxAxxETxxmailxxEGALxxaooAROBAZoob.frxxSEPARExxooDOLLARoo",
       "{nom: [\"A\"], mail: [\"a@b.fr\", \"$\"]}"},
      {"OK", "{}"},
      {"", "{}"},
      {"xxETxxvide", "{vide: []}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(Value(web->DBColumns(c.reply))), c.record) << c.reply;
}

// An entry is written as its name, "=>" with its parameters joined by "&", "->" with its content,
// then its level in brackets, before its children. In the first case "entry" has parameters but no
// content, giving `entry=>name=value[1]`, and its child follows at level 2. The root's own
// parameters and null entries are left out, and plain text counts as content.
TEST_F(WebLinkBridgeTest, TheFlatFormWritesEntriesLevelByLevel) {
  auto leaf = [](const char* text) { return Value(makeRecord({{"Contenu", text}})); };
  struct Case {
    Value object;
    std::string flat;
  } cases[] = {
      {Value(makeRecord(
           {{"entry", Value(makeRecord({{"Parametres", Value(makeRecord({{"name", "value"}}))},
                                        {"child", leaf("content")}}))}})),
       "entry=>name=value[1]child->content[2]"},
      {Value(makeRecord(
           {{"Parametres", Value(makeRecord({{"v", "1"}}))},
            {"a", leaf("x")},
            {"b", Value(makeRecord({{"Parametres", Value(makeRecord({{"p", "1"}, {"q", "2"}}))},
                                    {"Contenu", "y"}}))},
            {"skipped", Value::null()},
            {"c", "plain"}})),
       "a->x[1]b=>p=1&q=2->y[1]c->plain[1]"},
      {Value(makeRecord(
           {{"group", Value(makeRecord({{"inner", Value(makeRecord({{"deep", leaf("z")}}))}}))}})),
       "group[1]inner[2]deep->z[3]"},
  };
  for (const auto& c : cases) EXPECT_EQ(web->PHPPrecom_XMLObject(c.object), c.flat);
  // The second argument is the level of the outermost entries, here 4 in place of 1.
  EXPECT_EQ(web->callMethod("PHPPrecom_XMLObject", {Value(makeRecord({{"k", "v"}})), 4}).toText(),
            "k->v[4]");
}

TEST_F(WebLinkBridgeTest, DatabaseOperationsPostTheirParametersInTokens) {
  server().setReply(kBridge, "OK");
  const Value login = Value(makeRecord(
      {{"DBData", Value(makeRecord(
                      {{"Hebergeur", "db.local"}, {"Login", "guide"}, {"Mdp", "s3cret pass"}}))}}));
  // `send` is run later, inside the loop, so that each request meets a cleared server and log.
  // `fields` lists only the parameters that matter to the case; others in the request are not
  // checked.
  struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<std::pair<std::string, std::string>> fields;
  } cases[] = {
      {"insert one row",
       [&] {
         // A single row is posted as a list of one, so "Lignes" is a JSON array in both insert
         // cases.
         web->PHPInsertDB("base", "users",
                          Value(makeRecord({{"nom", "Jean Paul"}, {"mail", "a@b$"}})),
                          logger("reply"), logger("error"), login);
       },
       {{"Operation", "InsertDB"},
        {"Base", "base"},
        {"Table", "users"},
        {"Lignes", R"([{"nom":"JeanooSPACEooPaul","mail":"aooAROBAZoobooDOLLARoo"}])"}}},
      {"insert a list of rows",
       [&] {
         // Values are turned into text before the JSON is written: the number 1 arrives as "1".
         web->PHPInsertDB(
             "base", "users",
             Value(makeList({Value(makeRecord({{"n", 1}})), Value(makeRecord({{"n", "x y"}}))})),
             logger("reply"), logger("error"), login);
       },
       {{"Lignes", R"([{"n":"1"},{"n":"xooSPACEooy"}])"}}},
      {"delete",
       [&] {
         // Tokens apply to names as well as values: the blank in "user name" is replaced just like
         // the one in "a b".
         web->PHPDeleteDB("base", "users", Value(makeRecord({{"user name", "a b"}})),
                          logger("reply"), logger("error"), login);
       },
       {{"Operation", "DeleteDB"}, {"Conditions", R"({"userooSPACEooname":"aooSPACEoob"})"}}},
      {"update",
       [&] {
         // The encoding goes down into nested records, reaching the mail inside "Elements" as well
         // as "Valeur" beside it.
         web->PHPUploadDB(
             "base", "users",
             Value(makeRecord(
                 {{"id",
                   Value(makeRecord({{"Valeur", "a b"},
                                     {"Elements", Value(makeRecord({{"mail", "x@y"}}))}}))}})),
             logger("reply"), logger("error"), login);
       },
       {{"Operation", "UploadDB"},
        {"MisesAJour", R"({"id":{"Valeur":"aooSPACEoob","Elements":{"mail":"xooAROBAZooy"}}})"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records of the previous case have to go: posted() expects a single request, and an old
    // log line would let settle() return before the new reply.
    server().clearRequests();
    log.clear();
    c.send();
    ASSERT_TRUE(settle());
    // Comparing the whole log also shows that the error element was not launched.
    EXPECT_EQ(log, (std::vector<std::string>{"reply[\"OK\"]"}));
    const auto request = posted();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kBridge);
    for (const auto& [name, value] : c.fields) EXPECT_EQ(request.param(name), value) << name;
    // The login goes with the fields, in the body only.
    EXPECT_EQ(request.param("Hebergeur"), "db.local");
    EXPECT_EQ(request.param("Login"), "guide");
    EXPECT_EQ(request.param("Mdp"), "s3cret pass");
    // A query string would make the target differ from the path, so this equality shows that no
    // field went into the address.
    EXPECT_EQ(request.target, kBridge);
  }
  // The login is never traced.
  for (const auto& line : traces()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(WebLinkBridgeTest, TheLoginIsPostedButNeitherTracedNorKept) {
  server().setReply(kBridge, "OK");
  auto login = makeRecord({{"Hebergeur", "db.local"}, {"Login", "guide"}, {"Mdp", "s3cret"}});
  auto options = makeRecord({{"DBData", Value(login)}});
  auto fields = makeRecord({{"a", "1"}});
  // The descriptions are taken before the call because `options` and `fields` are shared records:
  // a change made by the service would show in them afterwards.
  const std::string optionsBefore = describe(Value(options)),
                    fieldsBefore = describe(Value(fields));
  // An empty page address stands for the bridge page under Link_tAvO, which is where the prepared
  // reply waits.
  web->PHPSend("", Value(fields), logger("reply"), Value::null(), Value(options));
  ASSERT_TRUE(settle());
  EXPECT_EQ(posted().param("Mdp"), "s3cret");
  EXPECT_EQ(posted().param("a"), "1");
  // The caller's records are as they were; the service keeps nothing of the login.
  EXPECT_EQ(describe(Value(options)), optionsBefore);
  EXPECT_EQ(describe(Value(fields)), fieldsBefore);
  for (const char* member : {"DBData", "Hebergeur", "Login", "Mdp"})
    EXPECT_FALSE(web->has(member)) << member;

  // Failed requests, with and without an error element, report nothing of it either.
  board::Fault fault;
  // From here the bridge page answers with status 500, so the reply element must stay silent.
  fault.status = 500;
  server().setFault(kBridge, fault);
  log.clear();
  web->PHPDeleteDB("base", "t", Value(makeRecord({{"id", 1}})), logger("reply"), logger("error"),
                   Value(options));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"error[]"}));
  server().clearRequests();
  log.clear();
  // With neither a reply nor an error element nothing will be logged, so settle() could not tell
  // when the request is over. The test waits for the fetcher to have no active request instead.
  web->PHPInsertDB("base", "t", Value(makeRecord({{"id", 1}})), Value::null(), Value::null(),
                   Value(options));
  ASSERT_TRUE(pump([&] { return rt().get<platform::Fetcher>().activeCount() == 0; }));
  // The wait above would also succeed if nothing had been sent; one recorded request rules that
  // out.
  EXPECT_EQ(server().requests("post").size(), 1u);
  // No request can be made to this address. The failure must still come back through the error
  // element, and the log is still empty at this point because the insert had no callbacks.
  web->Link_tAvO = "nowhere:";
  web->PHPCheckDB("base", "t", Value(makeRecord({})), logger("reply"), logger("error"),
                  Value(options));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"error[]"}));
  // This is the first reading of the traces since the fixture was built, so it covers the
  // successful send, both failures with status 500 and the unusable address.
  for (const auto& line : traces()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;

  // Nothing written under the program's folders holds it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir())) {
    if (!entry.is_regular_file()) continue;
    // Opened in binary and read whole, so the search does not depend on the format of the file or
    // on its line endings.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos) << entry.path();
  }
}

TEST_F(WebLinkBridgeTest, CheckDBHandsTheColumnsToItsReply) {
  server().setReply(kBridge, "xxETxxnomxxEGALxxJeanxxSEPARExxJeanooSPACEooPaul");
  // A reply can be a record holding the function and its own arguments. Those come between a
  // leading `true` and the columns read from the answer: `true`, "own", then the record with
  // "nom".
  Value reply =
      Value(makeRecord({{"Fonction", logger("reply")}, {"Arguments", Value(makeList({"own"}))}}));
  // The value 1 given for "mail" is not a record of criteria, so the column is posted with an
  // empty one, `{}`, while the criteria of "nom" go through as they are.
  web->PHPCheckDB("base", "users",
                  Value(makeRecord({{"nom", Value(makeRecord({{"Cible", "J%"}, {"Ordre", "ASC"}}))},
                                    {"mail", 1}})),
                  reply);
  ASSERT_TRUE(settle());
  EXPECT_EQ(log,
            (std::vector<std::string>{"reply[true, \"own\", {nom: [\"Jean\", \"Jean Paul\"]}]"}));
  const auto request = posted();
  EXPECT_EQ(request.param("Operation"), "CheckDB");
  EXPECT_EQ(request.param("Colonnes"), R"({"nom":{"Cible":"J%","Ordre":"ASC"},"mail":{}})");
  // hasParam() tells an absent field from an empty one: without DBData the password field is not
  // posted at all.
  EXPECT_FALSE(request.hasParam("Mdp"));
}

TEST_F(WebLinkBridgeTest, XmlOperationsPostTheFileTheFolderAndTheContent) {
  server().setReply(kBridge, "OK");
  // The two folders differ on purpose: the upload below posts "uploads" as it stands, and the
  // change builds "data/fr" from the other one and its second argument.
  web->LinkFrom_tAvO = "uploads";
  web->Link_PHPwivEToRoot = "data";
  // The third argument has no effect on the folder posted, which is still the value of
  // LinkFrom_tAvO.
  web->PHPUploadXMLObject(
      Value(makeRecord({{"titre", Value(makeRecord({{"Contenu", "Bonjour"}}))}})), "guide",
      "ignored", logger("reply"));
  ASSERT_TRUE(settle());
  auto request = posted();
  EXPECT_EQ(request.param("Operation"), "UploadXML");
  EXPECT_EQ(request.param("Fichier"), "guide");
  EXPECT_EQ(request.param("Dossier"), "uploads");
  EXPECT_EQ(request.param("Contenu"), "titre->Bonjour[1]");

  server().clearRequests();
  log.clear();
  // The changes travel as JSON text, so the "&" and "=" of "x&y=z" need no tokens. The number 2
  // becomes "2", and "Modification" is posted only for the change that gives one.
  web->PHPChangeXML(
      "guide", "fr",
      Value(makeList({Value(makeRecord({{"Chemin", "a.b"}, {"Valeur", "x&y=z"}})),
                      Value(makeRecord({{"Chemin", "c"}, {"Valeur", 2}, {"Modification", "+"}}))})),
      logger("reply"));
  ASSERT_TRUE(settle());
  request = posted();
  EXPECT_EQ(request.param("Operation"), "ChangeXML");
  EXPECT_EQ(request.param("Dossier"), "data/fr");
  EXPECT_EQ(
      request.param("Modifications"),
      R"([{"Chemin":"a.b","Valeur":"x&y=z"},{"Chemin":"c","Valeur":"2","Modification":"+"}])");

  // Changed here: the file is loaded, changed and uploaded whole.
  writeFile(boardDir() / "guide.xml", "<root><titre>Ancien</titre><n>1</n></root>");
  server().clearRequests();
  log.clear();
  // The address leaves out ".xml", and the changes may come as a record, whose key "t" does not
  // appear in the result. The untouched "n" is uploaded along with the new title, because the
  // whole file is written back in its flat form.
  web->PHPChangeXMLHere(url("/guide"), "",
                        Value(makeRecord({{"t", Value(makeRecord({{"Modification", "="},
                                                                  {"Chemin", "titre"},
                                                                  {"Nom", "Contenu"},
                                                                  {"Valeur", "Nouveau"}}))}})),
                        logger("reply"), logger("error"), logger("before"));
  // Two callbacks are awaited, and their order matters: "before" comes ahead of the reply to the
  // upload.
  ASSERT_TRUE(settle(2));
  EXPECT_EQ(log, (std::vector<std::string>{"before[]", "reply[\"OK\"]"}));
  EXPECT_EQ(posted().param("Contenu"), "titre->Nouveau[1]n->1[1]");

  log.clear();
  // When the file cannot be loaded only the error is launched; no reply follows.
  web->PHPChangeXMLHere(url("/missing"), "", Value(makeRecord({})), logger("reply"),
                        logger("error"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"error[]"}));
}

TEST_F(WebLinkBridgeTest, SendRepliesFailuresAndOptions) {
  server().setReply("/page.php", "réponse");
  // Options in the page type's place; a reply that takes no argument is launched again
  // without the text.
  int bare = 0;
  web->PHPSend(url("/page"), Value(makeRecord({{"a", "1 & 2"}})),
               Value(platform::Function::make0([&] { ++bare; })), logger("error"),
               Value(makeRecord({{"fonctionEnd", logger("end")}})));
  // The only callback that logs is "end", which comes after the reply, so `bare` has its final
  // value once this returns.
  ASSERT_TRUE(settle());
  EXPECT_EQ(bare, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"end[]"}));
  // The "&" arrives inside the value, so it was encoded for the form and did not start a second
  // field. PHPSend leaves the blanks as they are, unlike the database operations.
  EXPECT_EQ(server().requests("post").back().param("a"), "1 & 2");
  traces();

  log.clear();
  // A text in fifth place is the page type. "php" leads to the same "/page.php" as the calls that
  // leave it out.
  web->PHPSend(url("/page"), Value(makeRecord({})), logger("reply"), logger("error"), "php");
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"reply[\"réponse\"]"}));

  // A failed request launches the error, with no arguments.
  board::Fault fault;
  fault.status = 500;
  server().setFault("/page.php", fault);
  log.clear();
  web->PHPSend(url("/page"), Value(makeRecord({})), logger("reply"), logger("error"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"error[]"}));
  log.clear();
  // The empty address below makes the request depend on Link_tAvO, so this value is enough to make
  // it fail.
  web->Link_tAvO = "nowhere:";
  web->PHPSend("", Value(makeRecord({})), logger("reply"), logger("error"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log, (std::vector<std::string>{"error[]"}));
}

TEST_F(WebLinkBridgeTest, ALoadControlNeedsTheProgressService) {
  server().setReply("/page.php", "OK");
  const Value options =
      Value(makeRecord({{"loadControl", "bridge"}, {"fonctionEnd", logger("end")}}));
  web->PHPSend(url("/page"), Value(makeRecord({})), logger("reply"), Value::null(), options);
  const std::string address = url("/page.php");
  // The report is read before the loop has run, so it is made during the call itself. It does not
  // stop the request: the reply and "end" both follow, in that order.
  EXPECT_EQ(
      traces(),
      errorBlock(
          "WebLink", "PHPSend",
          {"Un LoadControl a été demandé pour le chargement de " + address,
           "Cependant, aucun lien vers un WebLink n'a été donné à l'initialisation du WebLink",
           "Si vous souhaité opérer des LoadControl, vous devez donner le LoadProcess comme",
           "second argument à l'initialisation du WebLink : ",
           "Exemple : var WebLink_Instance = new WebLink( this, new LoadProcess( this ) );"},
          "WebLink"));
  ASSERT_TRUE(settle(2));
  EXPECT_EQ(log, (std::vector<std::string>{"reply[\"OK\"]", "end[]"}));

  // With the service, the control completes when the reply has been handed over.
  auto load = kaLIpe::LoadProcess::create();
  // The service gets its LoadProcess as second argument at creation. This instance has no
  // Link_tAvO of its own here, hence the full address in the call.
  auto linked = WebLink::create(Value::null(), Value(load));
  log.clear();
  linked->PHPSend(url("/page"), Value(makeRecord({})), logger("reply"), Value::null(), options);
  // The frames are stepped by hand around the reply: after the first the entry "bridge" exists and
  // stands at 0, and only after the reply and one more frame is it at 100.
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(load->Loads->at("bridge").get("Load").toNumber(), 0);
  ASSERT_TRUE(settle());
  loop().stepFrame();
  EXPECT_DOUBLE_EQ(load->Loads->at("bridge").get("Load").toNumber(), 100);
  // The options still hold "fonctionEnd", yet with the control in place the reply is the only
  // callback received up to this point.
  EXPECT_EQ(log, (std::vector<std::string>{"reply[\"OK\"]"}));
}

TEST_F(WebLinkBridgeTest, PagesOpenInTheBrowserWithTheirFields) {
  // The cast is unchecked, so the test relies on the current host page being the headless one,
  // which records navigations instead of opening them.
  auto& page = static_cast<platform::HeadlessHostPage&>(platform::HostPage::current());
  web->Link_tAvO = "https://board.example";
  web->PHPGetURL("https://board.example/page", Value(makeRecord({{"a", "x y"}, {"b", "&"}})));
  // The first record becomes the body, the second the query, and the third a header whose name is
  // its "Type" and whose value is its "Appli". With no page given, the bridge is opened.
  web->PHPEval(Value(makeRecord({{"p", "1"}})), Value(makeRecord({{"q", "a&b=c"}})),
               Value(makeRecord({{"Type", "X-Appli"}, {"Appli", "guide"}})));
  web->PHPEval(Value::null(), Value::null(), Value::null(), "/pages/run", "asp");
  const auto& seen = page.navigations();
  // Stops the test here if the count is wrong, since the lines below index the list directly.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].url, "https://board.example/page.php");
  EXPECT_EQ(seen[0].target, "_self");
  EXPECT_EQ(seen[0].method, "POST");
  // A blank is written "%20" and the "&" of the second value "%26"; left as it is, that "&" would
  // end the field.
  EXPECT_EQ(seen[0].body, "a=x%20y&b=%26");
  EXPECT_EQ(seen[1].url, "https://board.example/tAvO/Annex/bridge.php?q=a%26b%3Dc");
  EXPECT_EQ(seen[1].target, "_blank");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].body, "p=1");
  ASSERT_EQ(seen[1].headers.size(), 1u);
  EXPECT_EQ(seen[1].headers[0], (std::pair<std::string, std::string>{"X-Appli", "guide"}));
  EXPECT_EQ(seen[2].url, "https://board.example/pages/run.asp");
  EXPECT_EQ(seen[2].method, "GET");
}
