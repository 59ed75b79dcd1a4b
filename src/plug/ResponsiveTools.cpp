// The engine's class table, construction, and the utility operations where it differs from
// the toolkit: its linking traces, OneIsKey and the XML object trace without contents.
#include "plug/ResponsiveTools.h"

#include "kaLIpe/Global/Fields.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace plug {

using kaLIpe::opt;
using kaLIpe::readMember;
using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

// The table is filled on the first call and shared by later ones. It names the toolkit's table as
// its parent, so only what the engine adds or changes is registered here.
const platform::ClassInfo& ResponsiveTools::staticClassInfo() {
  static platform::ClassInfo info("ResponsiveTools", &MiscTools::staticClassInfo(), "plug");
  // A static initializer runs once, even when several threads call first, and after `info` above
  // it is constructed. Registering outside it would repeat on each call.
  static const bool built = [] {
    registerFields(info);
    Table t(info);
    registerUtilityOperations(t);
    registerXmlLoading(t);
    registerPictureLoading(t);
    registerStoreOperations(t);
    registerGeometryOperations(t);
    registerLayoutOperations(t);
    registerDriverOperations(t);
    return true;
  }();
  (void)built;
  return info;
}

void ResponsiveTools::registerFields(platform::ClassInfo& info) {
  namespace fields = kaLIpe::fields;
  using R = ResponsiveTools;
  fields::value<R>(info, "design", &R::design);
  fields::object<R>(info, "allDesigns", &R::allDesigns);
  // The getter builds a new record each time, so changing a member of the returned record leaves
  // the engine's screen as it was. Assigning a record to the property sets both numbers.
  info.property(
      "screen",
      [](platform::Object& o) {
        auto& r = static_cast<R&>(o);
        return Value(
            platform::makeRecord({{"width", r.screen.width}, {"height", r.screen.height}}));
      },
      [](platform::Object& o, const Value& v) {
        auto& r = static_cast<R&>(o);
        r.screen.width = readMember(v, "width").toNumber();
        r.screen.height = readMember(v, "height").toNumber();
      });
  info.property(
      "screenWidthDefault",
      [](platform::Object& o) { return Value(static_cast<R&>(o).screenWidthDefault); },
      [](platform::Object& o, const Value& v) {
        static_cast<R&>(o).screenWidthDefault = static_cast<int>(v.toInteger());
      });
  info.property(
      "screenHeightDefault",
      [](platform::Object& o) { return Value(static_cast<R&>(o).screenHeightDefault); },
      [](platform::Object& o, const Value& v) {
        static_cast<R&>(o).screenHeightDefault = static_cast<int>(v.toInteger());
      });
  fields::number<R>(info, "screenRatio", &R::screenRatio);
  info.property(
      "pathRoot", [](platform::Object& o) { return Value(static_cast<R&>(o).pathRoot); },
      [](platform::Object& o, const Value& v) { static_cast<R&>(o).pathRoot = v.toText(); });
  fields::flag<R>(info, "bitmapWait", &R::bitmapWait);
  fields::flag<R>(info, "isForced", &R::isForced);
  fields::value<R>(info, "functionEndLink", &R::functionEndLink);
  fields::object<R>(info, "functionEndGestion", &R::functionEndGestion);
  fields::object<R>(info, "listElement", &R::listElement);
  fields::object<R>(info, "listParametres", &R::listParametres);
  fields::value<R>(info, "PaperTools", &R::PaperTools);
  fields::value<R>(info, "FileProcess", &R::FileProcess);
  fields::weak<R>(info, "ScreenLink", &R::ScreenLink);
  fields::object<R>(info, "ExtensionList", &R::ExtensionList);
}

// The two numbers are the fewest and the most arguments accepted. The fallbacks given to `opt`
// repeat the defaults of the C++ declarations and must be kept equal to them.
void ResponsiveTools::registerUtilityOperations(Table& t) {
  t.add("Connexion", 0, 2, [](ResponsiveTools& r, const Args& a) {
    return Value(r.Connexion(opt(a, 0, Value::null()), opt(a, 1, true)));
  });
  t.add("OneIsKey", 2, 2,
        [](ResponsiveTools& r, const Args& a) { return Value(r.OneIsKey(arg(a, 0), arg(a, 1))); });
  t.add("TraceXMLObject", 1, 4, [](ResponsiveTools& r, const Args& a) {
    r.TraceXMLObject(arg(a, 0), opt(a, 1, "\t"), opt(a, 2, true), opt(a, 3, 0));
    return Value();
  });
}

// ---- construction ----

ResponsiveTools::ResponsiveTools()
    : functionEndGestion(platform::makeRecord({{"loadNumber", 0}})),
      listParametres(
          platform::makeRecord({{"size", platform::makeList({"size", "width", "height"})}})),
      ExtensionList(platform::makeRecord(
          {{"Bitmap", platform::makeList({"jpg", "png", "gif", "bmp", "jpeg"})}})) {}

ResponsiveTools::~ResponsiveTools() = default;

std::shared_ptr<ResponsiveTools> ResponsiveTools::create(const Value& scene,
                                                         const Value& theScreen) {
  auto r = std::make_shared<ResponsiveTools>();
  r->construct();
  // The order matters: linking comes first because the stage it finds is the fallback for
  // `ScreenLink`, and `ScreenLink` must be set before setScreenSize reads the size from it.
  r->Connexion(scene, true);
  r->ScreenLink = theScreen.isNothing() ? r->StageLink.value() : theScreen;
  r->setScreenSize();
  return r;
}

// The count lives in the `functionEndGestion` record, which starts with 0 and is also a public
// property, so a record assigned there brings its own count.
double ResponsiveTools::loadNumber() const {
  return functionEndGestion->at("loadNumber").toNumber();
}

// ---- utility differences ----

bool ResponsiveTools::Connexion(const Value& link, const Value& error) {
  const bool report = error.toBool();
  // A null link counts as readable and skips the first trace. An object is probed by reading both
  // members, where a ScriptError marks it unreadable; any other value, such as a text, is
  // unreadable from the start.
  bool readable = link.isNothing();
  if (link.isObject()) {
    try {
      link.asObject()->get("root");
      link.asObject()->get("stage");
      readable = true;
    } catch (const platform::ScriptError&) {
    }
  }
  if (!readable && report) {
    const Value kind = TypeOf(link);
    TraceError("ResponsiveTools", "Connexion",
               Value(platform::makeList(
                   {Value("L'élément transmis de type " + kaLIpe::textOf(kind) +
                          " ne convient pas pour récupérer root et stage."),
                    Value("Essayer plutôt de transmettre une instance quelconque d'un clip.")})));
  }
  // The toolkit's linking gets false for its error argument because the reporting is done here. It
  // runs even when the probe failed, and its answer alone is returned.
  const bool connected = MiscTools::Connexion(link, false);
  // This looks at the stage rather than at `connected`, and apart from the probe: a text passed
  // while no stage is known gives both traces, a null link only this one.
  if (StageLink.isNothing() && report)
    TraceError("ResponsiveTools", "Connexion",
               Value("Impossible de récupérer le stage ou le root depuis " + link.toText() + "."));
  return connected;
}

// Stops at the first key found. An empty list of keys gives false, as does a record that is not an
// object.
bool ResponsiveTools::OneIsKey(const Value& record, const Value& keys) {
  if (!record.isObject()) return false;
  for (const Value& key : kaLIpe::itemsOf(CapsuleArray(keys)))
    if (IsKey(record, key)) return true;
  return false;
}

namespace {

// A copy of the record's tree without the members that the XML object trace passes over.
Value withoutContents(const Value& value, std::vector<const platform::Object*>& open) {
  // A value that is not a Record is returned itself, so records held inside it keep their
  // `Contenu` and `info`. Records are copied, which leaves the traced original untouched.
  auto* record = value.ptr<Record>();
  if (!record) return value;
  // `open` holds the records on the path from the top to here, not all those visited. If A holds B
  // and B holds A, the copy of B refers to the original A, which ends the recursion.
  for (const auto* o : open)
    if (o == record) return value;  // a way back is left to the trace to tell
  open.push_back(record);
  auto copy = std::make_shared<Record>();
  // The recursion applies the same test at each depth, so nested records lose these members too.
  record->map().forEach([&](const std::string& key, const Value& v) {
    if (key == "Contenu" || key == "info") return;
    copy->put(key, withoutContents(v, open));
  });
  // Without this, a record standing under two sibling keys would be taken for a way back the
  // second time and appear with its contents.
  open.pop_back();
  return Value(copy);
}

}  // namespace

void ResponsiveTools::TraceXMLObject(const Value& record, const Value& tab, const Value& types,
                                     const Value& level) {
  // The path starts empty for each trace. The toolkit's TraceObject then prints the reduced copy,
  // with the other arguments passed on unchanged.
  std::vector<const platform::Object*> open;
  TraceObject(withoutContents(record, open), tab, types, level);
}

}  // namespace plug
