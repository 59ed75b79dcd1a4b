#pragma once
// Registers toolkit operations in a class's method table, each once, under its own name
// and the alias fields of the alias rule, so that launch elements and texts reach it by
// name. Each theme of a toolkit class registers its own operations through one table.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kaLIpe/Global/AliasRule.h"
#include "platform/value/Object.h"

namespace kaLIpe {

// The argument at i, or the default when it was not passed at all (a default given as a
// temporary lives until the end of the call's full expression).
inline const platform::Value& opt(const platform::Args& a, std::size_t i,
                                  const platform::Value& byDefault) {
  return i < a.size() ? a[i] : byDefault;
}

template <class T>
class OperationTable {
 public:
  using Fn = std::function<platform::Value(T&, const platform::Args&)>;

  explicit OperationTable(platform::ClassInfo& info) : info_(info) {}

  // A public operation: its name and its alias fields. The argument counts are those of a
  // call by name: fewer than `minArgs` or more than `maxArgs` (-1: any) is a script error.
  OperationTable& add(std::string_view name, int minArgs, int maxArgs, Fn fn) {
    std::vector<std::string> names{std::string(name)};
    for (auto& a : aliasFields(name)) names.push_back(std::move(a));
    return registerNames(names, minArgs, maxArgs, std::move(fn));
  }
  // An internal operation that only its alias field reaches.
  OperationTable& internal(std::string_view alias, int minArgs, int maxArgs, Fn fn) {
    return registerNames({std::string(alias)}, minArgs, maxArgs, std::move(fn));
  }
  // An operation under names of its own (at most four), for the services' custom aliases.
  OperationTable& named(std::initializer_list<std::string_view> names, int minArgs, int maxArgs,
                        Fn fn) {
    std::vector<std::string> list(names.begin(), names.end());
    return registerNames(list, minArgs, maxArgs, std::move(fn));
  }

  platform::ClassInfo& info() noexcept { return info_; }

 private:
  OperationTable& registerNames(const std::vector<std::string>& names, int minArgs, int maxArgs,
                                Fn fn) {
    auto method = [fn = std::move(fn)](platform::Object& o, const platform::Args& a) {
      return fn(static_cast<T&>(o), a);
    };
    // One method entry shared by all its names (ClassInfo takes them as a braced list).
    switch (names.size()) {
      case 1:
        info_.method({names[0]}, method, minArgs, maxArgs);
        break;
      case 2:
        info_.method({names[0], names[1]}, method, minArgs, maxArgs);
        break;
      case 3:
        info_.method({names[0], names[1], names[2]}, method, minArgs, maxArgs);
        break;
      default:
        info_.method({names[0], names[1], names[2], names[3]}, method, minArgs, maxArgs);
        break;
    }
    return *this;
  }

  platform::ClassInfo& info_;
};

}  // namespace kaLIpe
