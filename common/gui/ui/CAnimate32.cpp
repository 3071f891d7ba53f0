/*
 * Plays a clip through a QMovie shown by a label inside a translucent holder widget. Create builds
 * the three from scratch and starts the clip, and Destroy takes them down again, also ahead of
 * each new Create and at destruction.
 */
#include "common/gui/ui/CAnimate32.h"

#include <QLabel>
#include <QMovie>

namespace ui {

CAnimate32::~CAnimate32() {
  Destroy();
}

void CAnimate32::Create(QWidget* parent, const QString& StrAVI, int left, int top, int width, int height) {
  Destroy();
  mOuter = new QWidget(parent);
  mOuter->setAttribute(Qt::WA_TranslucentBackground);
  mOuter->setGeometry(left, top, width, height);
  mInner = new QLabel(mOuter);
  mInner->setAlignment(Qt::AlignCenter);
  mInner->setGeometry(0, 0, width, height);
  mMovie = new QMovie(StrAVI, QByteArray(), mInner);
  // Played again from its first frame at the end, whatever loop count the clip carries.
  QObject::connect(mMovie, &QMovie::finished, mMovie, &QMovie::start);
  mInner->setMovie(mMovie);
  mOuter->show();
  mInner->show();
  if (mMovie->isValid()) mMovie->start();
}

void CAnimate32::AnimatePlay() {
  if (!mMovie || !mMovie->isValid()) return;
  mMovie->stop();
  mMovie->start();
}

void CAnimate32::AnimateStop() {
  if (mMovie) mMovie->stop();
}

void CAnimate32::Destroy() {
  AnimateStop();
  delete mInner.data();
  // Deleting the label has already deleted the movie, its child, so only the pointer is left to
  // clear.
  mMovie = nullptr;
  delete mOuter.data();
}

bool CAnimate32::isPlaying() const {
  return mMovie && mMovie->state() == QMovie::Running;
}

}  // namespace ui
