// Reading JSON text into values, stored and plain forms. The library's event parser
// builds the values directly, without a document tree in between.
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/value/Json.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace platform {

namespace {

// Receives the parser's events and builds the value bottom-up. Each open object or array has a
// frame on the stack; when it ends, its frame is popped and the finished value goes through put
// into the enclosing frame, or becomes the root. An event method that returns false stops the
// parser.
class Builder {
 public:
  explicit Builder(bool stored) : stored_(stored) {}

  bool null() { return put(Value(nullptr)); }
  bool boolean(bool b) { return put(Value(b)); }
  // Numbers are held as doubles, so integers beyond 2^53 may be rounded.
  bool number_integer(std::int64_t v) { return put(Value(static_cast<double>(v))); }
  bool number_unsigned(std::uint64_t v) { return put(Value(static_cast<double>(v))); }
  bool number_float(double v, const std::string&) { return put(Value(v)); }
  bool string(std::string& s) {
    // Right after a "$t" key the text is the tag itself, not a member, so it is kept in the frame
    // until end_object decides what it means.
    if (!frames_.empty() && frames_.back().tagKey) {
      Frame& f = frames_.back();
      f.tagKey = false;
      f.tag = std::move(s);
      return true;
    }
    return put(Value(std::move(s)));
  }
  bool binary(nlohmann::json::binary_t&) { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) { return open(true); }
  bool key(std::string& k) {
    Frame& f = frames_.back();
    // Undoes the writer's escape in the stored form: "$$t" becomes the record key "$t", while a
    // bare "$t" announces a tag. In the plain form "$t" is a key like any other.
    if (stored_ && !k.empty() && k[0] == '$') {
      if (k == "$t") {
        if (f.isTag) return fail("a tag given twice");
        // isTag stays set until the object ends; tagKey only until the tag's text arrives.
        f.isTag = f.tagKey = true;
        return true;
      }
      f.key.assign(k, 1);
    } else {
      f.key = std::move(k);
    }
    return true;
  }
  bool end_object() {
    // The frame must be off the stack before put runs, so that the value lands in the enclosing
    // frame and not in its own.
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    if (!f.isTag) return put(Value(std::move(f.record)));
    // A tag object stands for one value, so {"$t":"u"} reads as undefined, but the same object
    // with a further key is refused.
    if (f.record->size() != 0) return fail("a tag object with other keys");
    Value v;
    if (f.tag == "u")
      v = Value();
    else if (f.tag == "NaN")
      v = Value(std::numeric_limits<double>::quiet_NaN());
    else if (f.tag == "Infinity")
      v = Value(std::numeric_limits<double>::infinity());
    else if (f.tag == "-Infinity")
      v = Value(-std::numeric_limits<double>::infinity());
    else
      return fail("an unknown tag \"" + f.tag + "\"");
    return put(std::move(v));
  }

  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    auto list = std::move(frames_.back().list);
    frames_.pop_back();
    return put(Value(std::move(list)));
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (!what.empty() && what[0] == '[') {
      const auto end = what.find("] ");
      if (end != std::string::npos) what.erase(0, end + 2);
    }
    error_ = std::move(what);
    offset_ = position;
    return false;
  }

  Json::Parsed result(bool completed) {
    Json::Parsed p;
    // Both ways of failing end here: a refusal by this class has set error_ through fail, a syntax
    // error through parse_error. The root is handed out only on success.
    if (!completed || !error_.empty()) {
      p.error = error_.empty() ? std::string("malformed JSON") : error_;
      p.offset = offset_;
      return p;
    }
    p.value = std::move(root_);
    return p;
  }

 private:
  // Exactly one of record and list is set, which tells put where a value belongs.
  struct Frame {
    std::shared_ptr<Record> record;
    std::shared_ptr<List> list;
    std::string key;
    bool isTag = false;
    bool tagKey = false;  // the next string is the tag
    std::string tag;
  };

  bool open(bool record) {
    // Checked before the frame is added, so 512 open levels are accepted and the next one is
    // refused.
    if (frames_.size() >= Json::kMaxDepth)
      return fail("nesting deeper than " + std::to_string(Json::kMaxDepth));
    Frame f;
    if (record)
      f.record = std::make_shared<Record>();
    else
      f.list = std::make_shared<List>();
    frames_.push_back(std::move(f));
    return true;
  }

  bool put(Value v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return true;
    }
    Frame& f = frames_.back();
    if (f.list) {
      f.list->push(std::move(v));
    } else {
      // Texts after "$t" are taken by string, so a value arriving here with the tag still awaited
      // is of another kind, such as a number or a finished list.
      if (f.tagKey) return fail("a tag that is not a text");
      f.record->map().set(f.key, std::move(v));
    }
    return true;
  }

  bool fail(std::string message) {
    // The first message is kept, as it names the cause.
    if (error_.empty()) error_ = "malformed value: " + std::move(message);
    return false;
  }

  bool stored_;
  std::vector<Frame> frames_;
  Value root_;
  std::string error_;
  std::size_t offset_ = 0;
};

Json::Parsed read(std::string_view text, bool stored) {
  Builder builder(stored);
  bool completed = false;
  // Exceptions raised while parsing become an error in the result, with the value left undefined.
  try {
    completed = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  } catch (const std::exception& e) {
    Json::Parsed p;
    p.error = e.what();
    return p;
  }
  Json::Parsed p = builder.result(completed);
  // The library counts the end of the text as one more character read.
  p.offset = std::min(p.offset, text.size());
  return p;
}

}  // namespace

Json::Parsed Json::fromStored(std::string_view text) {
  return read(text, true);
}

Json::Parsed Json::parse(std::string_view text) {
  return read(text, false);
}

}  // namespace platform
