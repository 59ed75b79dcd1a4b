// Sharing by mail or on the social network, links out of the application, and the text
// helpers of the actions.
#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "insert/ServiceSettings.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Shares the current screen by mail or on the social network, opens outside addresses after a
// confirmation, and supplies the text helpers the other actions use. `share` offers the two ways,
// and each builds its texts only when it sends, so they describe the scene shown at that moment.
// The network way authenticates first and goes on in share_feed or share_fail. textList reads the
// current language's texts, and alertFrom turns such a list into an alert.
struct ShareTexts {
  std::string title, caption, picture;
};

std::string withoutDistant(const std::string& address) {
  // Takes the marker out of a picture address: "a.jpg -distant" becomes "a.jpg".
  return kaLIpe::utf8::replaceAll(address, " -distant", "");
}

ShareTexts fromParts(const std::vector<std::string>& parts, const std::string& picture) {
  // A missing part becomes an empty text, and parts after the second are ignored.
  return {parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : "",
          withoutDistant(picture)};
}

// The index of the current language in a way entry's languages.
std::size_t languageIndex(const Value& entry) {
  const auto languages = kaLIpe::itemsOf(readMember(entry, "language"));
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (kaLIpe::textOf(languages[i]) == ORVCore::actualLanguage()) return i;
  // A language the entry does not list falls back to the first one.
  return 0;
}
// A per-language field of a way entry: its item at the language's index, or the text.
std::string byLanguageIndex(const Value& entry, const char* field) {
  const Value value = readMember(entry, field);
  const auto items = kaLIpe::itemsOf(value);
  if (!items.empty() && value.isList()) {
    // With the languages "fr" and "en" and "en" current, the index is 1. A list that holds a
    // single item has none there, so its item 0 is used.
    const std::size_t at = languageIndex(entry);
    return kaLIpe::textOf(items[at < items.size() ? at : 0]);
  }
  return kaLIpe::textOf(value);
}

// The title, caption and picture of a share from the current scene.
ShareTexts shareTexts() {
  const auto core = ORVCore::instance();
  const std::string scene = core ? core->actualSceneName() : "";
  if (scene == "home")
    return fromParts(
        ORVInterfaces::textList("facebookDescription"),
        kaLIpe::textOf(readMember(readMember(ORVCore::dataDefault(), "values"), "facebookImage")));
  if (scene == "way") {
    auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
    const Value entry = way ? way->actualWay : Value();
    // The circuit's text is cut at a plain comma, so "Walk,By the river" gives the title "Walk"
    // and the caption "By the river". The step's text below is cut at " , " with its spaces.
    return fromParts(kaLIpe::utf8::split(byLanguageIndex(entry, "facebookDescription"), ","),
                     kaLIpe::textOf(readMember(entry, "facebookImage")));
  }
  if (scene == "step") {
    auto step = std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
    const Value page = readMember(step ? step->actualStepPage : Value(), "Parametres");
    const std::string description = kaLIpe::textOf(readMember(page, "facebookDescription"));
    return fromParts(
        description.empty() ? std::vector<std::string>() : kaLIpe::utf8::split(description, " , "),
        kaLIpe::textOf(readMember(page, "facebookImage")));
  }
  // Any other scene shares with empty title, caption and picture.
  return {};
}

void shareByMail() {
  const ShareTexts texts = shareTexts();
  std::string to = kaLIpe::textOf(readMember(ORVCore::valuesByLanguage(), "mail"));
  // The current language's address comes first; the service settings only fill in when it is
  // empty.
  if (to.empty()) to = ServiceSettings::current().CONTACT_MAIL;
  Tools::sendMail(to, texts.title, texts.caption);
}

void shareOnNetwork() {
  // No texts are passed on here: share_feed builds them itself once the authentication has
  // succeeded.
  Tools::facebookAuthenticate(&ORVInterfaces::share_feed, &ORVInterfaces::share_fail);
}

void openOutside(const std::string& address) {
  // Does nothing while no web link has been set up.
  if (const auto& web = Constants::WEB()) web->GetURL(address);
}

std::vector<std::string> popupDefault() {
  return {Constants::POPUP_DEFAULT.begin(), Constants::POPUP_DEFAULT.end()};
}

}  // namespace

std::vector<std::string> ORVInterfaces::textList(const std::string& key,
                                                 const std::vector<std::string>& fallback) {
  const Value value = readMember(ORVCore::textByLanguage(), key);
  // A text that is present but empty counts as missing and gives the fallback. A list is taken
  // item by item, while a plain text is cut: "Oops , Try again , Ok" gives three items.
  if (value.isNothing() || kaLIpe::textOf(value).empty()) return fallback;
  std::vector<std::string> items;
  if (value.isList())
    for (const Value& item : kaLIpe::itemsOf(value)) items.push_back(kaLIpe::textOf(item));
  else
    items = kaLIpe::utf8::split(kaLIpe::textOf(value), " , ");
  return items;
}

std::string ORVInterfaces::textOr(const std::string& key, const std::string& fallback) {
  const auto items = textList(key);
  return items.empty() || items.front().empty() ? fallback : items.front();
}

Value ORVInterfaces::comboLine(const std::string& text, const std::string& picto,
                               std::function<void()> call) {
  return Value(platform::makeRecord(
      {{"text", text}, {"picto", picto}, {"call", callback(std::move(call))}}));
}

void ORVInterfaces::alertFrom(const std::vector<std::string>& items,
                              std::function<void(const Value&)> answer) {
  // Items beyond the end read as empty, so a short list is allowed. The message, item 1, goes to
  // showAlert before the title, item 0.
  auto at = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
  Tools::showAlert(at(1), at(0), at(2), std::move(answer), at(3));
}

std::string ORVInterfaces::titleOf(const Value& wayEntry) {
  return byLanguageIndex(wayEntry, "title");
}

void ORVInterfaces::share(const Value& button) {
  ORVFooter::openCombo(
      "share", textOr("footerShareTitle", ""), button,
      Value(platform::makeList(
          {comboLine(textOr("footerShareWithMail", "e-mail"), "mail", shareByMail),
           comboLine(textOr("footerShareWithFacebook", "Facebook"), "facebook", shareOnNetwork)})));
}

void ORVInterfaces::share_feed() {
  const ShareTexts texts = shareTexts();
  Tools::facebookFeed(texts.title, texts.caption, "", "", "", texts.picture);
}

void ORVInterfaces::share_fail() {
  Tools::showAlert(kaLIpe::textOf(readMember(ORVCore::textByLanguage(), "facebookError")), "Error",
                   "OK");
}

void ORVInterfaces::openURL(const Value&) {
  alertFrom(textList("openURL", popupDefault()), [](const Value& answer) {
    // Index "0" is the first button; any other answer opens nothing. The address is read when the
    // answer arrives, so it follows the language current at that time.
    if (kaLIpe::textOf(answer.get("index")) == "0")
      openOutside(kaLIpe::textOf(readMember(ORVCore::valuesByLanguage(), "url")));
  });
}

void ORVInterfaces::openUrlAt(const std::string& url) {
  // Stored before the alert is shown, because the answer's lambda captures nothing and reads the
  // address back from the shared state. A second call before the answer replaces the address that
  // will be opened.
  actualUrl() = url;
  alertFrom(textList("openURLDefault", popupDefault()), [](const Value& answer) {
    if (kaLIpe::textOf(answer.get("index")) == "0") openOutside(actualUrl());
  });
}

}  // namespace orv
