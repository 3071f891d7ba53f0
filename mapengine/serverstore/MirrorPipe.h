#pragma once
// The rows of a copy read whole, handed from the thread that reads the server to a thread of their
// own that writes them into the copy: the transfer of one piece overlaps the writing of the one
// before. The writing thread is the pipe's own (not a pool's), so that a caller on a pool thread
// never waits for a pool slot.

#include "mapengine/MapTypes.h"

#include <QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mapengine {

class MirrorPipe {
 public:
  /// One piece: a block of one layer's rows as the server packs them, or (last) the end of that
  /// layer, after its last block.
  struct Piece {
    size_t layer = 0;
    QByteArray block;
    bool last = false;
    std::vector<MapRect> bounds;  // of the block's figures, when the reading thread made them
  };
  using Writer = std::function<bool(const Piece&)>;

  /// Starts the writing thread: write runs there for each piece in order; its first false stops the
  /// pipe (the pieces after it are dropped). At most depth pieces (at least 1) wait at a time.
  explicit MirrorPipe(Writer write, size_t depth = 64);
  /// Stops taking pieces and waits for the thread.
  ~MirrorPipe();
  MirrorPipe(const MirrorPipe&) = delete;
  MirrorPipe& operator=(const MirrorPipe&) = delete;

  /// Hands a piece over, waiting while depth pieces wait; false once a write failed.
  bool push(Piece piece);
  /// No more pieces: waits until the thread wrote those handed over; true when every write succeeded.
  /// The writer's data may be used again by the caller after it.
  bool finish();

 private:
  void run();

  Writer mWrite;
  size_t mDepth;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::deque<Piece> mWaiting;
  bool mClosed = false;
  bool mFailed = false;
  std::thread mThread;  // last: started once the rest is set
};

}  // namespace mapengine
