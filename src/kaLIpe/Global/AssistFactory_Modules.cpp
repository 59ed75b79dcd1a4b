// Archives of the framework's modules: intelligences, text groups with their styles, and
// subtitles. The modules are called by name; nothing is read back from them.
#include "kaLIpe/Global/AssistFactory.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"

namespace kaLIpe {

using platform::Record;
using platform::Value;

namespace {

// A leaf's text; nothing for a node that is not a leaf.
Value leafText(const Value& node) {
  // A leaf is recognised by its Contenu member, which entryKeys leaves out of the children.
  const Value content = readMember(node, "Contenu");
  return content.isNothing() ? Value() : Value(textOf(content));
}

// A text of the text archive on one line, its square brackets made tags.
std::string markupText(std::string text) {
  // "[b]Hi[/b]" becomes "<b>Hi</b>". Tabs and line ends are removed without a space in their
  // place, so words separated only by a line break are joined.
  text = utf8::replaceAll(text, "[", "<");
  text = utf8::replaceAll(text, "]", ">");
  for (const char* gone : {"\t", "\r", "\n"}) text = utf8::replaceAll(text, gone, "");
  return text;
}

// A style "property:value;property:value" as a record.
std::shared_ptr<Record> styleOf(const std::string& text) {
  // "color:red;bold" gives color "red" and bold "". Only the first colon separates, so "a:b:c"
  // gives a the value "b:c"; the empty item after a closing semicolon is skipped.
  auto style = std::make_shared<Record>();
  for (const std::string& item : utf8::split(text, ";")) {
    if (item.empty()) continue;
    const auto colon = item.find(':');
    if (colon == std::string::npos)
      style->put(item, Value(""));
    else
      style->put(item.substr(0, colon), Value(item.substr(colon + 1)));
  }
  return style;
}

}  // namespace

// Turns each entry of the archive into a nested record and hands it to the player under its group
// and name. The record follows the XML three levels down: parts, their inner nodes, and the leaves
// of those.
void AssistFactory::archiveBrain(const Value& player, const Value& link, const Value& callback,
                                 const Value& options) {
  const Value racine = readMember(options, "Racine");
  loadArchive(link, options, [player, callback, racine](AssistFactory& f, const Value& archive) {
    // Numbers where the text reads as one; "kind:name" is the member `name` of Racine.
    auto readAttributes = [&](const Value& node) {
      auto out = std::make_shared<Record>();
      const auto attributes = attributesOf(node);
      for (const std::string& key : attributes->keys()) {
        const std::string text = attributes->at(key).toText();
        const auto colon = text.find(':');
        // Any colon makes the text a reference, and what stands before it is not used:
        // "sound:door" and "x:door" both give the member door of Racine, while "12" goes through
        // StringOrNumber.
        out->put(key, colon == std::string::npos ? f.StringOrNumber(Value(text))
                                                 : readMember(racine, text.substr(colon + 1)));
      }
      return out;
    };
    const auto rootAttributes = attributesOf(archive);
    // The group is named once, on the root, and serves the whole archive; "IA" is used when the
    // root has no Groupe.
    const std::string group =
        rootAttributes->contains("Groupe") ? rootAttributes->at("Groupe").toText() : "IA";
    for (const std::string& name : entryKeys(archive)) {
      const Value entry = readMember(archive, name);
      auto intelligence = std::make_shared<Record>();
      for (const std::string& c : entryKeys(entry)) {
        const Value cNode = readMember(entry, c);
        // The part starts out with its own attributes, and its children are added to the same
        // record, so the two share one set of names.
        auto part = readAttributes(cNode);
        for (const std::string& g : entryKeys(cNode)) {
          const Value gNode = readMember(cNode, g);
          auto inner = std::make_shared<Record>();
          // At this depth the attributes stay plain texts: neither numbers nor references to
          // Racine are resolved.
          for (const std::string& h : entryKeys(gNode))
            inner->put(h, Value(attributesOf(readMember(gNode, h))));
          // Here the node's attributes are written after its children, so under a shared key the
          // attribute comes last; one level up the order is the reverse.
          const auto own = readAttributes(gNode);
          for (const std::string& key : own->keys()) inner->put(key, own->at(key));
          part->put(g, Value(inner));
        }
        intelligence->put(c, Value(part));
      }
      player.callMethod("NouvelleIntelligence", {Value(group), Value(name), Value(intelligence)});
    }
    f.Launch(callback);
  });
}

// Creates each group with its styles first and then adds its texts, since every NewText call names
// the group it belongs to.
void AssistFactory::archiveText(const Value& texts, const Value& link, const Value& callback,
                                const Value& options) {
  loadArchive(link, options, [texts, callback](AssistFactory& f, const Value& archive) {
    for (const std::string& group : entryKeys(archive)) {
      const Value node = readMember(archive, group);
      const auto attributes = attributesOf(node);
      // A group without attributes is skipped as a whole, its texts included.
      if (attributes->size() == 0) continue;
      auto styles = std::make_shared<Record>();
      // Each attribute is one style named after its key: title="color:red;size:12" becomes
      // CSS.title with color "red" and size "12".
      for (const std::string& key : attributes->keys())
        styles->put(key, Value(styleOf(attributes->at(key).toText())));
      texts.callMethod("NewTextGroup",
                       {Value(group), Value(platform::makeRecord({{"CSS", Value(styles)}}))});
      for (const std::string& name : entryKeys(node)) {
        const Value text = leafText(readMember(node, name));
        // Only leaves become texts; a child without Contenu is passed over.
        if (text.isNothing()) continue;
        texts.callMethod("NewText", {Value(group), Value(name), Value(markupText(text.asText()))});
      }
    }
    f.Launch(callback);
  });
}

void AssistFactory::archiveSubTitle(const Value& texts, const Value& link, const Value& callback,
                                    const Value& options) {
  // Read once from the options, so every subtitle of the archive gets the same container.
  const Value container = readMember(options, "container");
  loadArchive(link, options, [texts, callback, container](AssistFactory& f, const Value& archive) {
    for (const std::string& group : entryKeys(archive)) {
      const Value node = readMember(archive, group);
      for (const std::string& name : entryKeys(node)) {
        const Value entry = readMember(node, name);
        Value text = leafText(entry);
        // The text may stand directly in the entry or in its Text child; the entry's own content
        // comes first.
        if (text.isNothing()) text = leafText(readMember(entry, "Text"));
        // The call is made even when the text, the timing or the next name is absent: an empty
        // Value then takes its place, unlike in archiveText, which skips such an entry.
        texts.callMethod(
            "NewSubTitle",
            {Value(group), Value(name), text, container, leafText(readMember(entry, "Timing")),
             Value(platform::makeRecord({{"next", leafText(readMember(entry, "Next"))}}))});
      }
    }
    // Launched after the last subtitle has been handed over, and also for an archive without
    // entries.
    f.Launch(callback);
  });
}

}  // namespace kaLIpe
