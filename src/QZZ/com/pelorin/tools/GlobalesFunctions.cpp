#include "QZZ/com/pelorin/tools/GlobalesFunctions.h"

#include <cmath>
#include <numeric>

#include "platform/core/Runtime.h"

namespace qzz {

int GlobalesFunctions::randomInt(int min, int max) {
  const double r = platform::Runtime::current().random().next();
  return static_cast<int>(std::floor(r * (1.0 + max - min))) + min;
}

std::vector<int> GlobalesFunctions::randomArrayFromXtoY(int x, int y) {
  if (y < x) return {};
  std::vector<int> list(static_cast<std::size_t>(y - x) + 1);
  std::iota(list.begin(), list.end(), x);
  return randomArray(list);
}

std::string GlobalesFunctions::timeToString(double ms, std::string_view) {
  auto t = timeToObject(ms);
  return gimme2digits(t->at("mn").toNumber()) + ":" + gimme2digits(t->at("sec").toNumber()) + ":" +
         gimme2digits(t->at("cs").toNumber());
}

std::shared_ptr<platform::Record> GlobalesFunctions::timeToObject(double ms) {
  const double mn = std::floor(ms / 60000);
  const double sec = std::fmod(std::floor(ms / 1000), 60);
  const double cs = std::fmod(std::floor(ms / 10), 100);
  return platform::makeRecord({{"mn", mn}, {"sec", sec}, {"cs", cs}});
}

std::string GlobalesFunctions::gimme2digits(double n) {
  return (n < 10 ? "0" : "") + platform::numberToText(n);
}

std::string GlobalesFunctions::gimme3digits(double n) {
  return (n < 10 ? "00" : n < 100 ? "0" : "") + platform::numberToText(n);
}

bool GlobalesFunctions::isEvenNumber(double n) {
  return n == 0 || std::fmod(n, 2) == 0;
}

GlobalesFunctions::Size GlobalesFunctions::getSizeInBound(Size cadre, Size image,
                                                          const platform::Value& crop) {
  const double imageRatio = image.w / image.h;
  const double cadreRatio = cadre.w / cadre.h;
  const bool isTrue = crop.isBool() && crop.asBool();
  const bool isFalse = crop.isBool() && !crop.asBool();
  if ((imageRatio > cadreRatio && isFalse) || (imageRatio < cadreRatio && isTrue))
    return {cadre.w, cadre.w / imageRatio};
  return {cadre.h * imageRatio, cadre.h};
}

int GlobalesFunctions::getCharIndex(std::string_view letter) {
  if (letter.size() != 1) return -1;
  const char c = letter[0];
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return -1;
}

platform::Value GlobalesFunctions::getChar(int n) {
  if (n < 1 || n > 26) return {};
  return std::string(1, static_cast<char>('A' + n - 1));
}

std::string GlobalesFunctions::deleteSpaceAtStringEnd(std::string_view text) {
  const auto blank = text.find(' ', 1);
  return std::string(blank == std::string_view::npos ? text : text.substr(0, blank));
}

std::string GlobalesFunctions::getDirectoryPathOfFile(std::string_view path) {
  std::string decoded;
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  for (char& c : decoded)
    if (c == '\\') c = '/';
  const auto slash = decoded.rfind('/');
  return slash == std::string::npos ? std::string() : decoded.substr(0, slash);
}

int GlobalesFunctions::indexOfCout(const std::vector<platform::Value>& list,
                                   const platform::Value& value) {
  int count = 0;
  for (const auto& v : list)
    if (platform::strictEquals(v, value)) ++count;
  return count;
}

}  // namespace qzz
