#pragma once
// The drawing of the quiz's library clips (QUIZ with CADRE, mcQUIZ, BLOC_VALIDER,
// BLOC_SUITE and BT_MOVE), built in code until the graphics movie carries them: one
// function gives a QUIZ clip its timeline.

namespace qzz {

class QUIZMain;

class QuizSymbols {
 public:
  // Gives the module the QUIZ timeline and goes to its first frame.
  static void drawQUIZ(QUIZMain& quiz);

  // Drawn sizes the layout starts from (design units).
  static constexpr double kWidth = 640;
  static constexpr double kBandY = 220;  // drawn y of CARTOUCHE_COULEUR_2
};

}  // namespace qzz
