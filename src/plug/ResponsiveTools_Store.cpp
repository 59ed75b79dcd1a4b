// The design store: design files loaded under names, a further file merged into a loaded
// design, the current design, and the lookup of a clip's entry.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"

namespace plug {

using kaLIpe::opt;
using kaLIpe::readMember;
using platform::arg;
using platform::Args;
using platform::DisplayObject;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

bool isTextField(const Value& v) {
  return v.ptr<platform::TextField>() != nullptr;
}

// Display objects give their own name; for other values the "name" member is read.
std::string instanceName(const Value& clip) {
  if (auto* d = clip.ptr<DisplayObject>()) return d->name();
  return readMember(clip, "name").toText();
}

}  // namespace

// The two "_load" operations must keep exactly these names: setDesign and addDesign reach them by
// name through selfFunction when a file has arrived. Where a design name is left out, "design" is
// used.
void ResponsiveTools::registerStoreOperations(Table& t) {
  t.add("setDesign", 1, 4, [](ResponsiveTools& r, const Args& a) {
    r.setDesign(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, Value::null()), opt(a, 3, "design"));
    return Value();
  });
  t.add("setDesign_load", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.setDesign_load(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, "design"));
    return Value();
  });
  t.add("addDesign", 1, 4, [](ResponsiveTools& r, const Args& a) {
    r.addDesign(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, Value::null()), opt(a, 3, "design"));
    return Value();
  });
  t.add("addDesign_load", 1, 3, [](ResponsiveTools& r, const Args& a) {
    r.addDesign_load(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, "design"));
    return Value();
  });
  t.add("defineDesign", 0, 1, [](ResponsiveTools& r, const Args& a) {
    r.defineDesign(opt(a, 0, "design"));
    return Value();
  });
  t.add("getDesignById", 1, 3, [](ResponsiveTools& r, const Args& a) {
    return r.getDesignById(arg(a, 0), opt(a, 1, ""), opt(a, 2, true));
  });
  t.add("getLink", 1, 1,
        [](ResponsiveTools& r, const Args& a) { return Value(r.getLink(arg(a, 0))); });
  t.add("testDesign", 0, 2, [](ResponsiveTools& r, const Args& a) {
    r.testDesign(opt(a, 0, Value::null()), opt(a, 1, false));
    return Value();
  });
}

// Wraps an operation of this engine as a function value that can be handed to a loader. The
// operation is looked up by name when the call comes, and the weak pointer makes a late call
// return an empty value once the engine is gone.
Value ResponsiveTools::selfFunction(std::string_view name) const {
  std::weak_ptr<const platform::Object> self = weak_from_this();
  std::string operation(name);
  return Value(platform::Function::make(
      [self, operation](const Args& a) {
        auto engine = std::const_pointer_cast<platform::Object>(self.lock());
        return engine ? engine->callMethod(operation, a) : Value();
      },
      0, -1, operation));
}

void ResponsiveTools::setDesign(const Value& link, const Value& callback,
                                const Value& errorCallback, const Value& name) {
  // Arguments holds just the callback and the name, while setDesign_load takes the data first, so
  // the loaded data has to be placed before them.
  auto end = platform::makeRecord({{"Fonction", selfFunction("setDesign_load")},
                                   {"Arguments", platform::makeList({callback, name})}});
  XMLLoad(link,
          Value(platform::makeRecord({{"fonctionEnd", end}, {"fonctionError", errorCallback}})));
}

void ResponsiveTools::setDesign_load(const Value& data, const Value& callback, const Value& name) {
  allDesigns->put(name.toText(), data);
  // Only the first design loaded becomes current by itself. Later ones are stored under their
  // names and wait for defineDesign.
  if (design.isNothing()) design = data;
  Launch(callback);
}

void ResponsiveTools::addDesign(const Value& link, const Value& callback,
                                const Value& errorCallback, const Value& name) {
  // Checked before anything is fetched: an unknown name is reported and neither callback is
  // launched.
  if (!allDesigns->contains(name.toText())) {
    TraceError("ResponsiveTools", "addDesign",
               Value("Le design nommé « " + name.toText() + " » n'existe pas."));
    return;
  }
  auto end = platform::makeRecord({{"Fonction", selfFunction("addDesign_load")},
                                   {"Arguments", platform::makeList({callback, name})}});
  XMLLoad(link,
          Value(platform::makeRecord({{"fonctionEnd", end}, {"fonctionError", errorCallback}})));
}

// Merges into the stored design by walking its own entries, so an entry found only in the added
// data is not taken over. The callback is launched even when there was nothing to merge.
void ResponsiveTools::addDesign_load(const Value& data, const Value& callback, const Value& name) {
  auto* stored = allDesigns->at(name.toText()).ptr<Record>();
  auto* added = data.ptr<Record>();
  if (stored && added) {
    for (const std::string& key : stored->keys()) {
      if (!entry::isSubEntryKey(key)) continue;
      auto* old = stored->at(key).ptr<Record>();
      auto* fresh = added->at(key).ptr<Record>();
      if (!old || !fresh) continue;
      fresh->map().forEach([&](const std::string& member, const Value& v) {
        // Parameters are merged one by one, other members are replaced whole. Stored x = 1, y = 2
        // with an added x = 5 gives x = 5, y = 2.
        if (member == "Parametres") {
          Record& attributes = entry::ensureParameters(*old);
          if (auto* given = v.ptr<Record>())
            given->map().forEach([&](const std::string& attribute, const Value& a) {
              attributes.put(attribute, a);
            });
        } else {
          old->put(member, v);
        }
      });
    }
  }
  Launch(callback);
}

void ResponsiveTools::defineDesign(const Value& name) {
  const Value found = allDesigns->at(name.toText());
  // An unknown name leaves the current design in place, without a report.
  if (!found.isNothing()) design = found;
}

// With an id, the entry is read from the current design and, unless get is false, remembered on
// the clip. Without one, the entry remembered by such a call is returned. A current design is
// required in both cases, and each failure is reported and gives null.
Value ResponsiveTools::getDesignById(const Value& clip, const Value& id, const Value& get) {
  auto* current = design.ptr<Record>();
  if (!current) {
    TraceError("ResponsiveTools", "getDesignByID", Value("Aucun Design n'a été chargé"));
    return Value::null();
  }
  const std::string key = id.isNothing() ? "" : id.toText();
  const bool field = isTextField(clip);
  // Text fields are kept out of this branch because no entry is ever recorded on them here; they
  // always go through the lookup by key.
  if (key.empty() && !field) {
    const Value recorded = readMember(clip, "ResponsiveDesign");
    if (recorded.isObject()) return recorded;
    TraceError("ResponsiveTools", "getDesignByID",
               Value("L'élément nommé « " + instanceName(clip) + " » de type " + clip.toText() +
                     " ne possède pas encore de Design implémenté."));
    return Value::null();
  }
  // The id is used as written, without the lowering and underscore removal of designKey.
  const Value found = current->at(key);
  if (!found.isObject()) {
    TraceError("ResponsiveTools", "getDesignByID",
               Value("Le Design nommé « " + key + " » est introuvable."));
    return Value::null();
  }
  if (get.toBool() && !field) kaLIpe::writeMember(clip, "ResponsiveDesign", found);
  return found;
}

// A slash is put between the two parts: root "assets" and link "a.png" give "assets/a.png". With
// an empty root the link is returned unchanged.
std::string ResponsiveTools::getLink(const Value& link) {
  return pathRoot.empty() ? link.toText() : pathRoot + "/" + link.toText();
}

// Turns an instance name into the form used to look up entries: "Mon_Titre" becomes "montitre".
// Names differing only in case or underscores therefore share one entry.
std::string ResponsiveTools::designKey(std::string_view instanceName) {
  return kaLIpe::utf8::lower(kaLIpe::utf8::replaceAll(instanceName, "_", ""));
}

// Finds the entry for a clip from its name alone and, unlike getDesignById, reports nothing and
// records nothing. The key is written only on success, and the caller may pass null for it.
Value ResponsiveTools::matchingEntry(const DisplayObject& clip, std::string* key) const {
  auto* current = design.ptr<Record>();
  if (!current) return Value::null();
  std::string k = designKey(clip.name());
  const Value* found = current->map().find(k);
  if (!found || !found->isObject() || !entry::isSubEntryKey(k)) return Value::null();
  const std::string parent = entry::text(entry::parameters(*found), "parent");
  // An entry naming a parent applies only to clips directly inside a parent of that exact name;
  // this comparison does not go through designKey.
  if (!parent.empty() && (!clip.parent() || clip.parent()->name() != parent)) return Value::null();
  if (key) *key = std::move(k);
  return *found;
}

// Without a subject, it calls itself for each sub-entry key of the current design. Otherwise it
// traces one entry, or says that there is none.
void ResponsiveTools::testDesign(const Value& subject, const Value& details) {
  if (subject.isNothing()) {
    if (auto* current = design.ptr<Record>())
      for (const std::string& key : current->keys())
        if (entry::isSubEntryKey(key)) testDesign(Value(key), details);
    return;
  }
  const bool byText = subject.isText();
  const std::string name = byText ? subject.asText() : instanceName(subject);
  // A text is already taken as a key, while a clip's name must first be converted.
  const std::string key = byText ? name : designKey(name);
  Trace(Value("TEST DESIGN : Design pour « " + name + " ».\r"));
  const Value found = design.isObject() ? readMember(design, key) : Value();
  if (!found.isObject()) {
    Trace(Value("Il n'y a aucun design au nom de « " + key + " »."));
  } else {
    const Record* attributes = entry::parameters(found);
    const std::string info = entry::text(attributes, "info");
    if (!info.empty()) Trace(Value(info + "\r"));
    // A text subject always gets the full listing, so the run over the whole design is detailed
    // whatever the flag says. The flag matters only for clips.
    if (byText || details.toBool()) {
      if (attributes) TraceXMLObject(found.ptr<Record>()->at("Parametres"), "\t", false);
      found.ptr<Record>()->map().forEach([&](const std::string& member, const Value& v) {
        if (!entry::isSubEntryKey(member)) return;
        Trace(Value(""));
        Trace(Value("—————— - " + member));
        TraceXMLObject(v, "\t", false);
      });
    }
  }
  Tr();
}

}  // namespace plug
