// The script surface of TextField.
#include <cmath>

#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {

// The cast is unchecked, so o has to be a TextField; the accessors that use it are registered on
// this class's own ClassInfo.
TextField& tf(Object& o) {
  return static_cast<TextField&>(o);
}
// Changing the box through this alone does not call refresh(). Setters for anything that can alter
// the automatic size go through change() or a TextField method instead.
TextBox& boxOf(Object& o) {
  return static_cast<TextField&>(o).box();
}

// Runs a change of the box, then lays out and moves the field as autoSize asks.
template <class F>
void change(Object& o, F&& f) {
  // If f throws, refresh() is skipped and the error goes on to the caller, so checks made inside f
  // should come before its first change to the box.
  f(boxOf(o));
  tf(o).refresh();
}

// The fallback lets callers tell a value that is nothing from a real index; the format methods
// below use -1 for that.
long index(const Value& v, long fallback) {
  return v.isNothing() ? fallback : static_cast<long>(v.toInteger());
}

// Null and objects of other types both end in the TypeError, so callers can dereference the result
// without a test.
std::shared_ptr<TextFormat> formatArg(const Value& v) {
  auto f = v.as<TextFormat>();
  if (!f) throw ScriptError("Parameter format must be non-null.", ScriptError::Type::TypeError);
  return f;
}

}  // namespace

// Both statics are set up once, on the first call, and later calls just return info. The parent's
// description is fetched first, as info's constructor takes its address. Code in the building
// lambda must not call this function again, since that would re-enter the initialisation of built
// while it is still running.
const ClassInfo& TextField::staticClassInfo() {
  static ClassInfo info("TextField", &InteractiveObject::staticClassInfo(), "text", false);
  static const bool built = [] {
    // Reading gives the plain text; writing goes through the field's own setText(), which already
    // refreshes, so change() is not needed.
    info.property(
        "text", [](Object& o) { return Value(boxOf(o).text()); },
        [](Object& o, const Value& v) { tf(o).setText(v.toText()); });
    info.property(
        "htmlText", [](Object& o) { return Value(boxOf(o).htmlText()); },
        [](Object& o, const Value& v) { tf(o).setHtmlText(v.toText()); });
    info.property("length", [](Object& o) { return Value(boxOf(o).length()); });
    info.property(
        "defaultTextFormat",
        [](Object& o) { return Value(boxOf(o).defaultFormat().toTextFormat()); },
        [](Object& o, const Value& v) {
          // formatArg() runs before the box is touched, so a bad value throws and leaves the
          // default format as it was.
          change(o, [&](TextBox& b) { b.setDefaultTextFormat(*formatArg(v)); });
        });
    info.property(
        "styleSheet", [](Object& o) { return Value(boxOf(o).styleSheet()); },
        [](Object& o, const Value& v) {
          // A value that is nothing is passed on to setStyleSheet(), while one of the wrong type
          // throws here. Without the test, a mistyped value would reach the box looking like a
          // missing sheet.
          if (!v.isNothing() && !v.as<StyleSheet>())
            throw ScriptError("Type Coercion failed: cannot convert to StyleSheet.",
                              ScriptError::Type::TypeError);
          change(o, [&](TextBox& b) { b.setStyleSheet(v.as<StyleSheet>()); });
        });
    info.property(
        "autoSize", [](Object& o) { return Value(TextBox::autoSizeText(boxOf(o).autoSize())); },
        [](Object& o, const Value& v) {
          const std::string s = v.toText();
          // The match is exact, so "Left" throws. Testing before autoSizeFromText() means that
          // function sees only the four accepted words.
          if (s != "none" && s != "left" && s != "center" && s != "right")
            throw ScriptError("Parameter autoSize must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
          change(o, [&](TextBox& b) { b.setAutoSize(TextBox::autoSizeFromText(s)); });
        });
    info.property(
        "wordWrap", [](Object& o) { return Value(boxOf(o).wordWrap()); },
        [](Object& o, const Value& v) {
          // Wrapping changes where lines break, and with it an automatic size, hence change().
          change(o, [&](TextBox& b) { b.setWordWrap(v.toBool()); });
        });
    // Set straight on the box, with no refresh() after it, as are the other settings here that use
    // boxOf() in their setters.
    info.property(
        "multiline", [](Object& o) { return Value(boxOf(o).multiline()); },
        [](Object& o, const Value& v) { boxOf(o).setMultiline(v.toBool()); });
    info.property(
        "condenseWhite", [](Object& o) { return Value(boxOf(o).condenseWhite()); },
        [](Object& o, const Value& v) { boxOf(o).setCondenseWhite(v.toBool()); });
    info.property("textWidth", [](Object& o) { return Value(boxOf(o).textWidth()); });
    info.property("textHeight", [](Object& o) { return Value(boxOf(o).textHeight()); });
    info.property("numLines", [](Object& o) { return Value(boxOf(o).numLines()); });
    info.property(
        "maxChars", [](Object& o) { return Value(boxOf(o).maxChars()); },
        [](Object& o, const Value& v) { boxOf(o).setMaxChars(v.toInt32()); });
    info.property(
        "restrict",
        [](Object& o) {
          // The rule is optional: when unset it reads as null, and writing a value that is nothing
          // unsets it again.
          const auto& s = boxOf(o).restrict().spec();
          return s ? Value(*s) : Value::null();
        },
        [](Object& o, const Value& v) {
          boxOf(o).setRestrict(v.isNothing() ? std::nullopt
                                             : std::optional<std::string>(v.toText()));
        });
    info.property(
        "type", [](Object& o) { return Value(boxOf(o).isInput() ? "input" : "dynamic"); },
        [](Object& o, const Value& v) {
          const std::string s = v.toText();
          // As with autoSize, only the exact words pass, and a wrong one throws before the box
          // changes mode.
          if (s != "input" && s != "dynamic")
            throw ScriptError("Parameter type must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
          boxOf(o).setInput(s == "input");
        });
    info.property(
        "selectable", [](Object& o) { return Value(boxOf(o).selectable()); },
        [](Object& o, const Value& v) { boxOf(o).setSelectable(v.toBool()); });
// Makes a property that reads and writes a public member of the box directly. conv is pasted into
// the setter's body, so it must be an expression using that setter's parameter, v. No refresh()
// follows, so a member that affects the automatic size does not belong here.
#define TF_FLAG(name, field, conv)                            \
  info.property(                                              \
      #name, [](Object& o) { return Value(boxOf(o).field); }, \
      [](Object& o, const Value& v) { boxOf(o).field = conv; })
    TF_FLAG(border, border, v.toBool());
    // The mask keeps the low 24 bits and drops any alpha: 0xFF336699 is stored as 0x336699.
    TF_FLAG(borderColor, borderColor, v.toUint32() & 0xFFFFFF);
    TF_FLAG(background, background, v.toBool());
    TF_FLAG(backgroundColor, backgroundColor, v.toUint32() & 0xFFFFFF);
    TF_FLAG(embedFonts, embedFonts, v.toBool());
    // Unlike autoSize and type, an unknown word does not throw here: anything but "advanced" is
    // stored as "normal".
    TF_FLAG(antiAliasType, antiAliasType,
            v.toText() == "advanced" ? std::string("advanced") : std::string("normal"));
    TF_FLAG(mouseWheelEnabled, mouseWheelEnabled, v.toBool());
#undef TF_FLAG
    info.property(
        "textColor",
        [](Object& o) {
          // The color in a TextFormat is optional, so the default format's color stands in when
          // the box reports none.
          return Value(boxOf(o).getTextFormat(0)->color.value_or(boxOf(o).defaultFormat().color));
        },
        [](Object& o, const Value& v) {
          // f has its color set and the rest left unset. It is given to the default format and
          // then to the text already there, so old and new characters get the same color. Both
          // calls share one change(), so the field is laid out once.
          TextFormat f;
          f.color = v.toUint32() & 0xFFFFFF;
          change(o, [&](TextBox& b) {
            b.setDefaultTextFormat(f);
            b.setTextFormat(f);
          });
        });
    info.property(
        "scrollV", [](Object& o) { return Value(boxOf(o).scrollV()); },
        [](Object& o, const Value& v) { boxOf(o).setScrollV(v.toInt32()); });
    info.property("maxScrollV", [](Object& o) { return Value(boxOf(o).maxScrollV()); });
    info.property("bottomScrollV", [](Object& o) { return Value(boxOf(o).bottomScrollV()); });
    info.property("caretIndex", [](Object& o) { return Value(boxOf(o).caretIndex()); });
    info.property("selectionBeginIndex",
                  [](Object& o) { return Value(boxOf(o).selectionBegin()); });
    info.property("selectionEndIndex", [](Object& o) { return Value(boxOf(o).selectionEnd()); });
    // Accepted and kept for the layout code that sets them.
    for (const char* name :
         {"displayAsPassword", "gridFitType", "sharpness", "thickness", "alwaysShowSelection"}) {
      // Each pair of lambdas holds its own copy of the name, because they outlive this turn of the
      // loop.
      const std::string key = name;
      info.property(
          name, [key](Object& o) { return tf(o).accepted(key); },
          [key](Object& o, const Value& v) { tf(o).accept(key, v); });
    }

    info.method(
        {"setTextFormat"},
        [](Object& o, const Args& a) {
          // The format is checked before the style sheet, so a null format gives the TypeError
          // even on a field with a sheet. Both checks come before change(), which leaves the text
          // as it was when either throws.
          auto f = formatArg(arg(a, 0));
          if (boxOf(o).styleSheet())
            throw ScriptError("This method cannot be used on a text field with a style sheet.",
                              ScriptError::Type::Error);
          change(o, [&](TextBox& b) {
            // An index that is nothing arrives as -1, leaving the box to decide what range that
            // means.
            b.setTextFormat(*f, index(arg(a, 1), -1), index(arg(a, 2), -1));
          });
          return Value();
        },
        1, 3);
    info.method(
        {"getTextFormat"},
        [](Object& o, const Args& a) {
          // Uses the same -1 for indexes that are nothing, but only reads, so neither change() nor
          // the style sheet test is needed.
          return Value(boxOf(o).getTextFormat(index(arg(a, 0), -1), index(arg(a, 1), -1)));
        },
        0, 2);
    info.method(
        {"appendText"},
        [](Object& o, const Args& a) {
          tf(o).appendText(arg(a, 0).toText());
          return Value();
        },
        1, 1);
    info.method(
        {"replaceText"},
        [](Object& o, const Args& a) {
          change(o, [&](TextBox& b) {
            // Negative positions are raised to 0 before the cast, since -1 as an unsigned number
            // would be huge and land at the end of the text. A call with -5 and 3 replaces [0, 3).
            b.replaceText(static_cast<std::size_t>(std::max(0L, index(arg(a, 0), 0))),
                          static_cast<std::size_t>(std::max(0L, index(arg(a, 1), 0))),
                          arg(a, 2).toText());
          });
          return Value();
        },
        3, 3);
    info.method(
        {"replaceSelectedText"},
        [](Object& o, const Args& a) {
          change(o, [&](TextBox& b) {
            // The selection is read just before the replacement, with both ends taken from the
            // box; when nothing is selected they are equal and the range is empty.
            b.replaceText(b.selectionBegin(), b.selectionEnd(), arg(a, 0).toText());
          });
          return Value();
        },
        1, 1);
    info.method(
        {"setSelection"},
        [](Object& o, const Args& a) {
          // Moving the selection leaves the size of the text alone, so the field is not refreshed.
          boxOf(o).setSelection(index(arg(a, 0), 0), index(arg(a, 1), 0));
          return Value();
        },
        2, 2);
    info.method(
        {"getLineMetrics"},
        [](Object& o, const Args& a) {
          TextBox::LineMetrics m;
          // m is filled by the call and read only when it answers true; false becomes the
          // RangeError. An index that is nothing is passed as -1.
          if (!boxOf(o).lineMetrics(static_cast<int>(index(arg(a, 0), -1)), m))
            throw ScriptError("The supplied index is out of bounds.",
                              ScriptError::Type::RangeError);
          return Value(std::make_shared<TextLineMetrics>(m.x, m.width, m.height, m.ascent,
                                                         m.descent, m.leading));
        },
        1, 1);
    info.method(
        {"getCharIndexAtPoint"},
        [](Object& o, const Args& a) {
          // The point is in the field's own coordinates, and a negative answer means that no
          // character is there, as clickAt() also reads it.
          return Value(boxOf(o).charIndexAtPoint(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
        },
        2, 2);
    info.method(
        {"getLineIndexOfChar"},
        [](Object& o, const Args& a) {
          const long i = index(arg(a, 0), -1);
          // Negative values are answered with -1 here, before the cast to an unsigned type could
          // turn them into large positions.
          return Value(i < 0 ? -1 : boxOf(o).lineIndexOfChar(static_cast<std::size_t>(i)));
        },
        1, 1);
    // Shared by the three line methods below: it either fills b and e with the line's range or
    // throws, so their uninitialised b and e are not read after a failure. They capture it by
    // value, because this local is gone once the building lambda returns.
    auto line = [](Object& o, const Args& a, std::size_t& b, std::size_t& e) {
      if (!boxOf(o).lineRange(static_cast<int>(index(arg(a, 0), -1)), b, e))
        throw ScriptError("The supplied index is out of bounds.", ScriptError::Type::RangeError);
    };
    info.method(
        {"getLineText"},
        [line](Object& o, const Args& a) {
          std::size_t b, e;
          line(o, a, b, e);
          // The range counts code points, and utf8() turns just that part into bytes.
          return Value(boxOf(o).content().utf8(b, e));
        },
        1, 1);
    info.method(
        {"getLineOffset"},
        [line](Object& o, const Args& a) {
          std::size_t b, e;
          line(o, a, b, e);
          // The offset counts characters, not UTF-8 bytes, so it can be handed back as an index to
          // the other methods.
          return Value(b);
        },
        1, 1);
    info.method(
        {"getLineLength"},
        [line](Object& o, const Args& a) {
          std::size_t b, e;
          line(o, a, b, e);
          // With a line range of [5, 9) the offset is 5 and the length 4.
          return Value(e - b);
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
