// Display elements: uniform resizing, sizes measured unrotated, directions and angles,
// the per-frame counter-move of `Keep` and the numeric switch of `ValueBoolean`.
#include <cmath>
#include <numbers>

#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

namespace {

// One degree in radians: multiplying turns degrees into radians, dividing turns them back. Member
// rotations and the angles passed between these methods are in degrees; radians appear only around
// the trigonometric calls.
constexpr double kDegree = std::numbers::pi / 180;

double degrees(double radians) {
  return radians / kDegree;
}

}  // namespace

void MiscTools::registerSizeOperations(Table& t) {
  t.add("ProRataSize", 2, 3, [](MiscTools& m, const Args& a) {
    m.ProRataSize(arg(a, 0), arg(a, 1), opt(a, 2, "width"));
    return Value();
  });
  t.add("ProRataSizeBy", 2, 3, [](MiscTools& m, const Args& a) {
    m.ProRataSizeBy(arg(a, 0), arg(a, 1), opt(a, 2, "Max"));
    return Value();
  });
  t.add("SetRealScale", 2, 3, [](MiscTools& m, const Args& a) {
    m.SetRealScale(arg(a, 0), arg(a, 1), opt(a, 2, "width"));
    return Value();
  });
  // The direction has no default in this entry, so that an absent one reaches SetDirectionTo as
  // nothing and selects the element's own rotation.
  t.add("SetDirectionTo", 1, 4, [](MiscTools& m, const Args& a) {
    return m.SetDirectionTo(arg(a, 0), opt(a, 1, 1), arg(a, 2), opt(a, 3, 0));
  });
  t.add("GetDirectionTo", 1, 4, [](MiscTools& m, const Args& a) {
    return m.GetDirectionTo(arg(a, 0), opt(a, 1, 1), opt(a, 2, 0), opt(a, 3, 1));
  });
  t.add("GetAngle", 2, 3,
        [](MiscTools& m, const Args& a) { return m.GetAngle(arg(a, 0), arg(a, 1), opt(a, 2, 0)); });
  t.add("GetDistance", 2, 2,
        [](MiscTools& m, const Args& a) { return m.GetDistance(arg(a, 0), arg(a, 1)); });
  t.add("IsInDirection", 2, 3, [](MiscTools& m, const Args& a) {
    return m.IsInDirection(arg(a, 0), arg(a, 1), opt(a, 2, 10));
  });
  t.add("AngleGoTo", 1, 3, [](MiscTools& m, const Args& a) {
    m.AngleGoTo(arg(a, 0), opt(a, 1, 0), opt(a, 2, 10));
    return Value();
  });
  t.add("ApplyLinkEffect", 3, 5, [](MiscTools& m, const Args& a) {
    m.ApplyLinkEffect(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, Value::null()), opt(a, 4, 0));
    return Value();
  });
  t.add("ApplyRepulseEffect", 2, 3, [](MiscTools& m, const Args& a) {
    m.ApplyRepulseEffect(arg(a, 0), arg(a, 1), opt(a, 2, 50));
    return Value();
  });
  t.add("Keep", 2, 5, [](MiscTools& m, const Args& a) {
    m.Keep(arg(a, 0), arg(a, 1), arg(a, 2), opt(a, 3, "Negatif"), opt(a, 4, 1));
    return Value();
  });
  t.add("ValueBoolean", 2, 3, [](MiscTools& m, const Args& a) {
    m.ValueBoolean(arg(a, 0), arg(a, 1), opt(a, 2, true));
    return Value();
  });
}

// ---- uniform resizing ----

void MiscTools::ProRataSize(const Value& element, const Value& size, const Value& side) {
  const double factor = size.toNumber() / numberOf(element, textOf(side));
  writeMember(element, "width", numberOf(element, "width") * factor);
  writeMember(element, "height", numberOf(element, "height") * factor);
}

void MiscTools::ProRataSizeBy(const Value& element, const Value& size, const Value& by) {
  const double width = numberOf(element, "width"), height = numberOf(element, "height");
  const bool byLarger = textOf(by) == "Max";
  Value wanted = size;
  // Text is a size relative to the larger side for "Max", or the smaller side otherwise. For 200
  // by 100, "+50" with "Max" wants 250, and "*2" with "Min" wants 200. Sizes that are not text are
  // absolute and skip this block.
  if (size.isText()) {
    const std::string text = size.asText();
    const double reference = byLarger ? std::fmax(width, height) : std::fmin(width, height);
    if (utf8::contains(text, "+")) {
      wanted = reference + platform::textToNumber(utf8::replaceAll(text, "+", ""));
    } else if (utf8::contains(text, "*")) {
      wanted = reference * platform::textToNumber(utf8::replaceAll(text, "*", ""));
    } else {
      // Text without either sign, even a plain number such as "50", is reported and the element
      // keeps its size. The trace uses the name "HomotethieBy".
      TraceError(edition_.classWord, "HomotethieBy",
                 Value(platform::makeList({Value("La Taille «" + text + "» n'est pas valide."),
                                           "Si vous voulez une taille relative, vous devez "
                                           "mettre au choix : ",
                                           "« + » ou « * »."})));
      return;
    }
  }
  const bool wider = width > height;
  // Equal flags select the width: the larger side of a wide element, or the smaller side of a tall
  // one. Otherwise it is the height. With "+50" and "Max", 200 by 100 becomes 250 by 125. For a
  // square both choices give the same result.
  ProRataSize(element, wanted, (byLarger == wider) ? "width" : "height");
}

void MiscTools::SetRealScale(const Value& element, const Value& value, const Value& member) {
  const std::string key = textOf(member);
  const Value rotation = readMember(element, "rotation");
  // The rotation is set to 0 so that the member is both read and written on the unturned element.
  // It has to be noted before this and restored last; otherwise the element would stay straight.
  writeMember(element, "rotation", 0);
  writeMember(element, key, MathOperator(readMember(element, key), value));
  writeMember(element, "rotation", rotation);
}

// ---- directions and angles ----

Value MiscTools::SetDirectionTo(const Value& element, const Value& force, const Value& direction,
                                const Value& added) {
  // The angle comes from the element's own rotation, from the rotation of an object given as
  // direction, or from a plain number of degrees. The element is then moved by force along it: at
  // 0 degrees a force of 10 adds 10 to x, at 90 degrees it adds 10 to y.
  double angle;
  if (direction.isNothing())
    angle = numberOf(element, "rotation");
  else if (direction.isObject())
    angle = numberOf(direction, "rotation");
  else
    angle = direction.toNumber();
  angle = (angle + added.toNumber()) * kDegree;
  const double f = force.toNumber();
  writeMember(element, "x", numberOf(element, "x") + std::cos(angle) * f);
  writeMember(element, "y", numberOf(element, "y") + std::sin(angle) * f);
  return element;
}

MiscTools::RecordPtr MiscTools::GetDirectionTo(const Value& element, const Value& force,
                                               const Value& direction, const Value& added) {
  // The move is done on a new record holding only x and y, so the element itself stays put. That
  // record has no rotation, which is why the element's rotation is passed on explicitly when no
  // direction is given.
  auto at = platform::makeRecord({{"x", numberOf(element, "x")}, {"y", numberOf(element, "y")}});
  SetDirectionTo(Value(at), force,
                 direction.isNothing() ? Value(numberOf(element, "rotation")) : direction, added);
  return at;
}

// The angle is 0 along growing x and 90 along growing y: from (0, 0) to (0, 10) it is 90. The arc
// tangent lies within ±180, but added is applied afterwards and can take the result outside that
// range. Two equal positions give just added.
double MiscTools::GetAngle(const Value& from, const Value& to, const Value& added) {
  const double dx = numberOf(to, "x") - numberOf(from, "x");
  const double dy = numberOf(to, "y") - numberOf(from, "y");
  return degrees(std::atan2(dy, dx)) + added.toNumber();
}

double MiscTools::GetDistance(const Value& first, const Value& second) {
  return std::hypot(numberOf(second, "x") - numberOf(first, "x"),
                    numberOf(second, "y") - numberOf(first, "y"));
}

bool MiscTools::IsInDirection(const Value& element, const Value& other, const Value& tolerance) {
  const double a = GetAngle(element, other);
  const double r = numberOf(element, "rotation");
  const double t = tolerance.toNumber();
  const bool near = std::fabs(r - a) <= t;
  // The window wraps across ±180 degrees.
  if (r + t > 180) return near || a < r + t - 360;
  if (r - t < -180) return near || a > r - t + 360;
  return near;
}

void MiscTools::AngleGoTo(const Value& clip, const Value& angle, const Value& speed) {
  // Brings angles within ±180 into the range above 0 up to 360, so 0 becomes 360 and -10 becomes
  // 350.
  auto turn = [](double v) { return v > 0 ? v : v + 360; };
  const double target = turn(angle.toNumber());
  double current = turn(numberOf(clip, "rotation"));
  // Round the shorter way.
  if (current - target <= -180) current += 360;
  // From 10 towards -10, current is first raised to 370 against a target of 350, so the clip turns
  // 20 degrees and not 340. At exactly half a turn, the two corrections leave the clip turning
  // towards growing angles.
  if (current - target >= 180) current -= 360;
  // Speed is a divisor: 1 arrives at once, and larger values take a smaller part of the remaining
  // angle. From 370 to 350 with speed 10, this call writes 368.
  current += (target - current) / speed.toNumber();
  writeMember(clip, "rotation", current);
}

// Lays the element between two others like a bar. For (0, 0) and (30, 40) it is placed at (15,
// 20), the length handed to SetRealScale is 50 plus lengthOffset, and the rotation is about 53
// degrees. This fits an element drawn around its own origin.
void MiscTools::ApplyLinkEffect(const Value& element, const Value& first, const Value& second,
                                const Value& offset, const Value& lengthOffset) {
  const double ox = offset.isObject() ? numberOf(offset, "x") : 0;
  const double oy = offset.isObject() ? numberOf(offset, "y") : 0;
  writeMember(element, "x", (numberOf(first, "x") + numberOf(second, "x")) / 2 + ox);
  writeMember(element, "y", (numberOf(first, "y") + numberOf(second, "y")) / 2 + oy);
  SetRealScale(element, GetDistance(first, second) + lengthOffset.toNumber(), "width");
  writeMember(element, "rotation", GetAngle(first, second));
}

void MiscTools::ApplyRepulseEffect(const Value& element, const Value& other, const Value& force) {
  // The angle runs from other to element, so the move leads away from other. Its length is force
  // alone, whatever the distance between the two. The edition's offset is added to the angle in
  // degrees.
  SetDirectionTo(element, force, GetAngle(other, element), edition_.directionOffset);
}

// ---- Keep and ValueBoolean ----

void MiscTools::Keep(const Value& element, const Value& member, const Value& reference,
                     const Value& kind, const Value& factor) {
  const std::string key = textOf(member);
  const Value ref = reference.isNothing() ? parentOf(element) : reference;
  // The starting values of both sides are noted once, and every step computes from them rather
  // than from its last result, so rounding does not build up. The names contain the key, which
  // lets several members of one element be kept at the same time.
  auto memory = platform::makeRecord({{"Memory", readMember(element, key)},
                                      {"MemoryCible", readMember(ref, key)},
                                      {"Type", kind},
                                      {"Facteur", factor}});
  writeMember(element, "Keep" + key, Value(memory));
  // The step holds the reference weakly, so the frame listener alone does not keep it alive. Once
  // it is gone, the step leaves the element as it is.
  WeakValue weakReference = ref;
  const Value step = elementCall(
      element,
      [weakReference, key, memory](MiscTools& m, const Value& el) {
        const Value r = weakReference.value();
        if (!r.isNothing()) m.keepStep(el, r, key, *memory);
      },
      "Keeping" + key);
  writeMember(element, "Keeping" + key, step);
  AddEvents(element, stepListener(element, "Keeping" + key, step), "ENTER_FRAME");
}

void MiscTools::keepStep(const Value& element, const Value& reference, const std::string& key,
                         const Record& memory) {
  const double noted = memory.at("Memory").toNumber();
  const double notedReference = memory.at("MemoryCible").toNumber();
  const double f = memory.at("Facteur").toNumber();
  const std::string kind = textOf(memory.at("Type"));
  if (kind == "Negatif") {
    writeMember(element, key, (numberOf(reference, key) - notedReference) * -f - noted);
  } else if (kind == "Proportionnel") {
    const Value ownRotation = readMember(element, "rotation");
    const Value referenceRotation = readMember(reference, "rotation");
    // Both rotations are put at 0 for the measurement and written back at the end, as in
    // SetRealScale. The reference is really changed in between, so its rotation must be restored
    // as well.
    writeMember(element, "rotation", 0);
    writeMember(reference, "rotation", 0);
    double v = noted / (numberOf(reference, key) / notedReference);
    // The factor blends between full compensation at 0 and the noted value at 1. With 100 noted,
    // and a reference that went from 200 to 400, the compensated value is 50; the factor 0.5
    // writes 75.
    v += (noted - v) * f;
    writeMember(element, key, v);
    writeMember(element, "rotation", ownRotation);
    writeMember(reference, "rotation", referenceRotation);
  }
}

void MiscTools::ValueBoolean(const Value& element, const Value& member, const Value& on) {
  const std::string key = textOf(member);
  if (!on.toBool()) {
    // The value is noted before the member is set to 0, or there would be nothing left to restore.
    // The note lives on the element under a name made from the key, so each member has its own.
    writeMember(element, key + "MemoParamBoolean", readMember(element, key));
    writeMember(element, key, 0);
    return;
  }
  const Value noted = readMember(element, key + "MemoParamBoolean");
  // Without a note, or with a noted value that counts as false such as 0, the member is left as it
  // is.
  if (noted.toBool()) writeMember(element, key, noted);
}

}  // namespace kaLIpe
