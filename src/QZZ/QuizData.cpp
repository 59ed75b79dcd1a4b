/*
 * Turns a parsed quiz tree into the lists that one play runs on. read() copies the screen texts,
 * then fills three lists in file order (question nodes, shown answers, two-letter types), and last
 * draws the play order, which groupHints() rearranges. The accessors take a file index, not a
 * place in the play, so a place must first go through gListeOrdreQuestion. read() appends to its
 * lists and needs a newly made object.
 */
#include "QZZ/QuizData.h"

#include <algorithm>
#include <cctype>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/com/pelorin/tools/GlobalesFunctions.h"

namespace qzz {

using platform::XmlNode;

namespace {

// Looks at direct children only and gives the first match. A null node gives null, so lookups can
// be nested without a check at each level.
XmlNode::Ptr childNamed(const XmlNode::Ptr& node, std::string_view name) {
  if (!node) return nullptr;
  for (const auto& c : node->children())
    if (c->isElement() && c->name() == name) return c;
  return nullptr;
}

std::vector<XmlNode::Ptr> childrenNamed(const XmlNode::Ptr& node, std::string_view name) {
  std::vector<XmlNode::Ptr> out;
  if (!node) return out;
  for (const auto& c : node->children())
    if (c->isElement() && c->name() == name) out.push_back(c);
  return out;
}

// A null node, an absent attribute and an empty one all give "", so callers cannot tell them
// apart.
std::string attr(const XmlNode::Ptr& node, std::string_view name) {
  if (!node) return {};
  const auto v = node->attributeValue(name);
  return v ? std::string(*v) : std::string();
}

bool readsAsYes(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // accented bytes have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "true" || text == "1" || text == "yes" || text == "oui";
}

// Limits the number to 0 to 1000000 before the cast, which a larger double could overflow: "-3"
// gives 0 and "5000000" gives 1000000.
int readWholeNumber(const std::string& text) {
  const double n = platform::Value(platform::textToNumber(text)).toInteger();
  return text.empty() || n < 0 ? 0 : static_cast<int>(std::min(n, 1e6));
}

}  // namespace

bool QuizData::read(const XmlNode::Ptr& root, std::string& error) {
  XmlQuiz = root;
  const auto datas = childNamed(root, "datas");
  validerText = attr(childNamed(datas, "valider"), "text");
  const auto result = childNamed(datas, "result");
  suiteText = attr(result, "textSUITE");
  textOK = attr(result, "textOK");
  textBAD = attr(result, "textBAD");
  textBAD2 = attr(result, "textBAD2");
  const auto etape = childNamed(datas, "etape");
  etapeText = attr(etape, "text");
  gQuestionRepechage = readsAsYes(attr(etape, "questionRepechage"));
  gNbQuestionToDo = readWholeNumber(attr(etape, "nombreQuestions"));
  // When two hints carry the same id, the later text replaces the earlier one.
  for (const auto& indice : childrenNamed(childNamed(datas, "indices"), "indice"))
    gObjetIndices[attr(indice, "id")] = attr(indice, "text");
  const auto popUps = childNamed(datas, "popUps");
  jouerText = attr(popUps, "jouerText");
  const auto pret = childNamed(popUps, "popUpPret");
  popUpPretText1 = attr(pret, "text1");
  popUpPretText2 = attr(pret, "text2");
  popUpRepechageText = attr(childNamed(popUps, "popUpRepechage"), "text");
  reponseDefaultText = attr(childNamed(datas, "reponseDefault"), "text");

  for (const auto& question : childrenNamed(childNamed(root, "list"), "question")) {
    const auto answers = childrenNamed(question, "answer");
    // One answer is the minimum because answers[0] decides the type below; six is the number of
    // answer blocks each question frame draws. A refusal leaves the questions read so far in the
    // lists, so the object must not be played after false.
    if (answers.empty() || answers.size() > 6) {
      error = "question " + attr(question, "id") + " has " + std::to_string(answers.size()) +
              " answers (1 to 6 are needed)";
      return false;
    }
    gListeQuestion.push_back(question);
    const std::string first = attr(question, "image").empty() ? "T" : "I";
    const std::string second = attr(answers[0], "image").empty() ? "T" : "I";
    gListeTypeQR.push_back(first + second);
    // slots[j] is the shown place of file answer j: with {2, 0, 1} the first answer is shown
    // third. Each place must come up once, or one answer would overwrite another.
    const std::vector<int> slots =
        GlobalesFunctions::randomArrayFromXtoY(0, static_cast<int>(answers.size()) - 1);
    std::vector<QuizAnswer> shown(answers.size());
    for (std::size_t j = 0; j < answers.size(); ++j) {
      QuizAnswer& a = shown[static_cast<std::size_t>(slots[j])];
      a.element = answers[j];
      a.text = attr(answers[j], "text");
      a.image = attr(answers[j], "image");
      // The first answer in the file is the right one, whatever the file says.
      a.isCorrect = j == 0 || attr(answers[j], "isCorrect") == "true";
    }
    gListeReponse.push_back(std::move(shown));
  }
  gNbQuestionTotal = static_cast<int>(gListeQuestion.size());
  if (gNbQuestionTotal == 0) {
    error = "the quiz file holds no question";
    return false;
  }
  if (gNbQuestionTotal < gNbQuestionToDo) {
    notes.push_back("only " + std::to_string(gNbQuestionTotal) + " questions for " +
                    std::to_string(gNbQuestionToDo) + ": the play asks them all");
    gNbQuestionToDo = gNbQuestionTotal;
  }
  // The second chance uses one question beyond the count. This test must follow the lowering
  // above: 8 questions for 10 asked makes the count 8, and 8 < 9 turns the second chance off.
  if (gQuestionRepechage && gNbQuestionTotal < gNbQuestionToDo + 1) {
    notes.push_back("no question left for the second chance: none is offered");
    gQuestionRepechage = false;
  }

  gListeOrdreQuestion = GlobalesFunctions::randomArrayFromXtoY(0, gNbQuestionTotal - 1);
  groupHints();
  return true;
}

// Needs the totals and the drawn order. Hints are listed by file index, the same numbers that
// gListeOrdreQuestion holds, so each can be looked up from the order.
void QuizData::groupHints() {
  std::vector<std::string> hints;
  for (int q = 0; q < gNbQuestionTotal; ++q) hints.push_back(indiceID(q));
  CapsuleAlgo::groupHints(gListeOrdreQuestion, hints,
                          gQuestionRepechage ? gNbQuestionToDo + 1 : gNbQuestionToDo);
}

// As in the other accessors, q is not checked and must lie from 0 to gNbQuestionTotal - 1.
std::string QuizData::questionText(int q) const {
  return attr(gListeQuestion[static_cast<std::size_t>(q)], "text");
}
std::string QuizData::questionImage(int q) const {
  return attr(gListeQuestion[static_cast<std::size_t>(q)], "image");
}
std::string QuizData::indiceID(int q) const {
  return attr(gListeQuestion[static_cast<std::size_t>(q)], "indiceID");
}
std::string QuizData::indiceText(int q) const {
  auto it = gObjetIndices.find(indiceID(q));
  return it == gObjetIndices.end() ? std::string() : it->second;
}

XmlNode::Ptr QuizData::explication(int q) const {
  return childNamed(gListeQuestion[static_cast<std::size_t>(q)], "explication");
}
bool QuizData::hasExplication(int q) const {
  return explication(q) != nullptr;
}
std::string QuizData::explicationText(int q) const {
  return attr(explication(q), "text");
}
std::string QuizData::explicationImage(int q) const {
  return attr(explication(q), "image");
}

// The question's picture comes first, then the answers' in shown order. The explanation's picture
// is listed only when the answers are texts.
std::vector<std::string> QuizData::picturesToLoad(int q) const {
  const std::string& type = gListeTypeQR[static_cast<std::size_t>(q)];
  std::vector<std::string> out;
  if (type[0] == 'I') out.push_back(questionImage(q));
  if (type[1] == 'I') {
    for (const auto& a : gListeReponse[static_cast<std::size_t>(q)]) out.push_back(a.image);
  } else if (!explicationImage(q).empty()) {
    out.push_back(explicationImage(q));
  }
  // An answer without a picture names none: nothing to load for it.
  out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
  return out;
}

// The result completes the frame labels "E1" to "E4" of mcQUIZ; "4" covers "TI" and also whatever
// else is passed.
std::string QuizData::labelOfType(const std::string& type) {
  if (type == "TT") return "1";
  if (type == "IT") return "2";
  if (type == "II") return "3";
  return "4";
}

}  // namespace qzz
