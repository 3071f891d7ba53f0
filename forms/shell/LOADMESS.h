#pragma once
// The splash window "装入..." shown while the program starts.

#include <QString>
#include <QWidget>

namespace forms {

/// The splash's three texts; each program shows its own.
struct SplashTexts {
  QString welcome = QStringLiteral("欢迎使用");
  QString product = QStringLiteral("Tessary");
  QString wait = QStringLiteral("正在装入，请等候...");
  /// The verification tool's texts.
  static SplashTexts veridane() {
    return {QStringLiteral("欢迎使用"), QStringLiteral("Veridane工具软件"), QStringLiteral("正在装入，请等候...")};
  }
};

class LOADMESS : public QWidget {
  Q_OBJECT
 public:
  explicit LOADMESS(QWidget* parent = nullptr) : LOADMESS(SplashTexts{}, parent) {}
  explicit LOADMESS(const SplashTexts& texts, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
