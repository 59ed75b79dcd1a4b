// The server-script bridge: fields posted to a page of the companion server script, the
// operations of its bridge page (XML files, database rows) and the replies they give.
// The client names operations and sends their parameters; it composes no statement.
#include <vector>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/LoadControlRequest.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Event.h"
#include "platform/device/HostPage.h"
#include "platform/net/UrlCodec.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlRequest.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::makeRecord;
using platform::Record;
using platform::Value;

namespace {

// Turns script calls into web requests of two kinds. PHPSend loads a page in the background and
// launches callbacks with its text, while PHPGetURL and PHPEval make the hosting page navigate, so
// their answer shows in a window and reaches no callback. The XML and database operations build a
// parameter record, and sendOperation passes it to PHPSend with an operation name. Database values
// travel as tokens taken from DBCharacterList, and DBColumns turns them back when a reply is read.
// Callbacks hold the WebLink weakly, so a reply that comes after its end is dropped.
constexpr const char* kBridgePage = "/tAvO/Annex/bridge";
// The three marks below cut up a PHPCheckDB reply: one before each column, one between a column's
// name and its values, one between values. They have to match what the page writes, or DBColumns
// finds no columns.
constexpr const char* kColumnMark = "xxETxx";
constexpr const char* kValuesMark = "xxEGALxx";
constexpr const char* kValueSeparator = "xxSEPARExx";

// The keys of a record (or the indexes of a list) with their values.
std::vector<std::pair<std::string, Value>> entriesOf(const Value& holder) {
  std::vector<std::pair<std::string, Value>> out;
  for (const std::string& key : keysOf(holder)) out.emplace_back(key, readMember(holder, key));
  return out;
}

// A record's entries, other values taken as none.
std::shared_ptr<Record> recordOf(const Value& v) {
  // The cast alone is not enough: an object can convert to Record without being a plain one, and
  // such an object counts as having no entries. The result is never null, so PHPSend can copy it
  // without a test.
  auto r = v.as<Record>();
  return r && isPlainRecord(v) ? r : std::make_shared<Record>();
}

// The parameters of a database operation: the base, the table and one JSON parameter.
std::shared_ptr<Record> tableParameters(const Value& base, const Value& table, const char* key,
                                        const Value& parameter) {
  // The last parameter is structured, so it travels as JSON text inside one form field. Its key
  // differs by operation: Colonnes, Lignes, Conditions or MisesAJour.
  return makeRecord({{"Base", Value(textOf(base))},
                     {"Table", Value(textOf(table))},
                     {key, Value(platform::Json::stringify(parameter))}});
}

// Joins page and extension with a dot: "bridge" and "php" give "bridge.php". The link must
// therefore come without its extension.
std::string pageOf(const Value& link, const Value& pageType) {
  return textOf(link) + "." + textOf(pageType);
}

}  // namespace

// Publishes the fields and methods under the names scripts use. The two numbers are the least and
// greatest argument counts: arguments below the minimum are read directly as a[i], later ones
// through opt with a default. Lowering a minimum means changing the direct reads too.
void WebLink::registerBridgeOperations(OperationTable<WebLink>& t) {
  // The three addresses share one getter and setter, chosen by member pointer. Each closure takes
  // its own copy of that pointer because it outlives the loop pass.
  for (auto [name, member] : {std::pair{"Link_tAvO", &WebLink::Link_tAvO},
                              {"LinkFrom_tAvO", &WebLink::LinkFrom_tAvO},
                              {"Link_PHPwivEToRoot", &WebLink::Link_PHPwivEToRoot}})
    t.info().property(
        name,
        [member = member](platform::Object& o) { return Value(static_cast<WebLink&>(o).*member); },
        [member = member](platform::Object& o, const Value& v) {
          static_cast<WebLink&>(o).*member = textOf(v);
        });
  t.info().property(
      "DBCharacterList",
      [](platform::Object& o) { return Value(static_cast<WebLink&>(o).DBCharacterList); },
      [](platform::Object& o, const Value& v) {
        // A value that is not a list is ignored and the former table stays. DBTokens and
        // DBUntokens use the pointer without a null test, so this check protects them.
        if (auto l = v.as<List>()) static_cast<WebLink&>(o).DBCharacterList = std::move(l);
      });

  using W = WebLink;
  t.named({"PHPSend"}, 0, 6, [](W& w, const Args& a) {
    w.PHPSend(opt(a, 0, ""), opt(a, 1, Value::null()), opt(a, 2, Value::null()),
              opt(a, 3, Value::null()), opt(a, 4, "php"), opt(a, 5, Value::null()));
    return Value();
  });
  // The default target "_self" replaces the current page, the program's own included when it runs
  // there.
  t.named({"PHPGetURL"}, 1, 4, [](W& w, const Args& a) {
    w.PHPGetURL(a[0], opt(a, 1, Value::null()), opt(a, 2, "_self"), opt(a, 3, "php"));
    return Value();
  });
  t.named({"PHPEval"}, 0, 5, [](W& w, const Args& a) {
    w.PHPEval(opt(a, 0, Value::null()), opt(a, 1, Value::null()), opt(a, 2, Value::null()),
              opt(a, 3, "bridge"), opt(a, 4, "php"));
    return Value();
  });
  t.named({"PHPUploadXML"}, 0, 5, [](W& w, const Args& a) {
    w.PHPUploadXML(opt(a, 0, "NouveauXml"), opt(a, 1, ""), opt(a, 2, ""), opt(a, 3, Value::null()),
                   opt(a, 4, Value::null()));
    return Value();
  });
  t.named({"PHPUploadXMLObject"}, 1, 5, [](W& w, const Args& a) {
    w.PHPUploadXMLObject(a[0], opt(a, 1, "NouveauXml"), opt(a, 2, ""), opt(a, 3, Value::null()),
                         opt(a, 4, Value::null()));
    return Value();
  });
  t.named({"PHPChangeXML"}, 1, 5, [](W& w, const Args& a) {
    w.PHPChangeXML(a[0], opt(a, 1, ""), opt(a, 2, Value()), opt(a, 3, Value::null()),
                   opt(a, 4, Value::null()));
    return Value();
  });
  t.named({"PHPChangeXMLHere"}, 1, 6, [](W& w, const Args& a) {
    w.PHPChangeXMLHere(a[0], opt(a, 1, ""), opt(a, 2, Value()), opt(a, 3, Value::null()),
                       opt(a, 4, Value::null()), opt(a, 5, Value::null()));
    return Value();
  });
  using Builder = void (W::*)(const Value&, const Value&, const Value&, const Value&, const Value&,
                              const Value&);
  // The four database builders have the same signature: base, table and data are required, then
  // reply, error and options default to null. The first entry spells out the pair type so that the
  // braces after it can convert to it.
  for (auto [name, builder] : {std::pair<const char*, Builder>{"PHPCheckDB", &W::PHPCheckDB},
                               {"PHPInsertDB", &W::PHPInsertDB},
                               {"PHPDeleteDB", &W::PHPDeleteDB},
                               {"PHPUploadDB", &W::PHPUploadDB}})
    t.info().method(
        {name},
        [builder = builder](platform::Object& o, const Args& a) {
          (static_cast<W&>(o).*builder)(a[0], a[1], a[2], opt(a, 3, Value::null()),
                                        opt(a, 4, Value::null()), opt(a, 5, Value::null()));
          return Value();
        },
        3, 6);
  // The level starts at 1 for a script's call; the recursion passes the deeper ones.
  t.named({"PHPPrecom_XMLObject"}, 1, 2,
          [](W& w, const Args& a) { return Value(w.PHPPrecom_XMLObject(a[0], opt(a, 1, 1))); });
}

// Each pair is the character first, its token second. DBTokens reads a pair from left to right and
// DBUntokens from right to left, so a replacement table must keep this order.
MiscTools::ListPtr WebLink::dbCharacterTable() {
  return makeList({Value(makeList({" ", "ooSPACEoo"})), Value(makeList({"@", "ooAROBAZoo"})),
                   Value(makeList({"$", "ooDOLLARoo"}))});
}

// ---- token codec and replies ----

std::string WebLink::DBTokens(const Value& value) const {
  // Pairs are applied one after the other to the whole text, so a later pair also sees the tokens
  // written by earlier ones. With the table above, "a b@c" becomes "aooSPACEoobooAROBAZooc".
  std::string text = textOf(value);
  for (const Value& pair : DBCharacterList->items())
    text = utf8::replaceAll(text, textOf(pair.get(0)), textOf(pair.get(1)));
  return text;
}

std::string WebLink::DBUntokens(const Value& value) const {
  std::string text = textOf(value);
  for (const Value& pair : DBCharacterList->items())
    text = utf8::replaceAll(text, textOf(pair.get(1)), textOf(pair.get(0)));
  return text;
}

// Reads a reply into a record of column name to list of values. For example
// "xxETxxNomxxEGALxxAnnxxSEPARExxBob" gives Nom with the list Ann, Bob.
MiscTools::RecordPtr WebLink::DBColumns(const Value& reply) const {
  auto columns = std::make_shared<Record>();
  std::vector<std::string> pieces = utf8::split(textOf(reply), kColumnMark);
  // Starts at 1 because piece 0 is the text before the first column mark, which belongs to no
  // column. A reply without a mark gives an empty record.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const auto mark = piece.find(kValuesMark);
    auto values = std::make_shared<List>();
    // A column without the values mark keeps an empty list. In that case mark is npos, and the
    // substr below takes the whole piece as the name.
    if (mark != std::string::npos)
      for (const auto& v :
           utf8::split(piece.substr(mark + std::string(kValuesMark).size()), kValueSeparator))
        values->push(Value(DBUntokens(Value(v))));
    columns->put(piece.substr(0, mark), Value(values));
  }
  return columns;
}

// Flattens an object into one line of text, depth first, each node closed by its level in
// brackets. At level 1, a node a with Contenu "x" and a child b of value "y" gives
// "a->x[1]b->y[2]". Attributes come before the content, as in "a=>k=v&m=n->x[1]".
std::string WebLink::PHPPrecom_XMLObject(const Value& object, const Value& level) {
  const int depth = static_cast<int>(level.toInteger());
  const std::string close = "[" + std::to_string(depth) + "]";
  std::string out;
  for (const auto& [key, value] : entriesOf(object)) {
    // Contenu and Parametres describe the node that holds them and were written by the caller's
    // pass, so they must not come out again as children. Members without a value are left out.
    if (key == "Contenu" || key == "Parametres" || value.isNothing()) continue;
    out += key;
    if (!isPlainRecord(value)) {
      out += "->" + textOf(value);
    } else {
      const Value attributes = readMember(value, "Parametres");
      if (!attributes.isNothing()) {
        std::vector<std::string> pairs;
        for (const auto& [name, attribute] : entriesOf(attributes))
          pairs.push_back(name + "=" + textOf(attribute));
        out += "=>" + utf8::join(pairs, "&");
      }
      const Value content = readMember(value, "Contenu");
      if (!content.isNothing()) out += "->" + textOf(content);
    }
    // The closing mark is added unless the text already ends with it, so content that brings its
    // own "[1]" at level 1 is not closed twice.
    if (out.size() < close.size() || out.compare(out.size() - close.size(), close.size(), close))
      out += close;
    // Children follow their parent's closing mark, one level deeper. Only plain records are
    // entered; lists and other values were written as text above.
    if (isPlainRecord(value)) out += PHPPrecom_XMLObject(value, depth + 1);
  }
  return out;
}

// ---- requests ----

void WebLink::PHPSend(const Value& link, const Value& fields, const Value& reply,
                      const Value& error, const Value& pageType, const Value& options) {
  // The settings may be given in the place of the page type. The extension is then "php" and the
  // sixth argument is not read.
  const bool typeIsOptions = isPlainRecord(pageType);
  const Value settings = typeIsOptions ? pageType : options;
  // An empty link selects the bridge page under Link_tAvO; sendOperation relies on this.
  const Value page = textOf(link).empty() ? Value(Link_tAvO + kBridgePage) : link;
  const std::string address = pageOf(page, typeIsOptions ? Value("php") : pageType);

  Value fonctionEnd = readMember(settings, "fonctionEnd");
  // A load control is asked for before the request starts. If it returns an updater, that updater
  // takes the place of the caller's fonctionEnd and is what gets launched after the reply.
  if (const Value control = readMember(settings, "loadControl"); !control.isEmpty()) {
    const LoadControlRequest request{
        "WebLink", "PHPSend", "WebLink", "chargement", platform::addressForDisplay(address),
        "WebLink"};
    const Value updater = request.ask(
        *this, Load, {control, "Load", "instant", readMember(settings, "loadControlParametres")});
    if (!updater.isNothing()) fonctionEnd = updater;
  }

  // The caller's record is not changed: the login joins a copy of the fields.
  Value data = fields;
  // Without a record in the fields or in DBData, the fields are posted as they are, plain text
  // included. With a login but no field record, the post starts from an empty record.
  if (isPlainRecord(fields) || isPlainRecord(readMember(settings, "DBData"))) {
    auto posted = recordOf(fields)->shallowCopy();
    const Value login = readMember(settings, "DBData");
    // The login values are put last, so they win over fields of the same name. A login key without
    // a value leaves the field as it was.
    for (const char* key : {"Hebergeur", "Login", "Mdp"})
      if (!readMember(login, key).isNothing())
        posted->put(key, Value(textOf(readMember(login, key))));
    data = Value(posted);
  }
  platform::UrlRequest request(address);
  request.method = platform::HttpMethod::Post;
  request.data = data;

  auto loader = std::make_shared<platform::UrlLoader>();
  // The listener is held by the loader, so a strong reference back to it would make a cycle and
  // keep both alive.
  std::weak_ptr<platform::UrlLoader> weakLoader = loader;
  std::weak_ptr<WebLink> self = weakSelf();
  loader->addEventListener(platform::events::kComplete,
                           Value(platform::Function::make(
                               [self, weakLoader, reply, fonctionEnd](const Args&) {
                                 auto web = self.lock();
                                 auto l = weakLoader.lock();
                                 if (!web || !l) return Value();
                                 const Value text = l->data();
                                 // The reply is launched with the text as its single argument, and
                                 // a second time without arguments when the first launch gives a
                                 // false value. fonctionEnd follows in both cases.
                                 if (!web->Launch(reply, Value(makeList({text}))).toBool())
                                   web->Launch(reply);
                                 web->Launch(fonctionEnd);
                                 return Value();
                               },
                               0, 1)));
  // On a failed load only the error callback runs, without arguments; neither reply nor
  // fonctionEnd is launched here.
  loader->addEventListener(platform::events::kIoError, Value(platform::Function::make(
                                                           [self, error](const Args&) {
                                                             if (auto web = self.lock())
                                                               web->Launch(error);
                                                             return Value();
                                                           },
                                                           0, 1)));
  // Started last, once both listeners are in place, so that no event can come before them.
  loader->load(request);
}

// Posts the fields by navigation. Unlike PHPSend, an empty link has no default page here.
void WebLink::PHPGetURL(const Value& link, const Value& fields, const Value& target,
                        const Value& pageType) {
  platform::HostPage::Request request;
  request.url = pageOf(link, pageType);
  request.method = "POST";
  request.body = platform::encodeVariables(platform::variablesOf(fields));
  platform::HostPage::current().navigate(request, textOf(target));
}

void WebLink::PHPEval(const Value& post, const Value& get, const Value& header, const Value& link,
                      const Value& pageType) {
  platform::HostPage::Request request;
  // Only the link "bridge" gets the folder put before it, giving "/tAvO/Annex/bridge.php" after
  // Link_tAvO. Another link is joined with no separator, so it must bring its own slash.
  request.url =
      Link_tAvO + (textOf(link) == "bridge" ? "/tAvO/Annex/" : "") + pageOf(link, pageType);
  if (!get.isNothing()) {
    // Keys and values are encoded: none of them can add pairs or end the query.
    std::vector<std::string> pairs;
    for (const auto& [key, value] : platform::variablesOf(get))
      pairs.push_back(platform::percentEncode(key) + "=" + platform::percentEncode(value));
    request.url += "?" + utf8::join(pairs, "&");
  }
  // One header at most: Type is its name and Appli its value.
  if (!header.isNothing())
    request.headers.emplace_back(textOf(readMember(header, "Type")),
                                 textOf(readMember(header, "Appli")));
  // A record is encoded as form variables, while another value is sent as the text it already is.
  // Without a post value the request keeps its default method.
  if (!post.isNothing()) {
    request.method = "POST";
    request.body =
        isPlainRecord(post) ? platform::encodeVariables(platform::variablesOf(post)) : textOf(post);
  }
  platform::HostPage::current().navigate(request, "_blank");
}

// ---- operations of the bridge page ----

void WebLink::sendOperation(const std::string& operation, RecordPtr parameters, const Value& reply,
                            const Value& error, const Value& options) {
  // Operation goes in first and the parameters are copied after it, so a parameter must not use
  // that name. The pointer given must not be null.
  auto fields = makeRecord({{"Operation", Value(operation)}});
  parameters->map().forEach([&](const std::string& k, const Value& v) { fields->put(k, v); });
  Value settings = Value::null();
  // Only DBData passes from the options to PHPSend. A fonctionEnd or loadControl given to a
  // database operation goes no further than here.
  if (const Value login = readMember(options, "DBData"); !login.isNothing())
    settings = Value(makeRecord({{"DBData", login}}));
  PHPSend("", Value(fields), reply, error, "php", settings);
}

void WebLink::PHPUploadXML(const Value& name, const Value& folder, const Value& content,
                           const Value& reply, const Value& error) {
  // Files go to the upload folder whatever the folder given.
  (void)folder;
  sendOperation("UploadXML",
                makeRecord({{"Fichier", Value(textOf(name))},
                            {"Dossier", Value(LinkFrom_tAvO)},
                            {"Contenu", Value(textOf(content))}}),
                reply, error, Value::null());
}

void WebLink::PHPUploadXMLObject(const Value& object, const Value& name, const Value& folder,
                                 const Value& reply, const Value& error) {
  PHPUploadXML(name, folder, Value(PHPPrecom_XMLObject(object)), reply, error);
}

// Sends a list of changes and leaves the page to apply them, without loading the file here.
// PHPChangeXMLHere is the counterpart that edits locally and uploads the whole result.
void WebLink::PHPChangeXML(const Value& name, const Value& folder, const Value& changes,
                           const Value& reply, const Value& error) {
  std::string where = Link_PHPwivEToRoot;
  if (!textOf(folder).empty()) where += "/" + textOf(folder);
  auto list = std::make_shared<List>();
  // The keys of the changes are dropped and only their order is kept. Chemin and Valeur are sent
  // as text, and Modification is added only when it has a value.
  for (const auto& [key, change] : entriesOf(changes)) {
    auto entry = makeRecord({{"Chemin", Value(textOf(readMember(change, "Chemin")))},
                             {"Valeur", Value(textOf(readMember(change, "Valeur")))}});
    if (const Value kind = readMember(change, "Modification"); !kind.isNothing())
      entry->put("Modification", Value(textOf(kind)));
    list->push(Value(entry));
  }
  sendOperation("ChangeXML",
                makeRecord({{"Fichier", Value(textOf(name))},
                            {"Dossier", Value(where)},
                            {"Modifications", Value(platform::Json::stringify(Value(list)))}}),
                reply, error, Value::null());
}

void WebLink::PHPChangeXMLHere(const Value& name, const Value& folder, const Value& changes,
                               const Value& reply, const Value& error, const Value& before) {
  // The loader lives until its load has answered.
  auto paper = PaperTools::create();
  std::weak_ptr<WebLink> self = weakSelf();
  auto loaded = platform::Function::make(
      [self, paper, name, folder, changes, reply, error, before](const Args& a) {
        auto web = self.lock();
        if (!web) return Value();
        const Value object = arg(a, 0);
        // The order matters: before runs on the file as loaded, the changes then alter the object
        // in place, and the upload serializes it last. Uploading earlier would send the old
        // content.
        web->Launch(before);
        web->TotalChangeObject(object, changes);
        web->PHPUploadXMLObject(object, name, folder, reply, error);
        return Value();
      },
      0, -1);
  auto failed = platform::Function::make(
      [self, paper, error](const Args&) {
        if (auto web = self.lock()) web->Launch(error);
        return Value();
      },
      0, -1);
  paper->XMLLoad(
      name, Value(makeRecord({{"fonction", Value(loaded)}, {"fonctionError", Value(failed)}})));
}

void WebLink::PHPCheckDB(const Value& base, const Value& table, const Value& columns,
                         const Value& reply, const Value& error, const Value& options) {
  auto asked = std::make_shared<Record>();
  // A column may be named without settings: {Nom: true} is sent as {Nom: {}}, so the page receives
  // a record for each column.
  for (const auto& [column, settings] : entriesOf(columns))
    asked->put(column, isPlainRecord(settings) ? settings : Value(std::make_shared<Record>()));
  std::weak_ptr<WebLink> self = weakSelf();
  auto parse = platform::Function::make(
      [self, reply](const Args& a) {
        if (auto web = self.lock())
          web->Launch(reply, Value(makeList({true})),
                      Value(makeList({Value(web->DBColumns(arg(a, 0)))})));
        return Value();
      },
      0, 1);
  sendOperation("CheckDB", tableParameters(base, table, "Colonnes", Value(asked)), Value(parse),
                error, options);
}

void WebLink::PHPInsertDB(const Value& base, const Value& table, const Value& rows,
                          const Value& reply, const Value& error, const Value& options) {
  auto list = std::make_shared<List>();
  // A single row may be given without a list around it. A row {Nom: "Ann Lee"} is sent as [{"Nom":
  // "AnnooSPACEooLee"}] with the default table; column names are not converted.
  for (const Value& row : isPlainRecord(rows) ? std::vector<Value>{rows} : itemsOf(rows)) {
    auto entry = std::make_shared<Record>();
    for (const auto& [column, value] : entriesOf(row)) entry->put(column, Value(DBTokens(value)));
    list->push(Value(entry));
  }
  sendOperation("InsertDB", tableParameters(base, table, "Lignes", Value(list)), reply, error,
                options);
}

void WebLink::PHPDeleteDB(const Value& base, const Value& table, const Value& conditions,
                          const Value& reply, const Value& error, const Value& options) {
  auto where = std::make_shared<Record>();
  // Spaces in column names are converted here too, with a fixed token that does not follow changes
  // to DBCharacterList. The values do follow it.
  for (const auto& [column, value] : entriesOf(conditions))
    where->put(utf8::replaceAll(column, " ", "ooSPACEoo"), Value(DBTokens(value)));
  sendOperation("DeleteDB", tableParameters(base, table, "Conditions", Value(where)), reply, error,
                options);
}

void WebLink::PHPUploadDB(const Value& base, const Value& table, const Value& updates,
                          const Value& reply, const Value& error, const Value& options) {
  auto changes = std::make_shared<Record>();
  // Each update keeps its key and carries a Valeur and the Elements to write, both converted to
  // tokens. Names of columns inside Elements are sent unchanged.
  for (const auto& [key, update] : entriesOf(updates)) {
    auto elements = std::make_shared<Record>();
    for (const auto& [column, value] : entriesOf(readMember(update, "Elements")))
      elements->put(column, Value(DBTokens(value)));
    changes->put(key, Value(makeRecord({{"Valeur", Value(DBTokens(readMember(update, "Valeur")))},
                                        {"Elements", Value(elements)}})));
  }
  sendOperation("UploadDB", tableParameters(base, table, "MisesAJour", Value(changes)), reply,
                error, options);
}

}  // namespace kaLIpe
