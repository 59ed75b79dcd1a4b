// Former walks of the legacy layer over clip trees: a launch record for each child, the
// timeline walks, the two-frame playing test and the pause, and setting a field everywhere.
// Each counts its use with the owner first, and the former operations it runs too; the
// deferred passes go through Rebours.
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/OperationTable.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools_Obsolete.h"
#include "kaLIpe/VodedI/MiscTools_ObsoleteCopy.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::makeList;
using platform::Record;
using platform::Value;

namespace {

// A launch element that calls a former operation of the layer with the clip and the rest
// of the arguments, while both exist; it holds neither.
Value deferredCall(MiscTools_Obsolete& layer, const char* operation, const Value& clip,
                   const platform::Args& rest) {
  // A call still waiting in Rebours must not keep a removed clip or the layer alive, hence weak
  // references.
  std::weak_ptr<platform::Object> weakLayer = layer.shared_from_this();
  // A clip value that is no object leaves this reference empty, and the call then does nothing.
  std::weak_ptr<platform::Object> weakClip = clip.isObject() ? clip.asObject() : nullptr;
  // The operation name is captured as a bare pointer, so it must outlive the function; the callers
  // pass string literals. The function accepts any number of arguments and ignores them.
  auto call = platform::Function::make(
      [weakLayer, weakClip, operation, rest](const Args&) {
        // Both locks are held until the operation returns, so neither object can vanish in the
        // middle of the call.
        auto l = weakLayer.lock();
        auto c = weakClip.lock();
        if (!l || !c) return Value();
        // The clip goes first, then the stored arguments: {0, true} for AbsolutIsPlaying becomes
        // (clip, 0, true).
        Args args{Value(c)};
        args.insert(args.end(), rest.begin(), rest.end());
        return l->callMethod(operation, args);
      },
      0, -1, operation);
  return Value(platform::makeRecord({{"Fonction", Value(call)}}));
}

}  // namespace

// Chooses where a walk begins: the clip itself for 0 levels, otherwise what Parental answers for
// that number of levels. Parental is run through callMethod, as a former operation called by name.
Value MiscTools_Obsolete::formerWalkStart(const Value& clip, const Value& levels) {
  return levels.toNumber() != 0 ? callMethod("Parental", {clip, levels}) : clip;
}

void MiscTools_Obsolete::registerFormerWalkOperations(platform::ClassInfo& info) {
  using T = MiscTools_Obsolete;

  // Launches the element once for each child. A record element is changed in place: its Cible and
  // Argument may be filled in, and the caller sees this afterwards.
  addFormer(info, "ForAllClipIn", 2, 2, [](T& layer, const Args& a) {
    const Value element = arg(a, 1);
    auto* record = element.ptr<Record>();
    // A text other than "self" cannot name a target. It is reported, then replaced in the record
    // itself, so a second call with the same record raises no report.
    if (record && record->at("Cible").isText() && record->at("Cible").asText() != "self") {
      layer.traceErreur(
          "ForAllClipIn",
          Value(makeList(
              {Value("Une chaine de caractère a été utilisée pour la cible de la fonction : " +
                     record->at("Cible").asText() + "."),
               "Seule la chaine de caractère \"self\" est accepté, elle permet de choisir que la "
               "fonction soit lancée dans chaque clip vérifié.",
               "Autrement, la cible doit être directement l'instance de l'endroit où se trouve "
               "la fonction.",
               "Par défaut, la cible a été mis à \"self\"."})));
      record->put("Cible", "self");
    }
    // The loop writes the child into Argument, so there has to be a record to write to.
    if (record && record->at("Argument").isNothing())
      record->put("Argument", platform::makeRecord());
    // Read after the correction above, so a record with a rejected text also takes the "self" way.
    const bool self = record && textOf(record->at("Cible")) == "self";
    for (const Value& child : childrenOf(arg(a, 0))) {
      if (isVectorShape(child)) continue;
      // An element that is no record has no Argument to fill; it is launched with the child as its
      // one listed argument.
      if (!record) {
        layer.copy_->Launch(element, true, Value(makeList({child})));
        continue;
      }
      const Value argument = record->at("Argument");
      // The same argument record is reused on every turn, so after the walk it still names the
      // last child.
      writeMember(argument, "Cible", child);
      // Each child gets a new launch record with its own clone of the argument; otherwise the next
      // turn's write to Cible would reach a launch that kept the shared record. Just Fonction,
      // Cible and Argument are carried over.
      if (self)
        layer.copy_->Launch(
            Value(platform::makeRecord({{"Fonction", record->at("Fonction")},
                                        {"Cible", child},
                                        {"Argument", layer.copy_->CloneObject(argument)}})));
      else
        layer.copy_->Launch(element, true, Value(makeList({child})));
    }
    return Value();
  });

  addFormer(info, "AbsolutStop", 1, 2, [](T& layer, const Args& a) {
    layer.copy_->TotalStop(layer.formerWalkStart(arg(a, 0), opt(a, 1, 0)));
    return Value();
  });
  addFormer(info, "AbsolutPlay", 1, 2, [](T& layer, const Args& a) {
    layer.copy_->TotalPlay(layer.formerWalkStart(arg(a, 0), opt(a, 1, 0)));
    return Value();
  });
  // The frame is the second argument, 1 by default, and the levels are the third, unlike
  // AbsolutStop and AbsolutPlay, where the levels come second.
  addFormer(info, "AbsolutGotoAndPlay", 1, 3, [](T& layer, const Args& a) {
    layer.copy_->TotalGotoAndPlay(layer.formerWalkStart(arg(a, 0), opt(a, 2, 0)), opt(a, 1, 1));
    return Value();
  });
  addFormer(info, "AbsolutGotoAndStop", 1, 3, [](T& layer, const Args& a) {
    layer.copy_->TotalGotoAndStop(layer.formerWalkStart(arg(a, 0), opt(a, 2, 0)), opt(a, 1, 1));
    return Value();
  });
  // The field and its value are required, so the optional levels come last here.
  addFormer(info, "AbsolutGift", 3, 4, [](T& layer, const Args& a) {
    layer.copy_->TotalSet(layer.formerWalkStart(arg(a, 0), opt(a, 3, 0)), arg(a, 1), arg(a, 2));
    return Value();
  });

  // First pass: each clip notes its frame and has its own second pass run one frame later.
  addFormer(info, "AbsolutIsPlaying", 1, 3, [](T& layer, const Args& a) {
    const Value start = layer.formerWalkStart(arg(a, 0), opt(a, 1, 0));
    if (!clipOf(start)) return Value();
    // A true third argument marks the second pass. It hands over the same member name under which
    // the first pass stored the frame, so the two names must stay equal.
    if (opt(a, 2, false).toBool()) {
      layer.copy_->markPlayingAs(start, "AbsolutIsPlayingSave");
      return Value();
    }
    // The second pass is asked for with 0 levels, so it starts at this very node and does not
    // climb again, and with true, so it takes the branch above rather than starting another first
    // pass.
    layer.copy_->forEachNode(start, [&layer](const Value& node) {
      writeMember(node, "AbsolutIsPlayingSave", readMember(node, "currentFrame"));
      layer.callMethod("Rebours", {deferredCall(layer, "AbsolutIsPlaying", node, {0, true})});
    });
    return Value();
  });

  // Arguments: the clip, whether to pause (true by default) or resume, the levels, and the mark of
  // the second pass.
  addFormer(info, "AbsolutPause", 1, 4, [](T& layer, const Args& a) {
    const Value clip = arg(a, 0), levels = opt(a, 2, 0);
    const bool pausing = opt(a, 1, true).toBool();
    const Value start = layer.formerWalkStart(clip, levels);
    if (!clipOf(start)) return Value();
    // A pause first needs to know which clips are playing, so it runs in two passes; resuming goes
    // straight to the walk below.
    if (pausing && !opt(a, 3, false).toBool()) {
      // Asked for before the pause itself, so that the playing test is already under way when the
      // deferred pause arrives. That call repeats the levels to reach the same start, and its
      // final true keeps it from deferring itself again.
      layer.callMethod("AbsolutIsPlaying", {clip, levels});
      layer.callMethod(
          "Rebours", {deferredCall(layer, "AbsolutPause", clip, {true, levels, true}), 1, "Pause"});
      return Value();
    }
    // The same steps serve both directions: pausing is passed on to the clip, its sounds and its
    // events, and false resumes them.
    layer.copy_->forEachNode(start, [&layer, pausing](const Value& node) {
      layer.copy_->pauseOne(node, pausing);
      // Sounds are reached only through an Echo member that is an object; other nodes skip this
      // step.
      const Value echo = readMember(node, "Echo");
      if (echo.isObject()) echo.callMethod("PauseAllSound", {pausing});
      layer.callMethod("PauseEvents", {node, pausing});
    });
    return Value();
  });
}

}  // namespace kaLIpe
