// The contest profile windows: the profile list (choose, delete, open the form, log in
// through the social network) and the new-profile form with its checks.
#include <algorithm>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenParts.h"
#include "ORVrun/scenes/StepTools.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/MovieClip.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;
using namespace stepui;
using screen_parts::heightOf;

namespace {

// The form's inputs and the keys of their placeholders.
const std::pair<const char*, const char*> kPlaceholders[] = {{"_Name", "submitName"},
                                                             {"_Mail", "submitMail"},
                                                             {"_MailConfirm", "submitMailConfirm"},
                                                             {"_Town", "submitTown"},
                                                             {"_Country", "submitCountry"}};

// Shared by the static window handlers, which have no screen object at hand. The position of a
// line in this vector is its rank on screen: placeLines derives height and background from it.
struct ProfileLines {
  std::vector<Value> lines;
  // The line whose deletion awaits its confirmation.
  Value actualScoreProfilRemove = Value::null();
};
// The state is looked up in the current runtime on each call, so it belongs to that runtime and
// not to the process.
ProfileLines& profileLines() {
  return platform::Runtime::current().get<ProfileLines>();
}

// Null when there is no circuit screen or the scene is of another type, so the result has to be
// tested before use.
std::shared_ptr<ORVWay> wayScreen() {
  return std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
}
bool isOpen(const Value& window) {
  return readMember(window, "isOpen").toBool();
}
// The mouse-up handlers of this file return at once unless this holds.
bool tap() {
  return ORVCore::mouse().click;
}
// A missing part counts as unscaled: with 1, the products and the divisions of the layouts still
// give usable numbers. An empty name list stands for the clip itself, as openLog uses it for the
// header.
double scaleOf(const Value& clip, std::initializer_list<const char*> names) {
  auto* d = part(clip, names);
  return d ? d->scaleY() : 1;
}
void placeY(const Value& clip, std::initializer_list<const char*> names, double y) {
  if (auto* d = part(clip, names)) d->setY(y);
}
double yOf(const Value& clip, std::initializer_list<const char*> names) {
  auto* d = part(clip, names);
  return d ? d->y() : 0;
}

// The circuit list's scroll frozen or running again (and re-applied).
void listScrollActive(bool active) {
  auto way = wayScreen();
  const Value scroll = way ? readMember(way->listScroll, "scroll") : Value();
  // Without the circuit screen or its scroll record there is nothing to freeze. The flag is
  // written before apply is called, so that apply already finds the scroll running.
  if (!scroll.isObject()) return;
  scroll.set("isActive", active);
  if (active && readMember(scroll, "apply").isFunction()) readMember(scroll, "apply").call();
}

// Closes whichever window the core records as open. The social login needs this, since it does not
// check which of the windows it was started from.
void closeOpenWindow() {
  auto core = ORVCore::instance();
  if (core && !core->actualWindow.isNothing()) core->openWindow(core->actualWindow, false);
}

// The text of an input, "" while it shows its placeholder.
std::string entered(const Value& input) {
  // The comparison relies on textInit holding the placeholder now on screen, which downScoreLogSub
  // renews at each opening. A missing field also gives "".
  auto* field = dynamic_cast<platform::TextField*>(part(input, {"_Input"}));
  const std::string text = field ? field->text() : "";
  return text == kaLIpe::textOf(readMember(input, "textInit")) ? "" : text;
}
// The frames used are "normal" and "wrong". An input whose background is not a movie clip is left
// alone.
void markBack(const Value& input, const char* frame) {
  if (auto* back = dynamic_cast<platform::MovieClip*>(part(input, {"_Back"})))
    back->gotoAndStop(Value(frame));
}

// The profile's id: the mail through the name codec and a number, the count of listed
// profiles, raised while a profile holds that id already.
std::string newProfileId(const std::string& mail) {
  // With two listed profiles the first try is the stem followed by 2; if a profile already holds
  // that id, 3 is tried, and so on. The loop is needed because a deletion lowers the count, which
  // can then land on a number still in use. Without the codec the raw mail is the stem.
  const auto& misc = ORVCore::Misc();
  const std::string stem = misc ? misc->StringToName(Value(mail)) : mail;
  auto n = static_cast<long>(kaLIpe::itemsOf(ORVCore::listUserScoreByName()).size());
  while (ORVWay::isProfileEntry(readMember(ORVCore::listUserScore(), stem + std::to_string(n))))
    ++n;
  return stem + std::to_string(n);
}

void placeLines() {
  const auto& lines = profileLines().lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* line = kaLIpe::displayOf(lines[i]);
    if (!line) continue;
    line->setY(static_cast<double>(i) * heightOf(lines[i], {"_Limit"}) * line->scaleY());
    if (auto* back = dynamic_cast<platform::MovieClip*>(part(lines[i], {"_Back"})))
      back->gotoAndStop(Value(i % 2 == 0 ? "A" : "B"));
  }
}

}  // namespace

// Fills and opens the profile list. The parts are stacked from the top with a running y, the lines
// are then built and placed, and the window is opened last. Lines are appended to the shared
// vector without emptying it here, so those of an earlier opening must have been taken down by
// cleanScoreLog, or they would count in the placing.
void ORVWay::openLog() {
  ORVHeader::displayScoreGame(true);
  ORVHeader::displayScoreUser(true);
  openScoreProfil();

  // Laid out from the top, under the header's contest strip.
  const Value content = ORVStep::logProfil();
  const double b = readMember(content, "bottomBorder").toNumber();
  const Value header = ORVHeader::innerHeader();
  const double strip = heightOf(header, {"_Game", "_Info", "_Back"}) * scaleOf(header, {});
  // Starting one strip above the header's lower edge makes the title cover the strip. With a
  // header of 200 and a strip of 60, the title begins at 140.
  double y = ORVInterfaces::headerRealHeight() - strip;
  placeY(content, {"_Title"}, y);
  // The title takes the place of the header's strip, as high as it.
  if (auto* back = part(content, {"_Title", "_Back"}); back && strip > 0) {
    // The strip is measured in stage units and the background inside the scaled title, hence the
    // division: 60 on stage at scale 1.5 is 40 inside. The step below multiplies by the same scale
    // to return to stage units.
    back->setHeight(strip / scaleOf(content, {"_Title"}));
    if (auto* title = field(clipValueAt(content, {"_Title", "_Text"})))
      title->setY((back->height() - title->height()) / 2);
  }
  // From here each part is placed at y, then y grows by that part's scaled height and its gap. The
  // order of these lines is the order on screen, and a part moved or added must keep its placing
  // and its addition together.
  y += heightOf(content, {"_Title", "_Back"}) * scaleOf(content, {"_Title"}) + b;
  placeY(content, {"_ButtonSub"}, y);
  y += heightOf(content, {"_ButtonSub", "_Up"}) * scaleOf(content, {"_ButtonSub"});
  placeY(content, {"_ButtonFacebook"}, y);
  y += heightOf(content, {"_ButtonFacebook", "_Up"}) * scaleOf(content, {"_ButtonFacebook"}) +
       1.5 * b;
  placeY(content, {"_Text"}, y);
  y += heightOf(content, {"_Text", "_Back"}) * scaleOf(content, {"_Text"}) + b;
  placeY(content, {"_Mask"}, y);
  placeY(content, {"_ListProfil"}, y);
  // The list shows in what is left above the footer: stage 1000, y 600 and footer 100 leave 300.
  // The floor of 0 covers a stage too short for the parts above.
  if (auto* mask = part(content, {"_Mask"}))
    mask->setHeight(std::max(0.0, stageHeight() - y - ORVInterfaces::footerRealHeight()));
  // Both faces carry their own text field, so both are filled, or the label would change while the
  // button is pressed.
  for (const char* face : {"_Up", "_Down"})
    setText(clipValueAt(content, {"_ButtonSub", face, "_Text"}), text("logChoiceSubmit", ""));
  setText(clipValueAt(content, {"_Text", "_Text"}), text("logChoiceChoose", ""));
  setText(clipValueAt(content, {"_Title", "_Text"}), text("logChoiceNew"));

  // The profiles, in creation order.
  auto core = ORVCore::instance();
  const double size = readMember(content, "size").toNumber();
  const Value list = clipValueAt(content, {"_ListProfil"});
  int index = 0;
  // The id list gives the order, the score record gives the content. An id whose entry is no
  // longer a profile is skipped without using up an index, so the clip names stay consecutive.
  for (const Value& id : kaLIpe::itemsOf(ORVCore::listUserScoreByName())) {
    const Value profile = readMember(ORVCore::listUserScore(), kaLIpe::textOf(id));
    if (!isProfileEntry(profile)) continue;
    const Value line = make("DesignLogProfilLine");
    auto* clip = kaLIpe::displayOf(line);
    if (!clip) break;
    clip->setName("user" + std::to_string(index++));
    clip->setScaleX(size);
    clip->setScaleY(size);
    // Both handlers of the line find their profile here: they receive the event of a child, go up
    // to its parent and read data.
    writeMember(line, "data", profile);
    auto* back = part(line, {"_Back"});
    auto* remove = part(line, {"_ButtonDelete"});
    // Keeps the delete button's distance from the right edge. The stage width is divided by the
    // line's scale to get the line's own units: stage 1200, size 1.5, background 600 and button at
    // 540 give 800 - 60 = 740. This must come before the background is widened, since it reads the
    // old width.
    if (remove && back) remove->setX(stageWidth() / size - (back->width() - remove->x()));
    if (back) back->setWidth(stageWidth() / size);
    setText(clipValueAt(line, {"_Text"}),
            kaLIpe::textOf(readMember(readMember(profile, "info"), "name")));
    // The name lies over the background that carries the tap handler. Left enabled, it would take
    // the mouse itself and a tap on the name would not choose the profile.
    if (auto* name = dynamic_cast<platform::InteractiveObject*>(part(line, {"_Text"})))
      name->setMouseEnabled(false);
    // A container's children can still catch the mouse when the container is disabled, so they are
    // shut out too.
    if (auto* name = dynamic_cast<platform::DisplayObjectContainer*>(part(line, {"_Text"})))
      name->setMouseChildren(false);
    if (const auto& misc = ORVCore::Misc()) {
      misc->AddEvents(clipValueAt(line, {"_Back"}),
                      Value(platform::Function::make(
                          [](const platform::Args& a) {
                            downScoreLogProfil(a.empty() ? Value() : a[0]);
                            return Value();
                          },
                          0, -1, "downScoreLogProfil")),
                      "MOUSE_UP", "downScoreLogProfil");
      misc->AddEvents(clipValueAt(line, {"_ButtonDelete"}),
                      Value(platform::Function::make(
                          [](const platform::Args& a) {
                            downScoreUserRemove(a.empty() ? Value() : a[0]);
                            return Value();
                          },
                          0, -1, "downScoreUserRemove")),
                      "MOUSE_UP", "downScoreUserRemove");
    }
    // Each effect added here has its counterpart in removeScoreProfil or cleanScoreLog, which
    // release it before the line goes.
    if (core) core->applyButtonEffect(clipValueAt(line, {"_ButtonDelete"}));
    addTo(list, line);
    profileLines().lines.push_back(line);
  }
  placeLines();

  // While the window is open the circuit list behind it stands still and the header's user field
  // is hidden. Each way out that opens a profile has to undo both: choosing a line, saving the
  // form and the social login do so.
  if (core) core->openWindow(ORVCore::windowLogProfil());
  listScrollActive(false);
  ORVHeader::displayScoreUser(false);
}

// The check on the open window keeps a further tap from choosing again once the first one has
// closed it.
void ORVWay::downScoreLogProfil(const Value& event) {
  if (!tap() || !isOpen(ORVCore::windowLogProfil())) return;
  const Value back = readMember(event, "currentTarget");
  if (auto* clip = dynamic_cast<platform::MovieClip*>(kaLIpe::displayOf(back)))
    clip->gotoAndStop(Value("down"));
  const Value profile = readMember(kaLIpe::parentOf(back), "data");
  if (auto core = ORVCore::instance()) core->openWindow(ORVCore::windowLogProfil(), false);
  listScrollActive(true);
  ORVHeader::displayScoreUser(true);
  // A profile with an info record is opened from that record; one without it is passed whole.
  const Value info = readMember(profile, "info");
  openScoreProfil(info.isObject() ? info : profile);
}

// Nothing is deleted here: the alert is opened and the function returns. The callback keeps its
// own copy of the line, so it acts on the line that was tapped, whatever happens before the
// answer.
void ORVWay::downScoreUserRemove(const Value& event) {
  if (!tap() || !isOpen(ORVCore::windowLogProfil())) return;
  const Value line = kaLIpe::parentOf(readMember(event, "currentTarget"));
  profileLines().actualScoreProfilRemove = line;
  ORVInterfaces::alertFrom(ORVInterfaces::textList("removeUser", {"Profil", "...", "Ok", "Non"}),
                           [line](const Value& answer) {
                             // Index 0 is the first button, "Ok" in the fallback texts. Another
                             // answer leaves the profile as it was, and the pending line is
                             // cleared in both cases.
                             if (kaLIpe::textOf(readMember(answer, "index")) == "0")
                               removeScoreProfil(readMember(line, "data"), line);
                             profileLines().actualScoreProfilRemove = Value::null();
                           });
}

// Takes a profile out of three places that must agree: the ordered ids, the score record and the
// lines on screen. Saving comes last, so that the stored state has both the shortened order and
// the emptied entry.
void ORVWay::removeScoreProfil(const Value& profile, const Value& line) {
  const std::string id = kaLIpe::textOf(readMember(profile, "id"));
  auto order = platform::makeList();
  for (const Value& item : kaLIpe::itemsOf(ORVCore::listUserScoreByName()))
    if (kaLIpe::textOf(item) != id) order->push(item);
  ORVCore::listUserScoreByName() = Value(order);
  // The key stays, emptied.
  if (ORVCore::listUserScore().isObject())
    ORVCore::listUserScore().set(id, Value(platform::makeRecord()));
  auto& lines = profileLines().lines;
  // Done while the line is still in place, because the button is reached through it.
  if (auto core = ORVCore::instance())
    core->removeButtonEffect(clipValueAt(line, {"_ButtonDelete"}));
  takeOff(line);
  lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
  // The lines after the gap move up and change shade: with the second of three removed, the third
  // goes from index 2 to 1 and from frame A to B.
  placeLines();
  ORVCore::saveUsers();
}

// Takes down the display only; the profiles and their order are untouched. The vector is emptied
// after the loop, as clearing it inside would break the iteration.
void ORVWay::cleanScoreLog() {
  auto core = ORVCore::instance();
  for (const Value& line : profileLines().lines) {
    if (core) core->removeButtonEffect(clipValueAt(line, {"_ButtonDelete"}));
    takeOff(line);
  }
  profileLines().lines.clear();
}

// ---- The new-profile form ----

void ORVWay::applyLogSubInputs() {
  auto core = ORVCore::instance();
  if (!core) return;
  const auto& inputs = kPlaceholders;
  // Paired with kPlaceholders by position: index 1 joins "_Mail", "submitMail" and
  // "WayLogSubMail". The loop runs over the length of kPlaceholders, so an input added there needs
  // its entry here, at the same rank.
  const std::pair<const char*, const char*> ids[] = {{"_Name", "WayLogSubName"},
                                                     {"_Mail", "WayLogSubMail"},
                                                     {"_MailConfirm", "WayLogSubConfirm"},
                                                     {"_Town", "WayLogSubTown"},
                                                     {"_Country", "WayLogSubCountry"}};
  for (std::size_t i = 0; i < std::size(inputs); ++i)
    core->applyInputReaction(
        clipValueAt(ORVStep::logSub(), {"_Inputs", inputs[i].first}), text(inputs[i].second, ""),
        ids[i].second, "way",
        Value(platform::makeRecord({{"target", ORVCore::windowLogSub()}, {"state", "isOpen"}})));
}

// Opens the form from the profile list. The header is placed from the top and the buttons from the
// bottom upwards; the scrolled inputs get the space between.
void ORVWay::downScoreLogSub(const Value&) {
  if (!tap() || !isOpen(ORVCore::windowLogProfil())) return;
  auto core = ORVCore::instance();
  if (core) core->openWindow(ORVCore::windowLogSub());
  const Value form = ORVStep::logSub();
  const double H = stageHeight();

  placeY(form, {"_Header"}, ORVInterfaces::headerRealHeight());
  const double inputsTop =
      yOf(form, {"_Header"}) + heightOf(form, {"_Header", "_Back"}) * scaleOf(form, {"_Header"});
  placeY(form, {"_Mask"}, inputsTop);
  placeY(form, {"_Inputs"}, inputsTop);
  const double s = scaleOf(form, {"_Buttons"});
  // Positions inside _Buttons are in its own scaled units, so the stage distance is divided by s
  // first. Stage 1000, footer 100, scale 1.5 and a button 80 high give 600 - 80 = 520.
  const double saveY =
      (H - ORVInterfaces::footerHeight()) / s - heightOf(form, {"_Buttons", "_ButtonSave", "_Up"});
  placeY(form, {"_Buttons", "_ButtonSave"}, saveY);
  // Each part above is set off from the one below by its own height. From 520, boxes of 50 and a
  // note of 30 give 470, 420 and 390, so the computations cannot change places.
  const double newsletterY = saveY - heightOf(form, {"_Buttons", "_ButtonNewsletter", "_Limit"});
  placeY(form, {"_Buttons", "_ButtonNewsletter"}, newsletterY);
  const double acceptY = newsletterY - heightOf(form, {"_Buttons", "_ButtonAccept", "_Limit"});
  placeY(form, {"_Buttons", "_ButtonAccept"}, acceptY);
  const double noteY = acceptY - heightOf(form, {"_Buttons", "_Text"});
  placeY(form, {"_Buttons", "_Text"}, noteY);
  // The note's top goes back to stage units before the inputs' top is taken off: 390 * 1.5 = 585,
  // and with _Buttons at 0 and the inputs at 200 the mask is 385 high.
  if (auto* mask = part(form, {"_Mask"}))
    mask->setHeight(std::max(0.0, noteY * s + yOf(form, {"_Buttons"}) - inputsTop));

  // The placeholders of the current language (it may have been chosen since loading).
  for (const auto& [name, key] : kPlaceholders) {
    const Value input = clipValueAt(form, {"_Inputs", name});
    // Written before refreshText is called, so that the refresh works with the new text. If
    // textInit kept the former language while the field showed the new one, entered would take the
    // placeholder for typed text.
    writeMember(input, "textInit", text(key, ""));
    writeMember(input, "textBase", text(key, ""));
    const Value refresh = readMember(input, "refreshText");
    if (refresh.isFunction()) refresh.call();
  }
  setText(clipValueAt(form, {"_Header", "_Text"}), text("submit", ""));
  setText(clipValueAt(form, {"_Buttons", "_ButtonAccept", "_Text"}), text("submitRulesAccept", ""));
  setText(clipValueAt(form, {"_Buttons", "_ButtonNewsletter", "_Text"}),
          text("submitNewsletter", ""));
  for (const char* face : {"_Up", "_Down", "_Lock"})
    setText(clipValueAt(form, {"_Buttons", "_ButtonSave", face, "_Text"}), text("submitValid", ""));
  setText(clipValueAt(form, {"_Buttons", "_Text"}), text("submitInputMandatory", ""));

  if (auto* rules =
          dynamic_cast<platform::TextField*>(part(form, {"_Inputs", "_Rules", "_Text"}))) {
    // The sheet goes on before the HTML text so that the text is styled by it, and the height is
    // measured after both, since it depends on the font sizes.
    auto sheet = std::make_shared<platform::StyleSheet>();
    sheet->setStyle("body", Value(platform::makeRecord({{"fontSize", 18}})));
    sheet->setStyle(".bold", Value(platform::makeRecord({{"fontSize", 35}})));
    rules->box().setStyleSheet(sheet);
    rules->setHtmlText(ORVCore::htmlText("<body>" + text("submitRules", "") + "</body>"));
    // The text's height and the field's gutters, so that its last line is not cut.
    rules->setHeight(rules->box().textHeight() + 2 * platform::TextLayout::kGutter);
    if (auto* back = part(form, {"_Inputs", "_Rules", "_Back"}))
      back->setHeight(rules->height() + 50);
  }
  // Both boxes are switched off at each opening, so acceptance and newsletter have to be chosen
  // again for each profile.
  for (const char* box : {"_ButtonAccept", "_ButtonNewsletter"}) {
    const Value change = readMember(clipValueAt(form, {"_Buttons", box}), "changeState");
    if (change.isFunction()) change.call({false});
  }
}

// All the checks run before anything is shown, so one alert lists every problem found. A profile
// is opened only when the error list is empty; otherwise the form stays open with its entries.
void ORVWay::downScoreSubSave(const Value&) {
  if (!tap() || !isOpen(ORVCore::windowLogSub())) return;
  const Value form = ORVStep::logSub();
  auto input = [&](const char* name) { return clipValueAt(form, {"_Inputs", name}); };
  // Clears the marks of an earlier attempt, or an input corrected since then would still look
  // wrong.
  for (const char* name : {"_Name", "_Mail", "_MailConfirm"}) markBack(input(name), "normal");
  std::vector<std::string> errors;
  const std::string name = entered(input("_Name"));
  const std::string mail = entered(input("_Mail"));
  const std::string confirm = entered(input("_MailConfirm"));
  if (name.empty()) {
    errors.push_back(text("submitErrorName", ""));
    markBack(input("_Name"), "wrong");
  }
  // Worked out ahead of the checks but used last among them, so an empty mail that equals the
  // missing mail of a profile is reported as empty and not as already used.
  bool taken = false;
  for (const std::string& key : kaLIpe::keysOf(ORVCore::listUserScore())) {
    const Value profile = readMember(ORVCore::listUserScore(), key);
    taken = taken || (isProfileEntry(profile) &&
                      kaLIpe::textOf(readMember(readMember(profile, "info"), "mail")) == mail);
  }
  // At most one mail error is reported, the first that applies: empty, different from its
  // confirmation, lacking "@" or ".", already used. "a@b" typed twice passes the first two and
  // fails the third for want of a dot.
  if (mail.empty()) {
    errors.push_back(text("submitErrorMail", ""));
    markBack(input("_Mail"), "wrong");
  } else if (mail != confirm) {
    errors.push_back(text("submitErrorMailConfirm", ""));
    markBack(input("_Mail"), "wrong");
    markBack(input("_MailConfirm"), "wrong");
  } else if (mail.find('@') == std::string::npos || mail.find('.') == std::string::npos) {
    errors.push_back(text("submitErrorMailValid", ""));
    markBack(input("_Mail"), "wrong");
  } else if (taken) {
    errors.push_back(text("submitErrorMailExist", ""));
    markBack(input("_Mail"), "wrong");
  }
  if (!readMember(clipValueAt(form, {"_Buttons", "_ButtonAccept"}), "active").toBool())
    errors.push_back(text("submitErrorAccept", ""));
  if (!errors.empty()) {
    // The items are title, message and button. The list is first lengthened if needed, so that the
    // message at index 1 exists, and finally cut to three. A message "Check:" with errors A and B
    // becomes "Check: A, B".
    auto items = ORVInterfaces::textList("submitError", {"Oops", "", "Ok"});
    items.resize(std::max<std::size_t>(items.size(), 3));
    // The message and the errors, a blank between them ("Vérifiez :" + " Nom manquant").
    if (!items[1].empty() && items[1].back() != ' ') items[1] += ' ';
    items[1] += kaLIpe::utf8::join(errors, ", ");
    items.resize(3);
    ORVInterfaces::alertFrom(items);
    return;
  }
  ORVHeader::displayScoreUser(true);
  closeOpenWindow();
  listScrollActive(true);
  const std::string town = entered(input("_Town"));
  const std::string country = entered(input("_Country"));
  // The id is computed while this record is being built, before openScoreProfil receives it, so
  // the new profile is not yet in the count. Town and country are optional and may be empty.
  openScoreProfil(Value(platform::makeRecord({{"name", name},
                                              {"mail", mail},
                                              {"city", town},
                                              {"country", country},
                                              {"location", town + " " + country},
                                              {"id", newProfileId(mail)}})));
  // The mail is passed on only when the newsletter box is ticked, and after the profile has been
  // opened.
  if (readMember(clipValueAt(form, {"_Buttons", "_ButtonNewsletter"}), "active").toBool())
    ORVBridge::sendMail(mail);
}

// A chain of callbacks: connect, authenticate, fetch the user, then open the profile. The function
// itself returns before the answers need to have come, so closing the window and releasing the
// scroll belong in the innermost callback.
void ORVWay::downScoreLogFacebook(const Value&) {
  if (!tap()) return;
  Tools::facebookConnect();
  Tools::facebookAuthenticate(
      [] {
        Tools::facebookGetUser(false, [] {
          const auto& user = Tools::facebookUser();
          // With no user data the windows and the header are left as they are.
          if (!user) return;
          closeOpenWindow();
          ORVHeader::displayScoreUser(true);
          // The id is the network's own behind an underscore, 123 giving "_123". With no counter
          // in it, the same account yields the same id at each login, unlike the ids of the form.
          openScoreProfil(Value(platform::makeRecord({{"id", "_" + kaLIpe::textOf(user->at("id"))},
                                                      {"name", user->at("name")},
                                                      {"mail", user->at("mail")},
                                                      {"location", user->at("location")}})));
          listScrollActive(true);
        });
      },
      [] {
        ORVInterfaces::alertFrom(
            ORVInterfaces::textList("errorFacebook", {"Facebook", "...", "Ok"}));
      });
}

}  // namespace orv
