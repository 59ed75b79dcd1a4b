// Quiz files on any text: a parsed file read as the quiz engine reads it (answer orders,
// play order, hints), then every question's texts, pictures and explanation asked for as a
// play asks for them; the play order stays within the questions.
#include <string>

#include "QZZ/QuizData.h"
#include "platform/xml/XmlParser.h"
#include "support/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  const auto parsed = platform::XmlParser::parse(fuzz::textOf(data, size));
  if (!parsed.ok()) return 0;
  qzz::QuizData quiz;
  std::string error;
  if (!quiz.read(parsed.root, error)) {
    fuzz::check(!error.empty(), "a quiz file refused without a reason");
    return 0;
  }
  const int total = static_cast<int>(quiz.gListeQuestion.size());
  fuzz::check(quiz.gListeReponse.size() == quiz.gListeQuestion.size(),
              "not one answer list per question");
  for (const int q : quiz.gListeOrdreQuestion)
    fuzz::check(q >= 0 && q < total, "the play order names question " + std::to_string(q) + " of " +
                                         std::to_string(total));
  for (int q = 0; q < total; ++q) {
    (void)quiz.questionText(q);
    (void)quiz.questionImage(q);
    (void)quiz.indiceID(q);
    (void)quiz.indiceText(q);
    if (quiz.hasExplication(q)) {
      (void)quiz.explicationText(q);
      (void)quiz.explicationImage(q);
    }
    (void)quiz.picturesToLoad(q);
    if (q < static_cast<int>(quiz.gListeTypeQR.size()))
      (void)qzz::QuizData::labelOfType(quiz.gListeTypeQR[q]);
  }
  quiz.groupHints();
  return 0;
}
