// Display elements: the ordered teardown that also releases what the toolkit and its
// services hung on an element, and the emptying of a container.
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakLink.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Value;

namespace {

// Calls a member operation; a failure inside it is ignored.
void callQuietly(const Value& holder, std::string_view name, const Args& args) {
  try {
    holder.callMethod(name, args);
  } catch (const platform::ScriptError&) {
  }
}

}  // namespace

void MiscTools::registerDestructionOperations(Table& t) {
  t.add("DestroyElement", 1, 3, [](MiscTools& m, const Args& a) {
    m.DestroyElement(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, true));
    return Value();
  });
  t.add("CleanElement", 1, 1,
        [](MiscTools& m, const Args& a) { return m.CleanElement(arg(a, 0)); });
}

// The element is given directly, or as the text of a member's name on parent; by name, both the
// leave function and the fade are skipped. The order of the teardown matters: children, events and
// toolkit objects go first, then the element leaves the display list, then its links and the
// parent's member are released. Its own members are set to null last, because the earlier steps
// still read "name", "LinkIn" and the other links from them.
void MiscTools::DestroyElement(const Value& element, const Value& parent, const Value& report) {
  Value target = element;
  const bool byName = element.isText();
  if (byName) {
    // A name stands for the parent's member of that name.
    if (parent.isNothing()) return;
    target = readMember(parent, element.asText());
  }
  // Anything that is no display object, or that takes no members, ends the call here without a
  // report; this also covers a name that led to nothing usable.
  if (!displayOf(target) || !carriesMembers(target)) return;
  if (!byName) {
    const Value onLeave = readMember(target, "FonctionDisparition");
    if (!onLeave.isNothing()) Launch(onLeave);
    const Value fade = readMember(target, "Disparition");
    // A number in "Disparition" means the waiting is over and the teardown may go on. With the
    // value true, this call writes 1 + 1 = 2 and returns, leaving the element whole; the next call
    // finds the number 2 and tears it down.
    if (fade.toBool() && !fade.isNumber()) {
      if (fade.isText()) {
        // The fade ends by calling DestroyElement again, which then tears down.
        writeMember(target, "Disparition", 1);
        // The member must already hold a number when Disappear starts: with the text still in it,
        // the closing call would begin the fade again.
        Disappear(target, fade);
      } else {
        writeMember(target, "Disparition", fade.toNumber() + 1);
      }
      return;
    }
  }
  const bool loud = report.toBool();
  destroyChildren(target);
  RemoveEvents(target);
  TotalStop(target);
  releaseToolkitObjects(target);
  // Read before the removal below, because an element taken off the display list has no display
  // parent left to give.
  const Value from = parent.isNothing() ? parentOf(target) : parent;
  if (auto* d = displayOf(target); d->parent()) d->parent()->removeChild(d);
  releaseLinks(target, loud);
  clearParentMember(target, from, loud);
  for (const std::string& k : keysOf(target)) writeMember(target, k, Value::null());
}

// Answers how many children really left. A child whose fade postpones its teardown keeps its place
// and is stepped over: with three children of which the second has "Disparition" true, index 0 is
// used twice, the second child moves it to 1, the third goes, and the answer is 2.
double MiscTools::CleanElement(const Value& container) {
  double removed = 0;
  for (int i = 0; i < childCount(container);) {
    const int before = childCount(container);
    DestroyElement(childAt(container, i));
    if (childCount(container) < before)
      ++removed;
    else
      ++i;
  }
  return removed;
}

void MiscTools::destroyChildren(const Value& element) {
  // Every child is visited once: when a teardown took the child away, the next one has
  // come to its index.
  for (int i = 0; i < childCount(element);) {
    const int before = childCount(element);
    // Report is passed as false down the whole subtree, whatever the outer call asked for, and no
    // parent is given, so each child looks up its own.
    DestroyElement(childAt(element, i), Value::null(), false);
    if (childCount(element) >= before) ++i;
  }
}

// The entries of kaLIpeScriptList, taken as text, are the member names to look for. Only an object
// stored on the element itself is released, and one whose "Protection" is true survives this step
// with its registrations.
void MiscTools::releaseToolkitObjects(const Value& element) {
  for (const Value& word : kaLIpeScriptList->items()) {
    const std::string name = word.toText();
    if (!hasOwnKey(element, name)) continue;
    const Value hung = readMember(element, name);
    if (!hung.isObject() || readMember(hung, "Protection").toBool()) continue;
    // The registrations kept on that toolkit object go with it.
    if (carriesMembers(hung)) RemoveEvents(hung);
    writeMember(element, name, Value::null());
  }
}

void MiscTools::releaseLinks(const Value& element, bool report) {
  if (edition_.pictureHolders) {
    const Value loader = readMember(element, "bitmapByFile");
    if (loader.isObject()) callQuietly(loader, "unload", {});
    const Value entry = readMember(element, "kaLIpeBitmapsData");
    if (auto* holders = readMember(entry, "elements").ptr<List>()) {
      auto& items = holders->items();
      // The list of holders belongs to the picture entry, so only this element is taken out,
      // compared by identity; other elements listed there stay.
      std::erase_if(items, [&](const Value& v) { return v.object() == element.object(); });
    }
  }
  // "LinkIn" holds either one element or a plain object that gathers several. An element is an
  // object with members too, so the display check has to decide whether the value itself or each
  // of its members is destroyed.
  const Value linked = readMember(element, "LinkIn");
  if (linked.isObject() && !displayOf(linked)) {
    for (const std::string& k : keysOf(linked)) DestroyElement(readMember(linked, k));
  } else if (!linked.isNothing()) {
    DestroyElement(linked);
  }

  if (textOf(readMember(element, "kaLIpeType")) == "Video")
    callQuietly(element, edition_.videoStop, {});
  // Bodies in the hit module and key events in the keyboard module, removed through the
  // toolkit's links to them, or a warning (naming the toolkit class) when the link was
  // never given.
  const std::string& toolkit = edition_.classWord;
  auto unlink = [&](const char* member, const Value& link, const char* operation,
                    std::vector<std::string> warning) {
    const Value held = readMember(element, member);
    if (held.isNothing()) return;
    if (link.isNothing()) {
      auto lines = std::make_shared<List>();
      for (std::string& line : warning) lines->push(Value(std::move(line)));
      TraceError(toolkit, "DestroyElement", Value(lines), report);
      return;
    }
    // The keyboard member may hold several events, each removed by its own call, while the hit
    // member is passed on whole. A list of two items gives two RemoveKeyEvent calls, but would be
    // a single argument for RemoveBody.
    const bool each = std::string_view(member) == "Link2KeyboardPort";
    for (const Value& item : each ? itemsOf(CapsuleArray(held)) : std::vector<Value>{held})
      callQuietly(link, operation, {item});
  };
  unlink(
      "Link2HitProcess", HitLink, "RemoveBody",
      {"Attention! Des éléments reliés au HitProcess sont détruits par le DestroyElement sans",
       "que le HitLink n'ai été donné en liaison à la " + toolkit + ".",
       "Vous devez donner le lien vers le HitLink à la " + toolkit + " ou il risque d'y avoir un",
       "calcul exponentiel du côté du HitProcess."});
  unlink("Link2KeyboardPort", KeyboardLink, "RemoveKeyEvent",
         {"Attention! Des éléments reliés au KeyboardPort sont détruits par le DestroyElement "
          "sans",
          "que le KeyboardLink n'ai été donné en liaison à la " + toolkit + ".",
          "Vous devez donner le lien vers le KeyboardLink à la " + toolkit +
              " ou le appels de touches",
          "continueront à être calculer et utiliseront de la ressource."});
  // The element carries its link to the camera itself, so no toolkit link is needed and no warning
  // can arise here.
  const Value camera = readMember(element, "Link2DeepCamera");
  if (camera.isObject()) callQuietly(camera, "RemoveActor", {element});
}

// Sets to null the parent's member that bears the element's name, so that the parent no longer
// holds the element. The given parent is tried first, then the element's own parent if the first
// cannot be read, then the original parent.
void MiscTools::clearParentMember(const Value& element, const Value& parent, bool report) {
  const std::string name = textOf(readMember(element, "name"));
  // A name such as "instance12" counts as unnamed. This changes only the wording of the messages;
  // the lookups below still use the name.
  const bool unnamed = utf8::contains(name, "instance");
  const std::string second =
      unnamed ? "L'élément ne porte pas de nom et ne peut donc être trouvé sur son parent pour "
                "être correctement nettoyé."
              : "L'élément n'a pas été trouvé sur son parent, par conséquent, il n'a pas été "
                "passé à null et risque d'empeuser le programme.";
  auto fail = [&](const std::string& first) {
    TraceError(edition_.classWord, "DestroyElement",
               Value(platform::makeList({Value(first), Value(second)})), report);
  };
  const std::string parentName = textOf(readMember(parent, "name"));
  bool failed = false;
  // The failed flag separates a parent that cannot be read from one that simply has no such
  // member; only the first case leads to the element's own parent.
  Value held = readMember(parent, name, &failed);
  if (failed) {
    // The parent cannot be read: the element's own parent is tried.
    const Value own = parentOf(element);
    held = readMember(own, name, &failed);
    if (failed) {
      fail(unnamed ? "DestroyElement totale de l'élément sur «" + parentName + "» compromise."
                   : "DestroyElement totale de l'élément «" + name + "» compromise.");
      return;
    }
    if (!held.isNothing()) {
      writeMember(own, name, Value::null());
      return;
    }
  } else if (!held.isNothing()) {
    writeMember(parent, name, Value::null());
    return;
  }
  // Reached when the parent that was read has no such member. The original parent is kept behind a
  // WeakLink, so it has to be unwrapped, and it may be gone by now.
  const Value original = edition_.originalParent
                             ? WeakLink::unwrap(readMember(element, "OriginalParent"))
                             : Value::null();
  if (!original.isNothing()) {
    writeMember(original, name, Value::null());
    return;
  }
  fail(unnamed
           ? "DestroyElement totale de l'enfant «" + name + "» sur «" + parentName + "» compromise."
           : "DestroyElement totale de l'élément «" + name + "» compromise.");
}

}  // namespace kaLIpe
