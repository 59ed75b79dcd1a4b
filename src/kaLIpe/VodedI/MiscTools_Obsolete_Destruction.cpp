// The former destruction of the legacy layer: Annihilation in its traced stages, over the
// element's children and linked elements on an explicit stack, and the two fade-outs that
// end in it. Each counts its use with the owner first, and the former operations it runs.
#include <algorithm>
#include <exception>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::makeList;
using platform::Value;

namespace {

// An element whose «Disparition» stays set counts one per Annihilation call. The report starts
// once the count passes this number, so a count that begins at 1 is reported on the 401st call.
constexpr int kDisparitionLimit = 400;

std::string rule(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "—";
  return out;
}

// Calls an operation of a framework module outside this system; its result and failures
// are not used.
void callModule(const Value& holder, std::string_view name, const Args& args) {
  try {
    holder.callMethod(name, args);
  } catch (const platform::ScriptError&) {
  }
}

// A missing or unreadable speed word takes the default, but 0 and negative numbers pass through
// for forwardSpeed to replace. «Taille» alone therefore shrinks by 2, the default annihilate
// gives, while «Taille 0» reaches DisparitionTaille as 0 and shrinks by 3, the default there.
double speedOr(const std::string& word, double byDefault) {
  const double n = platform::textToNumber(word);
  return word.empty() || std::isnan(n) ? byDefault : n;
}

// A fade speed that would never reach the end takes the default.
double forwardSpeed(const Value& given, double byDefault) {
  const double n = given.toNumber();
  return n > 0 ? n : byDefault;
}

// The frame loop of a fade-out, kept on the element under `member`: each frame it runs
// `stepOnce`, and once that says the fade is done the element is destroyed. Script failures
// in a step are ignored, as the frame goes on.
Value fadeLoop(MiscTools_Obsolete& layer, const Value& element, double speed, const char* member,
               bool (*stepOnce)(platform::Object& layer, const Value& element, double speed)) {
  // The element holds the record and the record holds the step, so a strong pointer here would
  // close a cycle and keep the element alive. Once the layer or the element is gone the step does
  // nothing.
  std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
  std::weak_ptr<platform::Object> weakElement = element.isObject() ? element.asObject() : nullptr;
  auto step = platform::Function::make(
      [weakLayer, weakElement, speed, stepOnce](const Args&) {
        auto l = weakLayer.lock();
        auto e = weakElement.lock();
        if (!l || !e) return Value();
        const Value el(e);
        try {
          if (stepOnce(*l, el, speed)) {
            // Must come before the call: annihilate does not destroy an element whose
            // «Disparition» is still set, and a fade started from there left the field at 1 or
            // more.
            writeMember(el, "Disparition", Value::null());
            l->callMethod("Annihilation", {el});
          }
        } catch (const platform::ScriptError&) {
        }
        return Value();
      },
      0, -1, "Boucle");
  const Value holder(platform::makeRecord({{"Vitesse", speed}, {"Boucle", Value(step)}}));
  writeMember(element, member, holder);
  return holder;
}

}  // namespace

void MiscTools_Obsolete::annihilate(const Value& target, const Value& parent, bool erreur,
                                    bool testing) {
  // The top frame advances by one stage step per turn of the loop. Pushing a child or a linked
  // element suspends the frame below it, which resumes in the stage it was left in once that work
  // is popped.
  enum class Stage { Start, Children, Links, Finish };
  // One frame per element under destruction: where it stands in its stages.
  struct Frame {
    Value element;
    Value parent;
    bool erreur;
    bool testing;
    bool child;  // a child of a walk: its failure is passed over
    Stage stage = Stage::Start;
    // Set only in the frame that put the element into annihilating_, so that pop takes out its own
    // mark and not that of an outer frame or call working on the same element.
    bool guarding = false;
    int index = 0;
    Value waitingFor;
    bool linked = false;
    std::vector<Value> links;
    std::size_t link = 0;
  };
  auto& copy = *copy_;
  auto name = [](const Value& v) { return textOf(readMember(v, "name")); };
  auto trace = [&copy](const Frame& f, const std::string& line) {
    if (f.testing) copy.Trace(Value(line));
  };
  auto stage = [&](const Frame& f, const char* title) {
    trace(f, name(f.element) + " : " + rule(4) + title);
  };
  // The set belongs to the layer, not to this call, so an Annihilation begun from a called
  // operation also sees the elements under way here. It keeps bare pointers: an element must not
  // be replaced in its frame while it is marked, or pop would erase the wrong one.
  auto underWay = [this](const Value& v) {
    const auto* o = v.object();
    return o && annihilating_.contains(o);
  };
  std::vector<Frame> stack;
  auto push = [&](Value element, Value from, bool report, bool test, bool child) {
    Frame f{};
    f.element = std::move(element);
    f.parent = std::move(from);
    f.erreur = report;
    f.testing = test;
    f.child = child;
    stack.push_back(std::move(f));
  };
  auto guard = [&](Frame& f) {
    annihilating_.insert(f.element.object());
    f.guarding = true;
  };
  auto pop = [&] {
    if (stack.back().guarding) annihilating_.erase(stack.back().element.object());
    stack.pop_back();
  };

  push(target, parent, erreur, testing, false);
  bool nested = false;
  while (!stack.empty()) {
    // This reference points into the vector, and push may move the storage. Every branch that
    // pushes or pops therefore leaves the switch at once, with what it still needs from the frame
    // saved beforehand.
    Frame& f = stack.back();
    try {
      switch (f.stage) {
        case Stage::Start: {
          if (nested) countUse("Annihilation");
          nested = true;
          if (f.testing) {
            copy.Trace(Value(rule(60)));
            copy.Trace(Value("Tentative d'annihilation sur " +
                             (f.element.isList() ? textForm(f.element) : textOf(f.element))));
          }
          // Nothing, or an element already under destruction (a loop of links): no more.
          if (f.element.isNothing() || underWay(f.element)) {
            pop();
            break;
          }
          // Marked before the launch below, so that if what it starts asks for this element's
          // Annihilation meanwhile, that call ends at its own Start stage.
          if (f.element.isObject()) guard(f);
          const Value onLeave = readMember(f.element, "FonctionDisparition");
          if (!onLeave.isNothing()) copy.Launch(onLeave);
          const Value fade = readMember(f.element, "Disparition");
          // A set «Disparition» puts the destruction off. With «Alpha 10» the first call starts
          // DisparitionAlpha at 10, sets the field to 0, counts it to 1 and leaves. Calls during
          // the fade count 2, 3 and so on; the last frame of the fade clears the field and calls
          // again, and that call gets past this block.
          if (fade.toBool()) {
            if (fade.isText()) {
              const auto words = utf8::split(fade.asText(), " ");
              const std::string kind = words.empty() ? "" : words[0];
              const std::string speed = words.size() > 1 ? words[1] : "";
              if (kind == "Alpha")
                callMethod("DisparitionAlpha", {f.element, speedOr(speed, 5)});
              else if (kind == "Taille")
                callMethod("DisparitionTaille", {f.element, speedOr(speed, 2)});
              writeMember(f.element, "Disparition", 0);
            }
            const double count = readMember(f.element, "Disparition").toNumber() + 1;
            writeMember(f.element, "Disparition", count);
            if (count > kDisparitionLimit)
              traceErreur("Annihilation",
                          Value("L'élément " + name(f.element) +
                                " ne peut pas être détruit car il contient une variable "
                                "«Disparition»."));
            pop();
            break;
          }
          stage(f, "CONVERSION");
          if (f.element.isText() && !f.parent.isNothing()) {
            const std::string text = f.element.asText();
            // A target given by name is looked up on the parent. The name is written back because
            // finishAnnihilation reads it to find and clear the parent's field: for «bouton» on a
            // panel, panel.bouton becomes the element and is later set to null there. The mark is
            // taken only after this, since the text itself is no object.
            f.element = readMember(f.parent, text);
            writeMember(f.element, "name", Value(text));
            if (underWay(f.element)) {
              pop();
              break;
            }
            if (f.element.isObject()) guard(f);
          }
          if (!f.element.isObject()) {
            pop();
            break;
          }
          stage(f, "PARCOURS");
          f.stage = Stage::Children;
          break;
        }
        case Stage::Children: {
          // The children from the first: one that left gives its index to the next, one
          // that stays (fading, or failed) is passed.
          if (!f.waitingFor.isNothing()) {
            // With children A, B, C at index 0: once A is removed B stands there, differs from A,
            // and is taken next at the same index. If B stays, the comparison matches and the
            // index moves to 1, where C stands.
            if (childAt(f.element, f.index).object() == f.waitingFor.object()) ++f.index;
            f.waitingFor = Value();
          }
          if (f.index < childCount(f.element)) {
            const Value child = childAt(f.element, f.index);
            f.waitingFor = child;
            trace(f, name(f.element) + " : Annihilation lancé pour l'enfant " + name(child));
            push(child, Value(), false, false, true);
            break;
          }
          stage(f, "RAFRAICHISSEMENT");
          trace(f, name(f.element) + " : RemoveAllEvents");
          // Needs the «EvenementsImplantes» list still on the element, so it has to run before
          // finishAnnihilation sets the fields to null.
          callMethod("RemoveAllEvents", {f.element});
          trace(f, name(f.element) + " : AbsolutStop");
          callMethod("AbsolutStop", {f.element});
          stage(f, "DESTRUCTION KAL1PE");
          for (const Value& word : kaLIpeScripts->items()) {
            const std::string script = textOf(word);
            const Value held = readMember(f.element, script);
            if (held.isNothing()) continue;
            trace(f, name(f.element) + " : Script " + script + " repéré");
            // A protected script keeps its listeners and is left in place by this loop; the final
            // cleaning still sets the element's field to null if keysOf lists it.
            if (readMember(held, "Protection").toBool()) continue;
            callMethod("RemoveAllEvents", {held});
            writeMember(f.element, script, Value::null());
            trace(f, name(f.element) + " : Script " + script + " détruit");
          }
          stage(f, "DISAFFICHAGE");
          // Read before the removal on the next line, after which the display no longer gives it;
          // finishAnnihilation needs the parent to clear its field.
          if (f.parent.isNothing()) f.parent = parentOf(f.element);
          if (auto* d = displayOf(f.element); d && d->parent()) d->parent()->removeChild(d);
          stage(f, "DESRUCTION DES LIENS");
          const Value linked = readMember(f.element, "LinkIn");
          if (!linked.isNothing()) {
            f.linked = true;
            trace(f, name(f.element) + " : LinkIn repéré");
            // A record or a list gives each of its values, anything else is one link. The values
            // are gathered now, so changes to «LinkIn» during the linked destructions do not
            // disturb the walk.
            if (isPlainRecord(linked) || linked.isList())
              for (const std::string& key : keysOf(linked))
                f.links.push_back(readMember(linked, key));
            else
              f.links.push_back(linked);
          }
          f.stage = Stage::Links;
          break;
        }
        case Stage::Links: {
          if (f.link < f.links.size()) {
            const Value next = f.links[f.link++];
            push(next, Value(), true, false, false);
            break;
          }
          if (f.linked) trace(f, name(f.element) + " : LinkIn détruit");
          f.stage = Stage::Finish;
          break;
        }
        case Stage::Finish: {
          finishAnnihilation(f.element, f.parent, f.erreur, f.testing);
          pop();
          break;
        }
      }
    } catch (const platform::ScriptError&) {
      // The failure ends this frame and those that wait on it, up to a child of a walk,
      // whose parent goes on; with none, it reaches the caller.
      bool passed = false;
      // If a linked element of child C fails, its frame and C's are popped, and C's parent resumes
      // with its next child. If a link of the first target fails, no child flag is met and the
      // error goes on. Going through pop also clears the marks, so the elements can be tried
      // again.
      while (!stack.empty() && !passed) {
        passed = stack.back().child;
        pop();
      }
      if (!passed) throw;
    }
  }
}

void MiscTools_Obsolete::finishAnnihilation(const Value& element, const Value& parent, bool erreur,
                                            bool testing) {
  auto& copy = *copy_;
  // Kept as a copy, because the cleaning below sets the element's own fields to null while the
  // traces still use the name.
  const std::string n = textOf(readMember(element, "name"));
  auto trace = [&](const std::string& line) {
    if (testing) copy.Trace(Value(n + " : " + line));
  };
  trace(rule(4) + "DESTRUCTION LINK KAL1PE");
  if (textOf(readMember(element, "kaLIpeType")) == "Video") callModule(element, "Stop", {});
  const Value hit = readMember(element, "Link2HitProcess");
  if (!hit.isNothing()) {
    trace("Lien HitLink repéré");
    if (!HitLink.isNothing()) {
      callModule(HitLink, "SupressionElement", {hit});
      trace("Lien HitLink détruit");
    } else if (erreur) {
      traceErreur("Annihilation",
                  Value(makeList({"Attention! Des éléments reliés au HitProcess sont détruits par "
                                  "l'Annihilation sans",
                                  "que le HitLink n'ai été donné en liaison à la WorldTools.",
                                  "Vous devez donner le lien vers le HitLink à la WorldTools ou il "
                                  "risque d'y avoir un",
                                  "calcul exponentiel du côté du HitProcess."})));
    }
  }
  const Value keys = readMember(element, "Link2KeyboardPort");
  if (!keys.isNothing()) {
    trace("Lien KeyboardProcess repéré");
    if (!KeyboardLink.isNothing()) {
      for (const Value& item : itemsOf(copy.CapsuleArray(keys))) {
        // Both operation names are called for each item; a ScriptError from the first is swallowed
        // by callModule and does not keep the second from running.
        callModule(KeyboardLink, "supressionEvénement", {item});
        callModule(KeyboardLink, "SupprimeEvenement", {item});
      }
      trace("Lien KeyboardProcess détruit");
    } else if (erreur) {
      traceErreur(
          "Annihilation",
          Value(makeList({"Attention! Des éléments reliés au KeyboardPort sont détruits "
                          "par l'Annihilation sans",
                          "que le KeyboardLink n'ai été donné en liaison à la WorldTools.",
                          "Vous devez donner le lien vers le KeyboardLink à la WorldTools "
                          "ou le appels de touches",
                          "continueront à être calculer et utiliseront de la ressource."})));
    }
  }
  const Value camera = readMember(element, "Link2DeepCamera");
  if (!camera.isNothing()) {
    trace("Lien DeepCamera repéré");
    callModule(camera, "Quitte", {element});
    trace("Lien DeepCamera détruit");
  }
  trace(rule(4) + "MISE A NULL");
  bool failed = false;
  const Value held = readMember(parent, n, &failed);
  // Identity decides: a field of that name holding another object is left alone and, with reports
  // on, reported.
  if (!failed && held.isObject() && held.object() == element.object()) {
    writeMember(parent, n, Value::null());
  } else if (erreur) {
    const bool unnamed = utf8::contains(n, "instance");
    traceErreur(
        "Annihilation",
        Value(unnamed ? makeList({Value("Annihilation totale de l'élément sur «" +
                                        textOf(readMember(parent, "name")) + "» compromise."),
                                  "L'élément ne porte pas de nom et ne peut donc être trouvé sur "
                                  "son parent pour être correctement nettoyé."})
                      : makeList({Value("Annihilation totale de l'élément «" + n + "» compromise."),
                                  "L'élément n'a pas été trouvé sur son parent, par conséquent, il "
                                  "n'a pas été passé à null et risque d'empeuser le programme."})));
  }
  trace(rule(4) + "NETTOYAGE");
  for (const std::string& key : keysOf(element)) {
    writeMember(element, key, Value::null());
    trace("Element " + key + " nettoyé");
  }
  trace(rule(10) + "ELEMENT ENTIEREMENT ANNIHILÉ" + rule(10));
}

void MiscTools_Obsolete::registerFormerDestructionOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  addFormer(info, "Annihilation", 1, 4, [](T& layer, const Args& a) {
    layer.annihilate(arg(a, 0), opt(a, 1, Value::null()), opt(a, 2, true).toBool(),
                     opt(a, 3, false).toBool());
    return Value();
  });

  // Each frame the element fades by the speed in hundredths of alpha, then is destroyed.
  addFormer(info, "DisparitionAlpha", 1, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 0);
    const Value loop = fadeLoop(layer, element, forwardSpeed(opt(a, 1, 5), 5), "AlphaDisparition",
                                [](platform::Object&, const Value& el, double speed) {
                                  // At speed 30 an alpha of 1 goes to 0.7, 0.4, 0.1 and -0.2, so
                                  // the fourth frame ends the fade.
                                  const double alpha = numberOf(el, "alpha") - speed / 100;
                                  writeMember(el, "alpha", alpha);
                                  return alpha <= 0;
                                });
    // Registered as an ENTER_FRAME entry on the element, which is how the RemoveAllEvents run by
    // Annihilation finds it and ends the loop.
    layer.addFrameStep(element, loop, "Boucle");
    return Value();
  });

  // Each frame the smaller side shrinks by the speed, the other in proportion; at 2 or less
  // (or below the speed) the element is destroyed.
  addFormer(info, "DisparitionTaille", 1, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 0);
    const Value loop =
        fadeLoop(layer, element, forwardSpeed(opt(a, 1, 3), 3), "TailleDisparition",
                 [](platform::Object& l, const Value& el, double speed) {
                   // For speed 3 the text is «+-3»: HomotethieBy finds the plus, takes it out and
                   // adds -3 to the smaller side, so 100 by 40 asks for a height of 37. A bare
                   // «-3» would be refused there as neither sum nor product.
                   l.callMethod("HomotethieBy", {el, Value("+-" + Value(speed).toText()), "Min"});
                   const double w = numberOf(el, "width"), h = numberOf(el, "height");
                   // A side shorter than the speed would become negative on the next step, 8 at
                   // speed 10 giving -2, so the fade ends first.
                   return w <= 2 || h <= 2 || w < speed || h < speed;
                 });
    layer.addFrameStep(element, loop, "Boucle");
    return Value();
  });
}

}  // namespace kaLIpe
