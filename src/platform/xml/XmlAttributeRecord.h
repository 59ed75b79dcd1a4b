#pragma once
// The attributes of an element as a record: each attribute's name to its node, in
// document order. The entries are made when the record is first read or written, so an
// element whose attributes nobody reads costs one record and no node objects.

#include "platform/value/Record.h"
#include "platform/xml/XmlNode.h"

namespace platform {

class XmlAttributeRecord : public Record {
 public:
  // The handle keeps the document alive until the entries are made (then theirs do).
  explicit XmlAttributeRecord(XmlNode::Ptr element);

  // While the entries are not made, straight from the element (making none).
  void putInto(Record& target) const override;

 protected:
  void makePendingMembers() override;

 private:
  // Each attribute's name and a handle on its node, in order.
  template <class F>
  void forEachAttribute(F&& f) const;

  XmlNode::Ptr element_;  // null once the entries are made
};

}  // namespace platform
