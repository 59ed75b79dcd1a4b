#pragma once
// What the default configuration's fetch and merge keep, held by the runtime: one per run.

#include <memory>
#include <vector>

#include "ORVrun/ORVCore.h"
#include "platform/value/List.h"
#include "platform/value/Record.h"

namespace orv {

class DefaultMerge;

struct CoreConfigState {
  static CoreConfigState& current();

  platform::Value listLanguage = platform::Value(std::make_shared<platform::List>());
  std::vector<ORVCore::ImageToLoad> listImagesToLoad;
  std::shared_ptr<platform::Record> listImagesIsLoad = std::make_shared<platform::Record>();
  ORVCore::DefaultLoad dataDefaultLoad;
  std::shared_ptr<platform::Record> dataWays = std::make_shared<platform::Record>();

  // The merge under way, kept until its last picture download ends.
  std::shared_ptr<DefaultMerge> merge;
  // The deferred picture queue is downloading its head.
  bool imagesLoading = false;
};

}  // namespace orv
