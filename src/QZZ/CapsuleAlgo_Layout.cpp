// Layout of the QUIZ clip: the start-up state, the question frames, picture fitting,
// the explanation frames, the bracket markup and the stand-alone move button.

#include <algorithm>
#include <cmath>

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QUIZMain.h"
#include "QZZ/QuizClipAccess.h"
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"
#include "QZZ/com/pelorin/engine/medias/MediaImage.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayEvents.h"
#include "platform/text/TextFormat.h"

namespace qzz {

using platform::Value;

namespace {

constexpr double kPhoneLineHeight = 40;
constexpr std::uint32_t kWrongBand = 0xE50411;

double cut(double v) {
  return std::trunc(v);
}

// Word wrap, several lines, automatic size from the left, no wheel scrolling.
void makeGrowing(platform::TextField& f) {
  auto& box = f.box();
  box.setWordWrap(true);
  box.setMultiline(true);
  box.setAutoSize(platform::AutoSize::Left);
  box.mouseWheelEnabled = false;
  f.refresh();
}

// Lines of a growing field, counted against the height of one line.
int lineCount(platform::TextField& f, double oneLine) {
  // With a text height of 70 and a line of 30, 70 / 30 is cut to 2 and gives 3 lines. A line
  // height of zero counts as one line.
  return oneLine > 0 ? static_cast<int>(cut(f.box().textHeight() / oneLine)) + 1 : 1;
}

// i must lie from 1 to 6, as the answer blocks are numbered.
std::string letterOf(int i) {
  return std::string(1, "ABCDEF"[i - 1]);
}

}  // namespace

// Needs isPad_ and stageHeight_ settled, since both choose the frames and sizes set here.
void CapsuleAlgo::startUpState() {
  CADRE_->setHeight(stageHeight_);
  CADRE_->set("origHeight", stageHeight_);
  if (auto module = module_.lock()) module->gotoAndStop(isPad_ ? 3 : 2);
  BLOC_VALIDER_->gotoAndStop(isPad_ ? 2 : 1);
  BLOC_VALIDER_->setVisible(false);
  BLOC_SUITE_->setVisible(false);
  mcQUIZ_->gotoAndStop("E5");
  mcQUIZ_->set("path", path_);
}

// Lays the current question out from top to bottom, each part placed from the height of the one
// above, then activates it. The order matters: the question box is sized first, the picture and
// the orange band follow it, and the answers start under the band. gQuestionNum, gNbReponse and
// gLabel must be set beforehand.
void CapsuleAlgo::suiteInitQUIZ() {
  if (closed_) return;
  goodAnswerText.clear();
  gListeMcImage.clear();
  answerBlocks_.clear();
  mcQUIZ_->setY(0);
  // The frame is changed before any part is looked up, because the label decides the layout: 2 and
  // 3 show a question picture, 3 and 4 set the answers in two columns with pictures.
  mcQUIZ_->gotoAndStop("E" + gLabel);
  if (auto f = fieldIn(mcQUIZ_.get(), "TITRE_ETAPE", "titre_etape")) f->setText(quiz.etapeText);

  BLOC_VALIDER_->setY(stageHeight_ - BLOC_VALIDER_->height());
  BLOC_VALIDER_->setVisible(false);

  // The question box follows the question's lines.
  auto cartouche = clipNamed(mcQUIZ_.get(), "CARTOUCHE_QUESTION");
  auto bloc = clipNamed(cartouche.get(), "BLOC");
  auto triangle = childNamed(cartouche.get(), "TRIANGLE");
  double lineHeight = kPhoneLineHeight;
  if (auto question = fieldIn(mcQUIZ_.get(), "QUESTION", "question")) {
    // A single space gives the height of one line, measured before the field may wrap and grow.
    question->setText(" ");
    const double h1 = cut(question->height());
    if (isPad_) lineHeight = h1;
    makeGrowing(*question);
    question->setText(quiz.questionText(gQuestionNum));
    const int q = lineCount(*question, h1);
    // The box gets two lines more than the text. Two lines at a line height of 40 make a box of
    // 160 around a field of 80.
    if (bloc) bloc->setHeight((q + 2) * lineHeight);
    question->setHeight(q * lineHeight);
  }
  const double blocBottom = (cartouche ? cartouche->y() : 0) + (bloc ? bloc->height() : 0);
  if (triangle) {
    triangle->setY((bloc ? bloc->height() : 0) - 2);
    triangle->setVisible(true);
  }

  auto orange = clipNamed(mcQUIZ_.get(), "CARTOUCHE_ORANGE_2");
  const bool withQuestionPicture = gLabel == "2" || gLabel == "3";
  const bool twoColumns = gLabel == "3" || gLabel == "4";
  if (withQuestionPicture) {
    auto box = clipNamed(mcQUIZ_.get(), "IMAGE_QUESTION");
    if (box) {
      box->setY(blocBottom - 2);
      if (orange) orange->setY(box->y() + box->height());
      if (auto holder = showImage(quiz.questionImage(gQuestionNum), box))
        gListeMcImage.push_back(holder);
    }
  } else if (orange) {
    orange->setY(blocBottom - 2);
  }
  const double top = orange ? cut(orange->y() + orange->height()) : blocBottom;

  // The answer blocks, in one column or two.
  const auto& answers = quiz.gListeReponse[static_cast<std::size_t>(gQuestionNum)];
  const double multiLineY = twoColumns ? (isPad_ ? 0 : -26) : (isPad_ ? -15 : -13);
  // Seven entries let a block's number serve as its index; entry 0 stays empty. A missing block
  // leaves a null entry, and the block that would sit below it keeps its y.
  std::vector<std::shared_ptr<platform::MovieClip>> blocks(7);
  for (int i = 1; i <= 6; ++i) {
    auto block = clipNamed(mcQUIZ_.get(), "BLOC_REPONSE_" + std::to_string(i));
    if (!block) continue;
    block->gotoAndStop(1);
    if (i > gNbReponse) {
      mcQUIZ_->removeChild(block.get());
      continue;
    }
    blocks[static_cast<std::size_t>(i)] = block;
    // The question must have at least gNbReponse answers in the quiz data; the index is not
    // checked here.
    const QuizAnswer& answer = answers[static_cast<std::size_t>(i - 1)];
    block->setVisible(true);
    auto field = fieldIn(block.get(), "REPONSE", "reponse");
    auto fond = childNamed(block.get(), "FOND");
    auto ligne = childNamed(block.get(), "LIGNE");
    if (field) {
      makeGrowing(*field);
      field->setText(" ");
      const double h = cut(field->height());
      // An answer without text shows the default text and its letter, so the third block ends in "
      // C".
      field->setText(answer.text.empty() ? quiz.reponseDefaultText + " " + letterOf(i)
                                         : answer.text);
      const int r = lineCount(*field, h);
      if (r > 1) field->setY(multiLineY);
      if (r > 2 && fond) {
        // The background grows only from three lines on. With h at 30 and three lines it becomes
        // 95 high, and the line moves to 95 below the background's top.
        fond->setHeight(r * h + 5);
        if (ligne) ligne->setY(fond->y() + r * h + 5);
      }
    }
    if (twoColumns)
      if (auto holder = showImage(answer.image, clipNamed(block.get(), "ACCUEIL")))
        gListeMcImage.push_back(holder);
    block->set("goodAnswwer", answer.isCorrect);
    if (answer.isCorrect) {
      // The text is read back from the field, so that the explanation repeats the default text
      // when the answer has none of its own. Should several answers be correct, the last one is
      // kept.
      goodAnswerText = field ? field->text() : answer.text;
      if (twoColumns) gCorrectIDimageR = answer.image;
    }
    if (twoColumns) {
      if (i <= 2) {
        block->setY(top);
      } else if (auto above = blocks[static_cast<std::size_t>(i - 2)]) {
        // In two columns the block above is two numbers back: 3 goes under 1 and 4 under 2,
        // overlapping by one unit.
        block->setY(above->y() + above->height() - 1);
      }
    } else if (i == 1) {
      block->setY(top);
    } else if (auto above = blocks[static_cast<std::size_t>(i - 1)]) {
      auto aboveLine = childNamed(above.get(), "LIGNE");
      // In one column the next block starts at the separator line of the block above, which was
      // already moved if that answer ran to three lines or more.
      block->setY(above->y() + (aboveLine ? aboveLine->y() : above->height()));
    }
    answerBlocks_.push_back(block);
  }
  // Activation comes last, when answerBlocks_ holds all the blocks that are in play.
  activeQUIZ();
}

// Puts a copy of the loaded picture into the parent, scaled to fit and centred, and returns its
// holder. The result is null when the parent cannot hold children or no such picture is loaded;
// callers then just record nothing.
std::shared_ptr<platform::Sprite> CapsuleAlgo::showImage(
    const std::string& id, const std::shared_ptr<platform::DisplayObject>& parent) {
  auto* box = parent ? parent->asContainer() : nullptr;
  if (!box) return nullptr;
  auto media =
      mediasManager ? std::dynamic_pointer_cast<MediaImage>(mediasManager->getMedia(id)) : nullptr;
  auto picture = media ? media->pictureCopy() : nullptr;
  if (!picture) {
    if (!id.empty()) trace("no picture " + id + " to show");
    return nullptr;
  }
  auto holder = std::make_shared<platform::Sprite>();
  // The box is measured before the holder goes in, since a child can change its container's size.
  const double w = cut(parent->width());
  const double h = cut(parent->height());
  holder->addChild(picture);
  const double pw = picture->width();
  const double ph = picture->height();
  // The smaller ratio keeps the whole picture inside. A 400 by 400 picture in a 200 by 100 box
  // gets 0.25, so it is 100 wide and sits at x 50, y 0. Smaller pictures are enlarged by the same
  // rule.
  const double scale = pw > 0 && ph > 0 ? std::min(w / pw, h / ph) : 1;
  holder->setScaleX(scale);
  holder->setScaleY(scale);
  holder->setX((w - pw * scale) / 2);
  holder->setY((h - ph * scale) / 2);
  holder->set("path", media->path);
  box->addChild(holder);
  return holder;
}

// Shows the explanation frame and shifts its parts to follow the question box, whose height varies
// with the question. The label carries two choices: a "GOOD" prefix selects the right-answer
// texts, and an underscore calls for the correct answer's picture.
void CapsuleAlgo::goLabelExplication(const std::string& label) {
  mcQUIZ_->gotoAndStop(label);
  if (callback_)
    callScroll("refresh");
  else
    mcQUIZ_->setY(0);
  auto cartouche = clipNamed(mcQUIZ_.get(), "CARTOUCHE_QUESTION");
  auto bloc = clipNamed(cartouche.get(), "BLOC");
  if (auto triangle = childNamed(cartouche.get(), "TRIANGLE")) triangle->setVisible(false);
  const double questionBottom = (cartouche ? cartouche->y() : 0) + (bloc ? bloc->height() : 0);

  auto band = clipNamed(mcQUIZ_.get(), "CARTOUCHE_COULEUR_2");
  auto verdict = clipNamed(mcQUIZ_.get(), "REPONSE");
  // The shift is taken before the band moves; read afterwards it would be zero, and the parts
  // below would stay behind.
  const double d = band ? questionBottom - band->y() : 0;
  if (band) band->setY(questionBottom);
  if (verdict) verdict->setY(verdict->y() + d);

  if (label.find('_') != std::string::npos) {
    if (auto box = clipNamed(mcQUIZ_.get(), "BLOC_IMG")) {
      if (auto holder = showImage(gCorrectIDimageR, box)) gListeMcImage.push_back(holder);
      box->setY(box->y() + d);
    }
  }

  double h = 0;
  int r = 1;
  auto rightAnswer = clipNamed(mcQUIZ_.get(), "REPONSE_OK");
  if (auto field = fieldNamed(rightAnswer.get(), "reponse")) {
    // One line's height is taken before the field is made to grow and gets its text.
    h = cut(field->height());
    makeGrowing(*field);
    field->setText(goodAnswerText);
    r = lineCount(*field, h);
  }
  if (rightAnswer) rightAnswer->setY(rightAnswer->y() + d);

  const bool right = label.rfind("GOOD", 0) == 0;
  auto verdictField = fieldNamed(verdict.get(), "reponse");
  if (right) {
    if (verdictField) verdictField->setText(quiz.textOK);
  } else {
    if (band) band->setColorTransform(platform::ColorTransform::tint(kWrongBand));
    if (verdictField) verdictField->setText(quiz.textBAD);
    auto correction = clipNamed(mcQUIZ_.get(), "CORRECTION");
    if (auto f = fieldNamed(correction.get(), "correction")) f->setText(quiz.textBAD2);
    auto correctionBand = childNamed(mcQUIZ_.get(), "BLOC_CORRECTION");
    auto carre = childNamed(band.get(), "CARRE");
    if (correctionBand && band) {
      correctionBand->setY(band->y() + (carre ? carre->height() : 0) - 4);
      if (correction) correction->setY(correctionBand->y() + 3);
    }
  }
  if (verdict && band) verdict->setY(band->y() - (isPad_ ? 5 : 3));

  if (auto explication = fieldNamed(mcQUIZ_.get(), "explication")) {
    // Besides the common shift, the explanation makes room for the extra lines of the right
    // answer: three lines of 30 push it 60 further down.
    explication->setY(explication->y() + d + h * (r - 1));
    traiteText(*explication, quiz.explicationText(gQuestionNum));
  }
}

std::string CapsuleAlgo::transformText(const std::string& text, const std::string& token,
                                       const std::string& replacement) {
  // An empty token would be found at the same place forever, so the text is returned as it is.
  if (token.empty()) return text;
  std::string out;
  std::size_t from = 0;
  // A single pass from left to right; inserted text is not searched again. "a[b]c" with the token
  // "[b]" and "<b>" gives "a<b>c".
  for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from, std::string::npos);
}

void CapsuleAlgo::traiteText(platform::TextField& field, const std::string& text) {
  static const std::pair<const char*, const char*> kTokens[] = {
      {"[br/]", "<br>"}, {"[b]", "<b>"}, {"[/b]", "</b>"}, {"[i]", "<i>"},
      {"[/i]", "</i>"},  {"[u]", "<u>"}, {"[/u]", "</u>"}};
  std::string html = text;
  for (const auto& [token, replacement] : kTokens) html = transformText(html, token, replacement);
  auto format = field.box().getTextFormat();
  field.box().embedFonts = true;
  // The field's present format becomes its default before the HTML goes in, so text without markup
  // of its own keeps that look.
  if (format) field.box().setDefaultTextFormat(*format);
  field.setHtmlText(html);
}

void CapsuleAlgo::initBT_MOVE() {
  if (!BT_MOVE_) return;
  double bottom = mcQUIZ_->height();
  // From frame 21 on, the end of the explanation's text is the bottom, when that field is present,
  // in place of the clip's height.
  if (mcQUIZ_->currentFrame() >= 21) {
    auto explication = fieldNamed(mcQUIZ_.get(), "explication");
    bottom = explication ? explication->y() + explication->box().textHeight() : bottom;
  }
  BT_MOVE_->set("maxBouge", bottom - stageHeight_);
  // The former handler is taken off first, so repeated calls leave a single one; two would move
  // the clip and move it straight back.
  if (moveHandler_.isObject())
    BT_MOVE_->removeEventListener(platform::events::kMouseUp, moveHandler_);
  moveHandler_ = action(
      [](CapsuleAlgo& e, const platform::Args&) {
        double m = e.BT_MOVE_->tryGet("maxBouge").toNumber();
        if (e.BLOC_VALIDER_->visible()) m += e.BLOC_VALIDER_->height();
        // Each click switches between the top and the bottom. With content of 900 on a stage of
        // 600 the clip goes to -300, or to -360 while a 60 high validation block is visible, then
        // back to 0.
        if (m > 0) e.mcQUIZ_->setY(e.mcQUIZ_->y() == 0 ? -m : 0);
      },
      "initBT_MOVE");
  BT_MOVE_->addEventListener(platform::events::kMouseUp, moveHandler_);
}

}  // namespace qzz
