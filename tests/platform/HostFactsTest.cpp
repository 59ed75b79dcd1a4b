/*
 * Checks what a Runtime reports about its surroundings: the system language, the version text and
 * the random sequence. The values come from RuntimeSettings and, when no language is set there,
 * from the locale variables of the process. Those variables are shared by the whole process, so a
 * guard object saves and restores them around the language test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/TestRuntime.h"

using namespace platform;
using testing_support::TempDir;

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer that getenv
      // returned. nullopt records a variable that was not set, which differs from one set to an
      // empty text.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  // The arguments follow the order of kNames, and a null pointer unsets the variable. This way no
  // value from the previous case or the developer's shell leaks into the next one.
  void set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(HostFacts, SystemLanguageComesFromTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {nullptr, nullptr, "en_US", "en"},
      {nullptr, nullptr, "DE", "de"},
      {nullptr, nullptr, "pt-BR", "pt"},
      {nullptr, nullptr, "sr@latin", "sr"},
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, "it_IT.UTF-8", "fr_FR.UTF-8", "it"},
      {"es_ES.UTF-8", "it_IT.UTF-8", "fr_FR.UTF-8", "es"},
  };
  TempDir temp;
  LocaleEnvironment env;
  RuntimeSettings settings = RuntimeSettings::forTests(temp.path());
  // The locale is consulted when the setting is empty, so it is cleared before the cases run.
  settings.systemLanguage.clear();
  for (const auto& c : cases) {
    // The variables are set before the Runtime is built, and each case gets a new one.
    env.set(c.lcAll, c.lcMessages, c.lang);
    Runtime rt(settings);
    EXPECT_EQ(rt.systemLanguage(), c.language) << (c.lang ? c.lang : "(none)");
  }
  // A language set in the settings wins over the locale.
  settings.systemLanguage = "FR_ca";
  Runtime rt(settings);
  EXPECT_EQ(rt.systemLanguage(), "fr");
}

TEST(HostFacts, VersionTextAndSeededRandom) {
  TempDir temp;
  RuntimeSettings settings = RuntimeSettings::forTests(temp.path());
  settings.versionText = "2.4.1";
  std::vector<double> first, second, other;
  {
    Runtime rt(settings);
    EXPECT_EQ(rt.versionText(), "2.4.1");
    for (int i = 0; i < 1000; ++i) first.push_back(rt.random().next());
  }
  {
    Runtime rt(settings);
    for (int i = 0; i < 1000; ++i) second.push_back(rt.random().next());
  }
  settings.randomSeed = 99;
  {
    Runtime rt(settings);
    for (int i = 0; i < 1000; ++i) other.push_back(rt.random().next());
  }
  // Equal settings give the same 1000 numbers in two separate runtimes, while changing the seed
  // gives others.
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  double low = 1, high = 0;
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // With 1000 even draws, the chance that none falls below 0.01 is 0.99^1000, about 0.00004, so
  // this catches a generator that covers just part of the range.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
}
