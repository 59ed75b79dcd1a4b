// Paths: dotted paths from the root to display elements, and paths through records.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Turns either form of path into a list of names. A text is cut at its dots, so "a.b.c" gives
// three names; an item of an array is taken whole, even with a dot in it.
std::vector<std::string> namesOf(const Value& path) {
  std::vector<std::string> names;
  if (isKind(path, "Array")) {
    for (const Value& v : itemsOf(path)) names.push_back(textOf(v));
    return names;
  }
  return utf8::split(textOf(path), ".");
}

}  // namespace

void MiscTools::registerPathOperations(Table& t) {
  t.add("StringToElement", 1, 4, [](MiscTools& m, const Args& a) {
    return m.StringToElement(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, true), opt(a, 3, ""));
  });
  t.add("ArrayToElement", 1, 3, [](MiscTools& m, const Args& a) {
    return m.ArrayToElement(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, true));
  });
  t.add("StringToKey", 2, 3, [](MiscTools& m, const Args& a) {
    return m.StringToKey(arg(a, 0), arg(a, 1), opt(a, 2, true));
  });
}

// Rewrites the separator to dots, cuts the path into names and leaves the search to
// ArrayToElement.
Value MiscTools::StringToElement(const Value& path, const Value& root, const Value& report,
                                 const Value& separator) {
  Value reporting = report;
  std::string sep = textOf(separator);
  // A text in the third place is the separator: it replaces the fourth argument and turns
  // reporting on. ("a/b", root, "/") searches a, then b.
  if (report.isText()) {
    sep = report.asText();
    reporting = true;
  }
  std::string p = textOf(path);
  // An empty separator is skipped. Dots already in the path still cut it, so "a.b/c" with "/" has
  // three steps.
  if (!sep.empty()) p = utf8::replaceAll(p, sep, ".");
  auto names = std::make_shared<List>();
  for (auto& n : utf8::split(p, ".")) names->push(Value(std::move(n)));
  return ArrayToElement(Value(names), root, reporting);
}

// Without a root the search starts at RootLink. If that is nothing too, the error is traced
// whatever report says, and the result is null.
Value MiscTools::ArrayToElement(const Value& names, const Value& root, const Value& report) {
  const Value start = root.isNothing() ? RootLink.value() : root;
  if (start.isNothing()) {
    TraceError(edition_.classWord, "ElementToArray",
               Value(platform::makeList(
                   {Value("Vous ne pouvez pas faire un appel de recherche sans indiquer la racine "
                          "( Second argument )"),
                    Value("si le script n'a pas établie sa connexion avec RootLink.")})));
    return Value::null();
  }
  return followNames(names, start, report);
}

// Reads one member per name, each from the result of the one before. The first read that fails
// ends the walk with null.
Value MiscTools::followNames(const Value& names, const Value& start, const Value& report) {
  const std::vector<std::string> steps = namesOf(names);
  // Joined ahead of the walk because both error messages quote the whole path, not just the part
  // reached.
  const std::string joined = utf8::join(steps, ".");
  Value cursor = start;
  for (const std::string& step : steps) {
    bool failed = false;
    Value next = readMember(cursor, step, &failed);
    if (failed) {
      if (report.toBool())
        TraceError(
            edition_.classWord, "Array2Element",
            Value(platform::makeList({Value("L'élément " + joined + " n'existe pas."),
                                      Value("Le pointeur s'est stoppé à " + step +
                                            " sur la racine initiale " + start.toText() + ".")})));
      return Value::null();
    }
    cursor = std::move(next);
  }
  // No read failed, yet the value at the end is nothing. It is reported if asked and returned as
  // it is, not turned into null.
  if (cursor.isNothing() && report.toBool())
    TraceError(edition_.classWord, "Array2Element",
               Value(platform::makeList(
                   {Value("L'élément " + joined + " n'existe pas."),
                    Value("La Racine n'a pas été trouvée, elle est null ou indéfinie.")})));
  return cursor;
}

// Follows a path through a record and stops at the first member that is nothing. A failed search
// gives undefined when silent but an empty text when reported, so callers must test for the form
// that matches their report argument.
Value MiscTools::StringToKey(const Value& path, const Value& element, const Value& report) {
  // An empty path names the element itself.
  if (path.isEmpty()) return element;
  const std::vector<std::string> names = namesOf(path);
  Value cursor = element;
  for (const std::string& name : names) {
    cursor = readMember(cursor, name);
    if (!cursor.isNothing()) continue;
    if (!report.toBool()) return Value();
    TraceError(edition_.classWord, "GetChemin",
               Value("Le chemin d'accés : \"" + utf8::join(names, ",") + "\" est introuvable sur " +
                     element.toText()));
    return "";
  }
  return cursor;
}

}  // namespace kaLIpe
