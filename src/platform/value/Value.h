#pragma once
// The dynamic value every layer above the runtime works in: undefined, null, boolean,
// number (IEEE double), text (UTF-8) or a reference to an object (records, lists,
// functions, display elements, XML nodes, classes, sounds...).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Object;
class Record;
class List;
class Function;
using ObjectPtr = std::shared_ptr<Object>;

class Value;
using Args = std::vector<Value>;

enum class Kind : std::uint8_t { Undefined, Null, Boolean, Number, Text, Object };

class Value {
 public:
  struct NullTag {};

  Value() noexcept = default;
  Value(std::nullptr_t) noexcept : data_(NullTag{}) {}
  Value(bool b) noexcept : data_(b) {}
  Value(double d) noexcept : data_(d) {}
  Value(float d) noexcept : data_(static_cast<double>(d)) {}
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
  Value(I i) noexcept : data_(static_cast<double>(i)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) noexcept : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  template <class T>
    requires std::is_base_of_v<Object, T>
  Value(std::shared_ptr<T> o) noexcept {
    if (o)
      data_ = ObjectPtr(std::move(o));
    else
      data_ = NullTag{};
  }

  static Value null() { return Value(nullptr); }
  static Value undefined() { return Value(); }

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool isUndefined() const noexcept { return kind() == Kind::Undefined; }
  bool isNull() const noexcept { return kind() == Kind::Null; }
  // Absent: null or undefined.
  bool isNothing() const noexcept { return kind() <= Kind::Null; }
  bool isBool() const noexcept { return kind() == Kind::Boolean; }
  bool isNumber() const noexcept { return kind() == Kind::Number; }
  bool isText() const noexcept { return kind() == Kind::Text; }
  bool isObject() const noexcept { return kind() == Kind::Object; }
  bool isRecord() const noexcept;
  bool isList() const noexcept;
  bool isFunction() const noexcept;

  // Raw access; the kind must match.
  bool asBool() const { return std::get<bool>(data_); }
  double asNumber() const { return std::get<double>(data_); }
  const std::string& asText() const { return std::get<std::string>(data_); }
  const ObjectPtr& asObject() const { return std::get<ObjectPtr>(data_); }

  // The object as T, or null when the value is not an object of that class.
  template <class T>
  std::shared_ptr<T> as() const {
    if (!isObject()) return nullptr;
    return std::dynamic_pointer_cast<T>(asObject());
  }
  template <class T>
  T* ptr() const {
    if (!isObject()) return nullptr;
    return dynamic_cast<T*>(asObject().get());
  }
  Object* object() const noexcept {
    return isObject() ? std::get<ObjectPtr>(data_).get() : nullptr;
  }

  // Conversions, as the runtime's language does them.
  double toNumber() const;
  std::string toText() const;
  bool toBool() const;  // truthiness
  std::int32_t toInt32() const;
  std::uint32_t toUint32() const;
  // Whole number toward zero; NaN gives 0, infinities saturate.
  double toInteger() const;

  // The toolkit's empty value: nothing, false, 0, NaN or "".
  bool isEmpty() const;

  // Member access through the object protocol; a text, number or boolean answers the
  // members its kind was extended with (PrimitiveMembers), nothing answers undefined.
  Value get(std::string_view name) const;
  Value get(std::size_t index) const;
  // Sets a member; false when the value is not an object that takes it.
  bool set(std::string_view name, Value v) const;
  bool has(std::string_view name) const;
  // Calls the value as a function; a value that is not a function raises a script error.
  Value call(const Args& args = {}) const;
  // Calls the named member as a function.
  Value callMethod(std::string_view name, const Args& args = {}) const;

  friend bool strictEquals(const Value& a, const Value& b);
  friend bool looseEquals(const Value& a, const Value& b);
  // Identity for objects, content for primitives; used by containers keyed by value.
  bool operator==(const Value& o) const { return strictEquals(*this, o); }

 private:
  std::variant<std::monostate, NullTag, bool, double, std::string, ObjectPtr> data_;
};

// Number <-> text, as the runtime's language writes and reads them.
std::string numberToText(double d);
// The whole text read as a number: blanks trimmed, sign, fraction, exponent, "0x" hex,
// "Infinity"; empty or blank gives 0; anything else NaN.
double textToNumber(std::string_view s);
// True when the text is a canonical list index ("0", "17", not "01" or "-1").
bool isArrayIndex(std::string_view s, std::uint32_t* out = nullptr);

bool strictEquals(const Value& a, const Value& b);
bool looseEquals(const Value& a, const Value& b);

// Builders for literal records and lists.
std::shared_ptr<Record> makeRecord(std::initializer_list<std::pair<std::string_view, Value>> kv = {});
std::shared_ptr<List> makeList(std::initializer_list<Value> items = {});
std::shared_ptr<List> makeList(std::vector<Value> items);

}  // namespace platform
