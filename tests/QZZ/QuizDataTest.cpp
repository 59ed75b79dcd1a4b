/*
 * Checks how QuizData turns quiz XML into texts, question types, mixed answers and a play order.
 * Tests read the sample file or build small documents with the helpers, and both go through parse
 * before read. Because answers and questions are drawn at random, the checks sort before
 * comparing, repeat over many runs or set the order by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QuizData.h"
#include "platform/xml/XmlParser.h"
#include "support/TestRuntime.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Uses EXPECT because ASSERT needs a function returning void; after a parse error the test records
// the failure and goes on with the returned root.
platform::XmlNode::Ptr parse(const std::string& text) {
  auto r = platform::XmlParser::parse(text);
  EXPECT_TRUE(r.ok()) << r.error.describe();
  return r.root;
}

// The attributes are passed as raw text, so a case can give a bad nombreQuestions or leave it out.
std::string quizWith(const std::string& etape, const std::string& questions) {
  return "<quiz><datas><etape text=\"T\" " + etape + "/></datas><list>" + questions +
         "</list></quiz>";
}

// Answer texts derive from the id: question("a1", "A") has the answers "a1a0" and "a1a1". Counts
// of 0 and 7 are used to step outside the limits.
std::string question(const std::string& id, const std::string& hint, int answers = 2) {
  std::string q = "<question id=\"" + id + "\" text=\"" + id + "\" indiceID=\"" + hint + "\">";
  for (int i = 0; i < answers; ++i) q += "<answer text=\"" + id + "a" + std::to_string(i) + "\"/>";
  return q + "</question>";
}

}  // namespace

class QuizDataTest : public testing_support::RuntimeTest {};

TEST_F(QuizDataTest, SampleQuizReadsItsTextsTypesAndPictures) {
  qzz::QuizData d;
  std::string error;
  // ASSERT stops the test here, since the lines below index into the lists that read fills.
  ASSERT_TRUE(d.read(parse(readFile(GUIDE_TEST_DATA "/quiz/QZ001/test_quiz.xml")), error)) << error;
  EXPECT_EQ(d.validerText, "Valider");
  EXPECT_EQ(d.suiteText, "Suite");
  EXPECT_EQ(d.textOK, "Bonne réponse !");
  EXPECT_EQ(d.textBAD2, "La bonne réponse était :");
  EXPECT_EQ(d.etapeText, "Le quartier de la cathédrale");
  EXPECT_EQ(d.jouerText, "Jouer");
  EXPECT_EQ(d.popUpPretText2, "Indice pour ");
  EXPECT_EQ(d.reponseDefaultText, "Réponse");
  EXPECT_EQ(d.gNbQuestionToDo, 3);
  EXPECT_EQ(d.gNbQuestionTotal, 5);
  EXPECT_TRUE(d.gQuestionRepechage);
  // The first letter tells whether the question has a picture (I) or only text (T), the second
  // tells the same of its answers.
  EXPECT_EQ(d.gListeTypeQR, (std::vector<std::string>{"TT", "IT", "II", "TI", "TT"}));
  EXPECT_EQ(d.indiceText(1), "Levez les yeux vers les tours.");
  EXPECT_FALSE(d.hasExplication(3));
  EXPECT_EQ(qzz::CapsuleAlgo::getPosXml(*d.gListeQuestion[0], "image"), 2);
  // A name that is not found gives -1.
  EXPECT_EQ(qzz::CapsuleAlgo::getPosXml(*d.gListeQuestion[0], "absent"), -1);
  struct Case {
    int q;
    std::vector<std::string> pictures;  // sorted: the answers' order is random
  };
  const std::vector<Case> cases = {
      {0, {"cathedrale.jpg"}},
      {1, {"pont.jpg"}},
      {2, {"aigle.png", "dauphin.png", "fontaine.png", "lion.png", "sirene.png"}},
      {3, {"blason_a.png", "blason_b.png", "blason_c.png", "blason_d.png"}},
      {4, {"chateau.jpg"}},
  };
  for (const auto& c : cases) {
    auto p = d.picturesToLoad(c.q);
    // Checked before the sort below, which loses the loading order.
    if (d.gListeTypeQR[static_cast<std::size_t>(c.q)][0] == 'I') {
      EXPECT_EQ(p.front(), d.questionImage(c.q)) << "the question's picture comes first";
    }
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, c.pictures) << c.q;
  }
  // Answers' pictures load in shown order.
  auto p = d.picturesToLoad(2);
  // The question's picture takes place 0, so the answer in slot 0 is at place 1 and the one in
  // slot 3 at place 4.
  for (std::size_t slot = 0; slot < 4; ++slot)
    EXPECT_EQ(p[slot + 1], d.gListeReponse[2][slot].image);
}

TEST_F(QuizDataTest, QuestionTypesAndFrames) {
  struct Case {
    std::string questionImage, firstAnswerImage, type, label;
  };
  // The second answer has no picture in any row, so the rows with "a.png" must get their second
  // letter from the first answer in the file, in whichever slot it is shown.
  const std::vector<Case> cases = {{"", "", "TT", "1"},
                                   {"q.png", "", "IT", "2"},
                                   {"q.png", "a.png", "II", "3"},
                                   {"", "a.png", "TI", "4"}};
  for (const auto& c : cases) {
    qzz::QuizData d;
    std::string error;
    const std::string q = "<question id=\"x\" text=\"x\" image=\"" + c.questionImage +
                          "\"><answer text=\"a\" image=\"" + c.firstAnswerImage +
                          "\"/><answer text=\"b\" image=\"\"/></question>";
    ASSERT_TRUE(d.read(parse(quizWith("nombreQuestions=\"1\"", q)), error)) << error;
    EXPECT_EQ(d.gListeTypeQR[0], c.type);
    EXPECT_EQ(qzz::QuizData::labelOfType(c.type), c.label);
  }
}

TEST_F(QuizDataTest, FirstAnswerInFileIsRightWhateverItsSlot) {
  // The first answer counts as right despite its "false", and the third through its "true". The
  // second has no attribute and the fourth has "TRUE", which does not match: both are wrong.
  const std::string q =
      "<question id=\"x\" text=\"x\"><answer text=\"first\" isCorrect=\"false\"/>"
      "<answer text=\"second\"/><answer text=\"third\" isCorrect=\"true\"/>"
      "<answer text=\"fourth\" isCorrect=\"TRUE\"/></question>";
  std::map<std::string, int> firstSlot;
  for (int run = 0; run < 2400; ++run) {
    qzz::QuizData d;
    std::string error;
    ASSERT_TRUE(d.read(parse(quizWith("nombreQuestions=\"1\"", q)), error));
    for (std::size_t slot = 0; slot < 4; ++slot) {
      const auto& a = d.gListeReponse[0][slot];
      EXPECT_EQ(a.isCorrect, a.text == "first" || a.text == "third") << a.text;
      // Counts the slots by letter: slot 0 is "A" and slot 3 is "D".
      if (a.text == "first") ++firstSlot[std::string(1, static_cast<char>('A' + slot))];
    }
  }
  // Each of the four slots must have been reached at least once.
  ASSERT_EQ(firstSlot.size(), 4u);
  // An even draw puts the answer 2400 / 4 = 600 times in each slot. The standard deviation is
  // about 21, so a margin of 90 lets chance fail the test very rarely.
  for (const auto& [slot, n] : firstSlot) EXPECT_NEAR(n, 600, 90) << slot;
}

TEST_F(QuizDataTest, PlayOrderGroupsHintsOverTheReachablePlaces) {
  // Five questions, N = 3 with the second chance: only four places are grouped.
  const std::string qs = question("a1", "A") + question("b1", "B") + question("a2", "A") +
                         question("b2", "B") + question("c1", "C");
  // The order is drawn anew by each read, so many runs are needed to meet different starting
  // orders.
  for (int run = 0; run < 200; ++run) {
    qzz::QuizData d;
    std::string error;
    ASSERT_TRUE(
        d.read(parse(quizWith("nombreQuestions=\"3\" questionRepechage=\"true\"", qs)), error));
    std::vector<std::string> hints;
    // Three questions plus one for the second chance make four places; a hint whose other question
    // sits in the fifth place counts as single here.
    for (int p = 0; p < 4; ++p)
      hints.push_back(d.indiceID(d.gListeOrdreQuestion[static_cast<std::size_t>(p)]));
    for (const std::string h : {"A", "B", "C"}) {
      std::vector<int> at;
      for (int p = 0; p < 4; ++p)
        if (hints[static_cast<std::size_t>(p)] == h) at.push_back(p);
      if (at.size() > 1) {
        // The places are unbroken when their span equals their number: places 1 and 2 give 2 - 1 +
        // 1 = 2, while places 0 and 2 give 3 for two questions.
        EXPECT_EQ(at.back() - at.front() + 1, static_cast<int>(at.size())) << h;
      }
    }
    auto sorted = d.gListeOrdreQuestion;
    std::sort(sorted.begin(), sorted.end());
    // Grouping may only move questions, so none may be lost or doubled.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
  }
}

// The grouping again on an order drawn otherwise: the same rule over the reachable places.
TEST_F(QuizDataTest, GroupingAPlayOrderAgain) {
  const std::string qs = question("a1", "A") + question("b1", "B") + question("a2", "A") +
                         question("b2", "B") + question("c1", "C");
  qzz::QuizData d;
  std::string error;
  ASSERT_TRUE(
      d.read(parse(quizWith("nombreQuestions=\"3\" questionRepechage=\"true\"", qs)), error));
  // Overwrites the random order, so that one exact result can be expected.
  d.gListeOrdreQuestion = {0, 1, 2, 3, 4};  // A B A B C
  // Question 2 moves up to join question 0, its fellow in hint A, which leaves the two B questions
  // side by side; question 4 is in the fifth place and stays.
  d.groupHints();
  EXPECT_EQ(d.gListeOrdreQuestion, (std::vector<int>{2, 0, 1, 3, 4}));  // A A B B C
}

TEST_F(QuizDataTest, FilesOutsideTheRules) {
  struct Case {
    std::string file;
    bool ok;
    int toDo;
    bool repechage;
    // Holds the error for a refused file and the first note for an accepted one, or nothing when
    // there is no note.
    std::string errorOrNote;
  };
  // Files without questions, or with a question outside 1 to 6 answers, are refused. An odd count
  // is adapted instead: missing or "trois" gives 0, "2.7" gives 2, and 4 for two questions gives 2
  // with a note. The second chance needs a question beyond the count, so 2 of 2 turns it off.
  const std::vector<Case> cases = {
      {quizWith("nombreQuestions=\"3\"", ""), false, 0, false, "the quiz file holds no question"},
      {quizWith("nombreQuestions=\"1\"", question("x", "h", 7)), false, 0, false,
       "question x has 7 answers (1 to 6 are needed)"},
      {quizWith("nombreQuestions=\"1\"", question("x", "h", 0)), false, 0, false,
       "question x has 0 answers (1 to 6 are needed)"},
      {quizWith("", question("x", "h")), true, 0, false, ""},
      {quizWith("nombreQuestions=\"trois\"", question("x", "h")), true, 0, false, ""},
      {quizWith("nombreQuestions=\"2.7\"", question("x", "h") + question("y", "h")), true, 2, false,
       ""},
      {quizWith("nombreQuestions=\"4\"", question("x", "h") + question("y", "h")), true, 2, false,
       "only 2 questions for 4: the play asks them all"},
      {quizWith("nombreQuestions=\"2\" questionRepechage=\"true\"",
                question("x", "h") + question("y", "h")),
       true, 2, false, "no question left for the second chance: none is offered"},
      {quizWith("nombreQuestions=\"1\" questionRepechage=\"false\"",
                question("x", "h") + question("y", "h")),
       true, 1, false, ""},
  };
  for (const auto& c : cases) {
    qzz::QuizData d;
    std::string error;
    EXPECT_EQ(d.read(parse(c.file), error), c.ok) << c.file;
    // For a refused file only the error is compared, not the fields.
    if (!c.ok) {
      EXPECT_EQ(error, c.errorOrNote);
      continue;
    }
    EXPECT_EQ(d.gNbQuestionToDo, c.toDo) << c.file;
    EXPECT_EQ(d.gQuestionRepechage, c.repechage) << c.file;
    EXPECT_EQ(d.notes.empty() ? std::string() : d.notes.front(), c.errorOrNote) << c.file;
  }
}
