// Renders a demo scene (nested clips, vector shapes, a picture, styled text) of
// 768 x 1024 to a PNG through the headless host:
//   guide-headless [--out FILE] [--frames N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> card(double w, double h, std::uint32_t color) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(2, 0x1B3A4B, 1);
  s->graphics().beginFill(color, 1);
  s->graphics().drawRoundRect(0, 0, w, h, 24);
  s->graphics().endFill();
  return s;
}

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

void buildScene(Stage& stage) {
  // Header band with a linear gradient.
  auto header = std::make_shared<Shape>();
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
  auto panel = std::make_shared<Sprite>();
  clip->addChild(panel);
  panel->addChild(card(688, 300, 0xF1F5F9));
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
  body->setX(24);
  body->setY(20);
  panel->addChild(body);

  // A picture, plain and scaled with smoothing, and a masked copy.
  std::string error;
  auto data =
      PictureCodec::readFile(std::string(GUIDE_SOURCE_DIR) + "/tools/headless/picture.png", error);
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
  masked->setScaleX(3);
  masked->setScaleY(3);
  stage.addChild(masked);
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
  stretched->setScaleX(2);
  stage.addChild(stretched);
  auto input = std::make_shared<TextField>();
  input->box().setInput(true);
  input->box().border = true;
  input->box().borderColor = 0x3E7CB1;
  input->box().background = true;
  input->box().backgroundColor = 0xFFF9DB;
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

}  // namespace

int main(int argc, char** argv) {
  std::string out = "headless.png";
  int frames = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: %s [--out FILE] [--frames N]\n", argv[0]);
      return 2;
    }
  }
  HeadlessOptions options;
  options.width = 768;
  options.height = 1024;
  options.color = 0xFAFAF7;
  HeadlessHost host(options);
  buildScene(host.stage());
  host.snapshot(frames, out);
  host.run(frames);
  if (host.written().empty()) return 1;
  std::printf("%s\n", out.c_str());
  return 0;
}
