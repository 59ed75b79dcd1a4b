/*
 * Checks where the quiz layout puts things on screen: the question box, answer blocks, pictures,
 * selection tints and explanation, plus the conversion of text markup. The layout tests build a
 * one-question quiz, let activate() play it to the active question, and compare positions with
 * formulas over the live display objects. Tests that start a quiz for several cases call
 * freshRuntime() first in each one, so that no clip, alert or log entry carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "QZZ/QuizClipAccess.h"
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"
#include "QZZ/com/pelorin/engine/medias/MediaImage.h"
#include "QuizFixture.h"
#include "platform/display/Bitmap.h"
#include "platform/input/InputManager.h"
#include "platform/text/TextFormat.h"

using platform::Value;
using qzz::childNamed;
using qzz::clipNamed;
using qzz::fieldIn;

namespace {

struct Answer {
  std::string text;
  std::string image;
};

// A quiz of one question (N = 1) with an explanation.
std::string oneQuestion(const std::string& text, const std::string& image,
                        const std::vector<Answer>& answers, bool explained = true) {
  // The strings go into the XML unescaped, so a text must not contain a double quote, & or <. The
  // right answer is the first in the list.
  std::string xml =
      "<quiz><datas><valider text=\"Valider\"/><result textSUITE=\"Suite\" textOK=\"Bravo\" "
      "textBAD=\"Raté\" textBAD2=\"Il fallait :\"/><etape text=\"Étape\" nombreQuestions=\"1\"/>"
      "<indices><indice id=\"h\" text=\"Indice\"/></indices><popUps jouerText=\"Jouer\">"
      "<popUpPret text1=\"Prêt ?\" text2=\"Indice : \"/></popUps><reponseDefault text=\"Réponse\"/>"
      "</datas><list><question id=\"Q\" text=\"" +
      text + "\" image=\"" + image + "\" indiceID=\"h\">";
  for (const auto& a : answers)
    xml += "<answer text=\"" + a.text + "\" image=\"" + a.image + "\"/>";
  if (explained) xml += "<explication text=\"Parce que.\" image=\"\"/>";
  return xml + "</question></list></quiz>";
}

// The wording matters for its length: in a one-column block this must wrap to exactly two lines
// and the next one to at least three. The tests assert both counts, so a shortened text fails
// there and not in the position checks.
const std::string kTwoLines = "Une réponse assez longue pour tenir sur deux lignes du bloc";
const std::string kThreeLines =
    "Une réponse bien plus longue encore, qui tient sur trois lignes entières du bloc de "
    "réponse, voire davantage";

}  // namespace

class QuizLayoutTest : public QuizFixture {
 protected:
  // Plays the quiz up to its active question.
  void activate(const std::string& xml, bool isPad = false, double height = 960) {
    // The sample folder is copied first because it brings the pictures, and because copyQuiz
    // overwrites: run after writeQuiz, it could replace the test's own test_quiz.xml.
    copyQuiz("QZ001");
    writeQuiz(xml);
    startQuiz(Value(hostRecord(isPad)), "data/QZ001/", height);
    // The alert that runPendingAlert needs is raised once the pending loads are done.
    drain();
    ASSERT_TRUE(runPendingAlert());
    ASSERT_TRUE(engine().questionActive());
  }
  std::shared_ptr<platform::MovieClip> mc() { return engine().mcQUIZ(); }
  std::shared_ptr<platform::MovieClip> block(int i) {
    return clipNamed(mc().get(), "BLOC_REPONSE_" + std::to_string(i));
  }
  std::shared_ptr<platform::MovieClip> blockWithText(const std::string& text) {
    // Searches by the shown text, so tests need not know which block an answer was given. The
    // match is exact, and texts must differ within a quiz for the result to be clear.
    for (int i = 1; i <= 6; ++i)
      if (auto b = block(i))
        if (fieldIn(b.get(), "REPONSE", "reponse")->text() == text) return b;
    return nullptr;
  }
  double blocHeight() {
    return childNamed(clipNamed(mc().get(), "CARTOUCHE_QUESTION").get(), "BLOC")->height();
  }
  // One line of an answer field, as the layout measures it.
  static double answerLine(const platform::MovieClip& b) {
    // The field's height follows its text, so a single space gives the height of one line, cut to
    // a whole number: 41.6 counts as 41. The text is put back because later checks search and
    // measure it.
    auto f = fieldIn(&b, "REPONSE", "reponse");
    const std::string keep = f->text();
    f->setText(" ");
    const double h = std::trunc(f->height());
    f->setText(keep);
    return h;
  }
};

// The box is as high as the question's lines plus two. With the fixed line of 40 used off the pad,
// one line gives (1 + 2) × 40 = 120 and two give 160. What follows hangs on that height: the
// triangle and the orange band start 2 units above the box's bottom edge, and the first answer
// block starts at the band's bottom, cut to a whole number.
TEST_F(QuizLayoutTest, QuestionBoxFollowsTheQuestionLines) {
  struct Case {
    bool isPad;
    std::string question;
    int lines;
  };
  const std::vector<Case> cases = {
      {false, "Une ligne ?", 1},
      {false, "Une question assez longue pour occuper deux lignes du cadre ?", 2},
      {true, "Une ligne ?", 1},
  };
  for (const auto& c : cases) {
    freshRuntime();
    activate(oneQuestion(c.question, "", {{"A", ""}, {"B", ""}}), c.isPad);
    auto question = fieldIn(mc().get(), "QUESTION", "question");
    const std::string keep = question->text();
    question->setText(" ");
    const double h1 = std::trunc(question->height());
    question->setText(keep);
    const double line = c.isPad ? h1 : 40;
    EXPECT_EQ(blocHeight(), (c.lines + 2) * line) << c.question;
    auto cartouche = clipNamed(mc().get(), "CARTOUCHE_QUESTION");
    auto triangle = childNamed(cartouche.get(), "TRIANGLE");
    EXPECT_EQ(triangle->y(), blocHeight() - 2);
    EXPECT_TRUE(triangle->visible());
    auto orange = clipNamed(mc().get(), "CARTOUCHE_ORANGE_2");
    EXPECT_EQ(orange->y(), cartouche->y() + blocHeight() - 2);
    EXPECT_EQ(block(1)->y(), std::trunc(orange->y() + orange->height()));
    EXPECT_EQ(quiz_->BLOC_VALIDER()->y(), 960 - quiz_->BLOC_VALIDER()->height());
    EXPECT_FALSE(quiz_->BLOC_VALIDER()->visible());
  }
  // Looks at the quiz left by the last case, which has to be a pad with a one-line question: the
  // field's own height is then one line, and the box is (1 + 2) times it. A case added to the
  // table must go before that one.
  EXPECT_EQ(blocHeight(), 3 * std::trunc(fieldIn(mc().get(), "QUESTION", "question")->height()))
      << "on a pad the line is measured on the drawn field";
}

TEST_F(QuizLayoutTest, OneColumnBlocksStackOnTheirLinesAndSparesGo) {
  activate(oneQuestion("Q ?", "", {{"un", ""}, {"deux", ""}, {"", ""}, {"quatre", ""}}));
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(block(i)) << i;
    EXPECT_TRUE(block(i)->visible());
  }
  EXPECT_FALSE(block(5));
  EXPECT_FALSE(block(6));
  // LIGNE marks the lower edge of a block, so its y inside the block is the distance to the next
  // block.
  for (int i = 2; i <= 4; ++i)
    EXPECT_EQ(block(i)->y(), block(i - 1)->y() + childNamed(block(i - 1).get(), "LIGNE")->y());
  // The empty answer shows the default word and its block's letter.
  int defaults = 0;
  // All four blocks are searched because the position of the empty answer is not assumed. The
  // letter follows the block, not the order in the file: in block 3 the text is 'A' + 3 - 1,
  // "Réponse C".
  for (int i = 1; i <= 4; ++i) {
    const std::string shown = fieldIn(block(i).get(), "REPONSE", "reponse")->text();
    if (shown.rfind("Réponse", 0) != 0) continue;
    ++defaults;
    EXPECT_EQ(shown, std::string("Réponse ") + static_cast<char>('A' + i - 1));
  }
  EXPECT_EQ(defaults, 1);
  // Back on the question frame after the waiting frame, all six blocks are drawn again.
  mc()->gotoAndStop("E5");
  mc()->gotoAndStop("E1");
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(block(i)) << i;
}

// An answer of two or more lines moves its text field to a fixed y, given as offset, which depends
// on the device and on the number of columns. Two lines still fit the drawn background; from three
// lines on, the background and the line below it grow with the text.
TEST_F(QuizLayoutTest, MultiLineAnswersMoveTheirTextAndGrowTheirBackground) {
  struct Case {
    bool isPad;
    std::string image;  // "" one column, else two
    double offset;
  };
  const std::vector<Case> cases = {
      {false, "", -13}, {true, "", -15}, {false, "lion.png", -26}, {true, "lion.png", 0}};
  // The columns are narrower than a full-width block, so the two-column cases need shorter texts
  // to reach the same line counts.
  const std::string narrowTwo = "Deux lignes dans la colonne";
  const std::string narrowThree = "Trois lignes pleines dans la colonne étroite";
  for (const auto& c : cases) {
    freshRuntime();
    const std::string& twoLines = c.image.empty() ? kTwoLines : narrowTwo;
    const std::string& threeLines = c.image.empty() ? kThreeLines : narrowThree;
    activate(
        oneQuestion("Q ?", "", {{"court", c.image}, {twoLines, c.image}, {threeLines, c.image}}),
        c.isPad);
    auto one = blockWithText("court");
    auto two = blockWithText(twoLines);
    auto three = blockWithText(threeLines);
    ASSERT_TRUE(one && two && three);
    auto drawn = fieldIn(one.get(), "REPONSE", "reponse");
    const double h = answerLine(*three);
    // Also proves that the offset differs from the drawn place, without which the checks on the
    // longer answers could not tell a moved field from an unmoved one.
    EXPECT_NE(drawn->y(), c.offset) << "a one-line answer keeps its drawn place";
    EXPECT_EQ(fieldIn(two.get(), "REPONSE", "reponse")->y(), c.offset);
    EXPECT_EQ(childNamed(two.get(), "FOND")->height(), childNamed(one.get(), "FOND")->height());
    EXPECT_EQ(childNamed(two.get(), "LIGNE")->y(), childNamed(one.get(), "LIGNE")->y());
    auto field3 = fieldIn(three.get(), "REPONSE", "reponse");
    // Counts lines from heights. The text height excludes the field's margins while h includes
    // them, so the quotient falls a little short and is rounded down plus one: three lines of 40
    // in a field whose single-line height is 44 give 120 / 44 = 2.7, cut to 2, plus 1 = 3.
    const int r = static_cast<int>(std::trunc(field3->box().textHeight() / h)) + 1;
    ASSERT_GE(r, 3) << threeLines;
    const double h2 = answerLine(*two);
    EXPECT_EQ(static_cast<int>(
                  std::trunc(fieldIn(two.get(), "REPONSE", "reponse")->box().textHeight() / h2)) +
                  1,
              2);
    EXPECT_EQ(field3->y(), c.offset);
    auto fond = childNamed(three.get(), "FOND");
    // With r = 3 and h = 44 the background is 3 × 44 + 5 = 137 high, and LIGNE sits exactly on its
    // lower edge.
    EXPECT_DOUBLE_EQ(fond->height(), r * h + 5);
    EXPECT_DOUBLE_EQ(childNamed(three.get(), "LIGNE")->y(), fond->y() + r * h + 5);
  }
}

// With pictures, the parts stack as question box, question picture, orange band, then rows of two
// answers. Blocks 1 and 2 share the top row; a later block hangs under the one two numbers before
// it, overlapping it by 1 unit. Five answers leave block 6 unused.
TEST_F(QuizLayoutTest, TwoColumnsAndTheQuestionPicture) {
  activate(oneQuestion("Quel animal ?", "fontaine.png",
                       {{"Un dauphin", "dauphin.png"},
                        {"Un lion", "lion.png"},
                        {"Un aigle", "aigle.png"},
                        {"Une sirène", "sirene.png"},
                        {"Un chat", "lion.png"}}));
  EXPECT_EQ(mc()->currentLabel(), "E3");
  auto cartouche = clipNamed(mc().get(), "CARTOUCHE_QUESTION");
  auto picture = clipNamed(mc().get(), "IMAGE_QUESTION");
  auto orange = clipNamed(mc().get(), "CARTOUCHE_ORANGE_2");
  EXPECT_EQ(picture->y(), cartouche->y() + blocHeight() - 2);
  EXPECT_EQ(orange->y(), picture->y() + picture->height());
  const double top = std::trunc(orange->y() + orange->height());
  EXPECT_EQ(block(1)->y(), top);
  EXPECT_EQ(block(2)->y(), top);
  for (int i = 3; i <= 5; ++i)
    EXPECT_EQ(block(i)->y(), block(i - 2)->y() + block(i - 2)->height() - 1) << i;
  EXPECT_FALSE(block(6));
  // The question's picture, then one per answer, each fitted into its box.
  ASSERT_EQ(engine().gListeMcImage.size(), 6u);
  EXPECT_EQ(engine().gListeMcImage[0]->parent(), picture.get());
  EXPECT_EQ(engine().gListeMcImage[0]->tryGet("path").toText(), "data/QZ001/Images/fontaine.png");
  auto right = answerBlock(true);
  EXPECT_EQ(engine().goodAnswerText, "Un dauphin");
  EXPECT_EQ(engine().gCorrectIDimageR, "dauphin.png");
  EXPECT_EQ(fieldIn(right.get(), "REPONSE", "reponse")->text(), "Un dauphin");

  // A double tap on a picture opens it in the host.
  takeCalls();
  // Both taps use the same point and no time is advanced between them, so they count as a double
  // tap. The exact comparison below also shows that the host is called once, not once per tap.
  const platform::Rect r = engine().gListeMcImage[0]->getBounds(nullptr);
  auto& input = platform::InputManager::of(rt());
  for (int i = 0; i < 2; ++i) {
    input.pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    input.pointerUp(r.x + r.width / 2, r.y + r.height / 2);
  }
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"openImage:data/QZ001/Images/fontaine.png"});
}

// The scale is the smaller of the two ratios between box and picture, and the box size is first
// cut from 300.6 × 300.9 to 300 × 300. A 400 × 200 picture gets min(0.75, 1.5) = 0.75, becomes 300
// × 150 and sits at x = 0, y = 75. A 100 × 50 one gets min(3, 6) = 3, so small pictures are
// enlarged.
TEST_F(QuizLayoutTest, PicturesFitTheirBoxAndAreCentred) {
  activate(oneQuestion("Q ?", "", {{"A", ""}, {"B", ""}}));
  struct Case {
    int w, h;
    double scale;
  };
  const std::vector<Case> cases = {{400, 200, 0.75}, {100, 50, 3}, {150, 300, 1}};
  for (const auto& c : cases) {
    // A new manager for each case, since they all register their picture under the same id "p".
    engine().mediasManager = std::make_shared<qzz::MediasManager>();
    engine().mediasManager->addMedias(
        Value(platform::makeRecord({{"id", "p"}, {"path", "Images/p.png"}, {"type", "png"}})));
    auto media = std::dynamic_pointer_cast<qzz::MediaImage>(engine().mediasManager->getMedia("p"));
    // The bitmap is set directly, so the case needs no file and can choose any size.
    media->image = std::make_shared<platform::Bitmap>(
        std::make_shared<platform::BitmapData>(c.w, c.h, false, 0xFF336699));
    auto box = std::make_shared<platform::Sprite>();
    box->graphics().beginFill(0xEEEEEE);
    box->graphics().drawRect(0, 0, 300.6, 300.9);
    box->graphics().endFill();
    auto holder = engine().showImage("p", box);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->parent(), box.get());
    EXPECT_DOUBLE_EQ(holder->scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(holder->scaleY(), c.scale);
    EXPECT_DOUBLE_EQ(holder->width(), c.w * c.scale);
    EXPECT_DOUBLE_EQ(holder->x(), (300 - c.w * c.scale) / 2);
    EXPECT_DOUBLE_EQ(holder->y(), (300 - c.h * c.scale) / 2);
    EXPECT_EQ(holder->tryGet("path").toText(), "Images/p.png");
  }
  EXPECT_FALSE(engine().showImage("absent", std::make_shared<platform::Sprite>()));
}

// Covers the three moves of a selection: choose, switch to another block, and tap the chosen one
// again to clear it. The validate block takes its height from CADRE while an answer is selected
// and gives it back when none is.
TEST_F(QuizLayoutTest, SelectionTintsAndATapOnItDeselects) {
  activate(oneQuestion("Q ?", "", {{"A", ""}, {"B", ""}, {"C", ""}}));
  auto cadre = quiz_->CADRE();
  const double start = cadre->height();
  auto first = block(1);
  auto second = block(2);
  tap(*first);
  EXPECT_EQ(engine().gReponse, first);
  EXPECT_EQ(childNamed(first.get(), "FOND")->colorTransform(),
            platform::ColorTransform::tint(0xAACBFC));
  EXPECT_EQ(childNamed(first.get(), "BT")->colorTransform(),
            platform::ColorTransform::tint(0xEB6A08));
  EXPECT_TRUE(quiz_->BLOC_VALIDER()->visible());
  EXPECT_NEAR(cadre->height(), start - quiz_->BLOC_VALIDER()->height(), 1e-9);
  tap(*second);
  EXPECT_EQ(engine().gReponse, second);
  EXPECT_TRUE(childNamed(first.get(), "FOND")->colorTransform().isIdentity());
  tap(*second);
  EXPECT_FALSE(engine().gReponse);
  EXPECT_TRUE(childNamed(second.get(), "BT")->colorTransform().isIdentity());
  EXPECT_FALSE(quiz_->BLOC_VALIDER()->visible());
  EXPECT_NEAR(cadre->height(), start, 1e-9);
  const auto calls = takeCalls();
  // One call for each of the three taps. The log has not been taken since the quiz was started, so
  // this also shows that starting it applies no scroll.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "scroll.apply"), 3);
}

TEST_F(QuizLayoutTest, AReleaseFarFromItsPressIsADragWhenTheContentScrolls) {
  activate(
      oneQuestion("Q ?", "", {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}}),
      false, 300);
  // The drag rule is tested on content that scrolls, so this makes sure that the screen height of
  // 300 really leaves CADRE shorter than the quiz clip.
  ASSERT_LT(quiz_->CADRE()->height(), mc()->height());
  auto& input = platform::InputManager::of(rt());
  const platform::Rect r = block(1)->getBounds(nullptr);
  const double x = r.x + r.width / 2, y = r.y + r.height / 2;
  // The two attempts sit on either side of the limit: 20 units between press and release select
  // nothing, 19 still select the block.
  input.pointerDown(x, y);
  input.pointerUp(x, y + 20);
  EXPECT_FALSE(engine().gReponse) << "20 units: a drag";
  input.pointerDown(x, y);
  input.pointerUp(x, y + 19);
  EXPECT_EQ(engine().gReponse, block(1)) << "19 units: a tap";
}

TEST_F(QuizLayoutTest, ExplanationLayoutAfterAWrongAndARightAnswer) {
  struct Case {
    bool isPad;
    bool right;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    freshRuntime();
    activate(oneQuestion("Q ?", "", {{kTwoLines, ""}, {"Faux", ""}}), c.isPad);
    // The drawn places, from a fresh clip.
    auto drawn = qzz::QUIZMain::create();
    drawn->mcQUIZ()->gotoAndStop(c.right ? "GOOD" : "BAD");
    auto drawnY = [&](const char* name) { return childNamed(drawn->mcQUIZ().get(), name)->y(); };
    const double bandY = drawnY("CARTOUCHE_COULEUR_2");
    const double okY = drawnY("REPONSE_OK");
    const double explicationY = drawnY("explication");
    const double h = std::trunc(fieldIn(drawn->mcQUIZ().get(), "REPONSE_OK", "reponse")->height());

    tap(*answerBlock(c.right));
    tap(*quiz_->BLOC_VALIDER());
    ASSERT_EQ(engine().gPhase, "explication");
    EXPECT_EQ(mc()->currentLabel(), c.right ? "GOOD" : "BAD");
    auto cartouche = clipNamed(mc().get(), "CARTOUCHE_QUESTION");
    const double questionBottom = cartouche->y() + blocHeight();
    // The parts below the question move together by d, the distance from the band's drawn place to
    // the real bottom of the question box. The explanation also moves down by one line for each
    // extra line of the right answer: drawn at 400, with d = -30, h = 40 and r = 2, it ends at 400
    // - 30 + 40 × 1 = 410.
    const double d = questionBottom - bandY;
    auto band = clipNamed(mc().get(), "CARTOUCHE_COULEUR_2");
    EXPECT_EQ(band->y(), questionBottom);
    EXPECT_FALSE(childNamed(cartouche.get(), "TRIANGLE")->visible());
    EXPECT_EQ(clipNamed(mc().get(), "REPONSE")->y(), band->y() - (c.isPad ? 5 : 3));
    EXPECT_EQ(fieldIn(mc().get(), "REPONSE", "reponse")->text(), c.right ? "Bravo" : "Raté");
    auto ok = fieldIn(mc().get(), "REPONSE_OK", "reponse");
    // The right answer is shown here in both outcomes, even when "Faux" was the one tapped.
    EXPECT_EQ(ok->text(), kTwoLines);
    const int r = static_cast<int>(std::trunc(ok->box().textHeight() / h)) + 1;
    EXPECT_EQ(r, 2);
    EXPECT_EQ(clipNamed(mc().get(), "REPONSE_OK")->y(), okY + d);
    EXPECT_EQ(qzz::fieldNamed(mc().get(), "explication")->y(), explicationY + d + h * (r - 1));
    EXPECT_EQ(qzz::fieldNamed(mc().get(), "explication")->text(), "Parce que.");
    if (c.right) {
      EXPECT_TRUE(band->colorTransform().isIdentity());
      EXPECT_FALSE(childNamed(mc().get(), "BLOC_CORRECTION"));
      EXPECT_EQ(quiz_->BLOC_SUITE()->currentFrame(), 1);
    } else {
      EXPECT_EQ(band->colorTransform(), platform::ColorTransform::tint(0xE50411));
      auto correctionBand = childNamed(mc().get(), "BLOC_CORRECTION");
      EXPECT_EQ(correctionBand->y(), band->y() + childNamed(band.get(), "CARRE")->height() - 4);
      EXPECT_EQ(clipNamed(mc().get(), "CORRECTION")->y(), correctionBand->y() + 3);
      EXPECT_EQ(fieldIn(mc().get(), "CORRECTION", "correction")->text(), "Il fallait :");
      EXPECT_EQ(quiz_->BLOC_SUITE()->currentFrame(), 2);
    }
    EXPECT_TRUE(quiz_->BLOC_SUITE()->visible());
    EXPECT_EQ(quiz_->BLOC_SUITE()->y(), quiz_->BLOC_VALIDER()->y());
    // The explanation scrolls above the next block, as the answers do above the validate one.
    const double start = quiz_->CADRE()->tryGet("origHeight").toNumber();
    EXPECT_NEAR(quiz_->CADRE()->height(), start - quiz_->BLOC_SUITE()->height(), 1e-9);
    tap(*quiz_->BLOC_SUITE());
    EXPECT_NEAR(quiz_->CADRE()->height(), start, 1e-9) << "and the next question has it all";
  }
}

TEST_F(QuizLayoutTest, BracketMarkupBecomesHtml) {
  using qzz::CapsuleAlgo;
  EXPECT_EQ(CapsuleAlgo::transformText("a[b]b[b]c", "[b]", "<b>"), "a<b>b<b>c");
  EXPECT_EQ(CapsuleAlgo::transformText("[b]", "[b]", "<b>"), "<b>");
  EXPECT_EQ(CapsuleAlgo::transformText("rien", "[b]", "<b>"), "rien");

  struct Case {
    std::string markup;
    std::string text;        // plain text of the field afterwards
    std::string styledWord;  // a word that carries the style
    bool bold, italic, underline;
  };
  // The last case has no brackets: HTML already in the text is kept and takes effect as it is.
  const std::vector<Case> cases = {
      {"un [b]mot[/b] gras", "un mot gras", "mot", true, false, false},
      {"un [i]mot[/i] penché", "un mot penché", "mot", false, true, false},
      {"un [u]mot[/u] souligné", "un mot souligné", "mot", false, false, true},
      {"sans rien", "sans rien", "rien", false, false, false},
      {"déjà <b>HTML</b>", "déjà HTML", "HTML", true, false, false},
  };
  for (const auto& c : cases) {
    platform::TextField field;
    field.box().setWidth(400);
    CapsuleAlgo::traiteText(field, c.markup);
    EXPECT_TRUE(field.box().embedFonts);
    EXPECT_EQ(field.text(), c.text) << c.markup;
    const auto at = static_cast<long>(field.text().find(c.styledWord));
    auto format = field.box().getTextFormat(at, at + static_cast<long>(c.styledWord.size()));
    // A style the format leaves unset counts as off.
    EXPECT_EQ(format->bold.value_or(false), c.bold) << c.markup;
    EXPECT_EQ(format->italic.value_or(false), c.italic) << c.markup;
    EXPECT_EQ(format->underline.value_or(false), c.underline) << c.markup;
  }
  platform::TextField field;
  field.box().setWidth(400);
  // The words are short, so the second line comes from the [br/] and not from wrapping.
  field.box().setMultiline(true);
  CapsuleAlgo::traiteText(field, "ligne[br/]suite");
  EXPECT_EQ(field.box().numLines(), 2);
}
