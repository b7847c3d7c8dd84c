// Band drawing on several threads. Each band is drawn whole by one thread, commands in order, so the result is
// the same as drawing everything on one thread. The caller draws bands too, so a helper that wakes late only
// costs time; bands are claimed through one word that also carries the job's generation, which keeps a late
// helper from touching the next job. Helpers sleep on a condition variable (atomic waits of this standard
// library can miss a wake-up and hang the process at exit).
#include "platform/soft/soft_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace soft {
namespace {

struct Pool {
  const Command* commands = nullptr;
  int count = 0;
  uint32_t* target = nullptr;
  std::atomic<uint64_t> claim{kBandCount};  // generation << 32 | next band; nothing claimable at first
  std::mutex mutex;
  std::condition_variable wake, finished;
  uint32_t generation = 0;  // guarded by mutex
  bool stop = false;        // guarded by mutex
  std::atomic<int> done{0};
  std::vector<std::thread> helpers;

  ~Pool() { StopHelpers(); }

  bool Claim(uint32_t gen, int* band) {
    uint64_t c = claim.load(std::memory_order_acquire);
    for (;;) {
      if (uint32_t(c >> 32) != gen || int(c & 0xFFFFFFFFu) >= kBandCount) return false;
      if (claim.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
        *band = int(c & 0xFFFFFFFFu);
        return true;
      }
    }
  }

  void RunBands(uint32_t gen) {
    int band;
    while (Claim(gen, &band)) {
      DrawBand(commands, count, target, band * kBandRows, (band + 1) * kBandRows);
      if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == kBandCount) {
        { std::lock_guard<std::mutex> lock(mutex); }
        finished.notify_all();
      }
    }
  }

  void Helper() {
    uint32_t seen;
    {
      std::lock_guard<std::mutex> lock(mutex);
      seen = generation;
    }
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
      }
      RunBands(seen);
    }
  }

  void StopHelpers() {
    if (helpers.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (std::thread& t : helpers) t.join();
    helpers.clear();
    stop = false;
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void PoolSetThreads(int threads) {
  Pool& p = ThePool();
  p.StopHelpers();
  for (int i = 1; i < threads; ++i) p.helpers.emplace_back([&p] { p.Helper(); });
}

void PoolDraw(const Command* commands, int count, uint32_t* target) {
  Pool& p = ThePool();
  if (p.helpers.empty()) {
    DrawBand(commands, count, target, 0, SCREEN_HEIGHT);
    return;
  }
  uint32_t gen;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    gen = ++p.generation;
    p.commands = commands;
    p.count = count;
    p.target = target;
    p.done.store(0, std::memory_order_relaxed);
    p.claim.store(uint64_t(gen) << 32, std::memory_order_release);
  }
  p.wake.notify_all();
  p.RunBands(gen);
  std::unique_lock<std::mutex> lock(p.mutex);
  p.finished.wait(lock, [&] { return p.done.load(std::memory_order_acquire) == kBandCount; });
}

}  // namespace soft
