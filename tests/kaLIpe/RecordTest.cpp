// Record helpers, deep copies, paths and `Find`, called by their alias fields.
#include "ToolkitTest.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

// Checks how the toolkit reads, searches, copies and rewrites nested records, and how it turns
// dotted paths into values or stage elements. Tests build small records, run an operation by its
// alias through the fixture or directly on a toolkit object, and compare the described text, or
// the object's address where it matters whether something was copied or shared. Reported errors
// arrive through the trace list, which is emptied by reading it, so a bare read before a check
// throws away earlier lines. Operations that change a record in place are checked on the source as
// well as on the result.
class RecordTest : public ToolkitTest {};

TEST_F(RecordTest, KeysAndCounts) {
  const Value r(makeRecord({{"a", 1}, {"b", Value::null()}, {"c", 0}}));
  // The null under b is passed over while the 0 under c counts, which gives 2 here against the 3
  // that getKeys reports below.
  EXPECT_EQ(describe(call("lengthObject", {r})), "2");
  EXPECT_EQ(describe(call("lengthObject", {r, "Tableau"})), "[\"a\", \"c\"]");
  EXPECT_EQ(describe(call("getKeys", {r})), "3");
  // The third argument leaves keys out, as one name or a list of names. Leaving out a and c still
  // returns b, so a null value does not hide a key here as it does in lengthObject.
  EXPECT_EQ(describe(call("getKeys", {r, "Tableau", "b"})), "[\"a\", \"c\"]");
  EXPECT_EQ(describe(call("getKeys", {r, "Tableau", Value(makeList({"a", "c"}))})), "[\"b\"]");
  traces();
  EXPECT_EQ(describe(call("getKeys", {r, "Liste"})), "\"\"");
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "GetClees",
                       {"\"Liste\" a été mis comme second argument, à savoir le type de valeur "
                        "renvoyée.",
                        "Ce type de renvoie n'éxiste pas, seules sont pris en compte : \"Nombre\" "
                        "et \"Tableau\"."}));
  // A final false silences the report and also changes the answer: the same unknown return type
  // now gives undefined.
  EXPECT_TRUE(call("getKeys", {r, "Liste", Value::null(), false}).isUndefined());
  EXPECT_TRUE(traces().empty());

  EXPECT_EQ(describe(call("allKeys", {r})), "[\"a\", \"b\", \"c\"]");
  EXPECT_EQ(describe(call("allKeys", {r, "value"})), "[1, null, 0]");
  EXPECT_EQ(describe(call("allKeys", {Value::null()})), "[]");
  // The test is on the key's presence, not its value: b holds null and is still found.
  EXPECT_TRUE(call("isKey", {r, "b"}).toBool());
  EXPECT_FALSE(call("isKey", {r, "z"}).toBool());
  EXPECT_FALSE(call("isKey", {Value::null(), "a"}).toBool());
}

TEST_F(RecordTest, KeySearches) {
  auto holder = makeRecord({{"x", 7}});
  // The holder and the key can come as a record with Cible and Valeur, or as a two-item list in
  // that order.
  EXPECT_EQ(
      describe(call("getOn", {Value(makeRecord({{"Cible", Value(holder)}, {"Valeur", "x"}}))})),
      "7");
  EXPECT_EQ(describe(call("getOn", {Value(makeList({Value(holder), "x"}))})), "7");

  const Value r(makeRecord({{"a", "5"}, {"b", 5}, {"c", Value(makeRecord({{"name", "n"}}))}}));
  // Values are compared loosely and the first match in key order wins: the text "5" under a is
  // returned before the number 5 under b.
  EXPECT_EQ(describe(call("keyByValue", {r, 5})), "\"a\"");
  EXPECT_TRUE(call("keyByValue", {r, 6}).isNull());
  // The search is for an entry whose own record has the key "name"; the value "n" stored there
  // plays no part, and the plain values under a and b are passed over.
  EXPECT_EQ(describe(call("KeyByName", {r, "name"})), "\"c\"");
  EXPECT_TRUE(call("KeyByName", {r, "other"}).isNull());

  auto way1 = makeRecord({{"id", 1}, {"Parametres", Value(makeRecord({{"id", "7"}}))}});
  auto way2 = makeRecord({{"id", 2}, {"Parametres", Value(makeRecord({{"id", "8"}}))}});
  const Value ways(makeRecord({{"w1", Value(way1)}, {"w2", Value(way2)}, {"n", 3}}));
  // The number 8 matches the text "8" at the end of the path, and the result is the whole entry
  // w2, not the value reached. The plain 3 under n does not disturb the walk.
  EXPECT_EQ(call("ObjectByKey", {ways, "Parametres.id", 8}).object(), way2.get());
  EXPECT_EQ(call("ObjectByKey", {ways, Value(makeList({"Parametres", "id"})), "7"}).object(),
            way1.get());
  // A missing name is passed over, the next one applying to the same record.
  EXPECT_EQ(call("ObjectByKey", {ways, "missing.id", 2}).object(), way2.get());
  // A missing last name is not passed over: in w2, id already gives the wanted 2, yet the absent
  // name after it prevents a match.
  EXPECT_TRUE(call("ObjectByKey", {ways, "id.missing", 2}).isNull());

  const Value people(
      makeRecord({{"p1", Value(makeRecord({{"age", 3}, {"info", Value(makeRecord({{"v", 1}}))}}))},
                  {"p2", Value(makeRecord({{"age", "3"}}))},
                  {"p3", 3}}));
  // Without a key the entries themselves are compared, so just p3 counts. With "age" the
  // comparison moves inside the records, where 3 and "3" both match, giving 2; further names go
  // deeper, as info then v does in p1.
  EXPECT_EQ(describe(call("findInObject", {people, 3})), "1");
  EXPECT_EQ(describe(call("findInObject", {people, 3, "age"})), "2");
  EXPECT_EQ(describe(call("findInObject", {people, 1, "info", "v"})), "1");
  // An absent key does not count as holding null, otherwise this would find matches.
  EXPECT_EQ(describe(call("findInObject", {people, Value::null(), "", "missing"})), "0");

  const Value pool(makeRecord({{"a", 1}, {"b", Value::null()}, {"c", 3}}));
  // The pick is random, so one draw could be right by chance; twenty draws make it very likely
  // that a wrong candidate shows up. With a left out and b null, c is the one key that can come
  // back.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(describe(call("randomKey", {pool, "a", "key"})), "\"c\"");
    EXPECT_EQ(describe(call("randomKey", {pool, Value(makeList({"c"}))})), "1");
  }
  // Once a and c are left out just the null b remains, and it is not offered, so there is nothing
  // to draw.
  EXPECT_TRUE(call("randomKey", {pool, Value(makeList({"a", "c"}))}).isUndefined());
}

TEST_F(RecordTest, CloneLeavesNoMarkAndSurvivesAnyCycle) {
  // A way back to the top record is left out with its key.
  auto top = makeRecord({{"a", 1}});
  auto nested = makeRecord({{"b", 2}});
  nested->put("back", Value(top));
  top->put("nested", Value(nested));
  auto copy = call("cloneObject", {Value(top)}).as<Record>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(describe(Value(copy)), "{a: 1, nested: {b: 2}}");
  EXPECT_NE(copy->at("nested").object(), nested.get());
  // No marker key on the source or the copy.
  EXPECT_FALSE(top->contains("DontCloneMeAnymore"));
  EXPECT_FALSE(copy->contains("DontCloneMeAnymore"));
  EXPECT_EQ(describe(call("lengthObject", {Value(top)})), "2");

  // A cycle below the top record, and a cycle while copying into a target.
  auto deep = makeRecord({{"x", 1}});
  auto deeper = makeRecord({{"y", 2}});
  deeper->put("loop", Value(deep));
  deep->put("down", Value(deeper));
  auto holder = makeRecord({{"deep", Value(deep)}});
  // The loop key points back to deep while deep is still being copied, so it is dropped at that
  // level; the rest of the branch, x and y included, is copied.
  EXPECT_EQ(describe(call("cloneObject", {Value(holder)})), "{deep: {x: 1, down: {y: 2}}}");
  auto target = makeRecord({{"kept", true}});
  // A record as second argument is the target: it is filled and returned itself, and keys it
  // already had, such as kept, stay.
  EXPECT_EQ(call("cloneObject", {Value(top), Value(target)}).object(), target.get());
  EXPECT_EQ(describe(Value(target)), "{kept: true, a: 1, nested: {b: 2}}");

  // A record reached twice without a cycle is copied twice.
  auto shared = makeRecord({{"s", 1}});
  // The guard against cycles may cover just the records on the current way down. If it remembered
  // every record met so far, q would be lost because p had already led to the same one.
  auto twice =
      call("cloneObject", {Value(makeRecord({{"p", Value(shared)}, {"q", Value(shared)}}))})
          .as<Record>();
  EXPECT_NE(twice->at("p").object(), twice->at("q").object());
  // The records hold each other by shared ownership, so these links are cut by hand; a cycle would
  // otherwise keep its records alive after the test.
  nested->erase("back");
  deeper->erase("loop");
}

TEST_F(RecordTest, CloneForms) {
  auto list = makeList({1, Value(makeRecord({}))});
  auto sharedList = makeList({"l"});
  auto fn = Value(platform::Function::make0([] {}));
  const Value source(makeRecord({{"keep", 1},
                                 {"skip", 2},
                                 {"list", Value(sharedList)},
                                 {"f", fn},
                                 {"sub", Value(makeRecord({{"skip", 3}, {"ok", 4}}))}}));
  // A list as second argument names keys to leave out rather than a target, and it applies at each
  // level: skip is gone from the top and from sub.
  auto copy = call("cloneObject", {source, Value(makeList({"skip"}))}).as<Record>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(describe(Value(copy)),
            "{keep: 1, list: [\"l\"], f: function Function() {}, sub: {ok: 4}}");
  // A list found inside a record is not copied: source and copy share it, so a change made through
  // one is seen through the other.
  EXPECT_EQ(copy->at("list").object(), sharedList.get());
  // With null in the target's place, the third argument can carry the key to leave out.
  EXPECT_EQ(describe(call("cloneObject", {source, Value::null(), "keep"})).find("keep"),
            std::string::npos);

  // A list given directly does become a new list, but a shallow one: the record at index 1 is the
  // same object in both.
  auto listCopy = call("cloneObject", {Value(list)}).as<platform::List>();
  ASSERT_TRUE(listCopy);
  EXPECT_NE(listCopy.get(), list.get());
  EXPECT_EQ(listCopy->at(1).object(), list->at(1).object());
  EXPECT_EQ(describe(call("cloneObject", {5})), "5");
  auto clip = std::make_shared<platform::MovieClip>();
  // A clip is handed back itself, not copied as a record would be.
  EXPECT_EQ(call("cloneObject", {Value(clip)}).object(), clip.get());
}

TEST_F(RecordTest, SlotsAndTreeWalks) {
  auto r = makeRecord({});
  // A value of 0 puts a fresh empty record in the slot, which is why item1 shows {} below.
  EXPECT_EQ(describe(call("pushObject", {Value(r), "item", 0})), "{}");
  call("pushObject", {Value(r), "item", "v"});
  EXPECT_EQ(describe(Value(r)), "{item1: {}, item2: \"v\"}");
  // A slot holding false counts as free. Numbering starts at 1 and the first free slot is taken,
  // so 9 lands in item1 and not in a new item3.
  r->put("item1", false);
  call("pushObject", {Value(r), "item", 9});
  EXPECT_EQ(describe(Value(r)), "{item1: 9, item2: \"v\"}");

  auto a = makeRecord({});
  auto b = makeRecord({{"slot1", 1}});
  const Value many(makeRecord({{"a", Value(a)}, {"b", Value(b)}, {"n", 3}}));
  // The push is done on each entry that is a record, with its own numbering: a starts at slot1, b
  // already has slot1 and gets slot2, and the number under n is left alone.
  EXPECT_EQ(call("multiPushObject", {many, "slot", "x"}).object(), many.object());
  EXPECT_EQ(describe(many), "{a: {slot1: \"x\"}, b: {slot1: 1, slot2: \"x\"}, n: 3}");
  // Without a value every slot filled holds nothing.
  call("multiPushObject", {many, "empty"});
  EXPECT_TRUE(a->contains("empty1"));
  EXPECT_TRUE(a->at("empty1").isUndefined());

  auto inner = makeRecord({{"k", 1}});
  auto tree = makeRecord({{"x", 1}, {"inner", Value(inner)}});
  inner->put("up", Value(tree));  // a cycle is walked once
  // The walk has to go down into inner before the link to it is overwritten, or k would keep its
  // 1. The way back, up, is nulled too, so this cycle needs no cutting by hand.
  call("totalNull", {Value(tree)});
  EXPECT_EQ(describe(Value(inner)), "{k: null, up: null}");
  EXPECT_EQ(describe(Value(tree)), "{x: null, inner: null}");

  auto byName = makeRecord({{"id", 1}, {"sub", Value(makeRecord({{"id", 2}, {"other", 1}}))}});
  call("totalModif", {Value(byName), "id", "new"});
  EXPECT_EQ(describe(Value(byName)), "{id: \"new\", sub: {id: \"new\", other: 1}}");
  auto byValue = makeRecord({{"a", "1"}, {"sub", Value(makeRecord({{"b", 1}, {"c", 2}}))}});
  // "Valeur" switches the match from key names to values, compared loosely: the text "1" and the
  // number 1 are both replaced, 2 is not.
  call("totalModif", {Value(byValue), 1, "one", "Valeur"});
  EXPECT_EQ(describe(Value(byValue)), "{a: \"one\", sub: {b: \"one\", c: 2}}");
}

TEST_F(RecordTest, PathDrivenChanges) {
  auto target = makeRecord({{"n", 10}, {"s", Value(makeRecord({{"m", 2}}))}});
  // Returns nothing. Used as a Modification below, it still writes its key, leaving z present and
  // undefined.
  const Value failing(platform::Function::make0([] { return; }));
  // Changes apply in key order, each to the key in Nom, or to the entry's own key when Nom is
  // absent, inside the record that Chemin leads to. So n becomes 10 + 5 = 15, then c5 receives
  // that 15 and makes it 150; the other way round would give 105. c3 has no Modification and c4 no
  // reachable path: both are reported and change nothing, and the following entries still run.
  const Value changes(makeRecord({
      {"n", Value(makeRecord({{"Modification", "+"}, {"Valeur", 5}}))},
      {"c1",
       Value(makeRecord({{"Modification", "*"}, {"Chemin", "s"}, {"Nom", "m"}, {"Valeur", 3}}))},
      {"c2", Value(makeRecord({{"Modification", "="}, {"Nom", "t"}, {"Valeur", "set"}}))},
      {"c3", Value(makeRecord({{"Valeur", 1}}))},
      {"c4", Value(makeRecord({{"Modification", "="}, {"Chemin", "a.b"}, {"Valeur", 1}}))},
      {"c5", Value(makeRecord(
                 {{"Modification",
                   Value(platform::Function::make(
                       [](const platform::Args& a) { return Value(a[0].toNumber() * 10); }, 1, 1))},
                  {"Nom", "n"}}))},
      {"c6", Value(makeRecord({{"Modification", failing}, {"Nom", "z"}}))},
  }));
  traces();
  EXPECT_EQ(call("totalChangeObject", {Value(target), changes}).object(), target.get());
  EXPECT_EQ(describe(Value(target)), "{n: 150, s: {m: 6}, t: \"set\", z: undefined}");
  auto lines = traces();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Erreur dans la fonction FullModificationObject() de MiscTools");
  EXPECT_EQ(lines[3], "La clé «Modification» n'a pas été trouvé sur l'objet Modifications.");
  EXPECT_EQ(lines[6], "Erreur dans la fonction GetChemin() de MiscTools");
  EXPECT_EQ(lines[8], "Le chemin d'accés : \"a,b\" est introuvable sur [object Object]");
}

TEST_F(RecordTest, KeyPaths) {
  const Value r(makeRecord({{"a", Value(makeRecord({{"b", 0}}))}}));
  // A value of 0 at the end of the path is a result, not a missing step.
  EXPECT_EQ(describe(call("stringToKey", {"a.b", r})), "0");
  EXPECT_EQ(call("stringToKey", {"", r}).object(), r.object());
  traces();
  EXPECT_EQ(describe(call("stringToKey", {"x.b", r})), "\"\"");
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "GetChemin",
                       {"Le chemin d'accés : \"x,b\" est introuvable sur [object Object]"}));
  // As with getKeys, a final false stops the report and turns the answer into undefined.
  EXPECT_TRUE(call("stringToKey", {"a.c", r, false}).isUndefined());
  EXPECT_TRUE(traces().empty());
}

TEST_F(RecordTest, ElementPathsAndFind) {
  auto& stage = platform::Stage::current();
  auto root = std::make_shared<platform::MovieClip>();
  root->setIsRoot(true);
  stage.addChild(root);
  auto menu = std::make_shared<platform::MovieClip>();
  menu->setName("menu");
  root->addChild(menu);
  root->set("menu", Value(menu));
  menu->set("count", 3);
  root->set("data", Value(makeRecord({{"title", "T"}})));
  // The toolkit object is given menu, yet the paths below start with menu's own name: the search
  // begins at the root above the clip, not at the clip.
  auto m = kaLIpe::MiscTools::create(Value(menu));
  traces();

  EXPECT_EQ(m->StringToElement("menu").object(), menu.get());
  // The third argument replaces the dot as separator; null keeps the usual starting point.
  EXPECT_EQ(m->StringToElement("menu/count", Value::null(), "/").toNumber(), 3);
  EXPECT_EQ(m->callMethod("find", {"menu.count"}).toNumber(), 3);
  EXPECT_EQ(m->callMethod("find", {"menu", "count"}).toNumber(), 3);
  EXPECT_EQ(m->callMethod("find", {"data.title"}).toText(), "T");
  EXPECT_TRUE(traces().empty());
  // A plain word is a value; a path to nothing is null; neither traces.
  EXPECT_EQ(describe(m->callMethod("find", {"hello"})), "\"hello\"");
  // The dot alone does not make a path: this text with a space comes back unchanged, while a.b
  // below is looked up and gives null.
  EXPECT_EQ(describe(m->callMethod("find", {"hello world.x"})), "\"hello world.x\"");
  EXPECT_TRUE(m->callMethod("find", {"a.b"}).isNull());
  EXPECT_TRUE(traces().empty());

  const Value data(
      makeRecord({{"ways", Value(makeRecord({{"w1", Value(makeRecord({{"id", 7}}))}}))}}));
  // The record form carries its own starting point: from target, link leads to w1, and value names
  // the key to read there. The next two calls give link as a list with the key as second argument,
  // then link as the element itself.
  EXPECT_EQ(
      m->callMethod("find",
                    {Value(makeRecord({{"link", "ways.w1"}, {"target", data}, {"value", "id"}}))})
          .toNumber(),
      7);
  EXPECT_EQ(
      m->callMethod(
           "find",
           {Value(makeRecord({{"link", Value(makeList({"ways", "w1"}))}, {"target", data}})), "id"})
          .toNumber(),
      7);
  EXPECT_EQ(m->callMethod("find", {Value(makeRecord({{"link", Value(menu)}, {"value", "count"}}))})
                .toNumber(),
            3);
  // Items of a list are resolved one by one, by the same rules as a single argument: the path
  // gives 3, the word and the number stay.
  EXPECT_EQ(describe(m->callMethod("find", {Value(makeList({"menu.count", "word", 5}))})),
            "[3, \"word\", 5]");
  EXPECT_EQ(describe(m->callMethod("find", {5})), "5");
  EXPECT_TRUE(m->callMethod("find", {Value::null(), "x"}).isNull());
  EXPECT_TRUE(traces().empty());

  // Reporting paths: a missing step and a missing end.
  m->StringToElement("nothing.deeper");
  auto lines = traces();
  // One report with two messages takes six lines, one more than a report with a single message;
  // the messages stand at 3 and 4.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "L'élément nothing.deeper n'existe pas.");
  EXPECT_EQ(lines[4],
            "Le pointeur s'est stoppé à deeper sur la racine initiale [object MovieClip].");
  m->StringToElement("menu.missing");
  lines = traces();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "La Racine n'a pas été trouvée, elle est null ou indéfinie.");
  // Without a root there is nothing to search from: reported whatever the flag says.
  misc->ArrayToElement(Value(makeList({"a"})), Value::null(), false);
  EXPECT_EQ(traces(), errorBlock("MiscTools", "ElementToArray",
                                 {"Vous ne pouvez pas faire un appel de recherche sans indiquer la "
                                  "racine ( Second argument )",
                                  "si le script n'a pas établie sa connexion avec RootLink."}));
  // The stage is obtained from Stage::current() and not owned by this test, so the root must be
  // taken off or it could still be there for a later one.
  stage.removeChild(root);
}

TEST_F(RecordTest, NameCodec) {
  // The sizes pin the two conversion tables: adding or removing an entry means updating these
  // counts along with the coded texts below.
  EXPECT_EQ(misc->ConversionNameList->at("Back").as<platform::List>()->size(), 28u);
  EXPECT_EQ(misc->ConversionNameAccentList->at("Back").as<platform::List>()->size(), 27u);
  // The true argument turns on the accent table. Without it ù stays as it is, as the plain "Où"
  // below shows, so the same flag has to be given when decoding to get the text back. Codes that
  // follow each other simply join, which gives the runs of four underscores.
  const std::string coded = call("stringToName", {"Où est-il ?", true}).toText();
  EXPECT_EQ(coded, "O__u3____SPACE__est__MOINS__il__SPACE____INTER__");
  EXPECT_EQ(call("nameToString", {coded, true}).toText(), "Où est-il ?");
  EXPECT_EQ(call("stringToName", {"Où"}).toText(), "Où");
  EXPECT_EQ(call("nameToString", {"a__ET__b"}).toText(), "a&b");
  EXPECT_EQ(call("stringToName", {"l’a\r\n"}).toText(), "l__GUILLa__a__RETCR____RETCN__");
}

TEST_F(RecordTest, ForEachKeyLaunchesForEveryValueBelowNestedRecords) {
  std::vector<std::string> calls;
  const Value note = argumentRecorder(calls);
  auto clip = std::make_shared<platform::MovieClip>();
  auto nested = makeRecord({{"b", 1}, {"c", Value(makeRecord({{"d", "x"}}))}});
  const Value tree(makeRecord({{"a", Value(nested)},
                               {"e", Value(makeList({1, Value(makeRecord({{"f", 2}}))}))},
                               {"g", Value::null()},
                               {"h", Value(clip)}}));
  // Records on the way, such as a and c, get no launch of their own, and Nom is just the last key:
  // the value at a, c, d arrives under "d".
  call("forEachKey", {tree, note});
  // Depth first in key order; lists and clips are values, not walked.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "{Valeur: 1, Nom: \"b\"} ",
                       "{Valeur: \"x\", Nom: \"d\"} ",
                       "{Valeur: [1, {f: 2}], Nom: \"e\"} ",
                       "{Valeur: null, Nom: \"g\"} ",
                       "{Valeur: " + describe(Value(clip)) + ", Nom: \"h\"} ",
                   }));

  // A value given directly goes with the given name, "" by default.
  calls.clear();
  call("forEachKey", {5, note});
  call("forEachKey", {"t", note, "top"});
  // An empty record has no value to launch for, so three calls leave two entries.
  call("forEachKey", {Value(makeRecord({})), note});
  EXPECT_EQ(calls, (std::vector<std::string>{"{Valeur: 5, Nom: \"\"} ",
                                             "{Valeur: \"t\", Nom: \"top\"} "}));

  // The launch element's own arguments follow the record; a shortcut word works too.
  calls.clear();
  call("forEachKey",
       {Value(makeRecord({{"k", 3}})),
        Value(makeRecord({{"Fonction", note}, {"Arguments", Value(makeList({"z"}))}}))});
  EXPECT_EQ(calls, (std::vector<std::string>{"{Valeur: 3, Nom: \"k\"} \"z\" "}));
  traces();
  call("forEachKey", {Value(makeRecord({{"k", 3}})), "Trace"});
  EXPECT_EQ(traces().size(), 1u);

  // A record that holds itself is walked once.
  calls.clear();
  // Walking from nested gives b, then d below c, then goes through back into tree, where a leads
  // to nested again and is skipped; e, g and h follow, for 5 launches in all.
  nested->put("back", tree);
  call("forEachKey", {Value(nested), note});
  EXPECT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.front(), "{Valeur: 1, Nom: \"b\"} ");
  // Cuts the cycle between nested and tree so that both can be released.
  nested->erase("back");
}
