#include "mapengine/serverstore/MirrorPipe.h"

#include <algorithm>
#include <utility>

namespace mapengine {

MirrorPipe::MirrorPipe(Writer write, size_t depth)
    : mWrite(std::move(write)), mDepth(std::max<size_t>(depth, 1)), mThread([this] { run(); }) {}

MirrorPipe::~MirrorPipe() {
  finish();
}

bool MirrorPipe::push(Piece piece) {
  std::unique_lock lock(mMutex);
  mChanged.wait(lock, [this] { return mFailed || mWaiting.size() < mDepth; });
  if (mFailed) return false;
  mWaiting.push_back(std::move(piece));
  mChanged.notify_all();
  return true;
}

bool MirrorPipe::finish() {
  {
    std::lock_guard lock(mMutex);
    mClosed = true;
  }
  mChanged.notify_all();
  if (mThread.joinable()) mThread.join();
  return !mFailed;
}

void MirrorPipe::run() {
  for (;;) {
    Piece piece;
    {
      std::unique_lock lock(mMutex);
      mChanged.wait(lock, [this] { return mClosed || !mWaiting.empty(); });
      if (mWaiting.empty()) return;
      piece = std::move(mWaiting.front());
      mWaiting.pop_front();
      mChanged.notify_all();
    }
    if (!mWrite(piece)) {
      std::lock_guard lock(mMutex);
      mFailed = true;
      mWaiting.clear();
      mChanged.notify_all();
      return;
    }
  }
}

}  // namespace mapengine
