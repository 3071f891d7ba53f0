#include "mapengine/serverstore/MirrorPipe.h"

#include <algorithm>
#include <utility>

namespace mapengine {

MirrorPipe::MirrorPipe(Writer write, size_t depth)
    : mWrite(std::move(write)), mDepth(std::max<size_t>(depth, 1)), mThread([this] { run(); }) {}

MirrorPipe::~MirrorPipe() {
  finish();
}

bool MirrorPipe::push(Piece piece, size_t part) {
  std::unique_lock lock(mMutex);
  std::deque<Piece>& waiting = mWaiting[part];
  mChanged.wait(lock, [&] { return mFailed || waiting.size() < mDepth; });
  if (mFailed) return false;
  waiting.push_back(std::move(piece));
  mChanged.notify_all();
  return true;
}

bool MirrorPipe::endPart(size_t part) {
  std::lock_guard lock(mMutex);
  mEnded.insert(part);
  mChanged.notify_all();
  return !mFailed;
}

bool MirrorPipe::waitForTurn(size_t part, size_t ahead) {
  std::unique_lock lock(mMutex);
  mChanged.wait(lock, [&] { return mFailed || part < mPart + std::max<size_t>(ahead, 1); });
  return !mFailed;
}

bool MirrorPipe::drain() {
  std::unique_lock lock(mMutex);
  mChanged.wait(lock, [&] {
    const auto part = mWaiting.find(mPart);
    return mFailed || (!mWriting && (part == mWaiting.end() || part->second.empty()) && !mEnded.contains(mPart));
  });
  return !mFailed;
}

void MirrorPipe::stop() {
  std::lock_guard lock(mMutex);
  mFailed = true;
  mWaiting.clear();
  mChanged.notify_all();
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

// Takes the next piece of the part being written, going on past the parts ended and written; false
// when there is none to come (the pipe closed or stopped).
bool MirrorPipe::next(Piece& piece) {
  std::unique_lock lock(mMutex);
  mWriting = false;
  mChanged.notify_all();
  for (;;) {
    if (mFailed) return false;
    const auto part = mWaiting.find(mPart);
    if (part != mWaiting.end() && !part->second.empty()) {
      piece = std::move(part->second.front());
      part->second.pop_front();
      mWriting = true;
      mChanged.notify_all();
      return true;
    }
    if (mEnded.erase(mPart) > 0) {
      if (part != mWaiting.end()) mWaiting.erase(part);
      ++mPart;
      mChanged.notify_all();
      continue;
    }
    // Closed: what was handed over is written; a part never ended has no more to come.
    if (mClosed) return false;
    mChanged.wait(lock);
  }
}

void MirrorPipe::run() {
  Piece piece;
  while (next(piece)) {
    if (!mWrite(piece)) {
      stop();
      return;
    }
  }
}

}  // namespace mapengine
