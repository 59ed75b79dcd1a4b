#pragma once
// The records made of the application's data files; held by the runtime.

#include <memory>

#include "platform/value/Record.h"

namespace orv {

struct CoreDataFiles {
  static CoreDataFiles& current();
  CoreDataFiles();

  std::shared_ptr<platform::Record> dataPath;
  std::shared_ptr<platform::Record> dataValues;
  std::shared_ptr<platform::Record> dataImages = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> dataTexts = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> dataDesign = std::make_shared<platform::Record>();
  std::shared_ptr<platform::Record> dataFooter = std::make_shared<platform::Record>();
};

}  // namespace orv
