// Band drawing on several threads. Each band is drawn whole by one thread, commands in order, so the result is
// the same as drawing everything on one thread. The caller draws bands too, so a helper that wakes late only
// costs time; bands are claimed through one word that also carries the job's generation, which keeps a late
// helper from touching the next job.
#include "platform/soft/soft_pool.h"

#include <atomic>
#include <thread>
#include <vector>

namespace soft {
namespace {

struct Pool {
  const Command* commands = nullptr;
  int count = 0;
  uint32_t* target = nullptr;
  std::atomic<uint64_t> claim{kBandCount};  // generation << 32 | next band; nothing claimable at first
  std::atomic<uint32_t> generation{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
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
      if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == kBandCount) done.notify_all();
    }
  }

  void Helper() {
    uint32_t seen = generation.load(std::memory_order_acquire);
    for (;;) {
      // A helper that starts after StopHelpers has already bumped the generation must not wait for another bump.
      if (stop.load(std::memory_order_acquire)) return;
      generation.wait(seen, std::memory_order_acquire);
      seen = generation.load(std::memory_order_acquire);
      if (stop.load(std::memory_order_acquire)) return;
      RunBands(seen);
    }
  }

  void StopHelpers() {
    if (helpers.empty()) return;
    stop.store(true, std::memory_order_release);
    generation.fetch_add(1, std::memory_order_acq_rel);
    generation.notify_all();
    for (std::thread& t : helpers) t.join();
    helpers.clear();
    stop.store(false, std::memory_order_release);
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

int PoolThreads() { return int(ThePool().helpers.size()) + 1; }

void PoolDraw(const Command* commands, int count, uint32_t* target) {
  Pool& p = ThePool();
  if (p.helpers.empty()) {
    DrawBand(commands, count, target, 0, SCREEN_HEIGHT);
    return;
  }
  uint32_t gen = p.generation.load(std::memory_order_relaxed) + 1;
  p.commands = commands;
  p.count = count;
  p.target = target;
  p.done.store(0, std::memory_order_relaxed);
  p.claim.store(uint64_t(gen) << 32, std::memory_order_release);
  p.generation.store(gen, std::memory_order_release);
  p.generation.notify_all();
  p.RunBands(gen);
  for (int d = p.done.load(std::memory_order_acquire); d != kBandCount; d = p.done.load(std::memory_order_acquire))
    p.done.wait(d, std::memory_order_acquire);
}

}  // namespace soft
