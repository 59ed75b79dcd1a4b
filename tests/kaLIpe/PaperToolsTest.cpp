// The XML file service: request addresses, calling forms, parse failures, load failures
// over HTTP (loopback board server) and from the package folder, attribute lifting and
// the files of an index.
#include "ToolkitTest.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/net/BoardFixture.h"
#include "platform/net/Fetcher.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::PaperTools;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// The root carries an attribute and two children of the same name, so one text shows attributes,
// repeated names and contents at once.
const std::string kFooter =
    "<footer version=\"2\"><button numero=\"1\">home</button><button numero=\"2\">map</button>"
    "</footer>";
// What describe() gives for the parsed footer: attributes go under Parametres, text under Contenu,
// and the repeated button gets a number from 1. The "removed texts" case shows that a lone button
// keeps its bare name.
const std::string kFooterObject =
    "{Parametres: {version: 2}, button1: {Contenu: home, Parametres: {numero: 1}}, "
    "button2: {Contenu: map, Parametres: {numero: 2}}}";

}  // namespace

// Adds a PaperTools and a log of callback runs to the board server fixture. A test starts loads,
// runs settle(), then compares calls and traces(). Tests that go through several cases clear calls
// between them, since it keeps growing.
class PaperToolsTest : public testing_support::BoardTest {
 protected:
  PaperToolsTest() : paper(PaperTools::create()) {
    // Links that start with ORV/ are read from the package folder, so these files must exist
    // before a test starts its loads.
    writeFile(rt().settings().packageDir / "ORV/data/build/define/footer.xml", kFooter);
    // The b element is never closed: the file loads well and fails only when it is parsed, which
    // keeps parse errors apart from load errors.
    writeFile(rt().settings().packageDir / "ORV/data/build/bad.xml", "<a><b></a>");
  }
  // A callback that logs its arguments as "label(arg, arg)" (XML values show unquoted).
  Value recorder(const std::string& label) {
    // The function keeps the fixture's address and appends to calls when it runs, so the order of
    // entries is the order of the callbacks.
    return Value(platform::Function::make([this, label](const Args& a) {
      std::string line = label + "(";
      for (std::size_t i = 0; i < a.size(); ++i) line += (i ? ", " : "") + describe(a[i]);
      calls.push_back(line + ")");
      return Value();
    }));
  }
  // Runs the loop until every load has ended.
  void settle() {
    // Callbacks come from the loop, so results are compared only after this. A failed ASSERT here
    // leaves settle() alone; the test that called it goes on.
    ASSERT_TRUE(pump([&] { return rt().get<platform::Fetcher>().activeCount() == 0; }));
  }
  std::vector<std::string> loadTraces(const std::vector<std::string>& lines) {
    return errorBlock("PaperTools", "XMLLoad", lines, "PaperTools");
  }

  std::shared_ptr<PaperTools> paper;
  std::vector<std::string> calls;
};

// Checks the two steps that build an address without loading anything. The clock's time is an
// argument, so the uniq number in the expected texts holds only while the fixture's clock reads
// 1767225600000.
TEST_F(PaperToolsTest, RequestAddresses) {
  struct Case {
    const char* link;
    Value get;
    bool noCache;
    const char* address;
  };
  const auto pair = Value(makeRecord({{"xml", "config"}}));
  // The extension is added only where the link has neither one nor a query: "data" becomes
  // "data.xml", while "s?xml=config" and "a.xml.bak" stay. The get record joins with "?" or, after
  // an existing query, with "&", in the record's own order (b before a). An empty record adds
  // nothing, not even the "?".
  const std::vector<Case> cases = {
      {"ORV/data/build/data", Value(), false, "ORV/data/build/data.xml"},
      {"ORV/data/build/data.xml", Value(), false, "ORV/data/build/data.xml"},
      {"ORV/data/notes.txt", Value(), false, "ORV/data/notes.txt"},
      {"http://board/score.php", Value(), false, "http://board/score.php"},
      {"http://board/s?xml=config", Value(), false, "http://board/s?xml=config"},
      {"ORV/data/a.xml.bak", Value(), false, "ORV/data/a.xml.bak"},
      {"ORV/data/build/data", pair, true, "ORV/data/build/data.xml?xml=config&uniq=1767225600000"},
      {"http://board/s?xml=config", Value(), true, "http://board/s?xml=config&uniq=1767225600000"},
      {"http://board/s", Value(makeRecord({{"b", 2}, {"a", "un"}})), false,
       "http://board/s.xml?b=2&a=un"},
      {"http://board/s.php?x=1", Value(makeRecord({{"y", 2}})), false,
       "http://board/s.php?x=1&y=2"},
      {"ORV/data/build/data", Value(makeRecord()), false, "ORV/data/build/data.xml"},
  };
  // fileLink() completes the extension first, and requestAddress() then appends the query behind
  // it; the other way round, ".xml" would land after the parameters.
  for (const auto& c : cases)
    EXPECT_EQ(PaperTools::requestAddress(PaperTools::fileLink(c.link), c.get, c.noCache,
                                         rt().clock().epochMs()),
              c.address)
        << c.link;
  // The name loses both folder and extension. It is the same short name that a callback receives
  // under the named option.
  EXPECT_EQ(PaperTools::fileName("ORV/data/build/define/footer.xml"), "footer");
  EXPECT_EQ(PaperTools::fileName("ORV/data/build/data.xml"), "data");
}

TEST_F(PaperToolsTest, OneOptionRecordSharedByTwoLoadsSendsItsQueryTwiceAndStaysAsItWas) {
  writeFile(boardDir() / "data/values.xml", "<values/>");
  // Both get and noCache extend the address. Had the first load written its result back into this
  // shared record, the second request would show it as a changed or doubled query.
  auto options = makeRecord({{"fonction", recorder("f")},
                             {"get", Value(makeRecord({{"lang", "fr"}}))},
                             {"noCache", true}});
  const std::string before = describe(Value(options));
  // Both loads are started before the loop runs, so they share the record while neither has ended.
  paper->XMLLoad(url("/data/values"), Value(options));
  paper->XMLLoad(url("/data/values"), Value(options));
  settle();
  const auto seen = server().requests("file");
  ASSERT_EQ(seen.size(), 2u);
  // The two targets are equal to the last digit, uniq included, because the number comes from the
  // fixture's clock and not from a counter.
  for (const auto& r : seen) EXPECT_EQ(r.target, "/data/values.xml?lang=fr&uniq=1767225600000");
  EXPECT_EQ(calls, (std::vector<std::string>{"f({})", "f({})"}));
  EXPECT_EQ(describe(Value(options)), before);
  // Every registration of the two requests is gone.
  EXPECT_EQ(paper->RefreshAllEvents(), 0);
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

// Each accepted shape of the second argument of XMLLoad is run on the same footer file, so the
// differences in calls come from the options alone.
TEST_F(PaperToolsTest, CallingFormsDeliverTheResult) {
  struct Case {
    const char* name;
    // A function rather than a ready value, so that each case builds its own recorders and record
    // at the moment it runs.
    std::function<Value()> options;
    std::vector<std::string> calls;
  };
  // describe() sets a string between quotes and leaves the quotes inside it as they are, so the
  // expected text is the file with one quote at each end.
  const std::string raw = "\"" + kFooter + "\"";
  const std::vector<Case> cases = {
      {"a function", [&] { return recorder("f"); }, {"f(" + kFooterObject + ")"}},
      {"a launch record with its arguments",
       [&] {
         // The loaded object comes first and the record's own Arguments follow it.
         return Value(
             makeRecord({{"Fonction", recorder("f")}, {"Arguments", Value(makeList({"a", "b"}))}}));
       },
       {"f(" + kFooterObject + ", \"a\", \"b\")"}},
      {"a list of launch elements",
       [&] {
         return Value(makeList({recorder("f"), recorder("g")}));
       },
       {"f(" + kFooterObject + ")", "g(" + kFooterObject + ")"}},
      {"fonction with named",
       [&] {
         // With named, the file's short name is added after the object, which lets one callback
         // serve several files.
         return Value(makeRecord({{"fonction", recorder("f")}, {"named", true}}));
       },
       {"f(" + kFooterObject + ", \"footer\")"}},
      {"fonctionEnd",
       [&] {
         return Value(makeRecord({{"fonctionEnd", recorder("e")}}));
       },
       {"e(" + kFooterObject + ")"}},
      {"fonction before fonctionEnd",
       [&] {
         // For a single file, fonctionEnd takes the result only when fonction is absent; given
         // both, it is not run at all.
         return Value(makeRecord({{"fonction", recorder("f")}, {"fonctionEnd", recorder("e")}}));
       },
       {"f(" + kFooterObject + ")"}},
      {"then fonctionFinal",
       [&] {
         // fonctionFinal runs after the delivery and without arguments. It stands first in the
         // record here to show that key order does not decide the order of the runs.
         return Value(
             makeRecord({{"fonctionFinal", recorder("final")}, {"fonction", recorder("f")}}));
       },
       {"f(" + kFooterObject + ")", "final()"}},
      {"unparsed text",
       [&] {
         return Value(makeRecord({{"fonction", recorder("f")}, {"compilation", "Texte"}}));
       },
       {"f(" + raw + ")"}},
      {"XML list",
       [&] {
         return Value(makeRecord({{"fonction", recorder("f")}, {"compilation", "Array"}}));
       },
       {"f([home, map])"}},
      {"removed texts",
       [&] {
         // The texts are cut from the file before it is parsed. Without the version attribute the
         // root has no Parametres, and with one button left the name is "button", not "button1".
         return Value(makeRecord({{"fonction", recorder("f")},
                                  {"remove", Value(makeList({"<button numero=\"2\">map</button>",
                                                             " version=\"2\""}))}}));
       },
       {"f({button: {Contenu: home, Parametres: {numero: 1}}})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    paper->XMLLoad("ORV/data/build/define/footer", c.options());
    // The result must not arrive before XMLLoad has returned, even for a local file: a caller may
    // finish its own setup after the call.
    EXPECT_TRUE(calls.empty()) << "delivered inside the call";
    settle();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(traces(), std::vector<std::string>{});
  }
}

TEST_F(PaperToolsTest, MalformedXmlRunsTheCompilationErrorElseTheErrorCallback) {
  struct Case {
    const char* name;
    std::vector<const char*> given;
    std::vector<std::string> calls;
  };
  // Only one callback is run: fonctionCompilationError if given, else fonctionError. The trace is
  // written in all three cases, unlike a load error, where fonctionError takes the place of the
  // trace.
  const std::vector<Case> cases = {
      {"both error callbacks",
       {"fonctionCompilationError", "fonctionError"},
       {"fonctionCompilationError()"}},
      {"the error callback", {"fonctionError"}, {"fonctionError()"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    auto options = makeRecord({{"fonction", recorder("fonction")}});
    // The label is the option's key, so calls names the callback that was chosen. The fonction
    // recorder set above must stay silent in each case.
    for (const char* key : c.given) options->put(key, recorder(key));
    paper->XMLLoad("ORV/data/build/bad", Value(options));
    settle();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(traces(), loadTraces({"Le fichier XML du lien ORV/data/build/bad.xml a été chargé "
                                    "correctement",
                                    "mais il est impossible de le compiler correctement."}));
  }
  // Left unparsed, the same text is delivered.
  calls.clear();
  // With "String" nothing is parsed, so the text that failed above is now a normal result and
  // leaves no trace.
  paper->XMLLoad(
      "ORV/data/build/bad",
      Value(makeRecord({{"fonction", recorder("fonction")}, {"compilation", "String"}})));
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"fonction(\"<a><b></a>\")"});
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

// Covers an HTTP error status, a reply cut short and a missing local file. None of them may reach
// fonction, whatever text came with it.
TEST_F(PaperToolsTest, ALoadErrorIsNeverDataAndReachesOnlyTheErrorCallback) {
  // Error pages that would parse as XML.
  server().setReply("/config/missing.xml", "<html><body>Not found</body></html>", 404);
  server().setReply("/config/broken.xml", "<error>500</error>", 500);
  // The file exists and is well formed; the padding makes it 4017 characters long, and the fault
  // on the next line cuts its transfer. The failure therefore comes from the incomplete body, not
  // from the XML.
  writeFile(boardDir() / "config/short.xml", "<values>" + std::string(4000, ' ') + "</values>");
  server().setFault("/config/short.xml", {.truncate = true});
  struct Case {
    std::string link;
    // Carries the added extension but no uniq, although the loads below ask for noCache: the trace
    // shows the file link, not the full request address.
    std::string traced;  // the link in the trace
  };
  const std::vector<Case> cases = {
      {url("/config/missing"), url("/config/missing.xml")},
      {url("/config/broken"), url("/config/broken.xml")},
      {url("/config/short"), url("/config/short.xml")},
      {"ORV/data/build/none", "ORV/data/build/none.xml"},
  };
  for (const auto& c : cases) {
    // Each link is loaded twice, since the failure is either handed to fonctionError or traced,
    // not both.
    for (bool withError : {true, false}) {
      SCOPED_TRACE(c.link + (withError ? " with fonctionError" : " without fonctionError"));
      calls.clear();
      auto options = makeRecord({{"fonction", recorder("fonction")}, {"noCache", true}});
      if (withError) options->put("fonctionError", recorder("fonctionError"));
      paper->XMLLoad(c.link, Value(options));
      settle();
      if (withError) {
        EXPECT_EQ(calls, std::vector<std::string>{"fonctionError()"});
        EXPECT_EQ(traces(), std::vector<std::string>{});
      } else {
        EXPECT_EQ(calls, std::vector<std::string>{});
        EXPECT_EQ(traces(),
                  loadTraces({"Impossible de charger le fichier XML au lien : ", c.traced}));
      }
    }
  }
  // Failed loads must drop their event registrations just as completed ones do; a leftover would
  // be counted here.
  EXPECT_EQ(paper->RefreshAllEvents(), 0);
}

// The malformed file gets the same message as the good one: without a callback, its parse failure
// is not reported.
TEST_F(PaperToolsTest, ACompletedLoadWithoutCallbackOnlyTraces) {
  for (const char* link : {"ORV/data/build/define/footer", "ORV/data/build/bad"}) {
    SCOPED_TRACE(link);
    paper->XMLLoad(link);
    settle();
    EXPECT_EQ(traces(),
              loadTraces(
                  {"Le fichier XML du lien " + std::string(link) + ".xml a été chargé correctement",
                   "mais vous n'avez précisez aucune fonction de retour pour le transmettre."}));
  }
}

TEST_F(PaperToolsTest, ALoadControlWithoutProgressServiceIsTracedAndTheLoadGoesOn) {
  paper->XMLLoad("ORV/data/build/define/footer",
                 Value(makeRecord({{"fonction", recorder("f")}, {"loadControl", "splash"}})));
  // Read before settle(): this trace is written inside the XMLLoad call, ahead of the load's end.
  EXPECT_EQ(traces(),
            loadTraces({"Un LoadControl a été demandé pour le chargement de "
                        "ORV/data/build/define/footer.xml",
                        "Cependant, aucun lien vers un LoadProcess n'a été donné à "
                        "l'initialisation du PaperTools",
                        "Si vous souhaité opérer des LoadControl, vous devez donner le LoadProcess "
                        "comme",
                        "second argument à l'initialisation du PaperTools : ",
                        "Exemple : var PaperTools_Instance = new PaperTools( this, new "
                        "LoadProcess( this ) );"}));
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"f(" + kFooterObject + ")"});
}

TEST_F(PaperToolsTest, SmoothingLiftsAttributesInPlace) {
  // The id stands both as an attribute and as a child element, to show which one wins when
  // attributes are lifted to the level of the children.
  const Value object = paper->XMLToObject(
      "<conf id=\"c1\" lang=\"fr\"><id>child</id><way id=\"w1\" title=\"T\"><pic>p.png</pic>"
      "<pic>q.png</pic></way><empty/></conf>");
  const Value answer = paper->callMethod("XMLSmooth", {object});
  // The answer is the object that was passed in, so a caller who needs the unsmoothed form must
  // keep a copy.
  EXPECT_EQ(answer.object(), object.object());
  // The attribute wins over the child: id is c1, in the child's old place. Names without a rival
  // (lang, title) are added at the end, and Parametres stays as a key with null.
  EXPECT_EQ(describe(object),
            "{Parametres: null, id: c1, way: {Parametres: null, pic1: {Contenu: p.png}, pic2: "
            "{Contenu: q.png}, id: w1, title: T}, empty: {Contenu: }, lang: fr}");
  // Lifted values are the document's attribute nodes, read as text.
  EXPECT_EQ(object.get("way").get("title").toText(), "T");
}

TEST_F(PaperToolsTest, AnIndexLoadsEveryFileItNames) {
  const auto package = rt().settings().packageDir / "ORV/data/multi";
  // File names are read from attribute values and from element texts. The reject list works on the
  // names of either: skip drops "two", reject drops its element along with "four". The blank
  // element names nothing, which leaves one and three.
  writeFile(package / "index.xml",
            "<index><files a=\"one\" skip=\"two\"/><three>three</three><reject x=\"four\"/>"
            "<blank></blank></index>");
  writeFile(package / "one.xml", "<one n=\"1\"/>");
  writeFile(package / "three.xml", "<three n=\"3\"/>");
  paper->callMethod("multiXMLLoad",
                    {"ORV/data/multi/index",
                     Value(makeRecord({{"fonction", recorder("f")},
                                       {"fonctionEnd", recorder("end")},
                                       {"folder", "ORV/data/multi"},
                                       {"named", true},
                                       {"reject", Value(makeList({"skip", "reject"}))}}))});
  settle();
  // The files may end in any order, so their entries are sorted; the last entry is left out of the
  // sort because end() has to come after both.
  std::sort(calls.begin(), calls.end() - 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"f({Parametres: {n: 1}}, \"one\")",
                                             "f({Parametres: {n: 3}}, \"three\")", "end()"}));
  EXPECT_EQ(traces(), std::vector<std::string>{});

  // A file that fails reports through fonctionError and is never counted down.
  calls.clear();
  // There is no gone.xml. Of the two files awaited only one is counted down, so the count stays at
  // 1 and fonctionEnd does not run.
  writeFile(package / "index2.xml", "<index><files a=\"one\" b=\"gone\"/></index>");
  paper->MultiXMLLoad("ORV/data/multi/index2",
                      Value(makeRecord({{"fonction", recorder("f")},
                                        {"fonctionEnd", recorder("end")},
                                        {"fonctionError", recorder("error")},
                                        {"folder", "ORV/data/multi"}})));
  settle();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"error()", "f({Parametres: {n: 1}})"}));

  // An index that names nothing has nothing to wait for.
  calls.clear();
  writeFile(package / "index3.xml", "<index/>");
  // The plain function would receive each file, and with no file it is not run. Only the second
  // call, which gives a fonctionEnd, adds an entry.
  paper->MultiXMLLoad("ORV/data/multi/index3", recorder("f"));
  paper->MultiXMLLoad("ORV/data/multi/index3",
                      Value(makeRecord({{"fonctionEnd", recorder("end")}})));
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"end()"});
}
