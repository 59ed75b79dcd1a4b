/*
 * Builds the QUIZ clip tree from drawing code. Small helpers make fields, boxes and clips; Frames
 * gathers functions that make them, each with its frame range, into a timeline. quizTimeline() is
 * the outer level, and mcQUIZ and the two bars carry timelines of their own inside it. drawQUIZ()
 * hands the outer timeline to the module, and the children are made from the stored functions.
 * Clip names, field names and frame labels are how other code finds these parts, so they must not
 * change alone.
 */
#include "QZZ/QuizSymbols.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "QZZ/QUIZMain.h"
#include "platform/display/Shape.h"
#include "platform/display/Timeline.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace qzz {

using platform::MovieClip;
using platform::TextField;
using platform::Timeline;
using platform::TimelineInstance;
using DisplayPtr = std::shared_ptr<platform::DisplayObject>;

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr std::uint32_t kInk = 0x333333;
constexpr std::uint32_t kNavy = 0x1F3A5F;
constexpr std::uint32_t kPaper = 0xF4EFE6;
constexpr std::uint32_t kOrange = 0xEB6A08;
constexpr std::uint32_t kGreen = 0x2E9E5B;
constexpr std::uint32_t kRed = 0xC8372D;
constexpr std::uint32_t kBlue = 0x5B7DB1;
constexpr std::uint32_t kBox = 0xE3DBCD;
constexpr std::uint32_t kRule = 0xC9BFAE;

// A text style; entries that leave out the last members are plain and left-aligned.
struct Type {
  double size;
  std::uint32_t color;
  bool bold = false;
  const char* align = "left";
};

const Type kTitle{26, 0xFFFFFF, true};
const Type kQuestion{28, kNavy, true};
const Type kAnswer{24, kInk};
const Type kAnswerSmall{21, kInk};
const Type kLetter{22, 0xFFFFFF, true, "center"};
const Type kButton{32, 0xFFFFFF, true, "center"};
const Type kVerdict{30, 0xFFFFFF, true};
const Type kCorrection{22, kRed, true};
const Type kRightAnswer{26, kNavy, true};
const Type kExplanation{24, kInk};
const Type kWaiting{26, 0x8A8170, false, "center"};

// A text field of that type, `width` wide and one line high.
std::shared_ptr<TextField> field(const std::string& name, const Type& t, double x, double y,
                                 double width, const std::string& text = "") {
  auto f = std::make_shared<TextField>();
  platform::TextFormat format;
  format.font = kFont;
  format.size = t.size;
  format.color = t.color;
  format.bold = t.bold;
  format.align = t.align;
  f->box().setDefaultTextFormat(format);
  f->box().setWidth(width);
  f->box().setWordWrap(true);
  f->box().setAutoSize(platform::AutoSize::Left);
  // Auto-size is on only while the field holds one space, so the height settles at one line of
  // this style. It is off again before the real text goes in, so an empty or long text leaves that
  // height as it is.
  f->setText(" ");
  f->box().setAutoSize(platform::AutoSize::None);
  f->box().setWordWrap(false);
  f->box().setSelectable(false);
  f->setText(text);
  f->setName(name);
  f->setX(x);
  f->setY(y);
  return f;
}

// Height of one line of that type in a field.
double lineOf(const Type& t) {
  // Measures a throwaway field; name, place and width do not matter, since only the height is
  // read.
  return field("", t, 0, 0, 100)->height();
}

std::shared_ptr<MovieClip> clip(const std::string& name, double x, double y) {
  auto c = std::make_shared<MovieClip>();
  c->setName(name);
  c->setX(x);
  c->setY(y);
  return c;
}

// A clip filled with one rectangle.
std::shared_ptr<MovieClip> box(const std::string& name, double x, double y, double w, double h,
                               std::uint32_t color, double alpha = 1) {
  auto c = clip(name, x, y);
  c->graphics().beginFill(color, alpha);
  c->graphics().drawRect(0, 0, w, h);
  c->graphics().endFill();
  return c;
}

// A timeline with its frame count; instances are added by `place`.
struct Frames {
  std::shared_ptr<Timeline> timeline;
  // Grows with each place() call, so the order of the calls is the stacking order: what is placed
  // later lies on top.
  int depth = 0;
  explicit Frames(int n) : timeline(std::make_shared<Timeline>(n)) {}
  // Frames count from 1 and both ends are included. make is stored and runs later, after the
  // building function has returned, so lambdas passed here must capture by value.
  void place(std::string name, int first, int last, std::function<DisplayPtr()> make) {
    TimelineInstance inst;
    inst.depth = depth++;
    inst.name = std::move(name);
    inst.create = std::move(make);
    inst.firstFrame = first;
    inst.lastFrame = last;
    timeline->addInstance(std::move(inst));
  }
};

std::shared_ptr<MovieClip> withTimeline(const std::string& name, const Frames& frames, double x = 0,
                                        double y = 0) {
  auto c = MovieClip::create(frames.timeline);
  // Without the stop the clip would run through its frames, which stand for states here and not
  // for an animation.
  c->stop();
  c->setName(name);
  c->setX(x);
  c->setY(y);
  return c;
}

// ---- blocks of QUIZ ----

// A bar of two frames with one label field over both.
struct Bar {
  // The numbered members belong to frames 1 and 2 of the bar.
  double height1, height2;
  std::uint32_t color1, color2;
};

std::shared_ptr<MovieClip> bar(const std::string& name, const std::string& fieldName,
                               const std::string& label, Bar b) {
  Frames f(2);
  // The background is placed once per frame under the same name, so code finds FOND in either
  // state. The label field below spans both frames and lies over it.
  f.place("FOND", 1, 1,
          [b] { return box("FOND", 0, 0, QuizSymbols::kWidth, b.height1, b.color1); });
  f.place("FOND", 2, 2,
          [b] { return box("FOND", 0, 0, QuizSymbols::kWidth, b.height2, b.color2); });
  f.place(fieldName, 1, 2,
          [=] { return field(fieldName, kButton, 0, 22, QuizSymbols::kWidth, label); });
  return withTimeline(name, f);
}

// Frame 1 on a phone, 2 on a pad.
std::shared_ptr<MovieClip> blocValider() {
  return bar("BLOC_VALIDER", "valider", "Valider", {96, 84, kOrange, kOrange});
}

// Frame 1 after a right answer, 2 after a wrong one.
std::shared_ptr<MovieClip> blocSuite() {
  return bar("BLOC_SUITE", "suite", "Suite", {96, 96, kGreen, kRed});
}

std::shared_ptr<MovieClip> btMove() {
  auto c = clip("BT_MOVE", 574, 12);
  auto& g = c->graphics();
  g.beginFill(kNavy);
  g.drawCircle(26, 26, 26);
  g.endFill();
  g.beginFill(0xFFFFFF);
  // dir points one arrow up and one down from the centre at 26: for -1 the tip is at y 8 and the
  // base at 21, for 1 the tip is at 44 and the base at 31.
  for (double dir : {-1.0, 1.0}) {
    g.moveTo(26, 26 + dir * 18);
    g.lineTo(14, 26 + dir * 5);
    g.lineTo(38, 26 + dir * 5);
    g.lineTo(26, 26 + dir * 18);
  }
  g.endFill();
  return c;
}

// ---- mcQUIZ ----

constexpr int kE5 = 1, kE1 = 2, kE4 = 5, kGood = 21, kGoodI = 22, kBad = 23, kBadI = 24;

std::shared_ptr<MovieClip> waiting() {
  auto c = clip("ATTENTE", 0, 0);
  auto& g = c->graphics();
  // The dots grow more solid from left to right, with alpha 0.4, 0.7 and 1. Their centres at 290,
  // 320 and 350 are balanced around the middle of the 640 width.
  for (int i = 0; i < 3; ++i) {
    g.beginFill(kOrange, 0.4 + 0.3 * i);
    g.drawCircle(290 + 30 * i, 260, 9);
    g.endFill();
  }
  c->addChild(field("texte", kWaiting, 0, 190, QuizSymbols::kWidth, "Chargement…"));
  return c;
}

std::shared_ptr<MovieClip> titreEtape() {
  auto c = box("TITRE_ETAPE", 0, 0, QuizSymbols::kWidth, 64, kNavy);
  c->addChild(field("titre_etape", kTitle, 24, 14, 592));
  return c;
}

std::shared_ptr<MovieClip> cartoucheQuestion() {
  auto c = clip("CARTOUCHE_QUESTION", 20, 80);
  c->addChild(box("BLOC", 0, 0, 600, 120, 0xFFFFFF));
  // Starts 2 units above the bottom of the 120 high BLOC so that no gap shows between them. Its
  // tip points down at x 300, the middle of the 600 width.
  auto triangle = clip("TRIANGLE", 0, 118);
  auto& g = triangle->graphics();
  g.beginFill(0xFFFFFF);
  g.moveTo(276, 0);
  g.lineTo(324, 0);
  g.lineTo(300, 20);
  g.lineTo(276, 0);
  g.endFill();
  c->addChild(triangle);
  return c;
}

std::shared_ptr<MovieClip> question() {
  auto c = clip("QUESTION", 40, 120);
  c->addChild(field("question", kQuestion, 0, 0, 560));
  return c;
}

std::shared_ptr<MovieClip> letterButton(double x, double y, double r) {
  auto bt = clip("BT", x, y);
  bt->graphics().beginFill(kBlue);
  // The centre is (r, r), so the clip's x and y are the top left corner of the circle's square,
  // not its centre.
  bt->graphics().drawCircle(r, r, r);
  bt->graphics().endFill();
  return bt;
}

// One answer block; `i` gives its letter. One column: 600 wide, the text beside the
// letter. Two columns: 295 wide, the text over the picture box ACCUEIL.
std::shared_ptr<MovieClip> answerBlock(int i, bool twoColumns) {
  // i counts from 1, so 1 gives A and 6 gives F.
  const std::string letter(1, static_cast<char>('A' + i - 1));
  const Type& type = twoColumns ? kAnswerSmall : kAnswer;
  const double h = std::trunc(lineOf(type));
  const double fondY = twoColumns ? -28 : -15;
  // Leaves room for two lines of text. With a line height h of 30, a one-column FOND is 65 high
  // and runs from -15 to 50, with its middle at 17.5.
  const double fondH = 2 * h + 5;
  const double width = twoColumns ? 295 : 600;
  const double r = twoColumns ? 17 : 22;
  const double middle = fondY + fondH / 2;
  // In two columns odd blocks stand at x 20 and even ones at 325: 20 + 295 leaves a gap of 10, and
  // the right column ends at 620. Each block has y 0, so stacking them is left to the layout.
  auto block = clip("BLOC_REPONSE_" + std::to_string(i), twoColumns ? (i % 2 ? 20 : 325) : 20, 0);
  block->addChild(box("FOND", 0, fondY, width, fondH, 0xFFFFFF));
  block->addChild(letterButton(8, middle - r, r));
  auto letterField = field("LETTRE", kLetter, 8, 0, 2 * r, letter);
  letterField->setY(middle - letterField->height() / 2);
  block->addChild(letterField);
  auto reponse = clip("REPONSE", 0, 0);
  // The text starts 10 after the letter's circle and stops 10 before the edge: x 62 and 528 wide
  // in one column, x 52 and 233 wide in two.
  const double textX = 8 + 2 * r + 10;
  auto text = field("reponse", type, textX, 0, width - textX - 10);
  text->setY(std::round(middle - text->height() / 2));
  reponse->addChild(text);
  block->addChild(reponse);
  // With h 30 in one column LIGNE lies at 65, and the -17 below draws the rule from 48 to 50, the
  // last 2 units of FOND. In two columns it goes 8 under ACCUEIL instead.
  double ligneY = fondY + fondH + 15;
  if (twoColumns) {
    block->addChild(box("ACCUEIL", 8, fondY + fondH + 6, width - 16, 180, kBox));
    ligneY = fondY + fondH + 6 + 180 + 8;
  }
  auto ligne = clip("LIGNE", 0, ligneY);
  ligne->graphics().beginFill(kRule);
  // One column: the rule shows at the bottom of FOND, above the next block's FOND.
  ligne->graphics().drawRect(0, twoColumns ? 0 : -17, width, 2);
  ligne->graphics().endFill();
  block->addChild(ligne);
  return block;
}

// The explanation frame: after a right or a wrong answer, with or without a picture.
void explanation(Frames& f, int frame, bool right, bool withPicture) {
  const double band = QuizSymbols::kBandY;
  const double bandH = 76;
  f.place("CARTOUCHE_COULEUR_2", frame, frame, [=] {
    auto c = clip("CARTOUCHE_COULEUR_2", 0, band);
    c->addChild(box("CARRE", 0, 0, QuizSymbols::kWidth, bandH, kGreen));
    return c;
  });
  // y is the running top of the next part. It is 310 after a right answer and 362 after a wrong
  // one, where the correction strip comes between; a picture adds 314, giving 624 or 676.
  double y = band + bandH + 14;
  if (!right) {
    // The strip starts 4 units inside the band and is placed after it, so it covers the band's
    // lower edge.
    const double correctionY = band + bandH - 4;
    f.place("BLOC_CORRECTION", frame, frame, [=] {
      return box("BLOC_CORRECTION", 0, correctionY, QuizSymbols::kWidth, 56, 0xFBE3E4);
    });
    f.place("CORRECTION", frame, frame, [=] {
      auto c = clip("CORRECTION", 0, correctionY + 3);
      c->addChild(field("correction", kCorrection, 24, 11, 592));
      return c;
    });
    y = correctionY + 56 + 14;
  }
  f.place("REPONSE", frame, frame, [=] {
    auto c = clip("REPONSE", 0, band - 3);
    auto verdict = field("reponse", kVerdict, 24, 0, 592);
    // The 3 cancels the clip's own offset of -3, so the verdict is centred in the band and not in
    // the clip.
    verdict->setY(std::round(3 + (bandH - verdict->height()) / 2));
    c->addChild(verdict);
    return c;
  });
  if (withPicture) {
    // The lambda copies y as it is now, so the line below moves only the parts that follow.
    f.place("BLOC_IMG", frame, frame, [=] { return box("BLOC_IMG", 40, y, 560, 300, kBox); });
    y += 300 + 14;
  }
  f.place("REPONSE_OK", frame, frame, [=] {
    auto c = clip("REPONSE_OK", 40, y);
    c->addChild(field("reponse", kRightAnswer, 0, 0, 560));
    return c;
  });
  // Allows a single line for the right answer; this is only the starting place of the explanation.
  const double explicationY = y + std::trunc(lineOf(kRightAnswer)) + 12;
  f.place("explication", frame, frame, [=] {
    auto e = field("explication", kExplanation, 40, explicationY, 560);
    // field() leaves a fixed one-line box, but an explanation can take several lines, so wrapping
    // and auto-size are turned on again.
    e->box().setWordWrap(true);
    e->box().setMultiline(true);
    e->box().setAutoSize(platform::AutoSize::Left);
    e->refresh();
    return std::static_pointer_cast<platform::DisplayObject>(e);
  });
}

std::shared_ptr<MovieClip> mcQUIZ() {
  // Frame 1 is the waiting screen, 2 to 5 are the question frames and 21 to 24 the explanations.
  // Frames 6 to 20 have no label and show only the parts that span from question to explanation.
  Frames f(24);
  auto& t = *f.timeline;
  t.addLabel("E5", kE5);
  // Puts "E1" to "E4" on frames 2 to 5; the digit is the one QuizData::labelOfType() gives.
  for (int i = 1; i <= 4; ++i) t.addLabel("E" + std::to_string(i), kE1 + i - 1);
  t.addLabel("GOOD", kGood);
  t.addLabel("GOOD_I", kGoodI);
  t.addLabel("BAD", kBad);
  t.addLabel("BAD_I", kBadI);

  f.place("ATTENTE", kE5, kE5, [] { return waiting(); });
  // Kept from the question frame to its explanation.
  f.place("TITRE_ETAPE", kE1, kBadI, [] { return titreEtape(); });
  f.place("CARTOUCHE_QUESTION", kE1, kBadI, [] { return cartoucheQuestion(); });
  f.place("QUESTION", kE1, kBadI, [] { return question(); });
  for (int frame = kE1; frame <= kE4; ++frame) {
    // Types 1 to 4 are TT, IT, II and TI. The question has a picture in 2 and 3; the answers have
    // pictures, and so two columns, in 3 and 4. This must stay in step with labelOfType().
    const int type = frame - kE1 + 1;
    const bool picture = type == 2 || type == 3;
    const bool twoColumns = type == 3 || type == 4;
    if (picture)
      f.place("IMAGE_QUESTION", frame, frame,
              [] { return box("IMAGE_QUESTION", 40, 200, 560, 300, kBox); });
    f.place("CARTOUCHE_ORANGE_2", frame, frame,
            [] { return box("CARTOUCHE_ORANGE_2", 0, 198, QuizSymbols::kWidth, 14, kOrange); });
    // Six blocks are placed whatever the question holds, as six is the most that QuizData::read()
    // accepts.
    for (int i = 1; i <= 6; ++i)
      f.place("BLOC_REPONSE_" + std::to_string(i), frame, frame,
              [i, twoColumns] { return answerBlock(i, twoColumns); });
  }
  explanation(f, kGood, true, false);
  explanation(f, kGoodI, true, true);
  explanation(f, kBad, false, false);
  explanation(f, kBadI, false, true);
  return withTimeline("mcQUIZ", f);
}

std::shared_ptr<Timeline> quizTimeline() {
  Frames f(3);
  // The parts are the same on all three frames. The frame clip goes first to lie under the rest,
  // and BT_MOVE last to stay on top.
  f.place("CADRE", 1, 3, [] { return box("CADRE", 0, 0, QuizSymbols::kWidth, 100, kPaper); });
  f.place("mcQUIZ", 1, 3, [] { return mcQUIZ(); });
  f.place("BLOC_VALIDER", 1, 3, [] { return blocValider(); });
  f.place("BLOC_SUITE", 1, 3, [] { return blocSuite(); });
  f.place("BT_MOVE", 1, 3, [] { return btMove(); });
  return f.timeline;
}

}  // namespace

void QuizSymbols::drawQUIZ(QUIZMain& quiz) {
  // Built at the first call and shared by each later QUIZ. Sharing works because the timeline
  // holds functions that make the children, not the children themselves.
  static std::shared_ptr<const Timeline> timeline;
  if (!timeline) timeline = quizTimeline();
  quiz.setTimeline(timeline);
  quiz.stop();
}

}  // namespace qzz
