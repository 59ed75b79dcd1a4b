#pragma once
// What the quiz engine reads from its quiz file: the texts of its screens and alerts,
// the questions with their answers in shown order, their types, the hints and the play
// order of one play.

#include <map>
#include <string>
#include <vector>

#include "platform/xml/XmlNode.h"

namespace qzz {

struct QuizAnswer {
  platform::XmlNode::Ptr element;
  std::string text;
  std::string image;
  bool isCorrect = false;
};

class QuizData {
 public:
  // Reads a parsed quiz file, draws the answer orders and the play order and groups the
  // hints. A file that cannot be played gives an error text; a file with fewer
  // questions than one play asks is played with what it has (see `notes`).
  bool read(const platform::XmlNode::Ptr& root, std::string& error);
  // Pulls the questions that share a hint next to each other in the play order, among
  // the places a play reaches (N, or N + 1 with the second chance); read() does it.
  void groupHints();

  // Question accessors, by file index.
  std::string questionText(int q) const;
  std::string questionImage(int q) const;
  std::string indiceID(int q) const;
  // The hint text of the question ("" when its id names no hint).
  std::string indiceText(int q) const;
  bool hasExplication(int q) const;
  std::string explicationText(int q) const;
  std::string explicationImage(int q) const;
  // The pictures that must be in before the question starts, in loading order.
  std::vector<std::string> picturesToLoad(int q) const;
  // "E1" to "E4" frame number text "1" to "4" of the question's type.
  static std::string labelOfType(const std::string& type);

  platform::XmlNode::Ptr XmlQuiz;
  std::vector<platform::XmlNode::Ptr> gListeQuestion;
  std::vector<std::vector<QuizAnswer>> gListeReponse;
  std::vector<std::string> gListeTypeQR;
  std::map<std::string, std::string> gObjetIndices;
  std::vector<int> gListeOrdreQuestion;
  int gNbQuestionToDo = 0;
  int gNbQuestionTotal = 0;
  bool gQuestionRepechage = false;

  std::string validerText, suiteText, textOK, textBAD, textBAD2;
  std::string etapeText, jouerText, popUpPretText1, popUpPretText2, popUpRepechageText;
  std::string reponseDefaultText;
  // What the reading changed to make the file playable, for the trace.
  std::vector<std::string> notes;

 private:
  platform::XmlNode::Ptr explication(int q) const;
};

}  // namespace qzz
