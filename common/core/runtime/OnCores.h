#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>

namespace cores {

/// Calls `work` on every item of `items`, on the calling thread and on the threads of the global
/// pool that are free, each thread taking the next item nobody has taken. A busy thread of the pool
/// is never waited for: the caller may be one of the pool's own threads (a frame is drawn on the
/// pool), and when no other thread is free, the caller does it all.
template <typename Items, typename Work>
void forEachOnCores(Items& items, Work&& work) {
  const size_t count = std::size(items);
  std::atomic<size_t> next{0};
  const auto takeAll = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(items[i]);
  };
  QThreadPool* pool = QThreadPool::globalInstance();
  const int wanted = int(std::min<size_t>(count, size_t(std::max(1, pool->maxThreadCount())))) - 1;
  // The helpers share the semaphore: the last one may still be inside its release when the
  // caller, woken, returns.
  const auto finished = std::make_shared<QSemaphore>();
  int helpers = 0;
  // Between its items the caller asks for a helper once more: a thread freed meanwhile joins in.
  for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
    while (helpers < wanted && pool->tryStart([&takeAll, finished] {
      takeAll();
      finished->release();
    }))
      ++helpers;
    work(items[i]);
  }
  finished->acquire(helpers);
}

}  // namespace cores
