// Way descriptions on any text, read as the circuit and search screens read a package's
// "build/way.xml": its steps in order, each step found by its id with its map mark and
// position, its line colour and the lightness of that colour, its pages' texts through the
// markup, and the search by words and by code over it.
#include <string>

#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/WayDescription.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "support/FuzzRuntime.h"

using orv::WayDescription;
using platform::Value;

namespace {

void readPages(const Value& step) {
  for (int n = 1;; ++n) {
    const Value page = kaLIpe::readMember(step, "page" + std::to_string(n));
    if (!page.isObject() || n > 50) break;
    const Value attributes = kaLIpe::readMember(page, "Parametres");
    const std::string description = orv::screen::attribute(page, "description");
    (void)orv::ORVCore::htmlText("<body>" + description + "</body>");
    (void)orv::ORVCore::htmlRemove(orv::screen::attribute(page, "title"));
    (void)orv::ORVSearch::searchedText(attributes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TraceCheck traces{fuzz::processRuntime()};
  // Kept to the end of the process: the toolkit's classes go before static objects would.
  static const auto& paper = *new std::shared_ptr<kaLIpe::PaperTools>(kaLIpe::PaperTools::create());
  std::string error;
  const Value description =
      paper->XMLToObject(Value(std::string(fuzz::textOf(data, size))), "", &error);
  if (!error.empty() || !description.isObject()) return 0;

  const auto steps = WayDescription::steps(description);
  (void)WayDescription::numberedInOrder(steps);
  std::vector<std::string> terms = {"a", "e"};
  for (const Value& step : steps) {
    const std::string id = orv::screen::attribute(step, "id");
    fuzz::check(WayDescription::stepById(description, id).isObject(),
                "a step is not found by its own id \"" + id + "\"");
    const Value mark = WayDescription::markOfStep(description, id);
    double lat = 0, lng = 0;
    (void)orv::ORVCore::readPosition(kaLIpe::textOf(kaLIpe::readMember(mark, "position")), lat,
                                     lng);
    for (const bool consulted : {false, true}) {
      const std::string color = WayDescription::lineColor(step, consulted);
      if (!color.empty()) (void)orv::screen::isLight(color);
    }
    const std::string code = orv::screen::attribute(step, "code");
    if (!code.empty() && terms.size() < 8) terms.push_back(code);
    readPages(step);
  }

  orv::ORVCore::dataWays()->put("w1", description);
  for (const std::string& term : terms)
    for (const bool byCode : {false, true})
      for (const Value& found : orv::ORVSearch::findResults(term, byCode))
        if (!byCode)
          (void)orv::ORVSearch::excerpt(kaLIpe::textOf(kaLIpe::readMember(found, "text")), term,
                                        40);
  orv::ORVCore::dataWays()->erase("w1");
  return 0;
}
