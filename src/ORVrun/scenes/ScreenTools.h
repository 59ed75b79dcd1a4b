#pragma once
// Small helpers the screens share to reach the clips of the graphics movie by name, show
// their states, fit their titles, and show the configuration's alert texts with their
// placeholders filled in.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class TextField;
}  // namespace platform

namespace orv::screen {

using platform::Value;

// The descendant reached by the names, child after child, or null.
Value part(const Value& clip, std::initializer_list<const char*> names);
platform::DisplayObject* display(const Value& clip);
void show(const Value& clip, bool shown);
bool isShown(const Value& clip);
// Shows the labelled frame of a timeline clip; the frame label it shows ("" for none).
void showFrame(const Value& clip, const std::string& label);
std::string frameOf(const Value& clip);
// The text field itself, or its child `_Text`.
platform::TextField* field(const Value& clip);
// Shortens the field's text by three characters at a time ("..." at its end) while it is
// wider than the field less `margin`, down to "..." at most.
void fitText(platform::TextField& text, double margin);
// The colour of the field's whole text.
void setTextColor(platform::TextField& text, std::uint32_t color);
// A colour "RRGGBB" is light (text on it reads better dark).
bool isLight(const std::string& rrggbb);
// Whether `target` is `ancestor` or lies inside it.
bool within(const Value& target, const Value& ancestor);
// The element an input event was dispatched to, or null.
Value targetOf(const Value& event);
// A configuration value as text; "" when it is unset (the configuration's conversion makes
// an empty text 0).
std::string configText(const Value& value);
// A text attribute of an XML object's node (its `Parametres`); "" when absent.
std::string attribute(const Value& node, const char* name);
// The configuration's alert text list under key (fallback when missing), with every
// placeholder replaced in a copy, shown with its one or two buttons; answer gets
// {index: "0"} for the first button.
void alert(const std::string& key, const std::vector<std::string>& fallback,
           const std::vector<std::pair<std::string, std::string>>& replacements = {},
           std::function<void(const Value& answer)> answer = {});
// The stage's size in design units (0 before the metrics exist).
double stageWidth();
double stageHeight();
// The value of the layout pair NAME (DESIGN_HOME_LINE_SIZE...) for this screen.
double layout(const char* name);
// A failure of a screen, to the runtime's trace ("ORVHome.operation: text") and the root's
// error trace.
void traceFailure(const std::string& operation, const std::string& text);
// A file name read from a circuit's description stays inside the folder it names a file
// of: not absolute, no ".." segment, no back-slash, no control character.
bool staysInside(const std::string& name);
// The error call of a content picture (a circuit's, a list's): it traces, and keeps the
// picture loader's global error (the alert for the configured interface pictures) away.
Value pictureError(const std::string& screen, const std::string& id);
// The circuit's id is in the stored list of downloaded circuits.
bool isDownloaded(const std::string& id);
// The configuration's date (values.date), in milliseconds.
double configurationDate();
// The answer of an alert is its first button.
bool isFirstButton(const Value& answer);

}  // namespace orv::screen
