#pragma once
// Notes the texts Qt looks up for its own dialogs and widgets and finds in no translation: installed
// before the program's translators, it is asked last, only when none of them knew the text. What it
// notes stays English on the screen.

#include "ScreenRules.h"

#include <QTranslator>

namespace screencheck {

class QtTextSpy : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }

  /// The untranslated texts of Qt's own classes (contexts starting with Q), without '&' and trailing ':'.
  const UntranslatedTexts& untranslated() const { return mUntranslated; }

 private:
  mutable UntranslatedTexts mUntranslated;
};

}  // namespace screencheck
