/*
 * Fills a record with an element's attribute nodes on demand, holding the element only until then;
 * a null element_ tells putInto to use the record's own entries.
 */
#include "platform/xml/XmlAttributeRecord.h"

namespace platform {

XmlAttributeRecord::XmlAttributeRecord(XmlNode::Ptr element) : element_(std::move(element)) {
  deferMembers();
}

template <class F>
void XmlAttributeRecord::forEachAttribute(F&& f) const {
  const std::size_t count = element_->attributeCount();
  // Makes all the attribute objects, which stand side by side, so stepping the pointer reaches
  // each one.
  XmlNode* attributes = element_->attributeRun();
  for (std::size_t i = 0; i < count; ++i)
    f(attributes[i].name(), ObjectPtr(XmlNode::handleBeside(element_, attributes + i)));
}

void XmlAttributeRecord::makePendingMembers() {
  OrderedMap& out = map();
  out.reserve(element_->attributeCount());
  // A parsed element has no attribute twice.
  forEachAttribute(
      [&out](std::string_view name, ObjectPtr node) { out.append(name, std::move(node)); });
  // Marks the entries as made, so it must come after the loop that reads the element.
  element_.reset();
}

void XmlAttributeRecord::putInto(Record& target) const {
  if (!element_) return Record::putInto(target);
  target.map().reserve(target.size() + element_->attributeCount());
  forEachAttribute([&target](std::string_view name, ObjectPtr node) {
    target.put(name, Value(std::move(node)));
  });
}

}  // namespace platform
