// One batch's cost of every driver count, read in pieces in ascending order
// of count: formed as they are read, a million counts' costs need no array
// of their own beside the statistics they go into.
#ifndef STAFFPLAN_SIM_BATCH_COSTS_H_
#define STAFFPLAN_SIM_BATCH_COSTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

class BatchCosts {
 public:
  explicit BatchCosts(std::size_t count) : count_(count) {}
  virtual ~BatchCosts() = default;

  std::size_t size() const { return count_; }
  // The cost of count i alone, whatever has been read.
  virtual __int128 At(std::size_t i) const = 0;
  // Another reader of the same costs whose count 0 is this one's count
  // first, so that another thread can read the later counts while this
  // one reads the earlier. What the costs are formed from must outlive it.
  std::unique_ptr<BatchCosts> From(std::size_t first) const {
    if (first > count_) throw std::logic_error("costs read beyond the counts");
    return Part(first);
  }
  // The costs of the next out.size() counts, from count 0 on.
  void Next(std::span<__int128> out) {
    if (out.size() > count_ - read_) throw std::logic_error("costs read beyond the counts");
    Fill(read_, out);
    read_ += out.size();
  }

 protected:
  // The costs of the counts first, first + 1, ..., called with first
  // ascending without gaps.
  virtual void Fill(std::size_t first, std::span<__int128> out) = 0;
  // From's reader, first at most size().
  virtual std::unique_ptr<BatchCosts> Part(std::size_t first) const = 0;

 private:
  std::size_t count_;
  std::size_t read_ = 0;
};

// Costs already at hand.
class CostList final : public BatchCosts {
 public:
  explicit CostList(std::span<const __int128> costs) : BatchCosts(costs.size()), costs_(costs) {}
  __int128 At(std::size_t i) const override { return costs_[i]; }

 private:
  void Fill(std::size_t first, std::span<__int128> out) override {
    std::copy_n(costs_.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
  }
  std::unique_ptr<BatchCosts> Part(std::size_t first) const override {
    return std::make_unique<CostList>(costs_.subspan(first));
  }

  std::span<const __int128> costs_;
};

// Consecutive batches handed over together, so that a reader can take
// every batch's costs of a count at once: batch b has weeks[b] weeks and
// the costs costs[b].
struct BatchGroup {
  std::span<const int64_t> weeks;
  std::span<BatchCosts* const> costs;
};

// Takes the batches a group at a time, as they are formed; the costs may be
// read only during the call.
using BatchSink = std::function<void(const BatchGroup& group)>;

#endif  // STAFFPLAN_SIM_BATCH_COSTS_H_
