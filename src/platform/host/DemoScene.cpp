/*
 * Builds a fixed tree of shapes, text and bitmaps under one root sprite, then scales and centres
 * that root in the stage. Positions are written in the scene's own 768 x 1024 units, and only the
 * root's transform knows the real stage size. A resize listener recomputes that transform without
 * rebuilding the tree.
 */
#include "platform/host/DemoScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Function.h"

namespace platform {

namespace {

std::shared_ptr<Shape> card(double w, double h, std::uint32_t color) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(2, 0x1B3A4B, 1);
  s->graphics().beginFill(color, 1);
  s->graphics().drawRoundRect(0, 0, w, h, 24);
  s->graphics().endFill();
  return s;
}

// The width and the style sheet are set before the HTML, so the text never meets a box that lacks
// them. The sheet is shared: the title and the body label are given the same one.
std::shared_ptr<TextField> label(const std::string& html, double width,
                                 const std::shared_ptr<StyleSheet>& sheet) {
  auto t = std::make_shared<TextField>();
  t->box().setWordWrap(true);
  t->box().setMultiline(true);
  t->box().setWidth(width);
  t->box().setAutoSize(AutoSize::Left);
  t->box().setStyleSheet(sheet);
  t->setHtmlText(html);
  return t;
}

// The parameter is called stage, but addTo passes the root sprite, so coordinates here are scene
// units and are scaled later. Children are added back to front: the title, for example, must
// follow the header it is drawn over.
void build(DisplayObjectContainer& stage) {
  // Header band with a linear gradient.
  auto header = std::make_shared<Shape>();
  // Colours, alphas and ratios are parallel lists, with one entry for each end of the gradient.
  // The gradient box has the size of the rectangle below, so the blend runs exactly across the
  // band.
  header->graphics().beginGradientFill("linear", {0x1B3A4B, 0x3E7CB1}, {1, 1}, {0, 255},
                                       Graphics::gradientBox(768, 120));
  header->graphics().drawRect(0, 0, 768, 120);
  header->graphics().endFill();
  stage.addChild(header);

  auto sheet = std::make_shared<StyleSheet>();
  sheet->parseCSS(
      "body { font-family: Arial; font-size: 22px; color: #222222 }"
      ".title { font-size: 40; font-weight: bold; color: #FFFFFF }"
      ".subtitle { font-size: 26; font-style: italic; color: #3E7CB1 }"
      ".link { color: #D9480F; text-decoration: underline }");
  auto title = label("<body><span class='title'>Circuit des remparts</span></body>", 700, sheet);
  title->setX(32);
  title->setY(30);
  stage.addChild(title);

  // A clip holding a sprite holding shapes: nested transforms, alpha and a tint.
  auto clip = std::make_shared<MovieClip>();
  clip->setX(40);
  clip->setY(160);
  stage.addChild(clip);
  // The panel gets no position of its own, so its children are offset by the clip alone: a dot at
  // (80, 220) lands at (120, 380) in the scene.
  auto panel = std::make_shared<Sprite>();
  clip->addChild(panel);
  panel->addChild(card(688, 300, 0xF1F5F9));
  // Centres run from x 80 to 600, so the last dot ends at 636, inside the card's 688. Alpha climbs
  // from 0.3 to 0.9, which shows blending over the card.
  for (int i = 0; i < 5; ++i) {
    auto dot = std::make_shared<Shape>();
    dot->graphics().beginFill(0xE8590C, 1);
    dot->graphics().drawCircle(0, 0, 36);
    dot->graphics().endFill();
    dot->setX(80 + i * 130);
    dot->setY(220);
    dot->setAlpha(0.3 + 0.15 * i);
    panel->addChild(dot);
  }
  auto tinted = std::make_shared<Sprite>();
  tinted->graphics().beginFill(0xFFFFFF, 1);
  // The ellipse is drawn around its own origin, so the rotation turns it about its centre and setX
  // and setY place that centre.
  tinted->graphics().drawEllipse(-60, -30, 120, 60);
  tinted->graphics().endFill();
  tinted->setX(560);
  tinted->setY(80);
  tinted->setRotation(-15);
  tinted->setColorTransform(ColorTransform::tint(0x2F9E44));
  panel->addChild(tinted);
  auto body = label(
      "<body><span class='subtitle'>Étape 1 : la porte Saint-Jean</span><br/>"
      "Les remparts du XIII<i>e</i> siècle entourent la vieille ville. "
      "<span class='link'><a href='event:https://example.org'>En savoir plus</a></span></body>",
      460, sheet);
  // With a width of 460 the text ends at x 484, just left of the tilted ellipse, whose edge is
  // near 501.
  body->setX(24);
  body->setY(20);
  panel->addChild(body);

  // A picture, plain and scaled with smoothing, and a masked copy.
  std::string error;
  auto data =
      PictureCodec::readFile(std::string(GUIDE_SOURCE_DIR) + "/tools/headless/picture.png", error);
  // A missing or unreadable picture does not stop the scene: the reason is printed and a grey 96 x
  // 96 square takes its place. The three bitmaps below are all given this same data.
  if (!data) {
    std::fprintf(stderr, "picture: %s\n", error.c_str());
    data = BitmapData::create(96, 96, false, 0xFF888888);
  }
  auto plain = std::make_shared<Bitmap>(data);
  plain->setX(40);
  plain->setY(500);
  stage.addChild(plain);
  auto big = std::make_shared<Bitmap>(data, "auto", true);
  big->setX(160);
  big->setY(500);
  big->setScaleX(2.2);
  big->setScaleY(2.2);
  stage.addChild(big);
  auto masked = std::make_shared<Bitmap>(data, "auto", true);
  masked->setX(400);
  masked->setY(500);
  // For a 96 pixel picture this makes a 288 unit square from (400, 500), whose centre is (544,
  // 644): the centre of the mask circle below. A picture of another size would need the circle
  // moved.
  masked->setScaleX(3);
  masked->setScaleY(3);
  stage.addChild(masked);
  // The mask is a sibling of the picture and not its child, so its circle is given in scene units
  // and is not enlarged by the picture's scale of 3.
  auto mask = std::make_shared<Shape>();
  mask->graphics().beginFill(0, 1);
  mask->graphics().drawCircle(544, 644, 110);
  mask->graphics().endFill();
  stage.addChild(mask);
  masked->setMask(mask);

  // Text stretched on one axis, and an input field with a border.
  auto stretched = std::make_shared<TextField>();
  TextFormat f;
  f.font = "Times New Roman";
  f.size = 28;
  f.color = 0x1B3A4B;
  stretched->box().setDefaultTextFormat(f);
  stretched->box().setAutoSize(AutoSize::Left);
  stretched->setText("Texte étiré ×2 en largeur");
  stretched->setX(40);
  stretched->setY(820);
  // Only the x scale is changed, so the glyphs widen while their height stays.
  stretched->setScaleX(2);
  stage.addChild(stretched);
  auto input = std::make_shared<TextField>();
  input->box().setInput(true);
  input->box().border = true;
  input->box().borderColor = 0x3E7CB1;
  input->box().background = true;
  input->box().backgroundColor = 0xFFF9DB;
  // From x 40 this reaches 728, which leaves the same margin of 40 on the right and lines up with
  // the card above.
  input->box().setWidth(688);
  input->box().setHeight(44);
  TextFormat in;
  in.font = "Courier New";
  in.size = 24;
  input->box().setDefaultTextFormat(in);
  input->setText("A-Z/0-9 : CODE42");
  input->setX(40);
  input->setY(900);
  stage.addChild(input);
}

// Uniform scale that fits the scene in the stage, centred on the free axis.
void fit(Sprite& root, const Stage& stage) {
  // The smaller ratio wins, so neither side overflows. A 1536 x 1024 stage gives min(2, 1) = 1,
  // then x = (1536 - 768) / 2 = 384 and y = 0.
  const double scale =
      std::min(stage.stageWidth() / DemoScene::kWidth, stage.stageHeight() / DemoScene::kHeight);
  root.setScaleX(scale);
  root.setScaleY(scale);
  root.setX((stage.stageWidth() - DemoScene::kWidth * scale) / 2);
  root.setY((stage.stageHeight() - DemoScene::kHeight * scale) / 2);
}

}  // namespace

std::shared_ptr<Sprite> DemoScene::addTo(Stage& stage) {
  stage.setColor(0xFAFAF7);
  auto root = std::make_shared<Sprite>();
  build(*root);
  // The root is fitted before it joins the stage, so it is never attached at its unscaled size.
  fit(*root, stage);
  stage.addChild(root);
  // The listener holds the root weakly, so listening for resizes does not keep the scene alive;
  // once the root is gone, the callback does nothing.
  std::weak_ptr<Sprite> weak = root;
  Stage* at = &stage;
  stage.addEventListener(events::kResize, Value(Function::make1([weak, at](const Value&) {
                           if (auto r = weak.lock()) fit(*r, *at);
                         })));
  return root;
}

}  // namespace platform
