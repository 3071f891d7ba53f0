#pragma once
// The rows of a copy read whole, handed from the threads that read the server to a thread of their
// own that writes them into the copy: the transfer of one piece overlaps the writing of the one
// before. The writing thread is the pipe's own (not a pool's), so that a caller on a pool thread
// never waits for a pool slot.
//
// The pieces come in parts, numbered from 0, which several readers may hand over side by side: the
// writer writes the parts in the order of their numbers, each part's pieces in the order handed
// over, and goes on to the next part once the part was ended. One reader alone hands everything
// over as part 0 and never ends it.

#include "mapengine/MapTypes.h"

#include <QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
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
  using Writer = std::function<bool(Piece&)>;  // the piece is the writer's to take from

  /// Starts the writing thread: write runs there for each piece in order; its first false stops the
  /// pipe (the pieces after it are dropped). At most depth pieces (at least 1) of a part wait at a time.
  explicit MirrorPipe(Writer write, size_t depth = 64);
  /// Stops taking pieces and waits for the thread.
  ~MirrorPipe();
  MirrorPipe(const MirrorPipe&) = delete;
  MirrorPipe& operator=(const MirrorPipe&) = delete;

  /// Hands a piece of part over, waiting while depth pieces of the part wait; false once the pipe
  /// stopped (a write failed, or stop()).
  bool push(Piece piece, size_t part = 0);
  /// No more pieces of part: the writer goes on to the next part once it wrote these.
  bool endPart(size_t part);
  /// Waits until part is less than ahead parts past the part being written (ahead at least 1), so that
  /// readers of later parts keep a bounded number of pieces waiting; false once the pipe stopped.
  bool waitForTurn(size_t part, size_t ahead);
  /// Waits until the thread wrote every piece handed over (of the parts it reached); false once the
  /// pipe stopped.
  bool drain();
  /// Stops the pipe as a failed write does (a reader failed): the pieces waiting are dropped and every
  /// reader waiting is let go.
  void stop();
  /// No more pieces: waits until the thread wrote those handed over; true when every write succeeded.
  /// The writer's data may be used again by the caller after it.
  bool finish();

 private:
  bool next(Piece& piece);
  void run();

  Writer mWrite;
  size_t mDepth;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::map<size_t, std::deque<Piece>> mWaiting;  // by part
  std::set<size_t> mEnded;                       // the parts ended, not yet written whole
  size_t mPart = 0;                              // the part being written
  bool mWriting = false;                         // a piece taken and being written
  bool mClosed = false;
  bool mFailed = false;
  std::thread mThread;  // last: started once the rest is set
};

}  // namespace mapengine
